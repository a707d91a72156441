#include "shell/RecolteControles.h"

#include "model/TSysteme.h"
#include "shell/RegistrePages.h"
#include "shell/TPageBase.h"
#include "shell/TablePages.h"
#include "shell/TfrmPrincipale.h"
#include "translation/TTranslation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{

// Puts a global back as it was, whatever way the harvest ends.
template <typename T>
class GlobalTemporaire
{
public:
    GlobalTemporaire(T*& global, T* valeur) : FGlobal(global), FAncien(global) { FGlobal = valeur; }
    ~GlobalTemporaire() { FGlobal = FAncien; }
    GlobalTemporaire(const GlobalTemporaire&) = delete;
    GlobalTemporaire& operator=(const GlobalTemporaire&) = delete;

private:
    T*& FGlobal;
    T* FAncien;
};

} // namespace

bool RecolteControles(const QString& dossier, QString& erreur)
{
    erreur.clear();
    if (dossier.isEmpty()) {
        erreur = QStringLiteral("no output folder given");
        return false;
    }
    TSysteme systeme;
    systeme.InitChemins(QCoreApplication::applicationDirPath());
    const QString source = systeme.PathTraduction();
    // Without the installed table every translation would be lost: refuse rather than write a
    // table of native texts only.
    if (!QFileInfo::exists(source + QStringLiteral("Controls.csv"))) {
        erreur = QStringLiteral("no Controls.csv in %1").arg(QDir::toNativeSeparators(source));
        return false;
    }
    TTranslation translation;
    GlobalTemporaire<TSysteme> gardeSysteme(SystemeCourant, &systeme);
    GlobalTemporaire<TTranslation> gardeTranslation(TranslationCourante, &translation);

    // The forms in the order the program creates them: the main window with its loading page,
    // then the registered pages in the page table's order.
    TfrmPrincipale principale;
    // Declared after the main window: the pages go first, as at the end of the program.
    std::vector<std::unique_ptr<TPageBase>> pages;
    const auto& registre = RegistrePages::Pages();
    for (const TDescriptionPage& d : TablePages) {
        if (d.numero == 0)
            continue;
        auto it = registre.find(d.numero);
        if (it == registre.end())
            continue;
        if (TPageBase* page = it->second.fabrique())
            pages.emplace_back(page);
    }
    // The header's panels (mail, print...) as the end of loading makes them.
    RegistrePages::CreePanneaux();
    QList<QObject*> fiches = principale.FichesATraduire();
    for (const auto& p : pages)
        if (!fiches.contains(p.get()))
            fiches << p.get();
    // Other windows the main window made before its first show (download, release notes...).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().startsWith(QLatin1String("frm")) && !fiches.contains(w))
            fiches << w;

    translation.LoadCsv(source);
    if (!translation.ErreursChargement().isEmpty()) {
        erreur = translation.ErreursChargement().join(u'\n');
        return false;
    }
    translation.SetFichesApplication([&fiches] { return fiches; });
    translation.SetAfficheMessage([](const QString& m) { std::fprintf(stderr, "%s\n", qUtf8Printable(m)); });
    translation.InitFormToNoTranslate();
    translation.AddFormToNoTranslate(QStringLiteral("frmTranslation"));
    translation.AddFormToNoTranslate(QStringLiteral("DataModuleQuilmo"));
    translation.GetTextesDesFiches();
    translation.SynchroniseControls();

    // A new table of every form, written whole even over the file it was read from.
    translation.OublieFichiersLus();
    translation.pathcsv = dossier.endsWith(u'/') ? dossier : dossier + u'/';
    if (!QDir().mkpath(translation.pathcsv)) {
        erreur = QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(translation.pathcsv));
        return false;
    }
    if (!translation.SaveCsv(&erreur, TTranslation::FichierControls)) {
        if (erreur.isEmpty())
            erreur = QStringLiteral("cannot write %1Controls.csv").arg(QDir::toNativeSeparators(translation.pathcsv));
        return false;
    }
    return true;
}

int ExecuteRecolteControles(const QString& dossier)
{
    QString erreur;
    if (RecolteControles(dossier, erreur))
        return 0;
    std::fprintf(stderr, "quilmo3d --recolte-controles: %s\n", qUtf8Printable(erreur));
    return 1;
}
