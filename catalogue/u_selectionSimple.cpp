/*
 * Loads the two resource tables of the simple selection, scenarios and ventilation values per room
 * type, and answers lookups in them. A load takes its folder from SystemeCourant or from the
 * caller, drops the header, and turns each non-blank line into an object owned by its list. Loads
 * append without clearing, while lookups scan from the start and return the earliest match.
 * Application labels are picked at call time from the current language, so changing language needs
 * no reload.
 */
#include "catalogue/u_selectionSimple.h"

#include "catalogue/TableRessource.h"
#include "model/TSysteme.h"
#include "platform/NumberRoutines.h"
#include "platform/TableCells.h"

TSelectionSimple* SelectionSimpleCourante = nullptr;
TApplicationsVentil* ApplicationsVentilCourantes = nullptr;

namespace {

// Lines after the header of a table of the resource folder; empty when the file is missing. False
// when it exists but cannot be read.
bool LignesSansEntete(const QString& chemin, QStringList& lignes, QString* erreur)
{
    if (!LignesTableRessource(chemin, TextEncoding::Auto, lignes, erreur))
        return false;
    // A missing or empty file leaves no lines, and removeFirst must not be called on an empty
    // list.
    if (!lignes.isEmpty())
        lignes.removeFirst();
    return true;
}

QString PathRessourceCourant()
{
    // An empty path stands for "no system yet"; both loaders then return true without reading
    // anything.
    return SystemeCourant ? SystemeCourant->PathRessource() : QString();
}

} // namespace

// ---- TScenario ------------------------------------------------------------------------------------

TScenario::TScenario() = default;
TScenario::~TScenario() = default;

void TScenario::ParseListeIdFam(const QString& cellule, QList<int>& liste)
{
    const QStringList morceaux = cellule.split(QLatin1Char('|'));
    for (const QString& m : morceaux) {
        // Zero and negative ids are dropped here, so "12|0|12" appends 12 twice and nothing else.
        const int id = StrToIntSecurise(m);
        if (id > 0)
            liste.append(id);
    }
}

void TScenario::LitLigneCsv(const QString& ligne)
{
    // Cells 0 to 6 are read below without a size check, so the count passed here must cover the
    // highest index used.
    const QStringList c = SplitCsvColumns(ligne, 7);
    FIdTypeTertiaire = StrToIntSecurise(c[0]);
    FIdPositionnement = StrToIntSecurise(c[1]);
    FIdSysteme = StrToIntSecurise(c[2]);
    FIdUsage = StrToIntSecurise(c[3]);
    // ParseListeIdFam only appends, so without these clears a second call on the same scenario
    // would mix the families of two lines.
    FIdFam01.clear();
    FIdFam02.clear();
    FIdFam03.clear();
    ParseListeIdFam(c[4], FIdFam01);
    ParseListeIdFam(c[5], FIdFam02);
    ParseListeIdFam(c[6], FIdFam03);
}

// ---- TSelectionSimple -----------------------------------------------------------------------------

TSelectionSimple::TSelectionSimple() = default;
TSelectionSimple::~TSelectionSimple() = default;

bool TSelectionSimple::LoadFromCsvSelectionSimple(QString* erreur)
{
    const QString path = PathRessourceCourant();
    return path.isEmpty() || LoadFromCsvSelectionSimple(path, erreur);
}

bool TSelectionSimple::LoadFromCsvSelectionSimple(const QString& pathRessource, QString* erreur)
{
    QStringList lignes;
    // All lines are read before the list is touched, so a failed read adds no partial set of
    // scenarios.
    if (!LignesSansEntete(JoinPath(pathRessource, QStringLiteral("selectionSimple.csv")), lignes, erreur))
        return false;
    for (const QString& ligne : lignes) {
        if (ligne.trimmed().isEmpty())
            continue;
        auto s = std::make_unique<TScenario>();
        s->LitLigneCsv(ligne);
        FListeScenarii.Add(std::move(s));
    }
    return true;
}

