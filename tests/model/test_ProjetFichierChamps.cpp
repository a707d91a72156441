/*
 * Checks how single fields and small blocks of a project file become text and are read back. The
 * formatter and the generic field reader are compared with the program-wide conversions, which
 * serve as the reference. The block tests fill an object, save it under a pugixml node, look at
 * the names and texts of the children, then read that same node into a fresh object. Numbers are
 * therefore expected back rounded, since the text keeps two or four decimals. Readers leave a
 * field alone when its child is missing, so the starting value of the target object matters in
 * these cases.
 */
#include "catalogue/TBaseTerminalLigne.h"
#include "catalogue/THypotheseCalcul.h"
#include "model/ProjetXml.h"
#include "model/TStructureAccessoire.h"
#include "model/TUnite_Xml.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"

#include <QRandomGenerator>

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace {

// The whitespace flag keeps a text made only of spaces when it is the sole content of its element;
// without it "<idcond> </idcond>" would read as empty. EXPECT is used because ASSERT cannot return
// from a function that gives a value. Nodes are handles into the document, so the caller has to
// keep the returned object alive while using them.
pugi::xml_document Parse(const char* xml)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml, pugi::parse_default | pugi::parse_ws_pcdata_single));
    return doc;
}

// A missing child gives a null node whose value is "", so the result does not tell a missing child
// from an empty one. Tests that care about absence look at the list of names instead.
QString Texte(pugi::xml_node n, const char* nom)
{
    return QString::fromUtf8(n.child(nom).child_value());
}

} // namespace

// Values a damaged or edited file can hold are as large as a double goes: the text is whole and
// nothing is written past the buffer.
TEST(ProjetFichierChamps, FastFixedFormatOfTheLargestValues)
{
    // The longest text here comes from the negative maximum with 18 decimals: sign, 309 digits,
    // separator and 18 decimals, 329 characters before the terminator. The denormal is the
    // opposite end, a value whose digits all lie beyond the decimals asked for.
    const double table[] = {1e308, -1e308, std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                            1.5e200, -9.999999e299, std::numeric_limits<double>::denorm_min()};
    for (double x : table)
        for (int d : {0, 2, 4, 18}) {
            // The 16 bytes past the official size are a guard zone. They are filled with 'Z'
            // first, so that even a terminating zero written one place too far changes the byte
            // checked below.
            char buf[ProjetXml::TAILLE_FORMAT_FIXED_ASCII + 16];
            std::memset(buf, 'Z', sizeof buf);
            const int n = ProjetXml::FormatFixedAscii(x, d, buf);
            // Strictly less, because the terminator needs a place too: the buffer is read as a C
            // string two lines further.
            EXPECT_LT(n, ProjetXml::TAILLE_FORMAT_FIXED_ASCII) << x;
            EXPECT_EQ(buf[ProjetXml::TAILLE_FORMAT_FIXED_ASCII], 'Z') << x;
            EXPECT_EQ(QString::fromLatin1(buf), FormatFixed(x, d)) << x << " " << d;
        }
}

TEST(ProjetFichierChamps, FastFixedFormatMatchesTheProgramWideFormatter)
{
    // Picked for rounding trouble: halves that binary holds exactly (0.125, 12.5) or only nearly
    // (2.675, 0.005), negatives that round to zero (-0.004 with two decimals), and carries through
    // all the digits (999999.9999 with two decimals becomes 1000000).
    const double table[] = {0.0, -0.0, 0.125, 2.675, -2.675, 0.005, 0.0049999, 9.995, 99.995, 1e-9, -1e-9,
                            123456789.125, 1e21, 0.3, 12.5, -0.004, 1.0 / 3.0, 5e-5, 0.00005, 999999.9999};
    char buf[64];
    for (double x : table)
        for (int d : {0, 2, 4}) {
            ProjetXml::FormatFixedAscii(x, d, buf);
            EXPECT_EQ(QString::fromLatin1(buf), FormatFixed(x, d)) << x << " " << d;
        }
    // The fixed seed gives the same sequence on each run, so a failure can be reproduced. Powers
    // run from -6 to 8 and decimals from 0 to 5, as the upper bound is excluded; magnitudes stay
    // within 5e7. ASSERT stops at the first mismatch instead of reporting thousands.
    QRandomGenerator gen(42);
    for (int i = 0; i < 20000; ++i) {
        const double x = (gen.generateDouble() - 0.5) * std::pow(10.0, gen.bounded(-6, 9));
        const int d = gen.bounded(0, 6);
        ProjetXml::FormatFixedAscii(x, d, buf);
        ASSERT_EQ(QString::fromLatin1(buf), FormatFixed(x, d)) << x << " " << d;
    }
    // No literal text is expected for NaN and the infinities; the two formatters only have to
    // agree on it.
    for (double x : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        ProjetXml::FormatFixedAscii(x, 2, buf);
        EXPECT_EQ(QString::fromLatin1(buf), FormatFixed(x, 2));
    }
}

