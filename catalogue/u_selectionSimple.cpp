#include "catalogue/u_selectionSimple.h"

#include "catalogue/CellCutter.h"
#include "model/TSysteme.h"
#include "model/uf_utilit.h"
#include "platform/TextFile.h"

#include <QFileInfo>

TSelectionSimple* SelectionSimpleCourante = nullptr;
TApplicationsVentil* ApplicationsVentilCourantes = nullptr;

namespace {

// Lines after the header of a table of the resource folder; empty when the file is missing or
// cannot be read (a table that cannot be read leaves the selection without proposals, as a
// missing one does).
QStringList LignesSansEntete(const QString& chemin)
{
    QStringList lignes;
    if (!QFileInfo::exists(chemin))
        return lignes;
    if (!ReadTextLines(chemin, lignes, TextEncoding::Auto) || lignes.isEmpty())
        return {};
    lignes.removeFirst();
    return lignes;
}

QString PathRessourceCourant()
{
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
        const int id = StrToIntSecurise(m);
        if (id > 0)
            liste.append(id);
    }
}

void TScenario::LitLigneCsv(const QString& ligne)
{
    QString reste = ligne;
    FIdTypeTertiaire = StrToIntSecurise(CutNextCell(reste));
    FIdPositionnement = StrToIntSecurise(CutNextCell(reste));
    FIdSysteme = StrToIntSecurise(CutNextCell(reste));
    FIdUsage = StrToIntSecurise(CutNextCell(reste));
    const QString fam1 = CutNextCell(reste);
    const QString fam2 = CutNextCell(reste);
    FIdFam01.clear();
    FIdFam02.clear();
    FIdFam03.clear();
    ParseListeIdFam(fam1, FIdFam01);
    ParseListeIdFam(fam2, FIdFam02);
    ParseListeIdFam(reste, FIdFam03);
}

// ---- TSelectionSimple -----------------------------------------------------------------------------

TSelectionSimple::TSelectionSimple() = default;
TSelectionSimple::~TSelectionSimple() = default;

void TSelectionSimple::LoadFromCsvSelectionSimple()
{
    const QString path = PathRessourceCourant();
    if (!path.isEmpty())
        LoadFromCsvSelectionSimple(path);
}

void TSelectionSimple::LoadFromCsvSelectionSimple(const QString& pathRessource)
{
    const QStringList lignes = LignesSansEntete(JoinPath(pathRessource, QStringLiteral("selectionSimple.csv")));
    for (const QString& ligne : lignes) {
        if (ligne.trimmed().isEmpty())
            continue;
        auto s = std::make_unique<TScenario>();
        s->LitLigneCsv(ligne);
        FListeScenarii.Add(std::move(s));
    }
}

TScenario* TSelectionSimple::FindScenario(int pIdTypeTertiaire, int pIdPositionnement, int pIdSysteme,
                                          int IdUsage) const
{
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
    QString reste = ligne;
    FIdLocal = StrToIntSecurise(CutNextCell(reste));
    FLibelleFr = CutNextCell(reste);
    FVt = StrToFloatSecurise(CutNextCell(reste));
    FNr = StrToIntSecurise(CutNextCell(reste));
    FNiveaudBA = StrToIntSecurise(CutNextCell(reste));
    FLibelleEn = CutNextCell(reste);
    FLibelleDe = CutNextCell(reste);
    FLibelleNl = CutNextCell(reste);
    FLibelleEs = CutNextCell(reste);
    FLibelleIt = CutNextCell(reste);
    FLibelleRu = CutNextCell(reste);
    FLibelleDk = CutNextCell(reste);
    FLibelleNo = CutNextCell(reste);
    FLibelleSe = CutNextCell(reste);
    FLibelleFi = CutNextCell(reste);
    FLibellePl = reste;
}

QString TApplicationVentil::GetLibelle() const
{
    return GetLibelleLangue(SystemeCourant ? SystemeCourant->CurrentLanguage() : -1);
}

QString TApplicationVentil::GetLibelleLangue(int langue) const
{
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

void TApplicationsVentil::LoadFromCsvApplications()
{
    const QString path = PathRessourceCourant();
    if (!path.isEmpty())
        LoadFromCsvApplications(path);
}

void TApplicationsVentil::LoadFromCsvApplications(const QString& pathRessource)
{
    const QStringList lignes = LignesSansEntete(JoinPath(pathRessource, QStringLiteral("Applications_Vt_Nr.csv")));
    for (const QString& ligne : lignes) {
        if (ligne.trimmed().isEmpty())
            continue;
        auto a = std::make_unique<TApplicationVentil>();
        a->LitLigneCsv(ligne);
        FListe.Add(std::move(a));
    }
}

TApplicationVentil* TApplicationsVentil::FindApplication(int pIdLocal) const
{
    for (TApplicationVentil* a : FListe)
        if (a->IdLocal() == pIdLocal)
            return a;
    return nullptr;
}
