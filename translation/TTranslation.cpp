#include "translation/TTranslation.h"

#include "model/EchecEnregistrement.h"
#include "model/MessagesTraduits.h"
#include "platform/ProgramVersion.h"
#include "platform/SaveFile.h"
#include "platform/TextFile.h"
#include "translation/TraductionQt.h"
#include "translation/TranslationCsv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaProperty>
#include <QVariant>

#include <algorithm>

TTranslation* TranslationCourante = nullptr;

namespace
{

constexpr int kLargeurMessages = NbLangues + 1; // id + 17 texts
constexpr int kLargeurControls = NbLangues + 2; // id + native text + 17 texts
constexpr int kMaxFormesExclues = 20;

const QString kFichierMessages = QStringLiteral("Messages.csv");
const QString kFichierControls = QStringLiteral("Controls.csv");
const QString kFichierLibrary = QStringLiteral("Library.csv");

// Letters a to z compare without regard to case; every other character exactly.
bool EgalSansCasseAscii(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = static_cast<char16_t>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

QString AvecSlash(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

// Rows of a table file, or nothing when the file is missing, unreadable or not `largeur` wide; the
// two last cases set `erreur`. `octets` receives the file as read.
QList<QStringList> LitTable(const QString& chemin, int largeur, QString& erreur, QByteArray& octets)
{
    QFile f(chemin);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly)) {
        erreur = chemin + QStringLiteral(": ") + f.errorString();
        return {};
    }
    octets = f.readAll();
    const QList<QStringList> rows = ParseTranslationCsv(DecodeText(octets, TextEncoding::Utf8));
    const int largeurLue = TranslationCsvWidth(rows);
    if (largeurLue == 0)
        return {}; // an empty file: an empty table
    if (largeurLue != largeur) {
        erreur = QStringLiteral("%1: %2 columns instead of %3, table ignored").arg(chemin).arg(largeurLue).arg(largeur);
        return {};
    }
    return rows;
}

// The cells a line writes: id, the native text for control lines, then the 17 texts.
QStringList CellulesLigne(const TTranslationLigne& ligne, bool avecNatif)
{
    QStringList cells{ligne.id};
    if (avecNatif)
        cells << ligne.textefiche;
    for (int l = 1; l <= NbLangues; ++l)
        cells << ligne.tabtexte[static_cast<size_t>(l)];
    return cells;
}

// `ligne` of a file with the cells that differ from `cells` replaced; the others keep their text
// as it stands (their quotes, a closing ';'). Cells past the line's end are added only up to the
// last one that is not empty, since a short line reads its missing texts as empty.
QString ReporteCellules(const QString& ligne, const QStringList& cells)
{
    bool pointVirguleFinal = false;
    QStringList bruts = SplitTranslationCsvLine(ligne, &pointVirguleFinal);
    bool change = false;
    for (qsizetype k = 0; k < cells.size(); ++k) {
        const QString ancien = k < bruts.size() ? ParseTranslationCsvCell(bruts[k]) : QString();
        if (ancien == cells[k])
            continue;
        while (bruts.size() <= k)
            bruts << QString();
        bruts[k] = FormatTranslationCsvCell(cells[k]);
        change = true;
    }
    if (!change)
        return ligne;
    const QString reportee = bruts.join(u';') + (pointVirguleFinal ? QStringLiteral(";") : QString());
    // A damaged cell (a quote never closed takes the rest of the line) would swallow the cells
    // written after it: such a line is written whole.
    const QStringList relue = ParseTranslationCsvLine(reportee);
    for (qsizetype k = 0; k < std::max(relue.size(), cells.size()); ++k)
        if (relue.value(k) != cells.value(k))
            return FormatTranslationCsvLine(cells);
    return reportee;
}

// Header and lines of a table file: id, the native text for control lines, then the 17 texts.
QList<QStringList> LignesTable(const TObjectList<TTranslationLigne>& liste, bool avecNatif)
{
    QStringList entete{QStringLiteral("Id")};
    if (avecNatif)
        entete << QStringLiteral("Native");
    for (int l = 1; l <= NbLangues; ++l)
        entete << QString::fromLatin1(CodesLangues[static_cast<size_t>(l)]);
    QList<QStringList> rows{entete};
    for (const TTranslationLigne* ligne : liste)
        rows << CellulesLigne(*ligne, avecNatif);
    return rows;
}

// Appends the lines of a table read from its file (the header skipped): id, the native text for
// control lines, then the 17 texts; a short line leaves the missing texts empty.
void AjouteLignesTable(const QList<QStringList>& rows, TObjectList<TTranslationLigne>& liste, bool avecNatif)
{
    const int premierTexte = avecNatif ? 2 : 1;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        if (cells.isEmpty())
            continue;
        auto ligne = std::make_unique<TTranslationLigne>();
        ligne->id = cells[0];
        ligne->ligneFichier = static_cast<int>(r);
        if (avecNatif && cells.size() > 1)
            ligne->textefiche = cells[1];
        for (int l = 1; l <= NbLangues && premierTexte + l - 1 < cells.size(); ++l)
            ligne->tabtexte[static_cast<size_t>(l)] = cells[premierTexte + l - 1];
        liste.Add(std::move(ligne));
    }
}