TScenario* TSelectionSimple::FindScenario(int pIdTypeTertiaire, int pIdPositionnement, int pIdSysteme,
                                          int IdUsage) const
{
    // All four codes must match exactly: a 0 in the file is a plain value, not a wildcard.
    for (TScenario* s : FListeScenarii)
        if (s->IdTypeTertiaire() == pIdTypeTertiaire && s->IdPositionnement() == pIdPositionnement &&
            s->IdSysteme() == pIdSysteme && s->IdUsage() == IdUsage)
            return s;
    return nullptr;
}

// ---- TApplicationVentil ---------------------------------------------------------------------------

TApplicationVentil::TApplicationVentil() = default;

void TApplicationVentil::LitLigneCsv(const QString& ligne)
{
    // French sits in column 1, the other labels from column 5 on. Column numbers are not language
    // numbers: Russian is column 10 here but language 9 in GetLibelleLangue.
    const QStringList c = SplitCsvColumns(ligne, 16);
    FIdLocal = StrToIntSecurise(c[0]);
    FLibelleFr = c[1];
    FVt = StrToFloatSecurise(c[2]);
    FNr = StrToIntSecurise(c[3]);
    FNiveaudBA = StrToIntSecurise(c[4]);
    FLibelleEn = c[5];
    FLibelleDe = c[6];
    FLibelleNl = c[7];
    FLibelleEs = c[8];
    FLibelleIt = c[9];
    FLibelleRu = c[10];
    FLibelleDk = c[11];
    FLibelleNo = c[12];
    FLibelleSe = c[13];
    FLibelleFi = c[14];
    FLibellePl = c[15];
}

QString TApplicationVentil::GetLibelle() const
{
    // Without a system, -1 reaches the default branch and the label is empty.
    return GetLibelleLangue(SystemeCourant ? SystemeCourant->CurrentLanguage() : -1);
}

QString TApplicationVentil::GetLibelleLangue(int langue) const
{
    // Languages 1 and 7 share the French label. Numbers 8 and 15 to 17 have no case, so they give
    // an empty string rather than falling back to French.
    switch (langue) {
    case 1:
    case 7:
        return FLibelleFr;
    case 2:
        return FLibelleEn;
    case 3:
        return FLibelleDe;
    case 4:
        return FLibelleNl;
    case 5:
        return FLibelleEs;
    case 6:
        return FLibelleIt;
    case 9:
        return FLibelleRu;
    case 10:
        return FLibelleDk;
    case 11:
        return FLibelleNo;
    case 12:
        return FLibelleSe;
    case 13:
        return FLibelleFi;
    case 14:
        return FLibellePl;
    default:
        return QString();
    }
}

// ---- TApplicationsVentil --------------------------------------------------------------------------

TApplicationsVentil::TApplicationsVentil() = default;
TApplicationsVentil::~TApplicationsVentil() = default;

bool TApplicationsVentil::LoadFromCsvApplications(QString* erreur)
{
    const QString path = PathRessourceCourant();
    // No folder counts as success, and `erreur` is then left untouched.
    return path.isEmpty() || LoadFromCsvApplications(path, erreur);
}

bool TApplicationsVentil::LoadFromCsvApplications(const QString& pathRessource, QString* erreur)
{
    QStringList lignes;
    if (!LignesSansEntete(JoinPath(pathRessource, QStringLiteral("Applications_Vt_Nr.csv")), lignes, erreur))
        return false;
    for (const QString& ligne : lignes) {
        // Without this test a blank line at the end of the file would add an entry of its own.
        if (ligne.trimmed().isEmpty())
            continue;
        auto a = std::make_unique<TApplicationVentil>();
        a->LitLigneCsv(ligne);
        FListe.Add(std::move(a));
    }
    return true;
}

TApplicationVentil* TApplicationsVentil::FindApplication(int pIdLocal) const
{
    // A room type repeated further down the file stays in the list but is not reached from here.
    for (TApplicationVentil* a : FListe)
        if (a->IdLocal() == pIdLocal)
            return a;
    return nullptr;
}
