#include "model/TSession.h"

#include "catalogue/TBaseArticle.h"
#include "model/IFenetrePrincipale.h"
#include "model/MessagesTraduits.h"
#include "model/TProjet.h"
#include "model/TStructureOption.h"
#include "model/TSysteme.h"
#include "model/u_units.h"
#include "platform/FileRoutines.h"
#include "platform/NumberFormat.h"
#include "platform/XmlDocument.h"
#include "translation/ChoixPays.h"
#include "translation/TTranslation.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

TSession* SessionCourante = nullptr;
bool AfficherNotesDeVersion = false;
int ModeExecution = 0;

namespace {

// The project files of the per-user folder by their exact names, listed once and only when asked:
// reading a list without a doubled identifier never touches the disk.
class FichiersDuDossier
{
public:
    bool Contient(const QString& pGuid)
    {
        if (!FLus) {
            FLus = true;
            const QString dossier = GetCheminDonneesUtilisateur(QString());
            if (!dossier.isEmpty()) {
                const QStringList noms = QDir(dossier).entryList({QStringLiteral("*.xml")}, QDir::Files);
                FNoms = QSet<QString>(noms.begin(), noms.end());
            }
        }
        return FNoms.contains(pGuid + QStringLiteral(".xml"));
    }

private:
    bool FLus = false;
    QSet<QString> FNoms;
};

} // namespace

TSession::TSession() = default;
TSession::~TSession() = default;

TProjet* TSession::GetProjetParTag(int pTag) const
{
    for (TProjet* p : FListeProjets)
        if (p->NumProjet() == pTag)
            return p;
    return nullptr;
}

std::span<const ProjetXml::Champ> TSession::ChampsXml()
{
#define CHAMP(nom, fmt, membre) PROJETXML_CHAMP(TSession, nom, fmt, membre)
    static const ProjetXml::Champ champs[] = {
        CHAMP("version", Entier, FVersion),
        CHAMP("typedetri", Entier, FTypeDeTri),
        CHAMP("majauto", Booleen, FMajAuto),
        CHAMP("debloquervkinf2ms", Booleen, FDebloquerVkInf2ms),
        CHAMP("pays", Entier, FPays),
        CHAMP("langue", Entier, FLangue),
        CHAMP("unitetemp", Entier, FUniteTemperature),
        CHAMP("unitelong", Entier, FUniteLongueur),
        CHAMP("unitepetitelong", Entier, FUnitePetiteLongueur),
        CHAMP("unitesurface", Entier, FUniteSurface),
        CHAMP("unitedebit", Entier, FUniteDebit),
        CHAMP("unitevitesse", Entier, FUniteVitesse),
        CHAMP("unitepression", Entier, FUnitePression),
    };
#undef CHAMP
    return champs;
}

void TSession::ReadXml(pugi::xml_node pNoeud)
{
    if (!pNoeud)
        return;
    const auto champs = ChampsXml();
    ProjetXml::LitChamps(pNoeud, champs.data(), champs.size(), this);
    // A code out of range would give an empty label and unconverted values on the pages while the
    // settings page shows its first unit: every page uses the default instead, and the user is told.
    FUnitesRemplacees.clear();
    const struct
    {
        const char* element;
        int* champ;
        int nombre;
        int defaut;
        QString (*libelle)(int);
    } unites[] = {{"unitetemp", &FUniteTemperature, 2, 1, LibelleTemperature},
                  {"unitelong", &FUniteLongueur, 2, 1, LibelleLongueur},
                  {"unitepetitelong", &FUnitePetiteLongueur, 2, 1, LibellePetiteLongueur},
                  {"unitesurface", &FUniteSurface, 2, 1, LibelleSurface},
                  {"unitedebit", &FUniteDebit, 4, UNITE_DEBIT_NATIVE, LibelleDebit},
                  {"unitevitesse", &FUniteVitesse, 2, 1, LibelleVitesse},
                  {"unitepression", &FUnitePression, 3, 1, LibellePression}};
    for (const auto& u : unites)
        if ((*u.champ < 1 || *u.champ > u.nombre)) {
            FUnitesRemplacees.append({u.element, *u.champ, u.defaut, u.libelle});
            *u.champ = u.defaut;
        }
    if (FVersion < 5)
        AfficherNotesDeVersion = true;
    if (FenetrePrincipale) {
        int v = 0;
        if (XmlReadInt(pNoeud, "frmprincipalewidth", v))
            FenetrePrincipale->SetClientWidth(v);
        if (XmlReadInt(pNoeud, "frmprincipaleheight", v))
            FenetrePrincipale->SetClientHeight(v);
    }
    // The highest number and the identifiers listed so far are kept as the list grows: looking
    // through the whole list for each summary made a file of many projects slow to read.
    int maxi = 0;
    // Each identifier in upper case, with the place of its summary in the list.
    QHash<QString, int> places;
    places.reserve(FListeProjets.Count());
    for (int i = 0; i < FListeProjets.Count(); ++i) {
        const TProjet* p = FListeProjets[i];
        maxi = std::max(maxi, p->NumProjet());
        places.insert(p->GUID().toUpper(), i);
    }
    FichiersDuDossier fichiers;
    // Every child of "projets" is a project summary, whatever its name.
    for (pugi::xml_node n : XmlChild(pNoeud, "projets").children()) {
        if (n.type() != pugi::node_element)
            continue;
        auto* p = new TProjet(this, maxi + 1);
        const int dernier = FListeProjets.Add(p);
        p->QuickReadXml(n, true);
        // Two summaries of one file (a repeated element of a damaged or edited file, or one
        // identifier in both cases, which a case-insensitive folder gives one file) would each
        // save over the other's work, or show a project that has no file: one summary is kept,
        // the first unless only the other's identifier names a file of the folder exactly.
        const auto place = places.constFind(p->GUID().toUpper());
        if (place != places.cend()) {
            const TProjet* premier = FListeProjets[*place];
            if (premier->GUID() != p->GUID() && fichiers.Contient(p->GUID()) && !fichiers.Contient(premier->GUID())) {
                FListeProjets.Exchange(*place, dernier);
                maxi = std::max(maxi, p->NumProjet());
            }
            FListeProjets.Delete(dernier);
            continue;
        }
        places.insert(p->GUID().toUpper(), dernier);
        maxi = std::max(maxi, p->NumProjet());
    }
}

