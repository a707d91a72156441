// The final save and the project backup.
#include "shell/TfrmPrincipale.h"

#include "model/MessagesTraduits.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "platform/FileRoutines.h"
#include "platform/NumberFormat.h"
#include "platform/ZipArchive.h"
#include "shell/Configuration.h"
#include "shell/Dialogues.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace
{
QString Libelle(const QString& traduit, const char* secours)
{
    return traduit.isEmpty() ? QString::fromUtf8(secours) : traduit;
}

} // namespace

QString CreeDossierDocumentsQuilmo()
{
    QString d = CreeDossierDocuments(nullptr, QString::fromLatin1(kDossierDocuments));
    if (!d.isEmpty() && !d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

void TfrmPrincipale::SauvegardeFinale()
{
    if (!DataModuleQuilmo)
        return;
    // A page's background write ends before the files are written again and put in the backup.
    DataModuleQuilmo->AttendEnregistrements();
    // Each step runs whatever the others did; what failed is said once, at the end.
    QStringList erreurs;
    auto etape = [&](const QString& quoi, const std::function<bool()>& f) {
        try {
            if (f())
                return true;
            const QStringList raisons = DataModuleQuilmo->Erreurs();
            erreurs << quoi + (raisons.isEmpty() ? QString() : QStringLiteral(" (") + raisons.join(", ") + ")");
        } catch (const std::exception& e) {
            erreurs << quoi + QStringLiteral(" (") + QString::fromLocal8Bit(e.what()) + QStringLiteral(")");
        } catch (...) {
            erreurs << quoi;
        }
        return false;
    };
    if (ProjetCourant)
        etape(Libelle(MessagesTraduits::lb_projetnonenregistre, "The project could not be saved."),
              [] { return DataModuleQuilmo->SaveXmlProjet(ProjetCourant); });
    const QString parametres = Libelle(MessagesTraduits::lb_parametresnonenregistres, "The settings could not be saved.");
    const bool listeEcrite =
        SessionCourante && etape(parametres, [] { return DataModuleQuilmo->SaveXml(SessionCourante); });
    // The module never writes an unread tree, nor an empty one over the user's folders.
    etape(Libelle(MessagesTraduits::lb_arborescencenonenregistree, "The project folder tree could not be saved."),
          [this] { return DataModuleQuilmo->SaveRepertoiresToXml(FArbreDossiers); });
    // The list names only folders of the tree on disk, which the tree's write has just decided,
    // failed or not: written again when that changes it.
    if (listeEcrite)
        etape(parametres, [] { return DataModuleQuilmo->SaveXml(SessionCourante, true); });
    QStringList erreursArchive;
    try {
        backupDesProjets(erreursArchive);
    } catch (...) {
        erreursArchive << Libelle(MessagesTraduits::lb_sauvegardeprojetsechouee, "The project backup could not be written.");
    }
    erreurs << erreursArchive;
    if (!erreurs.isEmpty())
        AfficheErreur(Libelle(MessagesTraduits::lb_enregistrementincomplet, "Part of the save failed."), erreurs.join('\n'));
}

bool TfrmPrincipale::backupDesProjets(QStringList& erreurs)
{
    const QString dossierDonnees = GetCheminDonneesUtilisateur(QString());
    if (dossierDonnees.isEmpty())
        return false;
    const QFileInfoList xml =
        QDir(dossierDonnees).entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // Nothing beyond the settings and the folder tree: the previous backup stays.
    if (xml.size() <= 2)
        return true;
    const QString dossier = CreeDossierDocumentsQuilmo();
    if (dossier.isEmpty()) {
        // Never into the current folder: the user is told there is no backup, and why.
        const QString documents = GetDossierSpecial(CSIDL_PERSONAL, nullptr);
        const QFileInfo cible(documents + QString::fromLatin1(kDossierDocuments));
        if (!documents.isEmpty() && QFileInfo(documents).isDir() && (cible.exists() || cible.isSymLink()) &&
            !cible.isDir())
            erreurs << Format(Libelle(MessagesTraduits::lb_dossierdocumentsestunfichier,
                                      "\u201c%s\u201d is a file, not a folder: the project backup was not made."),
                              {QDir::toNativeSeparators(cible.absoluteFilePath())});
        else
            erreurs << Libelle(MessagesTraduits::lb_pasdedossierdocuments,
                               "No Documents folder: the project backup was not made.");
        return false;
    }
    QStringList fichiers;
    for (const QFileInfo& f : xml)
        fichiers << f.absoluteFilePath();
    QString raison;
    if (!EcritArchiveZip(dossier + QString::fromLatin1(kNomArchiveSauvegarde), fichiers, &raison)) {
        erreurs << Libelle(MessagesTraduits::lb_sauvegardeprojetsechouee, "The project backup could not be written.") +
                       QStringLiteral(" (") + raison + QStringLiteral(")");
        return false;
    }
    return true;
}