// Qt name of each translatable property.
const char* NomQt(const QString& name)
{
    if (name == QLatin1String("Text"))
        return "text";
    if (name == QLatin1String("TextPrompt"))
        return "placeholderText";
    if (name == QLatin1String("Hint"))
        return "toolTip";
    return nullptr;
}

bool EstChampSaisie(const QObject* o)
{
    return o->inherits("QLineEdit") || o->inherits("QTextEdit") || o->inherits("QPlainTextEdit") ||
           o->inherits("QAbstractSpinBox");
}

// Qt's own helper objects inside composite widgets ("qt_spinbox_lineedit", ...) are no
// components of the form: they are walked through but not keyed.
bool EstNommee(const QObject* o)
{
    const QString nom = o->objectName();
    return !nom.isEmpty() && !nom.startsWith(QLatin1String("qt_"));
}

// Name of the form whose keys an object's texts use: its own mark when it carries one.
QString FormeDe(const QObject* o, const QString& form_name)
{
    const QVariant marque = o->property(ProprieteFormeProprietaire);
    if (marque.metaType().id() == QMetaType::QString && !marque.toString().isEmpty())
        return marque.toString();
    return form_name;
}

} // namespace

int LangueValide(int langue)
{
    return langue >= 1 && langue <= NbLangues ? langue : LangueAnglais;
}

const char* GetInfoProprieteComposant(const QObject* component, const QString& name)
{
    if (!component)
        return nullptr;
    const char* nomQt = NomQt(name);
    if (!nomQt)
        return nullptr;
    if (name == QLatin1String("Text") && EstChampSaisie(component))
        return nullptr;
    if (name == QLatin1String("Hint") && component->property(ProprieteInfobulleVivante).toBool())
        return nullptr;
    const QMetaObject* mo = component->metaObject();
    const int index = mo->indexOfProperty(nomQt);
    if (index >= 0) {
        const QMetaProperty p = mo->property(index);
        // A text the widget only reports (a progress bar's) is none of the form's texts.
        if (p.isReadable() && p.isWritable() && p.metaType().id() == QMetaType::QString)
            return nomQt;
        return nullptr;
    }
    const QVariant dyn = component->property(nomQt);
    if (dyn.isValid() && dyn.metaType().id() == QMetaType::QString)
        return nomQt;
    return nullptr;
}

QString TexteCaptionPrincipale()
{
    return QStringLiteral("Skarvion Quilmo 3D") + QStringLiteral(" (v.") + GetVersionLogiciel(4) +
           QStringLiteral(")");
}

