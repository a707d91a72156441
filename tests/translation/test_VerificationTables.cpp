/*
 * Runs the table checks on small tables built in memory, each with known faults planted in it.
 * Ligne builds a row filled in every language, Ajoute stores it and hands it back so that a cell
 * can be spoiled, and Lignes turns the faults found into text. The expected lists are compared
 * whole, so the wording and the order of the reports are part of what is tested. The glossary
 * tests work the same way, first on words, then on translated texts, and last on files in a
 * temporary directory.
 */
#include "translation/VerificationTables.h"

#include "common/QStringLisible.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

namespace
{

// Every language filled with `texte` (plus its code, so that the columns differ).
std::unique_ptr<TTranslationLigne> Ligne(const QString& id, const QString& natif = {}, const QString& texte = QStringLiteral("t"))
{
    auto l = std::make_unique<TTranslationLigne>();
    l->id = id;
    l->textefiche = natif;
    // Slot 0 stays empty since languages count from 1; with the default text, language 3 holds
    // "tDE".
    for (int i = 1; i <= NbLangues; ++i)
        l->tabtexte[static_cast<size_t>(i)] = texte + QString::fromLatin1(CodesLangues[static_cast<size_t>(i)]);
    return l;
}

TTranslationLigne* Ajoute(TObjectList<TTranslationLigne>& liste, std::unique_ptr<TTranslationLigne> l)
{
    // The address is taken before the move, after which l is null. The table owns the row, so the
    // pointer serves only while the table lives.
    TTranslationLigne* p = l.get();
    liste.Add(std::move(l));
    return p;
}

QStringList Lignes(const QList<TDefautTraduction>& defauts)
{
    QStringList out;
    for (const TDefautTraduction& d : defauts)
        out << d.Ligne();
    return out;
}

TEST(VerificationTables, EmptyCellsOfMessagesFamiliesAndNativeControls)
{
    TTranslation t;
    Ajoute(t.Messages, Ligne("lb_plein"));
    Ajoute(t.Messages, Ligne("lb_troue"))->tabtexte[3].clear();                 // DE
    Ajoute(t.Messages, Ligne("lb_blanc"))->tabtexte[17] = QStringLiteral(" \t"); // RO
    // The list below asks for "lb_casse": ids are matched without regard to case, so this row must
    // give no fault.
    Ajoute(t.Messages, Ligne("LB_Casse"));
    Ajoute(t.Messages, Ligne("lb_idFam_3"));
    Ajoute(t.Messages, Ligne("lb_idFam_5"))->tabtexte[7].clear();               // CA
    Ajoute(t.Messages, Ligne("lb_horsliste"))->tabtexte[4].clear();             // no id of the list: not asked
    Ajoute(t.Controls, Ligne("frmA.lbTitre.Text", "Titre"))->tabtexte[14].clear(); // PL
    Ajoute(t.Controls, Ligne("frmA.lbVide.Hint"))->tabtexte[14].clear();          // no native text: never shown

    const QList<TDefautTraduction> defauts =
        CellulesVides(t, {"lb_plein", "lb_troue", "lb_blanc", "lb_casse", "lb_absent"}, {3, 5, 9});

    QStringList attendu = {"Messages;lb_troue;DE;empty cell", "Messages;lb_blanc;RO;empty cell"};
    // A missing row is reported once per language, French included. With 17 for lb_absent and 17
    // for lb_idFam_9, the list comes to 38 faults.
    for (int l = 1; l <= NbLangues; ++l)
        attendu << QStringLiteral("Messages;lb_absent;%1;no line in the table").arg(CodesLangues[static_cast<size_t>(l)]);
    attendu << "Messages;lb_idFam_5;CA;empty cell";
    for (int l = 1; l <= NbLangues; ++l)
        attendu << QStringLiteral("Messages;lb_idFam_9;%1;no line in the table").arg(CodesLangues[static_cast<size_t>(l)]);
    attendu << "Controls;frmA.lbTitre.Text;PL;empty cell";
    // The order is checked too: listed ids first, then families, then controls.
    EXPECT_EQ(Lignes(defauts), attendu);
}

TEST(VerificationTables, DirectivesTagsBreaksAndItemsFollowTheFrenchText)
{
    struct Cas
    {
        const char* table;
        const char* id;
        const char* fr;
        const char* autre;
        const char* defaut; // empty: no fault
    };
    // Order counts for directives because printf takes its arguments by position. A percent sign
    // followed by a space is plain text, and "%%" is not counted. Tags are compared by name,
    // without case or attributes. An .Items control is held to the French number of '|' even when
    // that is 0.
    const Cas cas[] = {
        {"Messages", "lb_a", "%d pièces", "%d Räume", ""},
        {"Messages", "lb_a", "%s : %d", "%d: %s", "printf directives %d %s, French has %s %d"},
        {"Messages", "lb_a", "%.2f m", "%.1f m", "printf directives %.1f, French has %.2f"},
        {"Messages", "lb_a", "%s (%-5d)", "%s", "printf directives %s, French has %s %-5d"},
        {"Messages", "lb_a", "100 %% de %s", "%s 100 %%", ""},
        {"Messages", "lb_a", "20 % de l'air", "20 % of the air", ""},
        {"Messages", "lb_a", "Nom", "%s", "printf directives %s, French has none"},
        {"Messages", "lb_a", "<b>x</b>", "<b>y", "HTML tags <b>, French has <b> </b>"},
        {"Messages", "lb_a", "<b>x</b><br>y", "<br>y<b>x</b>", "HTML tags <br> <b> </b>, French has <b> </b> <br>"},
        {"Messages", "lb_a", "<font color=red>x</font>", "<FONT color=\"#f00\">y</FONT>", ""},
        {"Messages", "lb_a", "a < b", "a < b", ""},
        {"Messages", "lb_a", "ligne\r\nsuite", "line next", "0 line breaks, French has 1"},
        {"Messages", "lb_a", "ligne\r\nsuite", "line\r\nnext", ""},
        {"Controls", "frmA.cb.Items", "Été|Hiver|Mi-saison", "Summer|Winter", "1 '|' separators, French has 2"},
        {"Controls", "frmA.cb.Items", "Été", "Summer|Winter", "1 '|' separators, French has 0"},
        {"Controls", "frmA.cb.Text", "A|B", "A|B", ""},
        {"Controls", "frmA.cb.Text", "A|B", "A/B", "0 '|' separators, French has 1"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.fr) + " / " + c.autre);
        TTranslation t;
        auto l = Ligne(c.id, "x");
        l->tabtexte[1] = QString::fromUtf8(c.fr);
        // Each language starts with the French text, so the one fault that can appear is the one
        // put in Finnish below.
        for (int i = 2; i <= NbLangues; ++i)
            l->tabtexte[static_cast<size_t>(i)] = QString::fromUtf8(c.fr);
        l->tabtexte[13] = QString::fromUtf8(c.autre); // FI
        l->tabtexte[12].clear();                       // an empty cell is the other check's
        Ajoute(QLatin1String(c.table) == QLatin1String("Messages") ? t.Messages : t.Controls, std::move(l));

        QStringList attendu;
        // An empty defaut leaves the expected list empty, so these cases prove that the check
        // stays silent.
        if (*c.defaut)
            attendu << QStringLiteral("%1;%2;FI;%3").arg(c.table, c.id, QString::fromUtf8(c.defaut));
        EXPECT_EQ(Lignes(FormesDifferentes(t)), attendu);
    }
}

