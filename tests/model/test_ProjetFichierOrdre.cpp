// The layout of the project file, element by element: every child name, in its written order, with
// the form of its text. The expected lists are written out here on their own, so that a writer and a
// reader that agree with each other but not with the file format still fail.

#include "common/Construit.h"
#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "platform/XmlDocument.h"

#include <QRegularExpression>
#include <QStringList>

#include <span>

#include <gtest/gtest.h>

namespace {

// Form of a child's text: 'd' "%d", '2' "%.2f", '4' "%.4f" (decimal comma), 'b' "-1"/"0",
// 'B' "true"/"false", 'D' a date number, 't' free text, 'e' an element holding children.
struct Attendu
{
    // Element name exactly as written in the file; XML names are case-sensitive, and a few of them
    // mix cases, as in "temperatureSoufflagehiver".
    const char* nom;
    char forme;
};

// The order of the entries is the order required in the file. "showinforegistre" is the only 'B'
// of all the tables: the other booleans are written "-1" or "0".
const Attendu kProjet[] = {
    {"versionQuilmoProjet", 't'}, {"nomprojet", 't'}, {"dossierparent", 'd'}, {"datecreation", 'D'},
    {"datemodification", 'D'}, {"adresse", 't'}, {"version", 't'}, {"reference", 't'}, {"nomcreateur", 't'},
    {"telephonecreateur", 't'}, {"courrielcreateur", 't'}, {"nomclient", 't'}, {"adresseclient", 't'},
    {"commentaires", 't'}, {"tempsoufflagehiver", 'd'}, {"tempsoufflageete", 'd'}, {"tempinterieurehiver", 'd'},
    {"tempinterieureete", 'd'}, {"confortavant", '2'}, {"confortarriere", '2'}, {"confortgauche", '2'},
    {"confortdroite", '2'}, {"confortsol", '2'}, {"conforthauteur", '2'}, {"visuel", 't'}, {"guid", 't'},
    {"showinforegistre", 'B'}, {"listeoptionsterminal", 'e'}, {"listeoptionsaccessoire", 'e'}, {"batiments", 'e'},
};

// Describes the element named "projet" found under "batiments", not the root of the file.
const Attendu kBatiment[] = {{"nombatiment", 't'}, {"locaux", 'e'}};

// "vt" has two decimals here but four in the hypotheses of a unit, so the two formats cannot be
// shared by name.
const Attendu kLocal[] = {
    {"nomlocal", 't'}, {"longueur", '2'}, {"largeur", '2'}, {"hauteur", '2'}, {"typelocal", 'd'}, {"vt", '2'},
    {"nr", 'd'}, {"debitextraction", '2'}, {"debitsoufflage", '2'}, {"debittransfert", '2'},
    {"temperatureinterieurehiver", '2'}, {"temperatureinterieureete", '2'}, {"temperatureSoufflagehiver", '2'},
    {"temperatureSoufflageete", '2'}, {"coefsabine", '2'}, {"centrex", '2'}, {"centrey", '2'}, {"centrez", '2'},
    {"originex", '2'}, {"originey", '2'}, {"originez", '2'}, {"unites", 'e'}, {"interdits", 'e'},
};

const Attendu kInterdit[] = {{"centrex", '2'}, {"centrey", '2'}, {"centrez", '2'},
                             {"longueur", '2'}, {"largeur", '2'}, {"hauteur", '2'}};

// "idfam" is a number here, while the "codearticle" of an accessory is free text. The four 'e'
// entries at the end have tables of their own.
const Attendu kUnite[] = {
    {"idfam", 'd'}, {"centrex", '2'}, {"centrey", '2'}, {"centrez", '2'}, {"dimx", '2'}, {"dimy", '2'},
    {"dimz", '2'}, {"normalex", '2'}, {"normaley", '2'}, {"normalez", '2'}, {"numconfigfentesreglables", 'd'},
    {"nombrefentesreglables", 'd'}, {"formejetdair", 'd'}, {"photo", 't'}, {"rotationx", '2'}, {"rotationy", '2'},
    {"rotationz", '2'}, {"terminalligne", 'e'}, {"hypotheses", 'e'}, {"listeoptionsterminal", 'e'},
    {"listeaccessoires", 'e'},
};

// 25 simple fields followed by three blocks. The three blocks have the same layout, so one table
// serves them all.
const Attendu kLigne[] = {
    {"noordrefichier", 'd'}, {"d_mm", 'd'}, {"l_mm", 'd'}, {"h_mm", 'd'}, {"dext_mm", 'd'}, {"lext_mm", 'd'},
    {"hext_mm", 'd'}, {"ng", 'd'}, {"nd", 'd'}, {"debit_confort", '2'}, {"pourcent_dc", '2'}, {"qmin", '2'},
    {"qmax", '2'}, {"plmin", '2'}, {"plmax", '2'}, {"ak_s", '4'}, {"ak_r", '4'}, {"ak1", '4'}, {"ak2", '4'},
    {"ak3", '4'}, {"ak4", '4'}, {"akv", '4'}, {"code_fert", 'd'}, {"code_kamat", 'd'}, {"diffusion_a_voir", 'd'},
    {"indicateur", 'e'}, {"indicateurReprise", 'e'}, {"indicateurSoufflage", 'e'},
};

// "pdc" keeps two decimals in the midst of fields with four, which is easy to lose when entries
// are added or moved.
const Attendu kIndicateurs[] = {
    {"calculok", 'b'}, {"is_dim_standard", 'b'}, {"ak", '4'}, {"vk", '4'}, {"lw", '4'}, {"dbA", '4'},
    {"pdc", '2'}, {"dplenum1", 'd'}, {"dplenum2", 'd'}, {"l", 'd'}, {"lt", '4'}, {"lt1", '4'}, {"lt2", '4'},
    {"lt3", '4'}, {"lt4", '4'}, {"ltv", '4'}, {"pak1", '4'}, {"pak2", '4'}, {"pak3", '4'}, {"pak4", '4'},
    {"pakv", '4'}, {"vk1", '4'}, {"vk2", '4'}, {"vk3", '4'}, {"vk4", '4'}, {"vkv", '4'}, {"kchute", '4'},
    {"code_article", 'd'}, {"code_configure", 'd'}, {"code_configurable", 'd'},
};

const Attendu kHypotheses[] = {
    {"debit", '2'}, {"isvksup2ms", 'b'}, {"istestacoustique", 'b'}, {"nr", 'd'}, {"deltanr", 'd'},
    {"isgammestandard", 'b'}, {"sensair", 'd'}, {"filtre", 'd'}, {"registre", 'd'},
    {"deflexionailettesvert", 'd'}, {"deflexionhfixe", 'd'}, {"deflexionhreglable", 'd'}, {"isjetvertical", 'b'},
    {"temperature", 'd'}, {"autreangle", 'd'}, {"vt", '4'}, {"iseffetparoi", 'b'}, {"pose", 'd'},
    {"longueurmm", '4'}, {"anglebuseverticaldeg", 'd'}, {"anglebusehorizontaldeg", 'd'},
};

// Used for options wherever they occur: in both lists of the project, in a unit and in an
// accessory.
const Attendu kOption[] = {{"numcarac", 't'}, {"idcond", 't'}, {"checked", 'b'}};
const Attendu kAccessoire[] = {{"codearticle", 't'}, {"checked", 'b'}, {"listeoptionsaccessoire", 'e'}};

// Gives the pattern a text has to match from end to end. For '2', "1,23" passes while "1.23",
// "1,2" and "1,235" fail. A date may be whole or have up to 15 decimals, but no sign. Any other
// letter accepts everything, empty text and line breaks included, as an address may span several
// lines. A new form needs its own case here, otherwise it would check nothing.
QRegularExpression Motif(char forme)
{
    switch (forme) {
    case 'd': return QRegularExpression(QStringLiteral("^-?[0-9]+$"));
    case '2': return QRegularExpression(QStringLiteral("^-?[0-9]+,[0-9]{2}$"));
    case '4': return QRegularExpression(QStringLiteral("^-?[0-9]+,[0-9]{4}$"));
    case 'b': return QRegularExpression(QStringLiteral("^(-1|0)$"));
    case 'B': return QRegularExpression(QStringLiteral("^(true|false)$"));
    case 'D': return QRegularExpression(QStringLiteral("^[0-9]+(,[0-9]{1,15})?$"));
    default: return QRegularExpression(QStringLiteral("^.*$"), QRegularExpression::DotMatchesEverythingOption);
    }
}

// Child element names of `n` in document order.
QStringList Enfants(pugi::xml_node n)
{
    QStringList noms;
    // Only elements are kept, so that a text or comment node cannot upset the comparison with the
    // expected names.
    for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element)
            noms << QString::fromUtf8(c.name());
    return noms;
}

