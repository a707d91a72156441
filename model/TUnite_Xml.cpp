#include "model/TUnite_Xml.h"

#include "catalogue/TBaseTerminalLigne.h"
#include "catalogue/THypotheseCalcul.h"
#include "model/ProjetXml.h"

namespace {

using F = ProjetXml::Format;

// The element named "lw" holds the NR value; plminAQmin is not stored.
const ProjetXml::Champ kChampsLigne[] = {
    {"noordrefichier", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->NoOrdreFichier; }},
    {"d_mm", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->D_mm; }},
    {"l_mm", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->L_mm; }},
    {"h_mm", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->H_mm; }},
    {"dext_mm", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->DExt_mm; }},
    {"lext_mm", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->LExt_mm; }},
    {"hext_mm", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->HExt_mm; }},
    {"ng", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->nG; }},
    {"nd", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->nD; }},
    {"debit_confort", F::Reel2, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->debit_confort; }},
    {"pourcent_dc", F::Reel2, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->pourcent_DC; }},
    {"qmin", F::Reel2, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->Qmin; }},
    {"qmax", F::Reel2, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->Qmax; }},
    {"plmin", F::Reel2, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->plminAQmax; }},
    {"plmax", F::Reel2, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->Plmax; }},
    {"ak_s", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->Ak_S; }},
    {"ak_r", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->Ak_R; }},
    {"ak1", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->Ak1; }},
    {"ak2", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->Ak2; }},
    {"ak3", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->Ak3; }},
    {"ak4", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->Ak4; }},
    {"akv", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->AkV; }},
    {"code_fert", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->code_FERT; }},
    {"code_kamat", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->code_KAMAT; }},
    {"diffusion_a_voir", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigne*>(o)->diffusion_a_voir; }},
};

const ProjetXml::Champ kChampsIndicateurs[] = {
    {"calculok", F::Booleen, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->calculok; }},
    {"is_dim_standard", F::Booleen, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->is_dim_standard; }},
    {"ak", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->Ak; }},
    {"vk", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->vk; }},
    {"lw", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->NR; }},
    {"dbA", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->dbA; }},
    {"pdc", F::Reel2, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->pdc; }},
    {"dplenum1", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->Dplenum1; }},
    {"dplenum2", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->Dplenum2; }},
    {"l", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->L; }},
    {"lt", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->lt; }},
    {"lt1", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->lt1; }},
    {"lt2", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->lt2; }},
    {"lt3", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->lt3; }},
    {"lt4", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->lt4; }},
    {"ltv", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->ltV; }},
    {"pak1", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->pAk1; }},
    {"pak2", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->pAk2; }},
    {"pak3", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->pAk3; }},
    {"pak4", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->pAk4; }},
    {"pakv", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->pAkV; }},
    {"vk1", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->vk1; }},
    {"vk2", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->vk2; }},
    {"vk3", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->vk3; }},
    {"vk4", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->vk4; }},
    {"vkv", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->vkV; }},
    {"kchute", F::Reel4, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->kChute; }},
    {"code_article", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->code_article; }},
    {"code_configure", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->code_configure; }},
    {"code_configurable", F::Entier, [](void* o) -> void* { return &static_cast<TBaseTerminalLigneIndicateurs*>(o)->code_configurable; }},
};

// prendreAllFertEtKamatEnGammeEtendue is not stored.
const ProjetXml::Champ kChampsHypotheses[] = {
    {"debit", F::Reel2, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pDebit; }},
    {"isvksup2ms", F::Booleen, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pIsVkSup2ms; }},
    {"istestacoustique", F::Booleen, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pIsTestAcoustique; }},
    {"nr", F::Entier, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pNR; }},
    {"deltanr", F::Entier, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pDeltaNr; }},
    {"isgammestandard", F::Booleen, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pIsGammeStandard; }},
    {"sensair", F::Entier, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->psens_air; }},
    {"filtre", F::Entier, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pfiltre; }},
    {"registre", F::Entier, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pregistre; }},
    {"deflexionailettesvert", F::Entier, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pDeflexionAilettesVert; }},
    {"deflexionhfixe", F::Entier, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pDeflexionHFixe; }},
    {"deflexionhreglable", F::Entier, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pDeflexionHReglable; }},
    {"isjetvertical", F::Booleen, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pIsJetVertical; }},
    {"temperature", F::Entier, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->ptemperature; }},
    {"autreangle", F::Entier, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pautreAngle; }},
    {"vt", F::Reel4, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pVT; }},
    {"iseffetparoi", F::Booleen, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pIsEffetParoi; }},
    {"pose", F::Entier, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->ppose; }},
    {"longueurmm", F::Reel4, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pLongueur_mm; }},
    {"anglebuseverticaldeg", F::Entier, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pAngleBuseVerticalDeg; }},
    {"anglebusehorizontaldeg", F::Entier, [](void* o) -> void* { return &static_cast<THypotheseCalcul*>(o)->pAngleBuseHorizontalDeg; }},
};

} // namespace

void SaveIndicateursToXml(const TBaseTerminalLigneIndicateurs& pIndicateurs, pugi::xml_node pNoeud)
{
    ProjetXml::EcritChamps(pNoeud, kChampsIndicateurs, const_cast<TBaseTerminalLigneIndicateurs*>(&pIndicateurs));
}

void ReadIndicateursFromXml(TBaseTerminalLigneIndicateurs& pIndicateurs, pugi::xml_node pNoeud)
{
    ProjetXml::LitChamps(pNoeud, kChampsIndicateurs, &pIndicateurs);
}

void SaveTerminalLigneToXml(const TBaseTerminalLigne& pLigne, pugi::xml_node pNoeud)
{
    if (!pNoeud)
        return;
    ProjetXml::EcritChamps(pNoeud, kChampsLigne, const_cast<TBaseTerminalLigne*>(&pLigne));
    SaveIndicateursToXml(*pLigne.indicateurs, pNoeud.append_child("indicateur"));
    SaveIndicateursToXml(*pLigne.indicateursReprise, pNoeud.append_child("indicateurReprise"));
    SaveIndicateursToXml(*pLigne.indicateursSoufflage, pNoeud.append_child("indicateurSoufflage"));
}

void ReadTerminalLigneFromXml(TBaseTerminalLigne& pLigne, pugi::xml_node pNoeud)
{
    if (!pNoeud)
        return;
    ProjetXml::LitChamps(pNoeud, kChampsLigne, &pLigne);
    ReadIndicateursFromXml(*pLigne.indicateurs, pNoeud.child("indicateur"));
    ReadIndicateursFromXml(*pLigne.indicateursReprise, pNoeud.child("indicateurReprise"));
    ReadIndicateursFromXml(*pLigne.indicateursSoufflage, pNoeud.child("indicateurSoufflage"));
}

void SaveHypothesesToXml(const THypotheseCalcul& pHypotheses, pugi::xml_node pNoeud)
{
    ProjetXml::EcritChamps(pNoeud, kChampsHypotheses, const_cast<THypotheseCalcul*>(&pHypotheses));
}

void ReadHypothesesFromXml(THypotheseCalcul& pHypotheses, pugi::xml_node pNoeud)
{
    ProjetXml::LitChamps(pNoeud, kChampsHypotheses, &pHypotheses);
}
