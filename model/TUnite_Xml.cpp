/*
 * Maps a terminal's product line, its three result blocks and its calculation inputs to and from
 * XML. Each table entry ties an element name and a value kind to a member, and reading and writing
 * share the tables, so both directions use the same names and kinds. To write a line or the
 * inputs, a Save function wraps the node in a TSortieArbre and calls the matching Ecrit function,
 * which works on any TSortie. Reading goes straight from the nodes into an object the caller owns.
 * The names of the nested blocks stand outside the tables and must agree between
 * EcritTerminalLigne and ReadTerminalLigneFromXml.
 */
#include "model/TUnite_Xml.h"

#include "catalogue/TBaseTerminalLigne.h"
#include "catalogue/THypotheseCalcul.h"
#include "model/ProjetXml.h"

#include <utility>

namespace {

// The element named "lw" holds the NR value; plminAQmin is not stored.
const ProjetXml::Champ kChampsLigne[] = {
    PROJETXML_CHAMP(TBaseTerminalLigne, "noordrefichier", Entier, NoOrdreFichier),
    PROJETXML_CHAMP(TBaseTerminalLigne, "d_mm", Entier, D_mm),
    PROJETXML_CHAMP(TBaseTerminalLigne, "l_mm", Entier, L_mm),
    PROJETXML_CHAMP(TBaseTerminalLigne, "h_mm", Entier, H_mm),
    PROJETXML_CHAMP(TBaseTerminalLigne, "dext_mm", Entier, DExt_mm),
    PROJETXML_CHAMP(TBaseTerminalLigne, "lext_mm", Entier, LExt_mm),
    PROJETXML_CHAMP(TBaseTerminalLigne, "hext_mm", Entier, HExt_mm),
    PROJETXML_CHAMP(TBaseTerminalLigne, "ng", Entier, nG),
    PROJETXML_CHAMP(TBaseTerminalLigne, "nd", Entier, nD),
    PROJETXML_CHAMP(TBaseTerminalLigne, "debit_confort", Reel2, debit_confort),
    PROJETXML_CHAMP(TBaseTerminalLigne, "pourcent_dc", Reel2, pourcent_DC),
    PROJETXML_CHAMP(TBaseTerminalLigne, "qmin", Reel2, Qmin),
    PROJETXML_CHAMP(TBaseTerminalLigne, "qmax", Reel2, Qmax),
    PROJETXML_CHAMP(TBaseTerminalLigne, "plmin", Reel2, plminAQmax),
    PROJETXML_CHAMP(TBaseTerminalLigne, "plmax", Reel2, Plmax),
    PROJETXML_CHAMP(TBaseTerminalLigne, "ak_s", Reel4, Ak_S),
    PROJETXML_CHAMP(TBaseTerminalLigne, "ak_r", Reel4, Ak_R),
    PROJETXML_CHAMP(TBaseTerminalLigne, "ak1", Reel4, Ak1),
    PROJETXML_CHAMP(TBaseTerminalLigne, "ak2", Reel4, Ak2),
    PROJETXML_CHAMP(TBaseTerminalLigne, "ak3", Reel4, Ak3),
    PROJETXML_CHAMP(TBaseTerminalLigne, "ak4", Reel4, Ak4),
    PROJETXML_CHAMP(TBaseTerminalLigne, "akv", Reel4, AkV),
    PROJETXML_CHAMP(TBaseTerminalLigne, "code_fert", Entier, code_FERT),
    PROJETXML_CHAMP(TBaseTerminalLigne, "code_kamat", Entier, code_KAMAT),
    PROJETXML_CHAMP(TBaseTerminalLigne, "diffusion_a_voir", Entier, diffusion_a_voir),
};

// One table serves all three result blocks, because they share a type and differ only in the
// element around them. A field added here therefore appears in each block. The names belong to the
// file format: after a rename, values saved under the old name are no longer found. Case counts
// too, as in "dbA", since pugixml compares names exactly.
const ProjetXml::Champ kChampsIndicateurs[] = {
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "calculok", Booleen, calculok),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "is_dim_standard", Booleen, is_dim_standard),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "ak", Reel4, Ak),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "vk", Reel4, vk),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "lw", Reel4, NR),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "dbA", Reel4, dbA),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "pdc", Reel2, pdc),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "dplenum1", Entier, Dplenum1),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "dplenum2", Entier, Dplenum2),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "l", Entier, L),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "lt", Reel4, lt),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "lt1", Reel4, lt1),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "lt2", Reel4, lt2),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "lt3", Reel4, lt3),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "lt4", Reel4, lt4),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "ltv", Reel4, ltV),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "pak1", Reel4, pAk1),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "pak2", Reel4, pAk2),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "pak3", Reel4, pAk3),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "pak4", Reel4, pAk4),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "pakv", Reel4, pAkV),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "vk1", Reel4, vk1),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "vk2", Reel4, vk2),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "vk3", Reel4, vk3),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "vk4", Reel4, vk4),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "vkv", Reel4, vkV),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "kchute", Reel4, kChute),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "code_article", Entier, code_article),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "code_configure", Entier, code_configure),
    PROJETXML_CHAMP(TBaseTerminalLigneIndicateurs, "code_configurable", Entier, code_configurable),
};