TEST(ProjetFichierChamps, OptionReadsAnyOrderFirstChildWinsMissingKeepsValue)
{
    struct Cas
    {
        const char* xml;
        QString num;
        QString id;
        bool checked;
    };
    // The last three columns are the state after reading. Nonzero numbers such as -1 and 2 count
    // as true, "oui" counts as false, the second <numcarac> is ignored, and so is the unknown
    // <autre>.
    const Cas cas[] = {
        {"<option><numcarac>12</numcarac><idcond>02</idcond><checked>-1</checked></option>", "12", "02", true},
        {"<option><checked>true</checked><idcond>A</idcond><numcarac>7</numcarac></option>", "7", "A", true},
        {"<option><checked>TRUE</checked></option>", "avant", "avant", true},
        {"<option><checked>0</checked><numcarac>1</numcarac><numcarac>2</numcarac></option>", "1", "avant", false},
        {"<option><checked>oui</checked><idcond> </idcond></option>", "avant", " ", false},
        {"<option><checked>2</checked><autre>x</autre></option>", "avant", "avant", true},
        {"<option/>", "avant", "avant", true},
    };
    for (const Cas& c : cas) {
        pugi::xml_document doc = Parse(c.xml);
        TStructureOption o;
        // These starting values mark what was not read: "avant" or true surviving in the result
        // means the child was absent.
        o.NUM_CARAC = o.ID_COND = "avant";
        o.Checked = true;
        o.ReadXml(doc.first_child());
        EXPECT_EQ(o.NUM_CARAC, c.num) << c.xml;
        EXPECT_EQ(o.ID_COND, c.id) << c.xml;
        EXPECT_EQ(o.Checked, c.checked) << c.xml;
    }
}

TEST(ProjetFichierChamps, AccessoryWritesItsChildrenInOrderAndReadsBack)
{
    TStructureAccessoire a;
    a.IdFam = "31";
    a.Checked = true;
    for (int i = 0; i < 2; ++i) {
        auto o = std::make_unique<TStructureOption>();
        o->NUM_CARAC = QString::number(50 + i);
        o->ID_COND = QString::fromUtf8("é%1").arg(i);
        // Only the second option is checked, so the file holds both forms: "0" for the first
        // option, looked at directly, and a true value that must come back for the second.
        o->Checked = i == 1;
        a.ListeOptionsAccessoire.Add(std::move(o));
    }
    pugi::xml_document doc;
    pugi::xml_node n = doc.append_child("accessoire");
    a.SaveToXml(n);
    QStringList noms;
    // Collects the names in document order; comparing the whole list catches a missing, extra or
    // moved child at once.
    for (pugi::xml_node c : n.children())
        noms << c.name();
    EXPECT_EQ(noms, QStringList({"codearticle", "checked", "listeoptionsaccessoire"}));
    EXPECT_EQ(Texte(n, "checked"), "-1");
    pugi::xml_node o0 = n.child("listeoptionsaccessoire").first_child();
    EXPECT_STREQ(o0.name(), "option");
    EXPECT_EQ(Texte(o0, "checked"), "0");

    TStructureAccessoire b;
    b.ReadXml(n);
    EXPECT_EQ(b.IdFam, "31");
    EXPECT_TRUE(b.Checked);
    ASSERT_EQ(b.ListeOptionsAccessoire.Count(), 2);
    EXPECT_EQ(b.ListeOptionsAccessoire[1]->ID_COND, QString::fromUtf8("é1"));
    EXPECT_TRUE(b.ListeOptionsAccessoire[1]->Checked);

    // Assign gives independent options
    TStructureAccessoire c;
    // If the lists shared their option objects, the change made through c would show in b, which
    // still has to give "é0".
    c.Assign(&b);
    c.ListeOptionsAccessoire[0]->ID_COND = "changé";
    EXPECT_EQ(b.ListeOptionsAccessoire[0]->ID_COND, QString::fromUtf8("é0"));
    EXPECT_EQ(c.ListeOptionsAccessoire.Count(), 2);

    // no option list: an accessory without options; reading appends
    pugi::xml_document sans = Parse("<accessoire><codearticle>9</codearticle></accessoire>");
    TStructureAccessoire d;
    d.ReadXml(sans.first_child());
    EXPECT_EQ(d.IdFam, "9");
    EXPECT_EQ(d.ListeOptionsAccessoire.Count(), 0);
    // The same node is read twice into one object and its two options are added each time: 0 + 2 +
    // 2 = 4. Code that wants to replace the options must start from an empty list.
    d.ReadXml(n);
    d.ReadXml(n);
    EXPECT_EQ(d.ListeOptionsAccessoire.Count(), 4);
}

