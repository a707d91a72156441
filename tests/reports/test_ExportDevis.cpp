// The quote file: written, read back with pugixml and compared element by element with hand-written
// XML; names that XML or Latin-1 cannot hold as they are; a project without terminal; a failed write.

#include "RapportFixture.h"
#include "common/Construit.h"
#include "common/TexteRepete.h"
#include "common/VerificationDevis.h"
#include "catalogue/TBaseDiffuseur.h"
#include "model/ExportDevis.h"
#include "model/ProjetFichier.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TBatiment.h"
#include "model/TLignesKmat.h"
#include "model/TLocal.h"
#include "model/TStructureAccessoire.h"
#include "model/TUnite.h"
#include "platform/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>

namespace {

// A fixed day keeps FDate at 20260307 in the expected XML and lets two renderings of one project
// be compared byte for byte.
const QDate Jour(2026, 3, 7);

// A catalogue of our own, one article per case of the file.
enum Fam {
    // The tests also write these numbers as text, "201" for an accessory's family or {fam:101} for
    // a translated name, so a value changed here has to be changed there too.
    Standard = 101,    // fixed reference
    ConfigXY = 102,    // configurable with X and Y characteristics
    ConfigKamat = 103, // configurable without X/Y
    Plenum = 201,      // fixed reference, with a line of 600 x 300
    Filtre = 202,      // configurable, no line of the terminal's size
    Registre = 203,    // configurable, with a line of 600 x 300
    Montage = 204,     // configurable, no X/Y, no line
};

// Creates an article of type T, adds it to the base and returns it so that lines can still be
// added. With codeConf 0 the article is expected as a fixed reference (FTypeArticle 1). Another
// value is expected as its FCodDevis with type 2, unless the terminal has the standard range or
// its line carries a KAMAT code.
template <typename T>
T* Ajoute(TBaseTech& base, int idFam, const QString& nom, int codeConf, const QString& x = {}, const QString& y = {})
{
    auto* a = new T;
    a->id_fam = idFam;
    a->nom = nom;
    a->code_configurable = codeConf;
    a->Id_Carac_X = x;
    a->Id_Carac_Y = y;
    base.articles.Add(a);
    return a;
}

// The line type is named by the caller and the article type is deduced from the pointer, as in
// Ligne<TBasePlenumLigne>(p, ...). A dimension that does not apply is passed as -1 or 0.
template <typename TLigne, typename T>
void Ligne(T* a, int d, int l, int h, int fert)
{
    auto* li = new TLigne;
    li->DGrille_mm = d;
    li->LGrille_mm = l;
    li->HGrille_mm = h;
    li->code_FERT = fert;
    a->lignes.Add(li);
}

// Each accessory code is distinct, so a wrong choice shows up in FCodDevis: 11 would mean the
// plenum's size was ignored, 778 that the last matching line was taken instead of the first.
std::unique_ptr<TBaseTech> Catalogue()
{
    auto base = std::make_unique<TBaseTech>();
    Ajoute<TBaseDiffuseur>(*base, Standard, "Std", 0);
    Ajoute<TBaseDiffuseur>(*base, ConfigXY, "XY", 5000, "Z_LONG", "Z_HAUT");
    Ajoute<TBaseDiffuseur>(*base, ConfigKamat, "KA", 6000);
    auto* p = Ajoute<TBasePlenum>(*base, Plenum, "Plénum P1", 0, "Z_PX", "Z_PY");
    Ligne<TBasePlenumLigne>(p, 0, 600, 200, 11); // another size first
    Ligne<TBasePlenumLigne>(p, -1, 600, 300, 777);
    Ligne<TBasePlenumLigne>(p, -1, 600, 300, 778); // the first match wins
    auto* f = Ajoute<TBaseFiltre>(*base, Filtre, "Filtre F", 7000, "Z_FX", "Z_FY");
    // The only line is for a diameter of 315 while the round terminal of the tests has 250, so
    // nothing matches and the size has to come from the terminal itself.
    Ligne<TBaseFiltreLigne>(f, 315, -1, -1, 12);
    auto* r = Ajoute<TBaseRegistre>(*base, Registre, "Registre R", 8000, "Z_RX", "Z_RY");
    // The line matches 600 x 300, but the article is configurable: the quote is expected to carry
    // 8000 and the two sizes, never the line's 13.
    Ligne<TBaseRegistreLigne>(r, -1, 600, 300, 13);
    // It has names for X and Y but no line, so only the terminal can supply the values: a 500 x
    // 200 terminal gives Z_MX=500 and Z_MY=200.
    Ajoute<TBaseMontage>(*base, Montage, "Montage M", 9000, "Z_MX", "Z_MY");
    return base;
}

// Option tables naming characteristic 12 of the terminals and 50 of the accessories.
class KmatEssai
{
public:
    // Both tables have to be on disk before TLignesKmat is built on the folder, which is why kmat
    // is filled last and not in an initializer.
    KmatEssai()
    {
        // The article numbers 700 and 900 belong to no article of Catalogue(), and the only value
        // listed for 12 is 01. The cases still expect Z_FIXATION for value 02 of articles 5000 and
        // 6000, so an option's name depends on its characteristic number alone.
        Ecrit("kmatTerminaux.csv", "Num_Arti;Num_Classe;Num_Carac;Desig_Carac;Oblig;Libelle_Carac;Id_Cond;Desig_Cond;Defaut\n"
                                   "700;DIF;12;Z_FIXATION;X;Fixation;01;Vis;X\n");
        Ecrit("kmatAccessoires.csv", "Num_Arti;Num_Classe;Num_Carac;Desig_Carac;Oblig;Libelle_Carac;Id_Cond;Desig_Cond;Defaut\n"
                                     "900;ACC;50;Z_ISOL;;Isolation;1;Isolé;X\n");
        kmat = std::make_unique<TLignesKmat>(dir.path() + "/");
    }
    // Declared before kmat and so destroyed after it; the folder and its two files are removed
    // only once the tables object is gone.
    QTemporaryDir dir;
    std::unique_ptr<TLignesKmat> kmat;

private:
    // The file is closed when f goes out of scope, so its content is on disk before the
    // constructor moves on to reading the folder.
    void Ecrit(const char* nom, const QByteArray& texte)
    {
        QFile f(dir.filePath(nom));
        f.open(QIODevice::WriteOnly);
        f.write(texte);
    }
};

// Adds a terminal to the room with a line of its own. 424242 is the code expected for a fixed
// reference, and a code_KAMAT of -1 stands for a size without its own code; one case sets it to
// 4321 afterwards through TerminalLigne().
TUnite* Terminal(TLocal& l, int idFam, int sens, int d, int lo, int h)
{
    TUnite* u = Construit::Unite(l, idFam);
    u->Hypotheses().psens_air = sens;
    auto ligne = std::make_unique<TBaseTerminalLigne>();
    ligne->D_mm = d;
    ligne->L_mm = lo;
    ligne->H_mm = h;
    ligne->code_FERT = 424242;
    ligne->code_KAMAT = -1;
    // The unit takes the line over and the local pointer is empty from here on.
    u->SetTerminalLigne(std::move(ligne));
    return u;
}

// Works for a terminal's list and for an accessory's. num is looked up in the option tables to
// give FComm, cond goes out unchanged as FValCarac, and an option with coche false is expected to
// leave no trace in the quote.
void Option(TObjectList<TStructureOption>& liste, const QString& num, const QString& cond, bool coche)
{
    auto* o = new TStructureOption;
    o->NUM_CARAC = num;
    o->ID_COND = cond;
    o->Checked = coche;
    liste.Add(o);
}

// The family is text, as the model stores it, which lets a case pass "abc" where a number is
// expected. The accessory is returned so that options can be added to its own list.
TStructureAccessoire* Accessoire(TUnite& u, const QString& idFam, bool coche)
{
    auto* a = new TStructureAccessoire;
    a->IdFam = idFam;
    a->Checked = coche;
    u.ListeAccessoires().Add(a);
    return a;
}

// Element by element: name, then text or children, in order; a line per element.
void Aplatit(pugi::xml_node n, int profondeur, QString& sortie)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    {
        // Skips the XML declaration and text nodes, so only elements are compared. Indentation has
        // no effect on the result.
        if (c.type() != pugi::node_element)
            continue;
        sortie += QString(profondeur * 2, ' ') + QString::fromUtf8(c.name());
        // An element with at least one child element becomes a line of its own followed by its
        // children; another one becomes name=text. FQte inside an article gives "      FQte=1",
        // three levels deep. An empty TListeOptions gives "TListeOptions=" while a missing one
        // gives no line, so the comparison tells the two apart.
        if (c.find_child([](pugi::xml_node k) { return k.type() == pugi::node_element; }))
        {
            sortie += "\n";
            Aplatit(c, profondeur + 1, sortie);
        }
        else
            sortie += "=" + QString::fromUtf8(c.text().get()) + "\n";
    }
}