QStringList TSession::UnitesHorsPlage() const
{
    QStringList lignes;
    for (const TUniteRemplacee& u : FUnitesRemplacees)
        lignes << Format(MessagesTraduits::lb_unitehorsplage.isEmpty()
                             ? QStringLiteral("%s, %s: unknown unit code %s, %s used instead.")
                             : MessagesTraduits::lb_unitehorsplage,
                         {QStringLiteral("session.xml"), QString::fromLatin1(u.element), QString::number(u.lu),
                          u.libelle(u.remplacant)});
    return lignes;
}

void TSession::SaveToXml(pugi::xml_node pNoeud) const
{
    if (!pNoeud)
        return;
    // The file is always written in the current version; the settings page changes the system's
    // country and language, not the session's.
    int version = 5;
    int pays = SystemeCourant ? SystemeCourant->CurrentCountry() : FPays;
    int langue = SystemeCourant ? SystemeCourant->CurrentLanguage() : FLangue;
    auto* session = const_cast<TSession*>(this);
    for (const ProjetXml::Champ& c : ChampsXml()) {
        void* adresse = c.Adresse(session);
        if (adresse == &FVersion)
            adresse = &version;
        else if (adresse == &FPays)
            adresse = &pays;
        else if (adresse == &FLangue)
            adresse = &langue;
        ProjetXml::EcritChamp(pNoeud, c, adresse);
    }
    // Without a main window there is no size to keep; the elements are left out so that reading
    // the file leaves the window as it is.
    if (FenetrePrincipale) {
        XmlWriteInt(pNoeud, "frmprincipalewidth", FenetrePrincipale->ClientWidth());
        XmlWriteInt(pNoeud, "frmprincipaleheight", FenetrePrincipale->ClientHeight());
        XmlWriteInt(pNoeud, "frmprincipaletop", FenetrePrincipale->Top());
        XmlWriteInt(pNoeud, "frmprincipaleleft", FenetrePrincipale->Left());
    }
    pugi::xml_node projets = XmlAddChild(pNoeud, "projets");
    for (const TProjet* p : FListeProjets)
        p->QuickSaveToXml(XmlAddChild(projets, "projet"));
}

int CompareDatesProjet(double a, double b)
{
    const double dayA = std::trunc(a);
    const double dayB = std::trunc(b);
    if (dayA == dayB) {
        const long long msA = std::llround(std::fabs(a - dayA) * 86400000.0);
        const long long msB = std::llround(std::fabs(b - dayB) * 86400000.0);
        return msA < msB ? -1 : (msA > msB ? 1 : 0);
    }
    return a < b ? -1 : (a > b ? 1 : 0);
}

namespace {
QString MajusculesAscii(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return r;
}
} // namespace

int CompareNomsProjet(const QString& a, const QString& b)
{
    return QString::localeAwareCompare(MajusculesAscii(a), MajusculesAscii(b));
}

void TSession::SortProjetsParTypeDeTri()
{
    switch (FTypeDeTri) {
    case 0:
        FListeProjets.Sort([](const TProjet& l, const TProjet& r) {
            return CompareDatesProjet(l.DateCreation(), r.DateCreation()) < 0;
        });
        break;
    case 1:
        FListeProjets.Sort([](const TProjet& l, const TProjet& r) {
            return CompareDatesProjet(l.DateModification(), r.DateModification()) < 0;
        });
        break;
    case 2:
        FListeProjets.Sort(
            [](const TProjet& l, const TProjet& r) { return CompareNomsProjet(l.NomProjet(), r.NomProjet()) < 0; });
        break;
    default:
        break;
    }
}

void TSession::SettleCountryAndLanguage()
{
    if (!SystemeCourant)
        return;
    // A number that is no country or language (a damaged or hand-edited file) would leave the
    // catalogue empty or the texts untranslated: the detected one stands in for it.
    if (FPays < -1 || FPays > NB_PAYS_BASETECH)
        FPays = SystemeCourant->CurrentCountry();
    if (FLangue < -1 || FLangue > NbLangues)
        FLangue = SystemeCourant->CurrentLanguage();
    if (FPays > 0 || FLangue > 0) {
        // Only one given: the other one is the system's, never "unset".
        if (FPays <= 0)
            FPays = SystemeCourant->CurrentCountry();
        if (FLangue <= 0)
            FLangue = SystemeCourant->CurrentLanguage();
        SystemeCourant->SetCurrentCountry(FPays);
        SystemeCourant->SetCurrentLanguage(FLangue);
    }
    // The lists show one entry for any pair; the country they show is the one the catalogue uses.
    SystemeCourant->SetCurrentCountry(
        PaysAffiche(SystemeCourant->CurrentCountry(), SystemeCourant->CurrentLanguage()));
    FPays = SystemeCourant->CurrentCountry();
    FLangue = SystemeCourant->CurrentLanguage();
}