// The list reader filters nothing: an empty <option/> gives an entry with empty fields, identical
// options are both kept, and <autre> is read as an option. Positions follow the document, which
// the indexed checks rely on.
TEST(ProjetFichierChamps, OptionListTakesEveryChildElementWhateverItsName)
{
    pugi::xml_document doc = Parse("<l><option><numcarac>1</numcarac></option><option/>"
                                   "<option><numcarac>1</numcarac></option><autre><idcond>x</idcond></autre></l>");
    TObjectList<TStructureOption> liste;
    ReadListeOptionsFromXml(liste, doc.first_child());
    ASSERT_EQ(liste.Count(), 4);
    EXPECT_EQ(liste[0]->NUM_CARAC, "1");
    EXPECT_EQ(liste[1]->NUM_CARAC, "");
    EXPECT_EQ(liste[2]->NUM_CARAC, "1");
    EXPECT_EQ(liste[3]->ID_COND, "x");
}

TEST(ProjetFichierChamps, ProductLineBlockFormatsAndSpecialNames)
{
    TBaseTerminalLigne l;
    // The numbers have more decimals than the file keeps, so the saved text shows which format
    // each field uses. Fields left unset show their defaults.
    l.NoOrdreFichier = 4;
    l.D_mm = 0;
    l.L_mm = 600;
    l.H_mm = 3;
    l.Qmax = 512.345;
    l.plminAQmin = 7.0;
    l.plminAQmax = 21.456;
    l.Ak_S = 0.012345;
    l.AkV = 0.00015;
    l.code_KAMAT = 4711;
    l.AbregeKoctSoufflage = "SET1";
    l.indicateurs->calculok = true;
    l.indicateurs->NR = 31.23456;
    l.indicateurs->pdc = 12.345;
    l.indicateursReprise->vk = 2.5;
    l.indicateursSoufflage->code_configurable = 88;

    pugi::xml_document doc;
    pugi::xml_node n = doc.append_child("terminalligne");
    SaveTerminalLigneToXml(l, n);
    QStringList noms;
    for (pugi::xml_node c : n.children())
        noms << c.name();
    // 25 simple fields come first, then the three indicator blocks, hence mid(25) for the tail of
    // the list.
    EXPECT_EQ(noms.size(), 28);
    EXPECT_EQ(noms.first(), "noordrefichier");
    EXPECT_EQ(noms.mid(25), QStringList({"indicateur", "indicateurReprise", "indicateurSoufflage"}));
    EXPECT_FALSE(noms.contains("plminaqmin"));
    // The element "plmin" carries plminAQmax (21.456), not plminAQmin (7.0), which has no element.
    // In the same way "lw" carries NR in the indicator block.
    EXPECT_EQ(Texte(n, "plmin"), "21,46");
    EXPECT_EQ(Texte(n, "qmax"), "512,35");
    EXPECT_EQ(Texte(n, "ak_s"), "0,0123");
    EXPECT_EQ(Texte(n, "akv"), "0,0002");
    EXPECT_EQ(Texte(n.child("indicateur"), "lw"), "31,2346");
    EXPECT_EQ(Texte(n.child("indicateur"), "calculok"), "-1");
    EXPECT_EQ(Texte(n.child("indicateur"), "pdc"), "12,35");
    // Not set above: -1 is the default of this indicator, and it is written like any other value.
    EXPECT_EQ(Texte(n.child("indicateur"), "lt"), "-1,0000");
    int nIndic = 0;
    for (pugi::xml_node c : n.child("indicateur").children()) {
        (void)c;
        ++nIndic;
    }
    EXPECT_EQ(nIndic, 30);

    TBaseTerminalLigne r;
    ReadTerminalLigneFromXml(r, n);
    EXPECT_EQ(r.NoOrdreFichier, 4);
    EXPECT_EQ(r.D_mm, 0);
    EXPECT_EQ(r.H_mm, 3);
    // The round trip loses decimals: 512.345 was written as "512,35", and that is what comes back.
    EXPECT_DOUBLE_EQ(r.Qmax, 512.35);
    EXPECT_DOUBLE_EQ(r.plminAQmax, 21.46);
    EXPECT_DOUBLE_EQ(r.plminAQmin, 0.0); // never stored
    EXPECT_DOUBLE_EQ(r.Ak_S, 0.0123);
    EXPECT_EQ(r.code_KAMAT, 4711);
    EXPECT_EQ(r.AbregeKoctSoufflage, ""); // acoustic keys are not stored
    EXPECT_TRUE(r.indicateurs->calculok);
    EXPECT_DOUBLE_EQ(r.indicateurs->NR, 31.2346);
    // One value was set in this block and another in the next, so blocks swapped on reading or
    // writing would be noticed.
    EXPECT_DOUBLE_EQ(r.indicateursReprise->vk, 2.5);
    EXPECT_EQ(r.indicateursSoufflage->code_configurable, 88);
    EXPECT_DOUBLE_EQ(r.indicateursSoufflage->lt, -1.0);
}