// Checks one element in two passes: the full list of child names, which catches missing, extra,
// repeated and moved children, then the text of each child against its form. It does not go down
// into 'e' children, so the caller has to check those with their own table. `ou` tells in the
// message which element failed. A null node ends this check only, not the whole test.
void Verifie(pugi::xml_node n, std::span<const Attendu> attendus, const QString& ou)
{
    ASSERT_TRUE(n) << ou.toStdString();
    QStringList noms;
    for (const Attendu& a : attendus)
        noms << QString::fromUtf8(a.nom);
    EXPECT_EQ(Enfants(n), noms) << ou.toStdString();
    for (const Attendu& a : attendus) {
        // A missing child gives an empty text here. The number and boolean patterns refuse it, but
        // free text accepts it, so for 't' entries the list of names is what reports the loss.
        const pugi::xml_node c = n.child(a.nom);
        if (a.forme == 'e') {
            EXPECT_TRUE(c) << ou.toStdString() << "/" << a.nom;
            continue;
        }
        const QString texte = QString::fromUtf8(c.child_value());
        EXPECT_TRUE(Motif(a.forme).match(texte).hasMatch())
            << ou.toStdString() << "/" << a.nom << ": \"" << texte.toStdString() << "\"";
    }
}

// The list receives the bare pointer and keeps the option; nothing here deletes it.
void AjouteOptionOrdre(TObjectList<TStructureOption>& l, const char* num, const char* id, bool checked)
{
    auto* o = new TStructureOption;
    o->NUM_CARAC = QString::fromUtf8(num);
    o->ID_COND = QString::fromUtf8(id);
    o->Checked = checked;
    l.Add(o);
}