TEST(VerificationTables, DirectivesOfAPattern)
{
    // "5 % d" must give nothing although printf accepts a space as a flag; otherwise a percentage
    // in a sentence would count as a directive.
    EXPECT_EQ(DirectivesPrintf("%s, %d, %.2f, %5.1f, %ld, %%, %-3s, 5 % d"),
              QStringList({"%s", "%d", "%.2f", "%5.1f", "%ld", "%-3s"}));
    // Tags come out in lowercase, stripped of attributes, inner spaces and the closing slash, so
    // "<BR/>" equals "<br>".
    EXPECT_EQ(BalisesHtml("<p align=center>a<BR/>b</p >"), QStringList({"<p>", "<br>", "</p>"}));
}

TEST(VerificationTables, MessageIdsLeftInAText)
{
    // An id may hold a minus sign before its number, and it stops at punctuation: the final point
    // is not part of lb_debitsouffle.
    EXPECT_EQ(IdsDeMessagesRestes("Famille : lb_idFam_12, lb_idFam_-4 ; Débit lb_debitsouffle."),
              QStringList({"lb_idFam_12", "lb_idFam_-4", "lb_debitsouffle"}));
    // The prefix must start a word and include the underscore, which rules out "Bulb_x",
    // "fichier_lb" and "lbs".
    EXPECT_TRUE(IdsDeMessagesRestes("Bulb_x, fichier_lb et lbs").isEmpty());
}