TEST(ProjetFichierChamps, HypothesesBlockToleratesBothSeparatorsAndBooleanForms)
{
    pugi::xml_document doc = Parse("<hypotheses><debit>12,5</debit><vt>0.25</vt><isvksup2ms>0</isvksup2ms>"
                                   "<istestacoustique>True</istestacoustique><nr>abc</nr><pose>2</pose>"
                                   "<iseffetparoi>faux</iseffetparoi><longueurmm>1500,0000</longueurmm></hypotheses>");
    // Defaults have to be in place before reading, because a missing element leaves its field as
    // it was.
    THypotheseCalcul h = InitHypotheseCalcul();
    ReadHypothesesFromXml(h, doc.first_child());
    EXPECT_DOUBLE_EQ(h.pDebit, 12.5);
    EXPECT_DOUBLE_EQ(h.pVT, 0.25);
    EXPECT_FALSE(h.pIsVkSup2ms);
    EXPECT_TRUE(h.pIsTestAcoustique);
    EXPECT_EQ(h.pNR, 0);  // no number: 0
    EXPECT_EQ(h.pDeltaNr, 2); // missing: default kept
    EXPECT_EQ(h.ppose, 2);
    EXPECT_FALSE(h.pIsEffetParoi);
    EXPECT_DOUBLE_EQ(h.pLongueur_mm, 1500.0);

    THypotheseCalcul a = InitHypotheseCalcul();
    a.pDebit = 333.333;
    a.psens_air = 8;
    a.pIsJetVertical = true;
    a.pVT = 0.123456;
    a.pAngleBuseHorizontalDeg = -30;
    a.prendreAllFertEtKamatEnGammeEtendue = true;
    pugi::xml_document out;
    pugi::xml_node n = out.append_child("hypotheses");
    SaveHypothesesToXml(a, n);
    // Checking both ends pins down where the block starts and stops.
    EXPECT_STREQ(n.first_child().name(), "debit");
    EXPECT_STREQ(n.last_child().name(), "anglebusehorizontaldeg");
    EXPECT_EQ(Texte(n, "isjetvertical"), "-1");
    EXPECT_EQ(Texte(n, "vt"), "0,1235");
    THypotheseCalcul b = InitHypotheseCalcul();
    ReadHypothesesFromXml(b, n);
    EXPECT_DOUBLE_EQ(b.pDebit, 333.33);
    EXPECT_EQ(b.psens_air, 8);
    EXPECT_TRUE(b.pIsJetVertical);
    EXPECT_DOUBLE_EQ(b.pVT, 0.1235);
    EXPECT_EQ(b.pAngleBuseHorizontalDeg, -30);
    // Set to true in the saved object but read back as false: the flag has no element, so the
    // reader object keeps its own default.
    EXPECT_FALSE(b.prendreAllFertEtKamatEnGammeEtendue);
}