// Values with more decimals than the file keeps, so that a wrong format shows in the text.
void Remplit(TUnite* u)
{
    u->SetIdFam(7);
    // The negative coordinate makes sure a sign is accepted by the two-decimal form as well.
    u->SetCentre(TPoint3DQuilmo(1.23456, -0.987654, 1.35));
    u->SetDimXReele(0.6251);
    u->SetDimYReele(0.5949);
    u->SetDimZReele(0.08);
    u->SetNormale3D(TNormale3D(0, 0, -1));
    u->SetNumConfigFentesReglables(3);
    u->SetNombreFentesReglables(6);
    u->SetFormeJetDAir(2);
    u->SetPhoto(QStringLiteral("a.jpg"));
    u->SetRotation(TMyPoint3D{90.123, 0.0, 270.5});
    // A reference to the line the unit already owns, so the assignments below change the unit
    // itself.
    TBaseTerminalLigne& l = *u->TerminalLigne();
    l.L_mm = 600;
    l.debit_confort = 250.456;
    l.Qmax = 512.3456;
    l.plminAQmax = 21.456;
    l.Ak_S = 0.0123456;
    // All three blocks get the same values because they are checked against the same table. The
    // pointers are only borrowed from the line, which stays their owner.
    for (TBaseTerminalLigneIndicateurs* ind :
         {l.indicateurs.get(), l.indicateursReprise.get(), l.indicateursSoufflage.get()}) {
        ind->calculok = true;
        ind->vk = 2.345678;
        ind->NR = 28.123456;
        ind->pdc = 12.3456;
        ind->L = 1200;
        ind->code_configurable = 30010;
    }
    // Edited in place: fields not mentioned keep the defaults of the unit, and they are written
    // and checked too.
    u->Hypotheses().pDebit = 321.98765;
    u->Hypotheses().pVT = 0.123456;
    u->Hypotheses().pLongueur_mm = 1500.55555;
    u->Hypotheses().pIsJetVertical = true;
    AjouteOptionOrdre(u->ListeOptionsTerminal(), "101", "02", true);
    // The accessory is checked and its option is not, so both texts of the 'b' form occur inside
    // it.
    auto* a = new TStructureAccessoire;
    a->IdFam = QStringLiteral("402");
    a->Checked = true;
    AjouteOptionOrdre(a->ListeOptionsAccessoire, "204", "ALU", false);
    u->ListeAccessoires().Add(a);
}

} // namespace