// The encoding is given by the caller and not detected: Latin-1 for the quote, UTF-8 for the
// hand-written XML. Both end as the same kind of text. XML that cannot be parsed returns the
// parser's message, which then appears in the failed comparison.
QString Arbre(const QByteArray& xml, pugi::xml_encoding encodage = pugi::encoding_latin1)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size()),
                                                     pugi::parse_default | pugi::parse_declaration, encodage);
    if (!r)
        return QStringLiteral("unreadable: ") + r.description();
    QString s;
    Aplatit(doc, 0, s);
    return s;
}

// Hand-written articles; {souf}, {rep}, {fam:N} stand for the translated texts.
QString Attendu(QString xml)
{
    // The texts go in as raw XML before parsing, so an ampersand between two of them has to be
    // written as an entity, as in "{souf} &amp; {rep}". They are read at each call and follow the
    // language in force at that moment.
    xml.replace("{souf}", MessagesTraduits::lb_soufflage);
    xml.replace("{rep}", MessagesTraduits::lb_reprise);
    xml.replace("{trans}", MessagesTraduits::lb_transfert);
    xml.replace("{apport}", MessagesTraduits::lb_apport);
    xml.replace("{rejet}", MessagesTraduits::lb_rejet);
    // Only the three terminals are expected under a translated family name. Accessories are
    // expected under the name given in Catalogue(), such as "Plénum P1".
    for (int id : {Standard, ConfigXY, ConfigKamat})
        xml.replace(QStringLiteral("{fam:%1}").arg(id), GetLibelleFamille(id));
    // The envelope repeats the day, the project name and the order of the elements, so FDate and
    // FNomChantier are checked in each case along with the articles.
    const QByteArray enveloppe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TDevis><FDate>20260307</FDate>"
                                 "<FNomChantier>Chantier</FNomChantier><TListeArticles>"
                                 + xml.toUtf8() + "</TListeArticles></TDevis>";
    return Arbre(enveloppe, pugi::encoding_utf8);
}

// The headings of the one building and one room that each case is built in; the names must stay
// the same as in the loop that builds them. Children are compared in order, and headings have
// FTypeArticle first while products have it last.
const char* const EnTetes = "<TArticle><FTypeArticle>1</FTypeArticle><FQte>1</FQte><FComm/><FValCarac/>"
                            "<FDescription>Bât A</FDescription><FCodDevis>10000</FCodDevis></TArticle>"
                            "<TArticle><FTypeArticle>1</FTypeArticle><FQte>1</FQte><FComm/><FValCarac/>"
                            "<FDescription>Salle 1</FDescription><FCodDevis>20000</FCodDevis></TArticle>";

// Takes the whole FDescription element and not only its text, because an air direction without a
// name is expected to give a heading with no such element at all.
QString EnTeteTerminal(const QString& description)
{
    return "<TArticle><FTypeArticle>1</FTypeArticle><FQte>1</FQte><FComm/><FValCarac/>" + description
           + "<FCodDevis>30000</FCodDevis></TArticle>";
}
// The heading for air direction 1.
QString Souffle() { return EnTeteTerminal("<FDescription>{souf}</FDescription>"); }

// An option line has type 3 with quantity and code 0; only the characteristic's name and its value
// vary. An empty comm flattens to "FComm=", the form expected when the option tables do not know
// the number.
QString Opt(const QString& comm, const QString& val)
{
    return "<TOption><FTypeArticle>3</FTypeArticle><FQte>0</FQte><FCodDevis>0</FCodDevis><FDescription/><FComm>" + comm
           + "</FComm><FValCarac>" + val + "</FValCarac></TOption>";
}

