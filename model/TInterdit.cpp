/*
 * Holds a box-shaped zone as a centre and three sizes in metres, and turns it into display values,
 * distance texts and XML. The plain size accessors convert to and from the session's unit, while
 * the distance calculation and the XML work directly on the stored metres. The parent chain
 * supplies the zone's number and the origin the labels measure from, so the labels are empty
 * without a parent.
 */
#include "model/TInterdit.h"

#include "model/MessagesTraduits.h"
#include "model/ProjetXml.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TLocal_Unites.h"
#include "model/TProjet.h"
#include "platform/NumberFormat.h"

#include <cmath>

// Neither the constructor nor the destructor touches this pointer, so it must be reset before the
// zone it points to is destroyed.
TInterdit* InterditCourant = nullptr;

using namespace UnitesAffichage;

TInterdit::TInterdit(TLocal* pPere) : FPere(pPere)
{
    // FPere is already set by the initialiser list, which NouveauNumInterdit needs to reach the
    // project.
    FNumInterdit = NouveauNumInterdit();
    FCentre.Init();
}

int TInterdit::NouveauNumInterdit() const
{
    // Any break in the chain from room to project gives 1 instead of a project-wide number.
    if (!FPere || !FPere->Pere() || !FPere->Pere()->Pere())
        return 1;
    return FPere->Pere()->Pere()->NouveauNumInterdit();
}

void TInterdit::Assign(const TInterdit* pSource, bool pGarderCoordonnees)
{
    if (!pSource || pSource == this)
        return;
    // The number and the parent are not copied, so the target keeps its own identity. Without
    // pGarderCoordonnees it is placed at 0, 0, 0.
    if (pGarderCoordonnees)
        FCentre.SetXYZ(pSource->FCentre.X, pSource->FCentre.Y, pSource->FCentre.Z);
    else
        FCentre.SetXYZ(0.0, 0.0, 0.0);
    FLongueur = pSource->FLongueur;
    FLargeur = pSource->FLargeur;
    FHauteur = pSource->FHauteur;
}

double TInterdit::Longueur() const { return LongueurAffichee(FLongueur); }
void TInterdit::SetLongueur(double v) { FLongueur = LongueurNative(v); }
double TInterdit::Largeur() const { return LongueurAffichee(FLargeur); }
void TInterdit::SetLargeur(double v) { FLargeur = LongueurNative(v); }
double TInterdit::Hauteur() const { return LongueurAffichee(FHauteur); }
void TInterdit::SetHauteur(double v) { FHauteur = LongueurNative(v); }

namespace {

// Distance from the origin to the zone's face on the origin's side, along one axis.
QString LibelleDistance(double origine, double centre, double taille, const QString& msgMoins, const QString& msgPlus)
{
    double valeur = 0.0;
    const QString* message = nullptr;
    // With centre 0.5 and size 1, an origin of 2 measures from the face at 1.0 and gives 1 m; an
    // origin of -2 measures from the face at 0.0 and gives 2 m.
    if (origine > 0) {
        valeur = std::fabs((centre + taille / 2.0) - origine);
        message = &msgPlus;
    } else {
        // 0 (a room without size on that axis) counts from the negative side, as the room's
        // corner does: a position is never an empty text.
        valeur = std::fabs((centre - taille / 2.0) - origine);
        message = &msgMoins;
    }
    const int unite = UniteLongueurCourante();
    return Format(QStringLiteral("%s = %.2f %s"),
                  {*message, LongueurAffichee(valeur), LibelleLongueur(unite)});
}

} // namespace

QString TInterdit::GetLibelleDistanceEnXALOrigine() const
{
    if (!FPere)
        return QString();
    return LibelleDistance(FPere->Origine().X, FCentre.X, FLongueur, MessagesTraduits::lb_apartirdelafacegauche,
                           MessagesTraduits::lb_apartirdelafacedroite);
}

QString TInterdit::GetLibelleDistanceEnYALOrigine() const
{
    if (!FPere)
        return QString();
    return LibelleDistance(FPere->Origine().Y, FCentre.Y, FLargeur, MessagesTraduits::lb_apartirdelafaceavant,
                           MessagesTraduits::lb_apartirdelafacearriere);
}

QString TInterdit::GetLibelleDistanceEnZALOrigine() const
{
    if (!FPere)
        return QString();
    return LibelleDistance(FPere->Origine().Z, FCentre.Z, FHauteur, MessagesTraduits::lb_apartirdelafacedessous,
                           MessagesTraduits::lb_apartirdelafacedessus);
}

std::span<const ProjetXml::Champ> TInterdit::ChampsXml()
{
    // One table serves reading and writing, so the element names stay the same on both sides. The
    // zone's number is not in it: a zone read back keeps the one its constructor took.
    static const ProjetXml::Champ champs[] = {
        PROJETXML_CHAMP(TInterdit, "centrex", Reel2, FCentre.X),
        PROJETXML_CHAMP(TInterdit, "centrey", Reel2, FCentre.Y),
        PROJETXML_CHAMP(TInterdit, "centrez", Reel2, FCentre.Z),
        PROJETXML_CHAMP(TInterdit, "longueur", Reel2, FLongueur),
        PROJETXML_CHAMP(TInterdit, "largeur", Reel2, FLargeur),
        PROJETXML_CHAMP(TInterdit, "hauteur", Reel2, FHauteur),
    };
    return champs;
}

void TInterdit::SaveToXml(pugi::xml_node pNoeud) const
{
    const auto champs = ChampsXml();
    ProjetXml::EcritChamps(pNoeud, champs.data(), champs.size(), const_cast<TInterdit*>(this));
}

void TInterdit::ReadXml(pugi::xml_node pNoeud)
{
    const auto champs = ChampsXml();
    ProjetXml::LitChamps(pNoeud, champs.data(), champs.size(), this);
}