TEST(VerificationTables, CharactersTheFontCannotDraw)
{
    const QString fichier = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    if (!QFileInfo::exists(fichier))
        GTEST_SKIP() << "no Liberation Sans in " << fichier.toStdString();
    // Loading from the file avoids font substitution, so the glyphs and the family name in the
    // expected messages are those of this font.
    const QRawFont police(fichier, 10);
    ASSERT_TRUE(police.isValid());

    TTranslation t;
    // Romanian comma-below letters, Czech, Cyrillic, Nordic, a line break: all drawable.
    Ajoute(t.Messages, Ligne("lb_ok", {}, QStringLiteral("Ș ț ě ř Ж ø å ß\r\n€ m³/h")));
    auto l = Ligne("lb_chinois");
    l->tabtexte[9] = QStringLiteral("中中 m³");                     // RU column, twice the same sign
    Ajoute(t.Messages, std::move(l));
    auto c = Ligne("frmA.lb.Text", "x");
    // This character takes two UTF-16 units; the report must give one code point, U+1f600, and not
    // two surrogate halves.
    c->tabtexte[16] = QString::fromUcs4(U"\U0001F600 ok");          // CS: a sign outside the basic plane
    Ajoute(t.Controls, std::move(c));

    const QStringList defauts = Lignes(CaracteresAbsents(t, police));
    EXPECT_EQ(defauts, QStringList({"Messages;lb_chinois;RU;U+4e2d '中' is not in Liberation Sans Regular",
                                    "Controls;frmA.lb.Text;CS;U+1f600 '" + QString::fromUcs4(U"\U0001F600") +
                                        "' is not in Liberation Sans Regular"}));

    // Control characters are never asked of the font; a font that did not load draws nothing.
    QList<char32_t> demandes;
    // The overload with a callback shows which characters are asked for. Answering true to each
    // keeps faults out of it, so only the recorded list matters.
    CaracteresAbsents(t, QStringLiteral("f"), [&demandes](char32_t ch) {
        demandes << ch;
        return true;
    });
    EXPECT_FALSE(demandes.contains(U'\r'));
    EXPECT_FALSE(demandes.contains(U'\n'));
    EXPECT_TRUE(demandes.contains(U'Ș'));
    EXPECT_EQ(demandes.count(U'中'), 1) << "each character is asked once";
    EXPECT_FALSE(CaracteresAbsents(t, QRawFont()).isEmpty());
}

// A glossary of two opposite pairs: supply/extract and ceiling/wall, in French, English, German, Russian.
TGlossaire PetitGlossaire()
{
    TGlossaire g;
    const auto ajoute = [&g](const char* fr, const char* en, const char* de, const char* ru) {
        // The terms are indexed by language number. The languages not set here have no term, so
        // the texts tested against this glossary are in German, Russian or English.
        TGlossaire::Termes t;
        t[1] = QString::fromUtf8(fr);
        t[2] = QString::fromUtf8(en);
        t[3] = QString::fromUtf8(de);
        t[9] = QString::fromUtf8(ru);
        g.Ajoute(t);
    };
    ajoute("soufflage", "supply", "Zuluft", "приток");
    ajoute("extraction", "extract", "Abluft", "вытяжка");
    ajoute("plafond", "ceiling", "Decke", "потолок");
    ajoute("mur", "wall", "Wand", "стена");
    return g;
}