// One row of the table: remplit fills an empty room with terminals, and the project is then
// rendered and compared with both articles and absents.
struct Cas
{
    const char* nom;
    std::function<void(TLocal&)> remplit;
    QString articles; // after the building and room headings
    // Each entry holds the building, the room, the terminal's rank in that room counted from 1,
    // the family number, and true for an accessory or false for the terminal itself.
    std::vector<ArticleAbsentDevis> absents;
};

// Shared ground of the quote tests. GoogleTest builds a new fixture for each test, so a change
// made to the catalogue or the tables in one does not reach the next. Tests on shipped data use
// BaseTechCourante and their own TLignesKmat instead of base and kmat. env comes first, so it is
// set up before the catalogue and outlives it.
class ExportDevis : public ::testing::Test
{
protected:
    RapportEnv env{1};
    std::unique_ptr<TBaseTech> base = Catalogue();
    KmatEssai kmat;
};

TEST_F(ExportDevis, ArticlesDeChaqueCas)
{
    // With the messages not loaded, {souf} would be replaced by nothing and the heading checks
    // would prove very little.
    ASSERT_FALSE(MessagesTraduits::lb_soufflage.isEmpty());
    const std::vector<Cas> cas = {
        {"standard supply terminal: the line's FERT code, no options",
         [](TLocal& l) {
             // The option is checked and its number is known, yet no options list is expected: a
             // terminal that is a fixed reference goes out without one.
             TUnite* u = Terminal(l, Standard, 1, -1, 600, 300);
             Option(u->ListeOptionsTerminal(), "12", "01", true);
         },
         Souffle() + "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>{fam:101}</FDescription>"
                     "<FCodDevis>424242</FCodDevis><FTypeArticle>1</FTypeArticle></TArticle>",
         {}},
        {"standard range chosen on a configurable article is a fixed reference",
         [](TLocal& l) { Terminal(l, ConfigXY, 1, -1, 600, 300)->Hypotheses().pIsGammeStandard = true; },
         Souffle() + "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>{fam:102}</FDescription>"
                     "<FCodDevis>424242</FCodDevis><FTypeArticle>1</FTypeArticle></TArticle>",
         {}},
        {"configurable X/Y 600 x 300, then the checked options in order",
         [](TLocal& l) {
             // The size comes first, then the options in list order: 12 with 02 is written, 12
             // with 03 is left out as unchecked, and 99, which no table holds, keeps its value X
             // under an empty name.
             TUnite* u = Terminal(l, ConfigXY, 3, -1, 600, 300);
             Option(u->ListeOptionsTerminal(), "12", "02", true);
             Option(u->ListeOptionsTerminal(), "12", "03", false);
             Option(u->ListeOptionsTerminal(), "99", "X", true);
         },
         EnTeteTerminal("<FDescription>{rep}</FDescription>")
             + "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>{fam:102}</FDescription>"
               "<FCodDevis>5000</FCodDevis><FTypeArticle>2</FTypeArticle><TListeOptions>"
             + Opt("Z_LONG", "600") + Opt("Z_HAUT", "300") + Opt("Z_FIXATION", "02") + Opt("", "X")
             + "</TListeOptions></TArticle>",
         {}},
        {"configurable without X/Y nor KAMAT: its code, options list only for a checked option",
         [](TLocal& l) {
             // Direction 8 names both supply and return. This terminal has no option and gets no
             // TListeOptions, while the next one, of the same article, gets the list for its
             // single checked option.
             Terminal(l, ConfigKamat, 8, -1, 600, 300);
             Option(Terminal(l, ConfigKamat, 2, -1, 600, 300)->ListeOptionsTerminal(), "12", "01", true);
         },
         EnTeteTerminal("<FDescription>{souf} &amp; {rep}</FDescription>")
             + "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>{fam:103}</FDescription>"
               "<FCodDevis>6000</FCodDevis><FTypeArticle>2</FTypeArticle></TArticle>"
             + EnTeteTerminal("") // air direction 2: no description
             + "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>{fam:103}</FDescription>"
               "<FCodDevis>6000</FCodDevis><FTypeArticle>2</FTypeArticle><TListeOptions>"
             + Opt("Z_FIXATION", "01") + "</TListeOptions></TArticle>",
         {}},
        {"transfer, fresh air and exhaust name their air function",
         [](TLocal& l) {
             // Each terminal still gets its heading, followed by an empty product, and is reported
             // with family -1 under its rank 1, 2 or 3.
             for (int sens : {4, 5, 6})
                 Construit::Unite(l)->Hypotheses().psens_air = sens; // no family: product left empty
         },
         EnTeteTerminal("<FDescription>{trans}</FDescription>") + "<TArticle/>"
             + EnTeteTerminal("<FDescription>{apport}</FDescription>") + "<TArticle/>"
             + EnTeteTerminal("<FDescription>{rejet}</FDescription>") + "<TArticle/>",
         {{"Bât A", "Salle 1", 1, -1, false}, {"Bât A", "Salle 1", 2, -1, false}, {"Bât A", "Salle 1", 3, -1, false}}},
        {"configurable with a KAMAT code: that code and an empty options list",
         [](TLocal& l) { Terminal(l, ConfigKamat, 1, -1, 600, 300)->TerminalLigne()->code_KAMAT = 4321; },
         Souffle() + "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>{fam:103}</FDescription>"
                     "<FCodDevis>4321</FCodDevis><FTypeArticle>2</FTypeArticle><TListeOptions/></TArticle>",
         {}},
        {"accessories: fixed plenum with a checked option, damper with a line, round filter without",
         [](TLocal& l) {
             // The plenum's second line fits 600 x 300 and gives 777. Unlike a terminal, an
             // accessory that is a fixed reference keeps its checked option, but not its size: no
             // Z_PX or Z_PY is expected.
             TUnite* u = Terminal(l, Standard, 1, -1, 600, 300);
             Option(Accessoire(*u, "201", true)->ListeOptionsAccessoire, "50", "1", true);
             Accessoire(*u, "203", true);
             Accessoire(*u, "204", false); // not chosen: not written
             // Round: a diameter of 250 and no length or height. Both accessories are expected
             // with the diameter as X and an empty Y, as in Z_FX=250 and Z_FY empty.
             TUnite* rond = Terminal(l, Standard, 1, 250, -1, -1);
             TStructureAccessoire* f = Accessoire(*rond, "202", true);
             // An unchecked option placed before the checked one shows that the filter works on
             // each option and does not stop at the first.
             Option(f->ListeOptionsAccessoire, "50", "2", false);
             Option(f->ListeOptionsAccessoire, "50", "1", true);
             Accessoire(*rond, "204", true); // no line at all: the diameter alone
         },
         Souffle()
             + "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>{fam:101}</FDescription>"
               "<FCodDevis>424242</FCodDevis><FTypeArticle>1</FTypeArticle></TArticle>"
               "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>Plénum P1</FDescription>"
               "<FCodDevis>777</FCodDevis><FTypeArticle>1</FTypeArticle><TListeOptions>"
             + Opt("Z_ISOL", "1") + "</TListeOptions></TArticle>"
             + "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>Registre R</FDescription>"
               "<FCodDevis>8000</FCodDevis><FTypeArticle>2</FTypeArticle><TListeOptions>"
             + Opt("Z_RX", "600") + Opt("Z_RY", "300") + "</TListeOptions></TArticle>" + Souffle()
             + "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>{fam:101}</FDescription>"
               "<FCodDevis>424242</FCodDevis><FTypeArticle>1</FTypeArticle></TArticle>"
               "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>Filtre F</FDescription>"
               "<FCodDevis>7000</FCodDevis><FTypeArticle>2</FTypeArticle><TListeOptions>"
             + Opt("Z_FX", "250") + Opt("Z_FY", "") + Opt("Z_ISOL", "1") + "</TListeOptions></TArticle>"
             + "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>Montage M</FDescription>"
               "<FCodDevis>9000</FCodDevis><FTypeArticle>2</FTypeArticle><TListeOptions>"
             + Opt("Z_MX", "250") + Opt("Z_MY", "") + "</TListeOptions></TArticle>",
         {}},
        {"rectangular terminal, accessory without its line: X = L and Y = H; no size: both empty",
         [](TLocal& l) {
             // A diameter of 0 counts as none, just like -1. In the second terminal the height is
             // missing, and the length of 500 is then dropped too: X and Y are either both filled
             // from the terminal or both empty.
             Accessoire(*Terminal(l, Standard, 1, 0, 500, 200), "204", true);
             Accessoire(*Terminal(l, Standard, 1, 0, 500, -1), "204", true);
         },
         Souffle()
             + "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>{fam:101}</FDescription>"
               "<FCodDevis>424242</FCodDevis><FTypeArticle>1</FTypeArticle></TArticle>"
               "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>Montage M</FDescription>"
               "<FCodDevis>9000</FCodDevis><FTypeArticle>2</FTypeArticle><TListeOptions>"
             + Opt("Z_MX", "500") + Opt("Z_MY", "200") + "</TListeOptions></TArticle>" + Souffle()
             + "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>{fam:101}</FDescription>"
               "<FCodDevis>424242</FCodDevis><FTypeArticle>1</FTypeArticle></TArticle>"
               "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>Montage M</FDescription>"
               "<FCodDevis>9000</FCodDevis><FTypeArticle>2</FTypeArticle><TListeOptions>"
             + Opt("Z_MX", "") + Opt("Z_MY", "") + "</TListeOptions></TArticle>",
         {}},
        {"articles the catalogue lacks stay empty and are listed",
         [](TLocal& l) {
             // Family 999 is not in the catalogue. Its product is empty, and the accessory ticked
             // on it is neither written nor reported, although 201 itself exists.
             TUnite* inconnu = Terminal(l, 999, 1, -1, 600, 300);
             Accessoire(*inconnu, "201", true); // the terminal is done: not written
             TUnite* u = Terminal(l, Standard, 1, -1, 600, 300);
             // Each of the three leaves an empty article in the quote and an entry in the list.
             // Text that is no number is reported as family 0, and 102 is refused because it is
             // found but belongs to a terminal.
             Accessoire(*u, "888", true);
             Accessoire(*u, "abc", true);
             Accessoire(*u, "102", true); // a terminal's article is no accessory
         },
         Souffle() + "<TArticle/>" + Souffle()
             + "<TArticle><FQte>1</FQte><FComm/><FValCarac/><FDescription>{fam:101}</FDescription>"
               "<FCodDevis>424242</FCodDevis><FTypeArticle>1</FTypeArticle></TArticle>"
               "<TArticle/><TArticle/><TArticle/>",
         {{"Bât A", "Salle 1", 1, 999, false},
          {"Bât A", "Salle 1", 2, 888, true},
          {"Bât A", "Salle 1", 2, 0, true},
          {"Bât A", "Salle 1", 2, 102, true}}},
    };

    for (const Cas& c : cas)
    {
        // A new project per row, so ranks and headings start again and a failing row leaves
        // nothing behind for the next.
        TProjet p;
        p.SetNomProjet("Chantier");
        TLocal* l = Construit::Local(*Construit::Batiment(p, "Bât A"), "Salle 1");
        c.remplit(*l);
        std::vector<ArticleAbsentDevis> absents;
        // The list of missing articles is an optional output; other tests call without it.
        const QByteArray xml = DocumentDevis(p, *base, kmat.kmat.get(), Jour, &absents);
        EXPECT_EQ(Arbre(xml).toStdString(), Attendu(EnTetes + c.articles).toStdString()) << c.nom;
        EXPECT_EQ(absents, c.absents) << c.nom;
    }
}

