// Checks of the translation tables shipped in the demo resource folder.
#include "model/MessagesTraduits.h"
#include "platform/TextFile.h"
#include "translation/TTranslation.h"
#include "translation/TranslationCsv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace
{

// The macro must expand to a string literal ending in a slash, since the compiler joins it
// directly to "Ressource". The trailing slash here lets a file name be appended as it is.
const QString kDossier = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/");

// Returns the parsed lines, header included. An unreadable file records a failure and gives an
// empty list, so callers must assert that there are lines before they call first().
QList<QStringList> LitLignes(const QString& nom)
{
    QFile f(kDossier + nom);
    if (!f.open(QIODevice::ReadOnly)) {
        // A fatal ASSERT_ macro needs a function returning void, so the failure is recorded here
        // and the empty list makes the caller stop.
        ADD_FAILURE() << "cannot read " << nom.toStdString();
        return {};
    }
    return ParseTranslationCsv(DecodeText(f.readAll(), TextEncoding::Utf8));
}

// Builds the expected header: the fixed leading columns, split at ';', then one code per language.
// Codes are read from index 1, as languages are numbered from 1. "Id;Native" therefore gives
// NbLangues + 2 columns, and "Id" gives NbLangues + 1.
QStringList Entete(const QString& premier)
{
    QStringList entete = premier.split(u';');
    for (int l = 1; l <= NbLangues; ++l)
        entete << QString::fromLatin1(CodesLangues[static_cast<size_t>(l)]);
    return entete;
}

// printf-style directives of a text, in order ("%s", "%d", "%.2f", ...); "%%" is no directive.
QStringList Directives(const QString& texte)
{
    // The "%%" alternative comes first so that it consumes both signs: in "100%%d" the match is
    // "%%" and the "d" is left as plain text, where skipping only the first sign would find a
    // false "%d".
    static const QRegularExpression re(QStringLiteral("%(%|-?\\d*(?:\\.\\d+)?[a-zA-Z])"));
    QStringList out;
    auto it = re.globalMatch(texte);
    while (it.hasNext()) {
        // "%%" has to be matched and then dropped; leaving it out of the pattern would let its
        // second sign start a directive.
        const QString d = it.next().captured(0);
        if (d != QLatin1String("%%"))
            out << d;
    }
    return out;
}

TEST(ShippedTables, MessagesHaveTheirWidthAndHeader)
{
    const QList<QStringList> lignes = LitLignes("Messages.csv");
    // Stops the test before first(), which must not be called on an empty list.
    ASSERT_FALSE(lignes.isEmpty());
    EXPECT_EQ(TranslationCsvWidth(lignes), NbLangues + 1);
    // Compares the codes and their order, so two swapped language columns fail even though the
    // width is right.
    EXPECT_EQ(lignes.first(), Entete("Id"));

    const QList<QStringList> controls = LitLignes("Controls.csv");
    ASSERT_FALSE(controls.isEmpty());
    EXPECT_EQ(TranslationCsvWidth(controls), NbLangues + 2);
    EXPECT_EQ(controls.first(), Entete("Id;Native"));
}

TEST(ShippedTables, EveryMessageIdHasOneLineWithEnglishAndFrench)
{
    TTranslation t;
    t.LoadCsv(kDossier);
    // The table may hold more lines than the program's list; the loop below checks that each
    // listed id is really there.
    ASSERT_GE(t.Messages.Count(), MessagesTraduits::Nombre);

    // Lookups ignore the case of a to z: two lines whose ids differ only so would shadow each other.
    QSet<QString> vus;
    for (const TTranslationLigne* m : t.Messages) {
        // Folding the case makes "lb_Nom" and "lb_nom" the same key, so the second one met is
        // reported.
        const QString cle = m->id.toLower();
        EXPECT_FALSE(vus.contains(cle)) << "twice: " << m->id.toStdString();
        vus.insert(cle);
    }
    for (const auto& e : MessagesTraduits::Liste()) {
        const TTranslationLigne* ligne = nullptr;
        // This comparison is exact in case, unlike the duplicate check above: an id found only
        // with other capitals counts as missing.
        for (const TTranslationLigne* m : t.Messages)
            if (m->id == e.id)
                ligne = m;
        ASSERT_NE(ligne, nullptr) << "missing: " << e.id.toStdString();
        // A cell holding only spaces counts as empty. Column 1 is French, the same number that is
        // passed to TranslateLesMessages below.
        EXPECT_FALSE(ligne->tabtexte[LangueAnglais].trimmed().isEmpty()) << e.id.toStdString();
        EXPECT_FALSE(ligne->tabtexte[1].trimmed().isEmpty()) << e.id.toStdString();
    }

    // Filled for real: in French and English every program-wide string is a text, not its id.
    for (int langue : {1, LangueAnglais}) {
        // Each call refills the strings that the list entries point to, so they must be compared
        // before the next language overwrites them. English comes last and is what they hold when
        // the test ends.
        t.TranslateLesMessages(langue);
        for (const auto& e : MessagesTraduits::Liste())
            EXPECT_NE(*e.texte, e.id) << e.id.toStdString() << " " << langue;
    }
}

TEST(ShippedTables, PatternTextsCarryTheirPlaceholdersInEveryLanguage)
{
    TTranslation t;
    t.LoadCsv(kDossier);

    // Finds a line by exact id, or returns null. The pointer belongs to t, which outlives its uses
    // in this test.
    auto ligne = [&](const QString& id) -> const TTranslationLigne* {
        for (const TTranslationLigne* m : t.Messages)
            if (m->id == id)
                return m;
        return nullptr;
    };

    struct Motif
    {
        const char* id;
        QStringList directives; // in the order of the arguments
    };
    // Arguments are matched by position, so a translation may reword the text but not reorder its
    // directives: in lb_resultatvr the fourth must be "%.2f" in each language, with "%s" around
    // it.
    const Motif motifs[] = {
        {"lb_nouvelleversion", {"%s", "%s", "%s"}},
        {"lb_verificationilyaxminutes", {"%d"}},
        {"lb_configfenteshorsmatrice", {"%d", "%d"}},
        {"lb_margessanszoneconfort", {"%s"}},
        {"lb_localpluspetitquemarges", {"%s"}},
        {"lb_nombreentre", {"%s", "%s"}},
        {"lb_nombrenulouentre", {"%s", "%s"}},
        {"lb_nombrepositifauplus", {"%s"}},
        {"lb_echecenregistrement", {"%s", "%s"}},
        {"lb_etaperapport_image", {"%s"}},
        {"lb_etaperapport_vr", {"%s"}},
        {"lb_etaperapport_local", {"%s"}},
        {"lb_etaperapport_unites", {"%s"}},
        {"lb_etaperapport_positions", {"%s"}},
        {"lb_etaperapport_vue", {"%s", "%s"}},
        {"lb_etaperapport_vues", {"%s"}},
        {"lb_resultatvr", {"%s", "%s", "%s", "%.2f", "%s"}},
        {"lb_rapportecrit", {"%s"}},
        {"lb_servicesillisible", {"%s", "%s"}},
        {"lb_servicesaccessibles", {"%s", "%s"}},
        {"lb_servicestropgrand", {"%d"}},
        {"lb_serviceslienmort", {"%s"}},
        {"lb_cli_sortieprojet", {"%s"}},
        {"lb_cli_sortieparametres", {"%s"}},
        {"lb_cli_sortiedonnees", {"%s"}},
        {"lb_cli_sortieressource", {"%s"}},
        {"lb_redirectionrefusee", {"%s"}},
        {"lb_majechecdernierereussie", {"%s"}},
        {"lb_majversionillisible", {"%s"}},
        {"lb_installateurenregistre", {"%s"}},
        {"lb_fichiernonouvert", {"%s"}},
        {"lb_dossiernonouvert", {"%s"}},
        {"lb_accessoiresansarticle", {"%s"}},
        {"lb_adressenonouverte", {"%s"}},
        {"lb_installateurtelecharge", {"%s"}},
        {"lb_adresseservicerefusee", {"%s"}},
        {"lb_cli_argumentillisible", {"%s"}},
    };
    for (const auto& m : motifs) {
        const TTranslationLigne* l = ligne(m.id);
        // A fatal check, because l is dereferenced just below; the first missing id ends the whole
        // test.
        ASSERT_NE(l, nullptr) << m.id;
        for (int lg = 1; lg <= NbLangues; ++lg) {
            const QString& texte = l->tabtexte[static_cast<size_t>(lg)];
            // An empty cell is a language without a translation and is accepted; only a text that
            // is present must carry the directives.
            if (!texte.isEmpty()) {
                EXPECT_EQ(Directives(texte), m.directives) << m.id << " " << lg;
            }
        }
    }

    // One real number, written with any precision.
    const TTranslationLigne* sol = ligne("lb_etaxmdusol");
    ASSERT_NE(sol, nullptr);
    // The exact list used above would not fit here, since the precision may differ between
    // languages: "%.1f" and "%.2f" both pass, while "%d" and "%s" fail.
    static const QRegularExpression reel(QStringLiteral("^%-?\\d*(\\.\\d+)?[fgen]$"));
    for (int lg = 1; lg <= NbLangues; ++lg) {
        const QString& texte = sol->tabtexte[static_cast<size_t>(lg)];
        if (texte.isEmpty())
            continue;
        const QStringList d = Directives(texte);
        // Must come before d[0], which needs an element to exist; it also rejects a text with a
        // second directive.
        ASSERT_EQ(d.size(), 1) << lg;
        EXPECT_TRUE(reel.match(d[0]).hasMatch()) << d[0].toStdString() << " " << lg;
    }

    // A date-time pattern: day, month, year, hours and minutes, and nothing left that a date
    // formatter would read as a code of its own.
    const TTranslationLigne* date = ligne("lb_formatdatetime");
    ASSERT_NE(date, nullptr);
    // The whole text must be made of these codes and separators. "dd/MM/yyyy HH:mm" passes;
    // "d/MM/yyyy HH:mm" fails on its single d, and so does any quoted or literal letter.
    static const QRegularExpression codes(QStringLiteral("^(dd|MM|yyyy|HH|hh|mm|[ /.:,-])+$"));
    for (int lg = 1; lg <= NbLangues; ++lg) {
        const QString& texte = date->tabtexte[static_cast<size_t>(lg)];
        if (texte.isEmpty())
            continue;
        EXPECT_TRUE(codes.match(texte).hasMatch()) << texte.toStdString();
        // The pattern above accepts codes in any number, so "dd/MM" alone would pass it; this asks
        // for each part. The search is case-sensitive, which keeps "MM" for months apart from "mm"
        // for minutes.
        for (const char* code : {"dd", "MM", "yyyy", "mm"})
            EXPECT_TRUE(texte.contains(QLatin1String(code))) << code << " in " << texte.toStdString();
        // Either hour code will do, so a language may choose its own.
        EXPECT_TRUE(texte.contains(QLatin1String("HH")) || texte.contains(QLatin1String("hh")))
            << texte.toStdString();
    }

    // Plain texts carry no directive: a stray one would eat an argument of the reading code.
    QSet<QString> avecMotif = {"lb_nouvelleversion", "lb_verificationilyaxminutes", "lb_etaxmdusol",
                               "lb_configfenteshorsmatrice", "lb_margessanszoneconfort",
                               "lb_localpluspetitquemarges", "lb_nombreentre", "lb_nombrenulouentre",
                               "lb_nombrepositifauplus", "lb_echecenregistrement",
                               "lb_etaperapport_image", "lb_etaperapport_vr", "lb_etaperapport_local",
                               "lb_etaperapport_unites", "lb_etaperapport_positions", "lb_etaperapport_vue",
                               "lb_etaperapport_vues", "lb_resultatvr", "lb_libellevaleur",
                               "lb_cli_optioninconnue", "lb_cli_optionrepetee", "lb_cli_valeurmanquante",
                               "lb_cli_langueinconnue", "lb_cli_vueinconnue", "lb_cli_typeprojet",
                               "lb_cli_projetintrouvable", "lb_cli_projetillisible", "lb_cli_avertissementprojet",
                               "lb_cli_parametresillisibles", "lb_cli_parametresdefaut", "lb_cli_sortiepdf",
                               "lb_cli_sortieimpossible", "lb_cli_vuessansopengl", "lb_cli_sansimagenumerotee",
                               "lb_cli_echec", "lb_unitehorsplage", "lb_rapportecrit", "lb_comptetropgrand",
                               "lb_servicesillisible", "lb_servicesaccessibles",
                               "lb_servicestropgrand", "lb_serviceslienmort", "lb_cli_sortieprojet",
                               "lb_cli_sortieparametres", "lb_cli_sortiedonnees", "lb_cli_sortieressource", "lb_redirectionrefusee", "lb_majechecdernierereussie",
                               "lb_majversionillisible", "lb_installateurenregistre", "lb_cli_argumentillisible",
                               "lb_fichiernonouvert", "lb_dossiernonouvert", "lb_adressenonouverte", "lb_accessoiresansarticle",
                               "lb_installateurtelecharge", "lb_adresseservicerefusee",
                               "lb_delaisansreponse", "lb_delaitotaldepasse", "lb_copiesessionabimee",
                               "lb_dossierdocumentsestunfichier"};
    for (const auto& e : MessagesTraduits::Liste()) {
        // Being in avecMotif only exempts an id from this loop; the directives themselves are
        // compared through motifs above. A message that gains a directive must be added to the
        // set, or it fails here in each language that carries it.
        if (avecMotif.contains(e.id))
            continue;
        const TTranslationLigne* l = ligne(e.id);
        // A missing line is not reported here, as the test of message ids already fails for it.
        if (!l)
            continue;
        for (int lg = 1; lg <= NbLangues; ++lg)
            EXPECT_TRUE(Directives(l->tabtexte[static_cast<size_t>(lg)]).isEmpty())
                << e.id.toStdString() << " " << lg;
    }
}

// English sets no space before ':', '?', '!' or ';' (French does).
TEST(ShippedTables, EnglishHasNoSpaceBeforePunctuation)
{
    // "Total : 5" matches and is refused, while "10:30" and "Total: 5" have no space before the
    // sign and pass.
    static const QRegularExpression espace(QStringLiteral("\\s[:?!;]"));
    const struct
    {
        const char* fichier;
        // The English column is one further right in Controls.csv because its Native column sits
        // between the id and the languages.
        int colonneAnglais;
    } tables[] = {{"Messages.csv", 2}, {"Controls.csv", 3}};
    for (const auto& t : tables) {
        const QList<QStringList> lignes = LitLignes(QString::fromLatin1(t.fichier));
        // Asks for at least one line after the header, otherwise the loop would check nothing and
        // pass.
        ASSERT_GT(lignes.size(), 1) << t.fichier;
        // Ties the fixed column number to the header, so a moved column fails here rather than
        // having another language checked as English.
        ASSERT_EQ(lignes.first().value(t.colonneAnglais), "EN") << t.fichier;
        for (const QStringList& l : lignes.mid(1))
            EXPECT_FALSE(espace.match(l.value(t.colonneAnglais)).hasMatch())
                << t.fichier << " " << l.value(0).toStdString() << ": " << l.value(t.colonneAnglais).toStdString();
    }
}

// A French text identical to the English one is a word both languages spell alike, a symbol, a
// number, a unit or an address: anything else is English left in the French column.
TEST(ShippedTables, FrenchColumnIsNotEnglish)
{
    // No word of four letters or more: "f [Hz]", "dB(A)", "1000", "Vk > 2 m/s".
    static const QRegularExpression mot(QStringLiteral("\\p{L}{4,}"));
    // Compared with the whole cell, case included: "Version" is accepted, but a longer phrase
    // containing it is not.
    const QSet<QString> communs = {"Version", "Client", "Actions...", "Dimensions", "Restaurant", "Catalogue",
                                   "OK", "dd/MM/yyyy HH:mm"};
    const struct
    {
        const char* fichier;
        int colonneFrancais;
    } tables[] = {{"Messages.csv", 1}, {"Controls.csv", 2}};
    for (const auto& t : tables) {
        const QList<QStringList> lignes = LitLignes(QString::fromLatin1(t.fichier));
        ASSERT_GT(lignes.size(), 1) << t.fichier;
        // Only the French column is checked by name; the loop takes the column to its right as
        // English.
        ASSERT_EQ(lignes.first().value(t.colonneFrancais), "FR") << t.fichier;
        for (const QStringList& l : lignes.mid(1)) {
            const QString fr = l.value(t.colonneFrancais);
            // A cell is let through as soon as one condition holds: it differs from the English,
            // has at most three characters, is a listed common word, has no run of four letters,
            // or is an address. "Print" in both columns meets none of them and is reported, while
            // "dB(A)" passes for want of a long word. Two empty cells are equal but pass by their
            // length.
            if (fr != l.value(t.colonneFrancais + 1) || fr.size() <= 3 || communs.contains(fr) ||
                !mot.match(fr).hasMatch() || fr.startsWith(QLatin1String("https://")))
                continue;
            // Non-fatal, so one run lists all such cells in both tables, each with its file and
            // id.
            ADD_FAILURE() << t.fichier << " " << l.value(0).toStdString() << " is English in French: "
                          << fr.toStdString();
        }
    }
}

} // namespace