// prendreAllFertEtKamatEnGammeEtendue is not stored.
const ProjetXml::Champ kChampsHypotheses[] = {
    PROJETXML_CHAMP(THypotheseCalcul, "debit", Reel2, pDebit),
    PROJETXML_CHAMP(THypotheseCalcul, "isvksup2ms", Booleen, pIsVkSup2ms),
    PROJETXML_CHAMP(THypotheseCalcul, "istestacoustique", Booleen, pIsTestAcoustique),
    PROJETXML_CHAMP(THypotheseCalcul, "nr", Entier, pNR),
    PROJETXML_CHAMP(THypotheseCalcul, "deltanr", Entier, pDeltaNr),
    PROJETXML_CHAMP(THypotheseCalcul, "isgammestandard", Booleen, pIsGammeStandard),
    PROJETXML_CHAMP(THypotheseCalcul, "sensair", Entier, psens_air),
    PROJETXML_CHAMP(THypotheseCalcul, "filtre", Entier, pfiltre),
    PROJETXML_CHAMP(THypotheseCalcul, "registre", Entier, pregistre),
    PROJETXML_CHAMP(THypotheseCalcul, "deflexionailettesvert", Entier, pDeflexionAilettesVert),
    PROJETXML_CHAMP(THypotheseCalcul, "deflexionhfixe", Entier, pDeflexionHFixe),
    PROJETXML_CHAMP(THypotheseCalcul, "deflexionhreglable", Entier, pDeflexionHReglable),
    PROJETXML_CHAMP(THypotheseCalcul, "isjetvertical", Booleen, pIsJetVertical),
    PROJETXML_CHAMP(THypotheseCalcul, "temperature", Entier, ptemperature),
    PROJETXML_CHAMP(THypotheseCalcul, "autreangle", Entier, pautreAngle),
    PROJETXML_CHAMP(THypotheseCalcul, "vt", Reel4, pVT),
    PROJETXML_CHAMP(THypotheseCalcul, "iseffetparoi", Booleen, pIsEffetParoi),
    PROJETXML_CHAMP(THypotheseCalcul, "pose", Entier, ppose),
    PROJETXML_CHAMP(THypotheseCalcul, "longueurmm", Reel4, pLongueur_mm),
    PROJETXML_CHAMP(THypotheseCalcul, "anglebuseverticaldeg", Entier, pAngleBuseVerticalDeg),
    PROJETXML_CHAMP(THypotheseCalcul, "anglebusehorizontaldeg", Entier, pAngleBuseHorizontalDeg),
};

} // namespace

// Puts the fields directly under pNoeud with no element around them, so the caller must first
// create the element that names the block.
void SaveIndicateursToXml(const TBaseTerminalLigneIndicateurs& pIndicateurs, pugi::xml_node pNoeud)
{
    // The table call takes a pointer to a mutable object, since the same entries also serve to
    // fill one. The cast is sound only as long as writing leaves the object unchanged, which the
    // const parameter promises to callers.
    ProjetXml::EcritChamps(pNoeud, kChampsIndicateurs, const_cast<TBaseTerminalLigneIndicateurs*>(&pIndicateurs));
}