// Follows one quote from the model to the bytes on disk: first the raw bytes, then the same file
// through a parser that gets no hint about the encoding.
TEST_F(ExportDevis, FichierEcritEntierEnLatin1)
{
    TProjet p;
    p.SetNomProjet("Chantier");
    TBatiment* b1 = Construit::Batiment(p, "Bât A");
    Terminal(*Construit::Local(*b1, "Salle 1"), Standard, 1, -1, 600, 300);
    Construit::Local(*b1, "Vide"); // a room without terminal keeps its heading
    Terminal(*Construit::Local(*Construit::Batiment(p, "B2"), "Hall"), ConfigKamat, 6, -1, 600, 300);

    QTemporaryDir dir;
    const QString chemin = dir.filePath("devis.xml");
    const ResultatDevis r = EcritDevis(chemin, p, *base, kmat.kmat.get(), Jour);
    ASSERT_EQ(r.etat, ResultatDevis::Etat::Ecrit);
    EXPECT_TRUE(r.absents.empty());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();

    // Declaration first, one element per line, "â" as the single Latin-1 byte.
    EXPECT_TRUE(octets.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<TDevis>\n")) << octets.left(80).constData();
    // In Latin-1 "â" is the single byte E2; the next check excludes C3 A2, its form in UTF-8.
    EXPECT_TRUE(octets.contains("B\xe2t A"));
    EXPECT_FALSE(octets.contains("B\xc3\xa2t A"));
    EXPECT_TRUE(octets.contains("\n    <TArticle>\n"));

    // pugixml reads it by its declaration alone.
    pugi::xml_document doc;
    // No encoding is passed here, unlike in Arbre, so the file is readable only if its declaration
    // agrees with its bytes.
    ASSERT_TRUE(doc.load_buffer(octets.constData(), octets.size()));
    pugi::xml_node racine = doc.child("TDevis");
    QStringList ordre;
    for (pugi::xml_node c : racine.children())
        ordre << c.name();
    EXPECT_EQ(ordre, (QStringList{"FDate", "FNomChantier", "TListeArticles"}));
    EXPECT_STREQ(racine.child_value("FDate"), "20260307");
    QStringList codes;
    for (pugi::xml_node a : racine.child("TListeArticles").children("TArticle"))
        codes << a.child_value("FCodDevis");
    // Building, room, terminal heading and product for "Bât A"; then 20000 alone for the room
    // "Vide"; then the same four steps for "B2", ending in 6000, the code of the configurable
    // article.
    EXPECT_EQ(codes, (QStringList{"10000", "20000", "30000", "424242", "20000", "10000", "20000", "30000", "6000"}));
    EXPECT_EQ(QString::fromUtf8(racine.child("TListeArticles").child("TArticle").child_value("FDescription")),
              "Bât A");

    // Same day, same file.
    EXPECT_EQ(DocumentDevis(p, *base, kmat.kmat.get(), Jour), octets);
}

TEST_F(ExportDevis, NomsSpeciauxEtHorsLatin1)
{
    TProjet p;
    // Mixes markup characters, letters outside Latin-1, both kinds of quotes, a character beyond
    // 16 bits, and "]]>", which XML does not allow as it is in text.
    const QString chantier = QString::fromUtf8("R&D <Łódź> \"été\" 'x' \xF0\x9F\x98\x80 ]]>");
    p.SetNomProjet(chantier);
    TBatiment* b = Construit::Batiment(p, QString::fromUtf8("Œuvre & «Straße»"));
    // A control character cannot be written in XML 1.0 at all, not even as a reference.
    TLocal* l = Construit::Local(*b, QString::fromUtf8("<RDC>\x01 Ελλάδα\r\n2"));
    Terminal(*l, Standard, 1, -1, 600, 300);

    QTemporaryDir dir;
    const QString chemin = dir.filePath("devis.xml");
    ASSERT_EQ(EcritDevis(chemin, p, *base, kmat.kmat.get(), Jour).etat, ResultatDevis::Etat::Ecrit);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();

    // Latin-1 bytes for what it holds, references for the rest, nothing replaced by '?'.
    EXPECT_TRUE(octets.contains("&lt;&#321;\xf3" "d&#378;&gt;")) << octets.constData();
    // U+1F600 is 128512. QString holds it as two 16-bit units, and one reference for the whole
    // character is required: a reference to each half would not be valid XML.
    EXPECT_TRUE(octets.contains("&#128512;"));
    // "Œ" is outside Latin-1 and becomes reference 338, while «, ß and » stay single bytes. The
    // literal is split before "e" because \xdfe would be read as one escape.
    EXPECT_TRUE(octets.contains("&#338;uvre &amp; \xabStra\xdf" "e\xbb"));
    // A lossy conversion to Latin-1 would put a '?' for each character it cannot hold and raise
    // this count.
    EXPECT_EQ(octets.count('?'), 2); // the declaration's own
    EXPECT_FALSE(octets.contains('\x01'));

    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(octets.constData(), octets.size());
    ASSERT_TRUE(r) << r.description();
    pugi::xml_node racine = doc.child("TDevis");
    EXPECT_EQ(QString::fromUtf8(racine.child_value("FNomChantier")), chantier);
    std::vector<QString> descriptions;
    for (pugi::xml_node a : racine.child("TListeArticles").children("TArticle"))
        descriptions.push_back(QString::fromUtf8(a.child_value("FDescription")));
    ASSERT_GE(descriptions.size(), 2u);
    EXPECT_EQ(descriptions[0], QString::fromUtf8("Œuvre & «Straße»"));
    // The control character comes back as U+FFFD. The carriage return survives although an XML
    // parser turns a raw CR LF into LF, so it has to be written as a reference.
    EXPECT_EQ(descriptions[1], QString::fromUtf8("<RDC>\xEF\xBF\xBD Ελλάδα\r\n2"));
}

TEST_F(ExportDevis, ProjetDeDemonstration)
{
    // The shipped catalogue and option tables know every terminal of the demo project.
    const std::unique_ptr<TProjet> p = env.ProjetDemo();
    // Without a terminal the counts below would agree at 0 and show nothing.
    ASSERT_GT(p->CombienDeTerminauxDansLeProjet(), 0);
    ASSERT_NE(BaseTechCourante, nullptr);
    const TLignesKmat kmatDemo(env.systeme.PathRessource());
    QTemporaryDir dir;
    const ResultatDevis r = EcritDevis(dir.filePath("demo.xml"), *p, *BaseTechCourante, &kmatDemo, Jour);
    ASSERT_EQ(r.etat, ResultatDevis::Etat::Ecrit);
    EXPECT_TRUE(r.absents.empty());

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(QFile::encodeName(dir.filePath("demo.xml")).constData()));
    int terminaux = 0;
    int vides = 0;
    int options = 0;
    for (pugi::xml_node a : doc.child("TDevis").child("TListeArticles").children("TArticle"))
    {
        // 30000 marks a terminal's heading, so counting it counts terminals whatever accessories
        // follow them.
        terminaux += QByteArray(a.child_value("FCodDevis")) == "30000";
        // An article without children is the form given to one the catalogue lacks; none is
        // expected here.
        vides += !a.first_child();
        for (pugi::xml_node o : a.child("TListeOptions").children("TOption"))
        {
            EXPECT_STRNE(o.child_value("FComm"), "") << a.child_value("FDescription");
            ++options;
        }
    }
    EXPECT_EQ(terminaux, p->CombienDeTerminauxDansLeProjet());
    EXPECT_EQ(vides, 0);
    EXPECT_GT(options, 0);
}