TEST(ProjetFichierChamps, ValueReadersAgreeWithTheTolerantConversions)
{
    // The field reader takes the plain forms itself; every text must read as the tolerant readers do.
    const char* textes[] = {"0", "-0", "12", "-12", "+12", " 12", "12 ", "12,5", "12.5", "-0,25", ".5", "5.", "5,",
                            "1,5E3", "1e-3", "1.2.3", "1,2.3", "abc", "", "-", "0012", "2147483647", "2147483648",
                            "-2147483648", "99999999999", "3,14159265358979", "1234567890123456789,5", "-1",
                            "true", "TRUE", "false", "2", "0,0", "NAN", "12,5abc"};
    struct Valeurs
    {
        // None of the texts reads as 77, so a field the reader skipped would fail its comparison.
        int i = 77;
        double d = 77.0;
        bool b = true;
        double f = 77.0;
        double t = 77.0;
    };
    // Each entry joins an element name, a format and a function giving the address of the member.
    // The void pointer drops the type, so the member must fit the format: int for Entier, bool for
    // Booleen, double for the three others.
    const ProjetXml::Champ champs[] = {
        {"i", ProjetXml::Format::Entier, [](void* o) -> void* { return &static_cast<Valeurs*>(o)->i; }},
        {"d", ProjetXml::Format::Reel2, [](void* o) -> void* { return &static_cast<Valeurs*>(o)->d; }},
        {"b", ProjetXml::Format::Booleen, [](void* o) -> void* { return &static_cast<Valeurs*>(o)->b; }},
        {"f", ProjetXml::Format::Reel2Fini, [](void* o) -> void* { return &static_cast<Valeurs*>(o)->f; }},
        {"t", ProjetXml::Format::Date, [](void* o) -> void* { return &static_cast<Valeurs*>(o)->t; }},
    };
    for (const char* t : textes) {
        pugi::xml_document doc;
        // Nodes are built directly rather than parsed, so texts such as " 12" and "" reach the
        // reader unchanged.
        pugi::xml_node n = doc.append_child("v");
        for (const char* nom : {"i", "d", "b", "f", "t"})
            n.append_child(nom).append_child(pugi::node_pcdata).set_value(t);
        Valeurs v;
        ProjetXml::LitChamps(n, champs, &v);
        const QString q = QString::fromUtf8(t);
        EXPECT_EQ(v.i, StrToIntSecurise(q)) << t;
        // "NAN" is what the writer gives for a value not set: it reads back as not set.
        const double attendu = q == "NAN" ? std::numeric_limits<double>::quiet_NaN() : StrToFloatSecurise(q);
        // NaN is not equal to itself, so the case where both are NaN needs its own test.
        EXPECT_TRUE(v.d == attendu || (std::isnan(v.d) && std::isnan(attendu))) << t << " " << v.d;
        EXPECT_EQ(v.b, StrToBoolSecurise(q)) << t;
        // The project's margins and dates never read as NaN.
        EXPECT_EQ(v.f, StrToFloatSecurise(q)) << t;
        // EXPECT_EQ fails as soon as one side is NaN, so this line also proves that "NAN" gives an
        // ordinary number for this format.
        EXPECT_EQ(v.t, StrToFloatSecurise(q)) << t;
    }
}