QString GetLibelleFamille(int idFam)
{
    const QString id = QStringLiteral("lb_idFam_%1").arg(idFam);
    return TranslationCourante ? TranslationCourante->TranslateMessage(id) : id;
}

TTranslation::TTranslation() = default;
TTranslation::~TTranslation() = default;

void TTranslation::Affiche(const QString& message) const
{
    if (FAfficheMessage)
        FAfficheMessage(message);
    else
        qWarning("%s", qUtf8Printable(message));
}

void TTranslation::LoadCsv(const QString& path)
{
    pathcsv = AvecSlash(path);
    FErreursChargement.clear();
    FFichiersRejetes.clear();
    // Lines of an earlier load belong to no file of this folder.
    for (TTranslationLigne* l : Messages)
        l->ligneFichier = -1;
    for (TTranslationLigne* l : Controls)
        l->ligneFichier = -1;

    auto charge = [&](const QString& nom, int largeur, TObjectList<TTranslationLigne>& liste, bool avecNatif,
                      TFichierLu& lu) {
        lu = TFichierLu();
        QString erreur;
        QByteArray octets;
        const QList<QStringList> rows = LitTable(pathcsv + nom, largeur, erreur, octets);
        AjouteLignesTable(rows, liste, avecNatif);
        if (!erreur.isEmpty()) {
            FErreursChargement << erreur;
            FFichiersRejetes << nom;
        }
        if (QFileInfo::exists(pathcsv + nom)) {
            lu.chemin = pathcsv + nom;
            lu.texte = TFichierTexteLu(octets, TFichierTexteLu::TCodage::Utf8);
            // Rows are written back by their number: the file's lines must be the rows read.
            lu.enPlace = erreur.isEmpty() && !rows.isEmpty() && lu.texte.NbLignes() == rows.size();
        }
    };
    charge(kFichierMessages, kLargeurMessages, Messages, false, FLuMessages);
    charge(kFichierControls, kLargeurControls, Controls, true, FLuControls);

    FLuLibrary = TFichierLu();
    const QString cheminLibrary = pathcsv + kFichierLibrary;
    if (QFileInfo::exists(cheminLibrary)) {
        FLuLibrary.chemin = cheminLibrary;
        QFile f(cheminLibrary);
        if (f.open(QIODevice::ReadOnly)) {
            FLuLibrary.texte = TFichierTexteLu(f.readAll(), TFichierTexteLu::TCodage::Windows1252);
            for (qsizetype i = 0; i < FLuLibrary.texte.NbLignes(); ++i)
                FLuLibrary.lignes << FLuLibrary.texte.Ligne(i);
            FLuLibrary.enPlace = true;
            ListeLibrary += FLuLibrary.lignes;
        } else {
            FErreursChargement << cheminLibrary + QStringLiteral(": ") + f.errorString();
            FFichiersRejetes << kFichierLibrary;
        }
    }
    for (const QString& e : std::as_const(FErreursChargement))
        Affiche(e);
}

void TTranslation::SupprimeMessage(int index)
{
    if (index < 0 || index >= Messages.Count())
        return;
    if (Messages[index]->ligneFichier > 0)
        FLuMessages.supprimees << Messages[index]->ligneFichier;
    Messages.Delete(index);
}

void TTranslation::OublieFichiersLus()
{
    FLuMessages = TFichierLu();
    FLuControls = TFichierLu();
    FLuLibrary = TFichierLu();
    for (TTranslationLigne* l : Messages)
        l->ligneFichier = -1;
    for (TTranslationLigne* l : Controls)
        l->ligneFichier = -1;
}

TTranslation::TFichierLu* TTranslation::FichierLu(TFichierLu& lu, const QString& nom)
{
    return !lu.chemin.isEmpty() && lu.chemin == pathcsv + nom ? &lu : nullptr;
}