// Covers a project with no building and one whose only room is empty. Both are refused with
// SansTerminal before the target is touched: the existing file keeps its content, and no other
// file is left beside it.
TEST_F(ExportDevis, ProjetSansTerminalNEcritRien)
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath("devis.xml");
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    TProjet vide;
    TProjet sansTerminal;
    Construit::LocalSeul(sansTerminal);
    for (const TProjet* p : {&vide, &sansTerminal})
    {
        const ResultatDevis r = EcritDevis(chemin, *p, *base, kmat.kmat.get(), Jour);
        EXPECT_EQ(r.etat, ResultatDevis::Etat::SansTerminal);
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"devis.xml"});
}

// A write that breaks off must leave the earlier file whole. The result then carries the cause and
// the path, and the folder holds nothing but that file.
TEST_F(ExportDevis, EchecDEcritureGardeLAncienFichier)
{
    TProjet p;
    Terminal(*Construit::LocalSeul(p), Standard, 1, -1, 600, 300);
    QTemporaryDir dir;
    const QString chemin = dir.filePath("devis.xml");
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ResultatDevis r;
    {
        // The limit applies only inside this block, so it is lifted again before the file is read
        // back. The quote is longer than 100 bytes, so the write has to fail on its way.
        FileSizeLimit limite(100);
        r = EcritDevis(chemin, p, *base, kmat.kmat.get(), Jour);
    }
    EXPECT_EQ(r.etat, ResultatDevis::Etat::EchecEcriture);
    EXPECT_EQ(r.erreur.cause, SaveFileFailure::FileTooLarge);
    EXPECT_EQ(r.erreur.path, chemin);
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"devis.xml"});

    // A folder that is gone says so.
    const ResultatDevis r2 = EcritDevis(dir.filePath("absent/devis.xml"), p, *base, kmat.kmat.get(), Jour);
    EXPECT_EQ(r2.etat, ResultatDevis::Etat::EchecEcriture);
    EXPECT_EQ(r2.erreur.cause, SaveFileFailure::FolderMissing);
}