// pNoeud is the block's own element, such as "indicateurReprise", not the line element that
// contains it.
void ReadIndicateursFromXml(TBaseTerminalLigneIndicateurs& pIndicateurs, pugi::xml_node pNoeud)
{
    ProjetXml::LitChamps(pNoeud, kChampsIndicateurs, &pIndicateurs);
}

// Tree form of EcritTerminalLigne. The children go directly under pNoeud, which the caller has
// already created and named.
void SaveTerminalLigneToXml(const TBaseTerminalLigne& pLigne, pugi::xml_node pNoeud)
{
    // A null node means there is nowhere to write, so the call ends without output and without
    // telling the caller.
    if (!pNoeud)
        return;
    ProjetXml::TSortieArbre sortie(pNoeud);
    EcritTerminalLigne(pLigne, sortie);
}

// Defines the layout of the line element: its own fields first, then three nested blocks. The tree
// writer passes through here too, so a change of layout is made once for tree and text, but has to
// be repeated in ReadTerminalLigneFromXml.
void EcritTerminalLigne(const TBaseTerminalLigne& pLigne, ProjetXml::TSortie& pSortie)
{
    pSortie.Champs(kChampsLigne, const_cast<TBaseTerminalLigne*>(&pLigne));
    // Pairs each element name with its result block. The pointers are borrowed from the line,
    // which keeps ownership and must outlive the loop.
    const std::pair<const char*, TBaseTerminalLigneIndicateurs*> blocs[] = {
        {"indicateur", pLigne.indicateurs.get()},
        {"indicateurReprise", pLigne.indicateursReprise.get()},
        {"indicateurSoufflage", pLigne.indicateursSoufflage.get()},
    };
    // Every block gets its element whatever its values. Ferme has to come before the next Ouvre,
    // otherwise the second block would be nested in the first and the reader, which looks for the
    // blocks as direct children of the line, would miss it.
    for (const auto& [nom, indicateurs] : blocs) {
        pSortie.Ouvre(nom);
        pSortie.Champs(kChampsIndicateurs, indicateurs);
        pSortie.Ferme();
    }
}

// Fills an existing line in place. The three result blocks are dereferenced without a test, so the
// line must already own all of them; nothing is allocated here.
void ReadTerminalLigneFromXml(TBaseTerminalLigne& pLigne, pugi::xml_node pNoeud)
{
    // Without an element the line keeps the values it had, blocks included, so a caller that wants
    // defaults must start from a fresh line.
    if (!pNoeud)
        return;
    ProjetXml::LitChamps(pNoeud, kChampsLigne, &pLigne);
    // These names must match the ones in EcritTerminalLigne letter for letter. For an absent
    // element, child() returns a null node rather than failing, and that null node is what the
    // block's reader then receives.
    ReadIndicateursFromXml(*pLigne.indicateurs, pNoeud.child("indicateur"));
    ReadIndicateursFromXml(*pLigne.indicateursReprise, pNoeud.child("indicateurReprise"));
    ReadIndicateursFromXml(*pLigne.indicateursSoufflage, pNoeud.child("indicateurSoufflage"));
}

// Tree form of EcritHypotheses, with the fields placed directly under pNoeud.
void SaveHypothesesToXml(const THypotheseCalcul& pHypotheses, pugi::xml_node pNoeud)
{
    ProjetXml::TSortieArbre sortie(pNoeud);
    EcritHypotheses(pHypotheses, sortie);
}

// The inputs are a flat list with no nested block, so the table alone describes the whole element.
void EcritHypotheses(const THypotheseCalcul& pHypotheses, ProjetXml::TSortie& pSortie)
{
    pSortie.Champs(kChampsHypotheses, const_cast<THypotheseCalcul*>(&pHypotheses));
}

// Takes the element that directly holds the input fields and overwrites pHypotheses in place.
void ReadHypothesesFromXml(THypotheseCalcul& pHypotheses, pugi::xml_node pNoeud)
{
    ProjetXml::LitChamps(pNoeud, kChampsHypotheses, &pHypotheses);
}