bool TTranslation::SaveCsv(QString* erreur, int fichiers)
{
    // Never loaded: there is no folder to write to, and the working folder is not one.
    if (pathcsv.isEmpty()) {
        if (erreur)
            *erreur = QStringLiteral("no translation folder");
        return false;
    }
    if (!QDir(pathcsv).exists() && !QDir().mkpath(pathcsv))
        Affiche(QStringLiteral("problème création ") + pathcsv);

    // Each file on its own: one that cannot be written leaves the others to be written.
    QStringList erreurs;
    bool ok = true;
    if (fichiers & FichierMessages)
        ok = EcritTable(kFichierMessages, Messages, false, FLuMessages, erreurs) && ok;
    if (fichiers & FichierControls)
        ok = EcritTable(kFichierControls, Controls, true, FLuControls, erreurs) && ok;
    if (fichiers & FichierLibrary)
        ok = EcritLibrary(erreurs) && ok;
    if (erreur && !ok)
        *erreur = erreurs.join(u'\n');
    return ok;
}

namespace
{

// Writes a whole file, replacing the old one only once written whole: a failed write keeps it.
bool EcritFichier(const QString& chemin, const QByteArray& contenu, QStringList& erreurs)
{
    SaveFileError e;
    if (SaveFileWhole(chemin, contenu, e))
        return true;
    erreurs << TexteEchecEnregistrement(e);
    return false;
}

bool RetireFichier(const QString& chemin, QStringList& erreurs)
{
    QFile f(chemin);
    if (!f.exists() || f.remove())
        return true;
    erreurs << chemin + QStringLiteral(": ") + f.errorString();
    return false;
}

} // namespace

bool TTranslation::EcritTable(const QString& nom, TObjectList<TTranslationLigne>& liste, bool avecNatif,
                              TFichierLu& lu, QStringList& erreurs)
{
    const QString chemin = pathcsv + nom;
    TFichierLu* lue = FichierLu(lu, nom);
    bool aEcrire = lue && !lue->supprimees.isEmpty();
    for (const TTranslationLigne* l : liste)
        aEcrire = aEcrire || l->modifiee;

    if (lue && lue->enPlace) {
        TFichierTexteLu texte = lue->texte;
        for (const TTranslationLigne* l : liste)
            if (l->modifiee && l->ligneFichier > 0 && l->ligneFichier < texte.NbLignes()) {
                const QString ligne = texte.Ligne(l->ligneFichier);
                texte.Remplace(l->ligneFichier, ReporteCellules(ligne, CellulesLigne(*l, avecNatif)));
            }
        QList<int> supprimees = lue->supprimees;
        std::sort(supprimees.begin(), supprimees.end());
        supprimees.erase(std::unique(supprimees.begin(), supprimees.end()), supprimees.end());
        for (qsizetype k = supprimees.size() - 1; k >= 0; --k)
            texte.Retire(supprimees[k]);
        for (const TTranslationLigne* l : liste)
            if (l->modifiee && l->ligneFichier < 0)
                texte.Ajoute(FormatTranslationCsvLine(CellulesLigne(*l, avecNatif)));

        if (liste.IsEmpty() && !lue->supprimees.isEmpty()) {
            // The user deleted every line: no file, as for any empty table.
            bool reste = false;
            for (qsizetype i = 1; i < texte.NbLignes(); ++i)
                reste = reste || !texte.Ligne(i).isEmpty();
            if (!reste) {
                if (!RetireFichier(chemin, erreurs))
                    return false;
                lu = TFichierLu();
                return true;
            }
        }
        const QByteArray octets = texte.Octets();
        if (octets != lue->texte.Octets() && !EcritFichier(chemin, octets, erreurs))
            return false;
        // The lines now name their rows in the file as written.
        int ajoutee = static_cast<int>(texte.NbLignes());
        for (const TTranslationLigne* l : liste)
            if (l->modifiee && l->ligneFichier < 0)
                --ajoutee;
        for (TTranslationLigne* l : liste) {
            if (l->ligneFichier > 0) {
                const auto avant = std::lower_bound(supprimees.begin(), supprimees.end(), l->ligneFichier);
                l->ligneFichier -= static_cast<int>(avant - supprimees.begin());
            } else if (l->modifiee) {
                l->ligneFichier = ajoutee++;
            }
            l->modifiee = false;
        }
        lue->texte = texte;
        lue->supprimees.clear();
        return true;
    }

    // Read as it stands and nothing changed: kept, even empty, even one that did not read.
    if (lue && !aEcrire)
        return true;
    if (liste.IsEmpty()) {
        // A file that was there but could not be read is the user's to repair.
        if (!FFichiersRejetes.contains(nom) && !RetireFichier(chemin, erreurs))
            return false;
        lu = TFichierLu();
        return true;
    }
    const QByteArray octets = FormatTranslationCsv(LignesTable(liste, avecNatif));
    if (!EcritFichier(chemin, octets, erreurs))
        return false;
    lu = TFichierLu();
    lu.chemin = chemin;
    lu.texte = TFichierTexteLu(octets, TFichierTexteLu::TCodage::Utf8);
    lu.enPlace = true;
    int r = 1;
    for (TTranslationLigne* l : liste) {
        l->ligneFichier = r++;
        l->modifiee = false;
    }
    FFichiersRejetes.removeAll(nom);
    return true;
}