// The projects the quote writer's fuzz target starts from and the inputs it kept
// (tests/fuzz/seeds/devis/), opened as the browser opens a project: each quote is well-formed and
// holds the articles, codes, quantities and options its terminals give.
TEST_F(ExportDevis, EachProjectsQuoteHoldsWhatItsTerminalsGive)
{
    ASSERT_NE(BaseTechCourante, nullptr);
    // QUILMO_SOURCE_DIR is joined to the literal that follows it, so it has to be a string literal
    // ending in a slash.
    QStringList fichiers = {FixturePath("model/projet_demo.xml"), FixturePath("model/projet_college.xml"),
                            FixturePath("model/projet_tolerant.xml"),
                            QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d")};
    const QDir gardes(QStringLiteral(QUILMO_SOURCE_DIR "tests/fuzz/seeds/devis"));
    // entryList gives bare names, hence filePath. An input added to the folder is picked up
    // without a change here.
    for (const QString& nom : gardes.entryList(QDir::Files))
        fichiers << gardes.filePath(nom);
    const TLignesKmat kmatDemo(env.systeme.PathRessource());
    TDataModuleQuilmo module;
    qsizetype articles = 0;
    for (const QString& fichier : fichiers) {
        const std::string quoi = QFileInfo(fichier).fileName().toStdString();
        auto* projet = new TProjet(&env.session);
        // The project joins the session before its path is asked for and before it is opened.
        env.session.ListeProjets().Add(projet);
        // QFile::copy does not overwrite, so this also fails if two projects were given the same
        // path.
        ASSERT_TRUE(QFile::copy(fichier, CheminFichierProjet(projet))) << quoi;
        QString erreur;
        if (!OuvreProjet(projet, &module, &erreur)) {
            // A project that does not open counts as a failure, but the loop goes on so that the
            // remaining ones are still checked.
            ADD_FAILURE() << quoi << ": " << erreur.toStdString();
            continue;
        }
        const QByteArray devis = DocumentDevis(*projet, *BaseTechCourante, &kmatDemo, Jour);
        // Works out from the model what the quote should hold and returns the first difference as
        // text; an empty text means they agree.
        const QString ecart = VerificationDevis::Ecarts(devis, *projet, *BaseTechCourante, Jour);
        EXPECT_TRUE(ecart.isEmpty()) << quoi << ": " << ecart.toStdString();
        articles += VerificationDevis::Attendus(*projet, *BaseTechCourante).size();
    }
    // Guards against projects that open but turn out empty, for which each comparison would pass
    // without checking anything.
    EXPECT_GT(articles, 100);
}

TEST(NomFichierDevis, JamaisUnChemin)
{
    // Separators and the colon become '_', then leading dots and outer spaces go:
    // "../../etc/passwd" turns into ".._.._etc_passwd" and then "_.._etc_passwd". Only .xml, in
    // upper or lower case, counts as an extension, so "Projet 1.2" keeps its ".2". The dot of
    // ".xml" is removed first, which leaves "xml" and gives "xml.xml". When nothing remains, the
    // proposal is empty, without an extension.
    const struct
    {
        const char* projet;
        const char* attendu;
    } cas[] = {
        {"Projet 1.2", "Projet 1.2.xml"},
        {"Lot A/B", "Lot A_B.xml"},
        {"../../etc/passwd", "_.._etc_passwd.xml"},
        {"C:\\Temp", "C__Temp.xml"},
        {".cache", "cache.xml"},
        {"Hôtel é ", "Hôtel é.xml"},
        {"Devis.XML", "Devis.XML"},
        {".xml", "xml.xml"},
        {"", ""},
        {" . ", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(NomFichierDevisPropose(QString::fromUtf8(c.projet)), QString::fromUtf8(c.attendu)) << c.projet;
}

TEST(NomFichierDevis, UnNomTresLongTientDansUnNomDeFichier)
{
    // Once without an extension, where .xml is added, and once with its own .XML, which has to
    // survive the cut at the far end of the name.
    for (const char* extension : {"", ".XML"}) {
        const QString nom = Repete(QString::fromUtf8("Réhabilitation "), 16000) + QLatin1String(extension);
        const QString propose = NomFichierDevisPropose(nom);
        // The limit is counted in UTF-8 bytes and not in characters, as common file systems do:
        // "é" takes two.
        EXPECT_LE(propose.toUtf8().size(), 255) << extension;
        // The name must also use the room it has. A few bytes may be lost because a character of
        // two bytes is kept or dropped as a whole.
        EXPECT_GT(propose.toUtf8().size(), 255 - 3) << extension;
        EXPECT_TRUE(propose.endsWith(*extension ? QLatin1String(extension) : QLatin1String(".xml"))) << extension;
        // Both extensions are four characters long. What precedes them has to be an unchanged
        // start of the name, which a cut through the middle of "é" would break.
        EXPECT_TRUE(nom.startsWith(propose.chopped(4))) << extension;
    }
}

} // namespace

// The shipped example's quote with the shipped catalogue and option tables: every configurable
// terminal names its size (its X and Y characteristics, or its size's own code), every option names
// its characteristic and a value the option tables offer for the article, and a chosen RAL shade is
// written with its characteristic.
TEST_F(ExportDevis, TheExamplesQuoteNamesEveryArticleFully)
{
    ASSERT_NE(BaseTechCourante, nullptr);
    const TBaseTech& demo = *BaseTechCourante;
    XmlDocument source;
    ASSERT_TRUE(source.LoadFromFile(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d")));
    TProjet projet(&env.session);
    LitProjetPourUsage(projet, source.FindRoot("projetquilmo_2"), TLectureProjet::FichierEchange);
    const TLignesKmat kmatDemo(env.systeme.PathRessource());
    // Collected in the order building, room, terminal, which has to be the order of the quote,
    // since products are paired with units by index below.
    QList<TUnite*> unites;
    for (TBatiment* b : projet.ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            for (TUnite* u : l->ListeUnites())
                unites << u;
    ASSERT_GE(unites.size(), 30);
    // A shade chosen on the first terminal whose article offers shades.
    TUnite* teinte = nullptr;
    // Standard range and fixed articles are passed over because their terminals go out without
    // options, so a shade set on them would never be seen. Only the first match is kept.
    for (TUnite* u : unites)
        if (!teinte && !u->Hypotheses().pIsGammeStandard && demo.GetArticleByIdFam(u->IdFam())->code_configurable > 0) {
            teinte = u;
            Option(u->ListeOptionsTerminal(), "900", "7035", true);
        }
    ASSERT_NE(teinte, nullptr);

    pugi::xml_document doc;
    const QByteArray fichier = DocumentDevis(projet, demo, &kmatDemo, Jour);
    ASSERT_TRUE(doc.load_buffer(fichier.constData(), fichier.size()));
    QList<pugi::xml_node> produits;
    // The flag is tested before it is updated, so it refers to the previous article: the one right
    // after a 30000 heading is the terminal's product. Accessories come later and are skipped.
    bool suivant = false;
    for (pugi::xml_node a : doc.child("TDevis").child("TListeArticles").children("TArticle")) {
        if (suivant)
            produits << a;
        suivant = QByteArray(a.child_value("FCodDevis")) == "30000";
    }
    // Stops the test here if the two lists differ in length, as the loop below indexes both with
    // i.
    ASSERT_EQ(produits.size(), unites.size());

    // True if one row of the terminal tables has this article code, this characteristic name and
    // this value together; a value offered only for another article does not count.
    auto offert = [&](const QString& article, const QString& designation, const QString& valeur) {
        for (const TLigneKmat* l : kmatDemo.LignesKmatTerminaux())
            if (l->Num_Arti == article && l->Desig_Carac == designation && l->Id_Cond == valeur)
                return true;
        return false;
    };
    int configurables = 0;
    bool teinteEcrite = false;
    for (int i = 0; i < unites.size(); ++i) {
        const TUnite& u = *unites[i];
        const auto* a = dynamic_cast<const TBaseDiffuseur*>(demo.GetArticleByIdFam(u.IdFam()));
        ASSERT_NE(a, nullptr);
        const TBaseTerminalLigne& ligne = *u.TerminalLigne();
        const pugi::xml_node p = produits[i];
        const std::string quoi = a->AbregeLogiciel.toStdString() + " " + std::to_string(i);
        // A fixed reference carries neither size nor options, so only configurable products are
        // checked further.
        if (QByteArray(p.child_value("FTypeArticle")) != "2")
            continue;
        ++configurables;
        const QString code = QString::fromUtf8(p.child_value("FCodDevis"));
        QMap<QString, QString> options;
        for (pugi::xml_node o : p.child("TListeOptions").children("TOption")) {
            const QString comm = QString::fromUtf8(o.child_value("FComm"));
            const QString valeur = QString::fromUtf8(o.child_value("FValCarac"));
            EXPECT_FALSE(comm.isEmpty()) << quoi << ": an option without its characteristic, value " << valeur.toStdString();
            EXPECT_FALSE(valeur.trimmed().isEmpty()) << quoi << ": " << comm.toStdString() << " without a value";
            options.insert(comm, valeur);
            // X and Y hold sizes in millimetres, which are compared with the terminal's line below
            // and not with the values on offer.
            if (comm == a->Id_Carac_X || comm == a->Id_Carac_Y)
                continue;
            EXPECT_TRUE(offert(code, comm, valeur)) << quoi << ": " << comm.toStdString() << " = " << valeur.toStdString()
                                                    << " is not offered for article " << code.toStdString();
            // Compares addresses, so the shade counts only on the very terminal it was set on.
            // Option 900 is expected under the name Z_RAL.
            teinteEcrite = teinteEcrite || (&u == teinte && comm == "Z_RAL" && valeur == "7035");
        }
        // the size: the X and Y characteristics, or the size's own code
        if (!a->Id_Carac_X.isEmpty() && !a->Id_Carac_Y.isEmpty()) {
            EXPECT_EQ(options.value(a->Id_Carac_X), QString::number(ligne.L_mm)) << quoi;
            EXPECT_EQ(options.value(a->Id_Carac_Y), QString::number(ligne.H_mm)) << quoi;
        } else {
            // Without both names the size can only show in the article code, so the line has to
            // have a positive KAMAT code and the quote has to use it.
            EXPECT_GT(ligne.code_KAMAT, 0) << quoi << ": " << code.toStdString() << " names no size";
            EXPECT_EQ(code, QString::number(ligne.code_KAMAT)) << quoi;
        }
    }
    // At least this many products must have passed the checks above; otherwise the loop could
    // succeed by skipping nearly all of them.
    EXPECT_GE(configurables, 20);
    EXPECT_TRUE(teinteEcrite);
}

// One room of the shipped catalogue's terminals, each with one accessory ticked, one of each kind and
// a slot diffuser's plenum: every accessory is sized by the characteristics of the terminal it fits
// (a slot diffuser's height is its number of slots; a round one's size is its diameter alone), and no
// option of the file goes out unnamed.
TEST_F(ExportDevis, EveryAccessoryOfTheDemoCatalogueNamesItsSize)
{
    ASSERT_NE(BaseTechCourante, nullptr);
    const TBaseTech& demo = *BaseTechCourante;
    const TLignesKmat kmatDemo(env.systeme.PathRessource());
    const struct
    {
        // Family of the terminal, its diameter, length and height, and the family of the
        // accessory. A round one has 0 for length and height, a rectangular one 0 for the
        // diameter.
        int terminal, d, l, h, accessoire;
        const char* genre;
    } cas[] = {
        {1, 0, 600, 600, 101, "TBasePlenum"},
        {5, 0, 450, 12, 103, "TBasePlenum"},
        {7, 0, 500, 200, 201, "TBaseRegistre"},
        {7, 0, 500, 200, 301, "TBaseFiltre"},
        {7, 0, 500, 200, 401, "TBaseMontage"},
        {4, 315, 0, 0, 202, "TBaseRegistre"},
        {8, 250, 0, 0, 403, "TBaseMontage"},
    };
    TProjet projet(&env.session);
    TLocal* local = Construit::LocalSeul(projet);
    for (const auto& c : cas) {
        const auto* t = dynamic_cast<const TBaseDiffuseur*>(demo.GetArticleByIdFam(c.terminal));
        const TBaseArticle* acc = demo.GetArticleByIdFam(c.accessoire);
        ASSERT_TRUE(t && acc) << c.terminal << " " << c.accessoire;
        // Ties each number to its kind, so a change of numbering in the catalogue fails here and
        // not in a confusing size check further down.
        ASSERT_EQ(acc->ClassName(), c.genre);
        TUnite* u = Construit::Unite(*local, c.terminal);
        u->Hypotheses().psens_air = 1;
        for (const TBaseTerminalLigne* l : t->lignes)
            if (l->D_mm == c.d && l->L_mm == c.l && l->H_mm == c.h) {
                auto ligne = std::make_unique<TBaseTerminalLigne>();
                // The unit becomes the owner of the line it is given, so it gets a copy and the
                // catalogue keeps its own.
                ligne->CopyFrom(l);
                u->SetTerminalLigne(std::move(ligne));
            }
        // No line was set if the catalogue has none of this exact size; the rest of the test needs
        // one.
        ASSERT_NE(u->TerminalLigne(), nullptr) << c.terminal << " " << c.d << " " << c.l << " x " << c.h;
        // one of the accessory's own options chosen too
        TStructureAccessoire* s = Accessoire(*u, QString::number(c.accessoire), true);
        // Takes the first row of the tables that belongs to this accessory's code. Exactly one
        // option is added, which the option counts at the end rely on.
        for (const TLigneKmat* k : kmatDemo.LignesKmatAccessoires())
            if (k->Num_Arti == QString::number(acc->code_configurable)) {
                Option(s->ListeOptionsAccessoire, k->Num_Carac, k->Id_Cond, true);
                break;
            }
        ASSERT_EQ(s->ListeOptionsAccessoire.Count(), 1) << c.accessoire;
    }

    const QByteArray fichier = DocumentDevis(projet, demo, &kmatDemo, Jour);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(fichier.constData(), size_t(fichier.size())));
    QList<pugi::xml_node> articles;
    for (pugi::xml_node a : doc.child("TDevis").child("TListeArticles").children("TArticle"))
        articles << a;
    // building, room, then per terminal its heading, its product and its accessory
    ASSERT_EQ(articles.size(), 2 + 3 * int(std::size(cas)));
    for (const pugi::xml_node a : articles)
        for (pugi::xml_node o : a.child("TListeOptions").children("TOption"))
            EXPECT_STRNE(o.child_value("FComm"), "")
                << a.child_value("FDescription") << ": an option without its characteristic, value "
                << o.child_value("FValCarac");
    for (int i = 0; i < int(std::size(cas)); ++i) {
        const auto& c = cas[i];
        const TBaseArticle* t = demo.GetArticleByIdFam(c.terminal);
        const TBaseArticle* acc = demo.GetArticleByIdFam(c.accessoire);
        // For i = 0 this is index 4: building 0, room 1, heading 2, product 3, accessory 4. Each
        // further terminal moves it on by 3.
        const pugi::xml_node a = articles[2 + 3 * i + 2];
        const std::string quoi = acc->nom.toStdString();
        EXPECT_EQ(QString::fromUtf8(a.child_value("FDescription")), acc->nom);
        EXPECT_STREQ(a.child_value("FTypeArticle"), "2") << quoi;
        EXPECT_EQ(QString::fromUtf8(a.child_value("FCodDevis")), QString::number(acc->code_configurable)) << quoi;
        QStringList options;
        for (pugi::xml_node o : a.child("TListeOptions").children("TOption"))
            options << QString::fromUtf8(o.child_value("FComm")) + "=" + QString::fromUtf8(o.child_value("FValCarac"));
        // A round terminal gives two options, its diameter and the accessory's own choice. The
        // first is named DIAMETRE whatever the accessory is.
        if (c.d > 0) {
            // no 0 x 0, no height
            ASSERT_EQ(options.size(), 2) << quoi << ": " << options.join(", ").toStdString();
            EXPECT_EQ(options[0], "DIAMETRE=" + QString::number(c.d)) << quoi;
            continue;
        }
        ASSERT_FALSE(t->Id_Carac_X.isEmpty() || t->Id_Carac_Y.isEmpty()) << c.terminal;
        // X, Y and the accessory's own choice, in that order. The names come from the terminal's
        // article and not from the accessory's.
        ASSERT_EQ(options.size(), 3) << quoi;
        EXPECT_EQ(options[0], t->Id_Carac_X + "=" + QString::number(c.l)) << quoi;
        EXPECT_EQ(options[1], t->Id_Carac_Y + "=" + QString::number(c.h)) << quoi;
    }
}