TEST(VerificationTables, TermsAreFoundAtTheStartOfWordsWithTheirEndings)
{
    // A longer term is matched by its stem, which allows endings and compounds, while one of four
    // letters must be a whole word. Without that limit short terms would be found inside unrelated
    // words. A term of several words needs them side by side, and an empty text or term gives
    // false.
    const struct
    {
        const char* texte;
        const char* terme;
        bool trouve;
    } cas[] = {
        {"Tilluftsgaller", "tilluft", true},                 // first part of a compound
        {"Количество направлений притока", "приток", true}, // an ending
        {"Difusor para techos", "pared", false},            // a short word is no stem of a longer one
        {"Vägg", "vägg", true},
        {"Väggaller", "vägg", false},                       // four letters stand whole
        {"Zuluftgitter", "Abluft", false},
        {"Luftauslass für Zuluft", "Zuluft", true},
        {"Surface effective Ak", "surface effective Ak", true},
        {"Surface Ak effective", "surface effective Ak", false}, // words of a term in a row
        {"", "x", false},
        {"x", "", false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ContientTerme(QString::fromUtf8(c.texte), QString::fromUtf8(c.terme)), c.trouve)
            << c.texte << " / " << c.terme;
}

TEST(VerificationTables, TranslatedTextsFilledNotLeftInEnglishAndTrueToTheGlossary)
{
    const TGlossaire g = PetitGlossaire();
    const QString fr = QStringLiteral("Grilles de soufflage %d");
    const QString en = QStringLiteral("Supply grilles %d");
    // In "contraire" the English says "supply" while the German holds "Abluft", the term of the
    // opposite concept, and no "Zuluft". "lettre" shows that a single letter equal to the English
    // is accepted although the French differs. Of the fourteen texts seven are at fault.
    const QList<TTexteLivre> textes{
        {"T", "ok", 3, "Zuluftgitter %d", fr, en},
        {"T", "vide", 3, "  ", fr, en},
        {"T", "anglais", 9, en, fr, en},
        {"T", "directive", 3, "Zuluftgitter %s", fr, en},
        {"T", "contraire", 3, "Abluftgitter %d", fr, en},
        {"T", "contraireRU", 9, QString::fromUtf8("Вытяжные решётки %d"), fr, en},
        // The English itself, and a name or a code the same in French and English.
        {"T", "en", 2, en, fr, en},
        {"T", "nom", 3, "Quadra 4V", "Quadra 4V", "Quadra 4V"},
        {"T", "code", 3, "%s: %s", "%s: %s", "%s: %s"},
        {"T", "lettre", 3, "S", "E", "S"},
        {"T", "memeMot", 3, "Filter", "Filtre", "Filter"},
        {"T", "memeMotAilleurs", 9, "Filter", "Filtre", "Filter"},
        // Both concepts in the English: either term may stand.
        {"T", "lesDeux", 3, "Zu- oder Abluft", "Soufflage ou extraction", "Supply or extract"},
        {"T", "plafond", 3, "Wand-Luftdurchlass", "Diffuseur plafonnier", "Ceiling diffuser"},
    };
    // Joining the lines lets GoogleTest show a difference line by line. The exemption names DE and
    // NL only, so "Filter" passes in German and is reported in Russian.
    EXPECT_EQ(Lignes(DefautsDesTextes(textes, g, {QStringLiteral("DE NL:Filter")})).join(u'\n').toStdString(),
              QStringList({"T;vide;DE;empty", "T;anglais;RU;left in English: 'Supply grilles %d'",
                           "T;directive;DE;printf directives %s, French has %d",
                           "T;contraire;DE;'Abluft' (extract) where the English says 'supply'",
                           "T;contraireRU;RU;'вытяжка' (extract) where the English says 'supply'",
                           "T;memeMotAilleurs;RU;left in English: 'Filter'",
                           "T;plafond;DE;'Wand' (wall) where the English says 'ceiling'"})
                  .join(u'\n')
                  .toStdString());
}

TEST(VerificationTables, GlossaryFileNeedsSeventeenColumns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto ecrit = [&dir](const QString& nom, const QByteArray& contenu) {
        // The file is closed, and so flushed, when the lambda returns, before Charge opens the
        // same path.
        QFile f(dir.filePath(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return dir.filePath(nom);
    };
    // The loop completes the row to 17 columns: soufflage;supply;t3 up to t17.
    QByteArray ligne = "soufflage;supply";
    for (int i = 3; i <= NbLangues; ++i)
        ligne += ";t" + QByteArray::number(i);
    TGlossaire g;
    QString erreur;
    ASSERT_TRUE(g.Charge(ecrit("bon.csv", "\xEF\xBB\xBFhead\r\n" + ligne + "\r\n"), &erreur)) << erreur.toStdString();
    // A count of 1 shows that the byte order mark and the heading line were not taken for a
    // concept.
    ASSERT_EQ(g.Count(), 1);
    // Fatal, since the next line dereferences the result.
    ASSERT_NE(g.Concept("soufflage"), nullptr);
    EXPECT_EQ((*g.Concept("soufflage"))[17], "t17");
    // Concepts are looked up by their French term, so the English one finds nothing.
    EXPECT_EQ(g.Concept("supply"), nullptr);

    EXPECT_FALSE(g.Charge(ecrit("court.csv", "head\r\nsoufflage;supply\r\n"), &erreur));
    EXPECT_TRUE(erreur.contains("line 2 has 2 columns")) << erreur.toStdString();
    EXPECT_FALSE(g.Charge(dir.filePath("absent.csv"), &erreur));
    EXPECT_TRUE(erreur.contains("absent.csv"));
}

} // namespace