bool TTranslation::EcritLibrary(QStringList& erreurs)
{
    const QString chemin = pathcsv + kFichierLibrary;
    TFichierLu* lue = FichierLu(FLuLibrary, kFichierLibrary);
    if (lue && lue->enPlace) {
        if (ListeLibrary == lue->lignes)
            return true;
        if (ListeLibrary.isEmpty()) {
            // The user removed every folder.
            if (!RetireFichier(chemin, erreurs))
                return false;
            FLuLibrary = TFichierLu();
            return true;
        }
        // Rewritten in its own encoding and line ends.
        TFichierTexteLu texte = lue->texte;
        for (qsizetype i = 0; i < ListeLibrary.size() && i < texte.NbLignes(); ++i)
            if (texte.Ligne(i) != ListeLibrary[i])
                texte.Remplace(i, ListeLibrary[i]);
        while (texte.NbLignes() > ListeLibrary.size())
            texte.Retire(texte.NbLignes() - 1);
        for (qsizetype i = texte.NbLignes(); i < ListeLibrary.size(); ++i)
            texte.Ajoute(ListeLibrary[i]);
        if (!EcritFichier(chemin, texte.Octets(), erreurs))
            return false;
        lue->texte = texte;
        lue->lignes = ListeLibrary;
        return true;
    }
    if (ListeLibrary.isEmpty()) {
        // A file that was there but could not be read is the user's to repair.
        if (lue && FFichiersRejetes.contains(kFichierLibrary))
            return true;
        return RetireFichier(chemin, erreurs);
    }
    QByteArray contenu;
    for (const QString& dossier : ListeLibrary)
        contenu += EncodeWindows1252(dossier) + "\r\n";
    return EcritFichier(chemin, contenu, erreurs);
}

void TTranslation::InitFormToNoTranslate()
{
    NbFormDoNotTranslate = 0;
    for (QString& nom : TabFormDoNotTranslate)
        nom.clear();
}

void TTranslation::AddFormToNoTranslate(const QString& nom_forme)
{
    if (NbFormDoNotTranslate < 0)
        NbFormDoNotTranslate = 0;
    if (NbFormDoNotTranslate >= kMaxFormesExclues) {
        Affiche(QStringLiteral("ca dépend, ca depasse"));
        return;
    }
    ++NbFormDoNotTranslate;
    TabFormDoNotTranslate[static_cast<size_t>(NbFormDoNotTranslate)] = nom_forme;
}

