#include "model/TSession.h"

#include "catalogue/TBaseArticle.h"
#include "model/IFenetrePrincipale.h"
#include "model/TProjet.h"
#include "model/TStructureOption.h"
#include "model/TSysteme.h"
#include "platform/XmlDocument.h"
#include "translation/TTranslation.h"

#include <cmath>

TSession* SessionCourante = nullptr;
bool AfficherNotesDeVersion = false;
int ModeExecution = 0;

TSession::TSession() = default;
TSession::~TSession() = default;

TProjet* TSession::GetProjetParTag(int pTag) const
{
    for (TProjet* p : FListeProjets)
        if (p->NumProjet() == pTag)
            return p;
    return nullptr;
}

void TSession::ReadXml(pugi::xml_node pNoeud)
{
    if (!pNoeud)
        return;
    XmlReadInt(pNoeud, "version", FVersion);
    if (FVersion < 5)
        AfficherNotesDeVersion = true;
    XmlReadInt(pNoeud, "typedetri", FTypeDeTri);
    XmlReadBool(pNoeud, "majauto", FMajAuto);
    XmlReadBool(pNoeud, "debloquervkinf2ms", FDebloquerVkInf2ms);
    XmlReadInt(pNoeud, "pays", FPays);
    XmlReadInt(pNoeud, "langue", FLangue);
    XmlReadInt(pNoeud, "unitetemp", FUniteTemperature);
    XmlReadInt(pNoeud, "unitelong", FUniteLongueur);
    XmlReadInt(pNoeud, "unitepetitelong", FUnitePetiteLongueur);
    XmlReadInt(pNoeud, "unitesurface", FUniteSurface);
    XmlReadInt(pNoeud, "unitedebit", FUniteDebit);
    XmlReadInt(pNoeud, "unitevitesse", FUniteVitesse);
    XmlReadInt(pNoeud, "unitepression", FUnitePression);
    if (FenetrePrincipale) {
        int v = 0;
        if (XmlReadInt(pNoeud, "frmprincipalewidth", v))
            FenetrePrincipale->SetClientWidth(v);
        if (XmlReadInt(pNoeud, "frmprincipaleheight", v))
            FenetrePrincipale->SetClientHeight(v);
    }
    // Every child of "projets" is a project summary, whatever its name.
    for (pugi::xml_node n : XmlChild(pNoeud, "projets").children()) {
        if (n.type() != pugi::node_element)
            continue;
        auto* p = new TProjet(this);
        FListeProjets.Add(p);
        p->QuickReadXml(n, true);
        // Two summaries of one file (a repeated element of a damaged or edited file) would each
        // save over the other's work: the file keeps its first summary only.
        for (const TProjet* autre : FListeProjets)
            if (autre != p && autre->GUID() == p->GUID()) {
                FListeProjets.Remove(p);
                break;
            }
    }
}

void TSession::SaveToXml(pugi::xml_node pNoeud) const
{
    if (!pNoeud)
        return;
    XmlWriteInt(pNoeud, "version", 5);
    XmlWriteInt(pNoeud, "typedetri", FTypeDeTri);
    XmlWriteBool(pNoeud, "majauto", FMajAuto);
    XmlWriteBool(pNoeud, "debloquervkinf2ms", FDebloquerVkInf2ms);
    // The settings page changes the system's country and language, not the session's.
    XmlWriteInt(pNoeud, "pays", SystemeCourant ? SystemeCourant->CurrentCountry() : FPays);
    XmlWriteInt(pNoeud, "langue", SystemeCourant ? SystemeCourant->CurrentLanguage() : FLangue);
    XmlWriteInt(pNoeud, "unitetemp", FUniteTemperature);
    XmlWriteInt(pNoeud, "unitelong", FUniteLongueur);
    XmlWriteInt(pNoeud, "unitepetitelong", FUnitePetiteLongueur);
    XmlWriteInt(pNoeud, "unitesurface", FUniteSurface);
    XmlWriteInt(pNoeud, "unitedebit", FUniteDebit);
    XmlWriteInt(pNoeud, "unitevitesse", FUniteVitesse);
    XmlWriteInt(pNoeud, "unitepression", FUnitePression);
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
    } else {
        FPays = SystemeCourant->CurrentCountry();
        FLangue = SystemeCourant->CurrentLanguage();
    }
}