// Builds the smallest project holding one of everything, saves it, then walks down the tree and
// checks each level against its table. One option, accessory, zone and unit are needed, since an
// empty list would leave its table untested.
TEST(ProjetFichierOrdre, EveryElementHoldsItsChildrenInOrderWithTheirFormats)
{
    TProjet p(nullptr);
    p.SetNomProjet(QStringLiteral("Ordre"));
    p.SetConfortSol(0.123456);
    AjouteOptionOrdre(p.ListeOptionsTerminal(), "101", "01", true);
    AjouteOptionOrdre(p.ListeOptionsAccessoire(), "204", "GAL", false);
    // Gives the project a single building with a single room, which the checks of "batiments" and
    // "locaux" count on.
    TLocal* l = Construit::LocalSeul(p);
    l->SetVt(0.12345);
    l->SetCoefSabine(0.156);
    l->ReplaceOrigine(l->Longueur_Native(), l->Largeur_Native(), l->Hauteur_Native());
    Remplit(Construit::Unite(*l));
    TInterdit* z = Construit::Zone(*l);
    z->SetCentre(TPoint3DQuilmo(1.005, -0.5, 0.0));
    z->SetLongueur(1.5);
    // A half at the third decimal: the file must show "0,76", as checked at the end.
    z->SetLargeur(0.755);
    z->SetHauteur(2.7);

    XmlDocument doc(XmlIndent::TwoSpaces);
    p.SaveToXml(doc.CreateRoot("projetquilmo_2"));
    // The tree is inspected as the writer built it, without going through bytes and a parser.
    const pugi::xml_node racine = doc.FindRoot("projetquilmo_2");
    Verifie(racine, kProjet, "projetquilmo_2");
    Verifie(racine.child("listeoptionsterminal").child("option"), kOption, "listeoptionsterminal/option");
    Verifie(racine.child("listeoptionsaccessoire").child("option"), kOption, "listeoptionsaccessoire/option");
    // Verifie only sees that a container exists; this line makes sure it holds exactly one child,
    // under the right name. The other lists are checked in the same way further down.
    EXPECT_EQ(Enfants(racine.child("batiments")), QStringList({"projet"}));
    const pugi::xml_node bat = racine.child("batiments").child("projet");
    Verifie(bat, kBatiment, "projet");
    EXPECT_EQ(Enfants(bat.child("locaux")), QStringList({"local"}));
    const pugi::xml_node local = bat.child("locaux").child("local");
    Verifie(local, kLocal, "local");
    EXPECT_EQ(Enfants(local.child("unites")), QStringList({"unite"}));
    EXPECT_EQ(Enfants(local.child("interdits")), QStringList({"interdit"}));
    Verifie(local.child("interdits").child("interdit"), kInterdit, "interdit");
    const pugi::xml_node unite = local.child("unites").child("unite");
    Verifie(unite, kUnite, "unite");
    const pugi::xml_node ligne = unite.child("terminalligne");
    Verifie(ligne, kLigne, "terminalligne");
    // The names differ in case from the rest of the line ("indicateurReprise"), and child()
    // compares them exactly: a wrong case gives a null node, which Verifie reports.
    for (const char* bloc : {"indicateur", "indicateurReprise", "indicateurSoufflage"})
        Verifie(ligne.child(bloc), kIndicateurs, QString::fromUtf8(bloc));
    Verifie(unite.child("hypotheses"), kHypotheses, "hypotheses");
    EXPECT_EQ(Enfants(unite.child("listeoptionsterminal")), QStringList({"option"}));
    Verifie(unite.child("listeoptionsterminal").child("option"), kOption, "unite option");
    EXPECT_EQ(Enfants(unite.child("listeaccessoires")), QStringList({"accessoire"}));
    const pugi::xml_node acc = unite.child("listeaccessoires").child("accessoire");
    Verifie(acc, kAccessoire, "accessoire");
    EXPECT_EQ(Enfants(acc.child("listeoptionsaccessoire")), QStringList({"option"}));
    Verifie(acc.child("listeoptionsaccessoire").child("option"), kOption, "accessoire option");

    // a few values whose rounding shows the number of decimals
    EXPECT_STREQ(unite.child_value("centrex"), "1,23");
    // The patterns accept any digits, so only fixed texts like these prove that the right value
    // was written and rounded, not cut: 0.0123456 gives "0,0123", but 28.123456 gives "28,1235".
    EXPECT_STREQ(ligne.child_value("ak_s"), "0,0123");
    EXPECT_STREQ(ligne.child("indicateur").child_value("lw"), "28,1235");
    EXPECT_STREQ(ligne.child("indicateur").child_value("pdc"), "12,35");
    // The same element name as in the room below, with a nearly equal value, but four decimals
    // here and two there ("0,12").
    EXPECT_STREQ(unite.child("hypotheses").child_value("vt"), "0,1235");
    // The carry shows the rounding: 1500.55555 ends in 5556, where cutting would leave 5555.
    EXPECT_STREQ(unite.child("hypotheses").child_value("longueurmm"), "1500,5556");
    EXPECT_STREQ(local.child_value("vt"), "0,12");
    EXPECT_STREQ(local.child("interdits").child("interdit").child_value("largeur"), "0,76");
}