bool TTranslation::IsFormToNoTranslate(const QString& nom_forme) const
{
    for (int i = 1; i <= NbFormDoNotTranslate && i <= kMaxFormesExclues; ++i)
        if (EgalSansCasseAscii(TabFormDoNotTranslate[static_cast<size_t>(i)], nom_forme))
            return true;
    return false;
}

QList<QObject*> TTranslation::FichesNonExclues() const
{
    QList<QObject*> fiches;
    if (!FFichesApplication)
        return fiches;
    for (QObject* fiche : FFichesApplication())
        if (fiche && !IsFormToNoTranslate(fiche->objectName()))
            fiches << fiche;
    return fiches;
}

void TTranslation::GetTextesDesFiches()
{
    for (QObject* fiche : FichesNonExclues()) {
        for (QObject* enfant : fiche->children())
            if (!enfant->property(ProprieteFormeProprietaire).isValid())
                enfant->setProperty(ProprieteFormeProprietaire, fiche->objectName());
        GetTextesDesComponents(fiche, fiche->objectName());
    }
}

void TTranslation::GetTextesDesComponents(const QObject* mycontrol, const QString& form_name)
{
    if (!mycontrol)
        return;
    for (const QObject* composant : mycontrol->children()) {
        const QString forme = FormeDe(composant, form_name);
        if (EstNommee(composant)) {
            for (const char* propriete : ProprietesTraduites) {
                const QString nom = QString::fromLatin1(propriete);
                if (const char* nomQt = GetInfoProprieteComposant(composant, nom)) {
                    const QString cle = forme + u'.' + composant->objectName() + u'.' + nom;
                    AddLigneControl(cle, cle, composant->property(nomQt).toString(), false);
                }
            }
        }
        GetTextesDesComponents(composant, forme);
    }
}

void TTranslation::AddLigneControl(const QString& oldid, const QString& id, const QString& textefiche, bool iscsv)
{
    auto ligne = std::make_unique<TTranslationLigne>();
    ligne->oldid = oldid;
    ligne->id = id;
    ligne->textefiche = textefiche;
    ligne->isCsv = iscsv;
    ligne->isOk = true;
    Controls.Add(std::move(ligne));
}

void TTranslation::SynchroniseControls()
{
    // First harvested line of each key, by the key it was harvested under and by its id.
    QHash<QString, TTranslationLigne*> parOldid;
    QHash<QString, TTranslationLigne*> parId;
    for (TTranslationLigne* l : Controls) {
        if (l->isCsv)
            continue;
        if (!parOldid.contains(l->oldid))
            parOldid.insert(l->oldid, l);
        if (!parId.contains(l->id))
            parId.insert(l->id, l);
    }
    for (const TTranslationLigne* lu : Controls) {
        if (!lu->isCsv)
            continue;
        TTranslationLigne* cible = parOldid.value(lu->id);
        if (!cible)
            cible = parId.value(lu->id);
        if (cible) {
            cible->tabtexte = lu->tabtexte;
            // Its texts are those of this row: an edit is written there.
            cible->ligneFichier = lu->ligneFichier;
        }
    }
    for (int i = Controls.Count() - 1; i >= 0; --i)
        if (Controls[i]->isCsv)
            Controls.Delete(i);
    for (TTranslationLigne* l : Controls)
        l->isCsv = true;
}

QString TTranslation::TranslateMessage(const QString& texte) const
{
    const auto langue = static_cast<size_t>(LangueValide(language));
    for (const TTranslationLigne* m : Messages) {
        if (!EgalSansCasseAscii(m->id, texte))
            continue;
        if (!m->tabtexte[langue].isEmpty())
            return m->tabtexte[langue];
        if (!m->tabtexte[LangueAnglais].isEmpty())
            return m->tabtexte[LangueAnglais];
        break;
    }
    return texte;
}

QString TTranslation::TranslateControl(const QString& texte, bool& pOk) const
{
    pOk = false;
    const TTranslationLigne* trouve = nullptr;
    for (const TTranslationLigne* c : Controls)
        if (c->oldid == texte) {
            trouve = c;
            break;
        }
    if (!trouve)
        for (const TTranslationLigne* c : Controls)
            if (c->id == texte) {
                trouve = c;
                break;
            }
    if (!trouve)
        return {};
    pOk = true;
    if (trouve->textefiche.isEmpty())
        return {};
    const auto langue = static_cast<size_t>(LangueValide(language));
    if (!trouve->tabtexte[langue].isEmpty())
        return trouve->tabtexte[langue];
    if (!trouve->tabtexte[LangueAnglais].isEmpty())
        return trouve->tabtexte[LangueAnglais];
    // No translation at all (missing or ignored "Controls.csv", a new control): the form's own
    // text stays rather than a blank.
    return trouve->textefiche;
}

void TTranslation::TranslateControls(int plang)
{
    language = plang;
    for (QObject* fiche : FichesNonExclues())
        SetTextesDesComponents(fiche, fiche->objectName());
}

void TTranslation::SetTextesDesComponents(QObject* mycontrol, const QString& form_name)
{
    if (!mycontrol)
        return;
    // A copy: setting a text may add or remove children of the object.
    const QObjectList enfants = mycontrol->children();
    for (QObject* composant : enfants) {
        const QString forme = FormeDe(composant, form_name);
        if (EstNommee(composant)) {
            for (const char* propriete : ProprietesTraduites) {
                const QString nom = QString::fromLatin1(propriete);
                if (const char* nomQt = GetInfoProprieteComposant(composant, nom)) {
                    bool ok = false;
                    const QString texte =
                        TranslateControl(forme + u'.' + composant->objectName() + u'.' + nom, ok);
                    if (ok)
                        composant->setProperty(nomQt, texte);
                }
            }
        }
        SetTextesDesComponents(composant, forme);
    }
}

void TTranslation::TranslateLesControls(int vLang)
{
    TranslateControls(vLang);
    if (FCaptionPrincipale)
        FCaptionPrincipale(TexteCaptionPrincipale());
}

void TTranslation::TranslateLesMessages(int vLang)
{
    language = vLang;
    ChargeTraductionQt(LangueValide(vLang));
    for (const MessagesTraduits::Entree& e : MessagesTraduits::Liste())
        *e.texte = TranslateMessage(e.id);
}

QString Ponctue(const QString& texte, QChar signe)
{
    const int langue = TranslationCourante ? TranslationCourante->language : LangueAnglais;
    // FR, CA and BE are French.
    const bool francais = langue == 1 || langue == 7 || langue == 8;
    return francais ? texte + QLatin1Char(' ') + signe : texte + signe;
}

QString EntreGuillemets(const QString& texte)
{
    const int langue = TranslationCourante ? TranslationCourante->language : LangueAnglais;
    if (langue == 1 || langue == 7 || langue == 8)
        return QStringLiteral("\u00AB\u00A0") + texte + QStringLiteral("\u00A0\u00BB");
    return u'"' + texte + u'"';
}

QString LettresFentes(const QString& code, int langue)
{
    // FR, CA and BE are French.
    if (langue == 1 || langue == 7 || langue == 8)
        return code;
    QString r = code;
    for (qsizetype i = 0; i < r.size(); ++i) {
        // A letter that ends a group: alone, or after the group's count, and followed by '+' or the end.
        const bool debut = i == 0 || r.at(i - 1).isDigit() || r.at(i - 1) == u'+';
        const bool fin = i + 1 == r.size() || r.at(i + 1) == u'+';
        if (!debut || !fin)
            continue;
        if (r.at(i) == u'D')
            r[i] = u'R';
        else if (r.at(i) == u'G')
            r[i] = u'L';
    }
    return r;
}

QString LettresFentes(const QString& code)
{
    return LettresFentes(code, TranslationCourante ? TranslationCourante->language : LangueAnglais);
}
