// Each report piece drawn from the demo project or a small room: the pages written, the texts found in
// their place (pdftotext -bbox, within a tolerance) and the figures that must print "-".

#include "RapportFixture.h"

#include "catalogue/TBaseDiffuseur.h"
#include "model/TBatiment.h"
#include "model/TFamillesUniques.h"
#include "model/TLocal.h"
#include "model/TUnite.h"
#include "model/uf_utilit_jets.h"
#include "platform/NumberRoutines.h"
#include "reports/CadrePiece.h"
#include "reports/SourcesRapport.h"
#include "reports/TImpressionRapportUnites.h"
#include "reports/TImpressionTmsRapportCouverture.h"
#include "reports/TImpressionTmsRapportLocal.h"
#include "reports/TImpressionTmsRapportScreenshots.h"
#include "reports/TImpressionTmsRapportSommaire.h"

#include <QFile>
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include "platform/Base64.h"
#include <QSet>
#include <QTemporaryDir>
#include "catalogue/TBaseTech.h"
#include "catalogue/TMatriceDiffuseurReglable.h"
#include "translation/TTranslation.h"
#include <functional>

#include "platform/NumberFormat.h"
#include <limits>

#include <gtest/gtest.h>

namespace {

// Used as it stands for horizontal positions; AttendPosition adds 0.2 for the tops of the words,
// which makes 0.35 cm there.
constexpr double kTolerance = 0.15; // cm

// Both indices start at 0. The room belongs to the project, so the pointer is good only as long as
// the project lives. In the demo project (0, 0) is the classroom and (0, 1) the refectory with the
// slot diffusers.
TLocal* Local(TProjet& p, int batiment, int local)
{
    return p.ListeBatiments().Items(batiment)->ListeLocaux().Items(local);
}

// The word's box starts within the tolerance of (x, y); a negative coordinate is not checked.
void AttendPosition(const QList<MotPdf>& mots, const QString& mot, double x, double y, int page = 1)
{
    const QRectF b = BoiteMot(mots, mot, page);
    // A fatal assertion in a helper leaves the helper only: after a missing word the calling test
    // goes on with its next checks.
    ASSERT_FALSE(b.isNull()) << mot.toStdString() << " not found";
    if (x >= 0) {
        EXPECT_NEAR(b.left(), x, kTolerance) << mot.toStdString();
    }
    if (y >= 0) {
        EXPECT_NEAR(b.top(), y, kTolerance + 0.2) << mot.toStdString();
    }
}

// Folds line breaks and runs of spaces into single spaces, so that a phrase the page wraps over
// several lines can be looked for with one contains().
QString Compacte(QString s)
{
    return s.simplified();
}

} // namespace

TEST(PieceCouverture, ProjectFieldsInTheirBoxesInTheInterfaceLanguage)
{
    struct Cas
    {
        int langue;
        QString adresse, createur, commentaires, version;
    };
    // The environment is rebuilt for each language, so the labels of the second pass cannot come
    // from the first one's settings.
    for (const Cas& c : {Cas{1, "Adresse", QString::fromUtf8("Créateur"), "Commentaires", "Version : 1.0.0.1"},
                         Cas{2, "Address", "Creator", "Comments", "Version: 1.0.0.1"}}) {
        RapportEnv env(c.langue);
        auto projet = env.ProjetDemo();
        TImpressionTmsRapportCouverture piece(env.DossierPieces());
        ASSERT_TRUE(piece.LoadPdf(*projet)) << piece.Erreur().toStdString();
        GardePourInspection(piece.NomFichier(), QStringLiteral("couverture_%1.pdf").arg(c.langue));
        EXPECT_TRUE(QFileInfo(piece.NomFichier()).fileName().startsWith(QLatin1String("~tempCouv_")));
        EXPECT_EQ(PagesPdf(piece.NomFichier()), 1);
        const QList<MotPdf> mots = MotsPdf(piece.NomFichier());
        AttendPosition(mots, c.adresse, -1, 1.4);
        // The label has to end by 3.15 cm, clear of the project number that starts at 3.5 cm.
        EXPECT_LT(BoiteMot(mots, c.adresse).right(), 3.0 + kTolerance);
        AttendPosition(mots, "GS-2026-014", 3.5, 2.5);
        AttendPosition(mots, c.createur, -1, 1.4);
        AttendPosition(mots, "Groupe", -1, 10.5);
        AttendPosition(mots, c.commentaires, 1.5, 24.6);
        AttendPosition(mots, QString::fromUtf8("Étude"), 1.5, 25.15);
        const QString texte = Compacte(TextePdf(piece.NomFichier()));
        EXPECT_TRUE(texte.contains("Ville de Lyon"));
        EXPECT_TRUE(texte.contains(c.version)) << texte.toStdString();
    }
}

TEST(PieceCouverture, EmptyFieldsShowADashAndABadPictureGivesTheDefault)
{
    RapportEnv env(2);
    TProjet vide(nullptr);
    vide.SetNomProjet(QString());
    // Valid base64 of something that is no image: the decoding succeeds and it is the loading of
    // the picture that has to fail.
    vide.SetVisuel(QByteArray("bm90IGEgcGljdHVyZQ==")); // "not a picture"
    TImpressionTmsRapportCouverture piece(env.DossierPieces());
    ASSERT_TRUE(piece.LoadPdf(vide)) << piece.Erreur().toStdString();
    // Only words that are exactly "-" count, so a hyphen inside a date, a number or a name does
    // not disturb the total.
    int tirets = 0;
    for (const MotPdf& m : MotsPdf(piece.NomFichier()))
        tirets += m.texte == "-";
    EXPECT_EQ(tirets, 10);
    // the default project picture is drawn instead: three pictures besides the background
    QProcess p;
    p.start("pdfimages", {"-list", piece.NomFichier()});
    p.waitForFinished();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).count(QStringLiteral("image ")), 4);
}

TEST(PieceSommaire, BuildingsAndRoomsWithTheirPageNumbers)
{
    RapportEnv env(1);
    auto projet = env.ProjetDemo();
    TBatiment* a = projet->ListeBatiments().Items(0);
    TBatiment* b = projet->ListeBatiments().Items(1);
    // Building entries carry a building and page 0, room entries a room and their page. Five
    // entries must therefore give three printed numbers: 1, 3 and 5.
    const TInfoSommaireLocal infos[] = {{0, a, nullptr}, {1, nullptr, Local(*projet, 0, 0)}, {3, nullptr, Local(*projet, 0, 1)},
                                        {0, b, nullptr}, {5, nullptr, Local(*projet, 1, 0)}};
    // The piece receives pointers into infos, which has to outlive LoadPdf().
    QList<const TInfoSommaireLocal*> liste;
    for (const auto& i : infos)
        liste << &i;
    TImpressionTmsRapportSommaire piece(env.DossierPieces(), liste);
    ASSERT_TRUE(piece.LoadPdf());
    GardePourInspection(piece.NomFichier(), "sommaire.pdf");
    EXPECT_EQ(PagesPdf(piece.NomFichier()), 1);
    const QList<MotPdf> mots = MotsPdf(piece.NomFichier());
    AttendPosition(mots, QString::fromUtf8("Bâtiment"), 1.0, 3.2);
    AttendPosition(mots, "Salle", 2.0, -1);
    AttendPosition(mots, "Gymnase", 1.0, -1);
    // the page numbers, right-aligned on 19 cm, in the order of the entries
    QList<MotPdf> numeros;
    for (const MotPdf& m : mots)
        if (m.boite.left() > 15 && m.boite.top() > 3) // below the header's title
            numeros << m;
    ASSERT_EQ(numeros.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The pages handed in are 1, 3 and 5, so entry i must read 2 * i + 1.
        EXPECT_EQ(numeros[i].texte, QString::number(2 * i + 1));
        EXPECT_NEAR(numeros[i].boite.right(), 19.0, kTolerance);
    }
    // The second building's heading, at the buildings' indent of 1 cm, must come above the row of
    // its own room.
    EXPECT_LT(BoiteMot(mots, "Gymnase").top(), numeros[2].boite.top());
    // no page number in the header of a summary
    EXPECT_FALSE(TextePdf(piece.NomFichier()).contains("P."));
}

TEST(PieceSommaire, LongListsRunOntoANewPage)
{
    RapportEnv env(1);
    auto projet = env.ProjetDemo();
    // The list is filled completely before any address is taken below: a later append could move
    // the elements and leave the pointers dangling.
    QList<TInfoSommaireLocal> infos;
    for (int i = 0; i < 40; ++i)
        infos.append({i + 1, nullptr, Local(*projet, 0, 0)});
    QList<const TInfoSommaireLocal*> liste;
    for (const auto& i : infos)
        liste << &i;
    TImpressionTmsRapportSommaire piece(env.DossierPieces(), liste);
    ASSERT_TRUE(piece.LoadPdf());
    EXPECT_EQ(PagesPdf(piece.NomFichier()), 2);
    const QList<MotPdf> mots = MotsPdf(piece.NomFichier());
    // the entries that did not fit go on from the top of the next page, in order
    QList<MotPdf> page2;
    for (const MotPdf& m : mots)
        if (m.page == 2 && m.boite.top() > 3.0 && m.boite.top() < 26.0 && m.boite.left() > 15)
            page2 << m;
    ASSERT_FALSE(page2.isEmpty());
    // The second page starts its rows at the height where the first page starts them.
    EXPECT_NEAR(page2.first().boite.top(), 3.2, 0.3);
    EXPECT_EQ(page2.last().texte, "40");
    // Shows that nothing is lost or repeated at the page break: if page 2 began with 24 and held
    // 17 rows, 24 + 17 - 1 would give 40.
    EXPECT_EQ(page2.first().texte.toInt() + page2.size() - 1, 40);
}

namespace {

// Returns the first line that contains the key, with its spaces folded, or an empty string. A
// label and its figure printed on one height come out on one line, so the figure can be checked
// against its own label.
QString LigneAvec(const QString& texte, const QString& cle)
{
    for (const QString& l : texte.split(u'\n'))
        if (l.contains(cle))
            return l.simplified();
    return {};
}

} // namespace

TEST(PieceLocal, FiguresOfTheDemoRoomInPlace)
{
    for (int langue : {1, 2}) {
        RapportEnv env(langue);
        auto projet = env.ProjetDemo();
        TLocal& salle = *Local(*projet, 0, 0);
        // a target of its own: a room without one prints none
        salle.SetVt_Native(0.3);
        salle.SetImprimerVr(true);
        salle.SetVrHiver(0.2);
        salle.SetVrEte(0.15);
        TImpressionTmsRapportLocal piece(env.DossierPieces(), 4, QString());
        ASSERT_TRUE(piece.LoadPdf(salle)) << piece.Erreur().toStdString();
        GardePourInspection(piece.NomFichier(), QStringLiteral("local_%1.pdf").arg(langue));
        EXPECT_TRUE(QFileInfo(piece.NomFichier()).fileName().startsWith("~tempLocal_4_"));
        EXPECT_EQ(PagesPdf(piece.NomFichier()), 1);
        const QList<MotPdf> mots = MotsPdf(piece.NomFichier());
        AttendPosition(mots, "P.4", -1, 2.3);
        EXPECT_NEAR(BoiteMot(mots, "P.4").right(), 20.0, kTolerance);
        AttendPosition(mots, "Salle", 6.0, 3.1);
        const QString texte = TextePdf(piece.NomFichier());

        // The expected supply flow is added up here from the terminals, counting air directions 1
        // and 8, and not read from the room, so the report's own total is checked against an
        // independent one.
        double q = 0;
        for (const TUnite* u : salle.ListeUnites())
            if (u->Hypotheses().psens_air == 1 || u->Hypotheses().psens_air == 8)
                q += u->Hypotheses().pDebit;
        // Native values keep the expected figures free of the display units. A power is 0.34 *
        // flow * (supply - room temperature): 600 m³/h and a difference of 20 degrees would give
        // 4080 W.
        const double volume = salle.Longueur_Native() * salle.Largeur_Native() * salle.Hauteur_Native();
        const struct
        {
            const char* id;
            QString attendu;
        } lignes[] = {
            {"lb_debitsoufflage", Format("%.0f m³/h", {q})},
            {"lb_tauxbrassage", Format("%.2f Vol/h", {q / volume})},
            {"lb_puissancecalo",
             Format("%.2f W", {0.34 * q * (salle.TemperatureSoufflageHiver_Native() - salle.TemperatureInterieureHiver_Native())})},
            {"lb_puissancefrigo",
             Format("%.2f W", {0.34 * q * (salle.TemperatureSoufflageEte_Native() - salle.TemperatureInterieureEte_Native())})},
            {"lb_coefsabine", Format("%.2f", {salle.CoefSabine()})},
            {"lb_infovt", Format("%.3f m/s", {salle.Vt()})},
        };
        for (const auto& l : lignes)
            EXPECT_TRUE(LigneAvec(texte, Msg(l.id)).contains(l.attendu))
                << l.id << ": " << LigneAvec(texte, Msg(l.id)).toStdString() << " / " << l.attendu.toStdString();
        // The residual velocities set above print with three decimals and a decimal comma in both
        // languages.
        EXPECT_TRUE(texte.contains("0,200 m/s"));
        EXPECT_TRUE(texte.contains("0,150 m/s"));
        EXPECT_TRUE(texte.contains("f (Hz)"));
        EXPECT_TRUE(texte.contains(TexteControle("frmLocal", "lbNomLocal", QString::fromUtf8("Nom du local"))));
        // The last argument is the fallback text. Passing "x" shows that the label comes from the
        // translations, in French too, and not from the default.
        EXPECT_EQ(TexteControle("frmLocal", "lbNomLocal", "x"), langue == 1 ? "Nom du local" : "Room name");
    }
}

namespace {

// The edge of a word that is compared with x: texts drawn to the left, to the right or centred are
// fixed on the page by different edges.
enum Bord { Gauche, Droite, Centre };

// A word equal to `texte` whose edge (left, right or centre) lies within 0.12 cm of x and whose top
// lies within 0.15 cm of y (the top of its box).
bool MotEn(const QList<MotPdf>& mots, const QString& texte, Bord bord, double x, double y)
{
    // Goes through every occurrence of the word, since the same figure may stand in several boxes;
    // one of them in the right place is enough. The page number is not looked at.
    for (const MotPdf& m : mots) {
        if (m.texte != texte)
            continue;
        const double bx = bord == Gauche ? m.boite.left() : bord == Droite ? m.boite.right() : m.boite.center().x();
        if (std::abs(bx - x) < 0.12 && std::abs(m.boite.top() - y) < 0.15)
            return true;
    }
    return false;
}

// The extractor cuts labels into words. For a label aligned on the left, the first word is the one
// whose edge tells where the box starts.
QString PremierMot(const QString& s)
{
    return s.section(u' ', 0, 0);
}

// The counterpart for labels aligned on the right, where the last word touches the edge. Trimming
// comes first, because after a trailing space the last section would be empty.
QString DernierMot(const QString& s)
{
    return s.trimmed().section(u' ', -1, -1);
}

} // namespace

// Where the previous test looks for figures on the line of their label, this one fixes each of
// them to its coordinates in centimetres, so a figure printed in a neighbouring box fails.
TEST(PieceLocal, EveryFigureInItsBox)
{
    for (int langue : {1, 2}) {
        RapportEnv env(langue);
        auto projet = env.ProjetDemo();
        TLocal& salle = *Local(*projet, 0, 0);
        // a target of its own: a room without one prints none
        salle.SetVt_Native(0.3);
        salle.SetImprimerVr(true);
        salle.SetVrHiver(0.2);
        salle.SetVrEte(0.15);
        TImpressionTmsRapportLocal piece(env.DossierPieces(), 4, QString());
        ASSERT_TRUE(piece.LoadPdf(salle));
        const QList<MotPdf> mots = MotsPdf(piece.NomFichier());
        double q = 0;
        for (const TUnite* u : salle.ListeUnites())
            if (u->Hypotheses().psens_air == 1 || u->Hypotheses().psens_air == 8)
                q += u->Hypotheses().pDebit;
        const double volume = salle.Longueur_Native() * salle.Largeur_Native() * salle.Hauteur_Native();
        auto f2 = [](double v) { return Format("%.2f", {v}); };
        // Each entry gives a word, the edge to compare, and the place of that edge and of the top.
        // Labels mostly use their right edge and figures their left, as their boxes are aligned;
        // the frequency table's entries use their centre.
        const struct
        {
            QString mot;
            Bord bord;
            double x, y;
        } cas[] = {
            {DernierMot(TexteControle("frmLocal", "lbNomLocal", "Nom du local")), Droite, 5.6, 3.1},
            {PremierMot(salle.NomLocal()), Gauche, 6.0, 3.1},
            {DernierMot(TexteControle("frmLocal", "lbTypeLocal", "Type de local")), Droite, 5.6, 4.0},
            {DernierMot(Msg("lb_vt")), Droite, 2.5, 5.0},
            {Format("%.3f", {salle.Vt()}), Gauche, 2.8, 5.0},
            {PremierMot(Msg("lb_infovt")), Gauche, 4.5, 5.0},
            {"0,200", Gauche, 2.8, 5.6},
            {"0,150", Gauche, 2.8, 6.2},
            {DernierMot(Msg("lb_niveaurecommande")), Droite, 8.5, 6.9},
            {Format("%d", {salle.NrdbA()}), Gauche, 8.8, 6.9},
            {f2(salle.TemperatureInterieureHiver()), Gauche, 5.4, 7.7},
            {f2(salle.TemperatureInterieureEte()), Gauche, 11.4, 7.7},
            {f2(salle.TemperatureSoufflageHiver()), Gauche, 5.4, 8.2},
            {f2(salle.TemperatureSoufflageEte()), Gauche, 11.4, 8.2},
            {DernierMot(Msg("lb_debitsoufflage")), Droite, 17.6, 5.0},
            {Format("%.0f", {q}), Gauche, 17.7, 5.0},
            {Format("%.0f", {salle.GetDebitReprisePoseTotal()}), Gauche, 17.7, 5.7},
            {Format("%.0f", {salle.GetDebitTransfertPoseTotal()}), Gauche, 17.7, 6.4},
            {f2(q / volume), Gauche, 17.7, 7.5},
            {f2(0.34 * q * (salle.TemperatureSoufflageHiver_Native() - salle.TemperatureInterieureHiver_Native())), Gauche, 17.7, 8.0},
            {f2(0.34 * q * (salle.TemperatureSoufflageEte_Native() - salle.TemperatureInterieureEte_Native())), Gauche, 17.7, 8.5},
            {f2(salle.CoefSabine()), Gauche, 7.5, 10.7},
            {DernierMot(Msg("lb_coefsabine")), Droite, 7.3, 10.7},
            {"dB(A)", Centre, 2.15, 15.2},
            {"8000", Centre, 10.3, 13.8},
            {"63", Centre, 3.3, 13.8},
            {Msg("lb_global"), Centre, 11.75, 13.8},
            {PremierMot(Msg("lb_largeur")), Gauche, 14.7, 10.3},
            {f2(salle.Largeur()), Gauche, 14.7, 10.8},
            {PremierMot(Msg("lb_hauteur")), Gauche, 13.8, 12.0},
            {f2(salle.Hauteur()), Gauche, 13.8, 12.5},
            {PremierMot(Msg("lb_longueur")), Gauche, 15.0, 14.0},
            {f2(salle.Longueur()), Gauche, 15.0, 14.5},
        };
        for (const auto& c : cas) {
            // The message, and with it the search for the word's actual place, is evaluated only
            // when the check fails.
            EXPECT_TRUE(MotEn(mots, c.mot, c.bord, c.x, c.y))
                << langue << " '" << c.mot.toStdString() << "' at " << c.x << ", " << c.y << ": "
                << [&] {
                       const QRectF b = BoiteMot(mots, c.mot);
                       return QStringLiteral("found %1..%2, %3").arg(b.left()).arg(b.right()).arg(b.top()).toStdString();
                   }();
        }
    }
}

TEST(PieceLocal, ListeningPointWithItsHeightAboveTheFloor)
{
    for (int langue : {1, 2}) {
        RapportEnv env(langue);
        auto projet = env.ProjetDemo();
        TLocal& salle = *Local(*projet, 0, 0);
        // The ear's Z is counted from mid-height, so its height above the floor is h / 2 + Z: in a
        // room 3 m high, Z = -0.3 prints 1.2 m. Z = 0 prints no height at all, and Z = -h, which
        // would lie below the floor, is expected to print h / 2.
        const double h = salle.Hauteur_Native();
        const struct
        {
            double z;
            double hauteur; // < 0: none printed
        } cas[] = {{0.0, -1}, {-0.3, h / 2 - 0.3}, {0.25, h / 2 + 0.25}, {-h, h / 2}};
        for (const auto& c : cas) {
            TPoint3DQuilmo oreille = salle.Oreille();
            oreille.Z = c.z;
            salle.SetOreille(oreille);
            TImpressionTmsRapportLocal piece(env.DossierPieces(), 2, QString());
            ASSERT_TRUE(piece.LoadPdf(salle));
            // the listening line is centred in its frame, alone on its height
            QString ligne;
            // Puts the line together again from its words. The limit at 13 cm leaves out the
            // height label of the room drawing, which stands at the same 12 cm but starts at 13.8
            // cm.
            for (const MotPdf& m : MotsPdf(piece.NomFichier()))
                if (std::abs(m.boite.top() - 12.0) < 0.15 && m.boite.right() < 13.0)
                    ligne += (ligne.isEmpty() ? "" : " ") + m.texte;
            const QString attendu = c.hauteur < 0 ? Msg("lb_pointdecoute")
                                                  : Msg("lb_pointdecoute") + " " + Format(Msg("lb_etaxmdusol"), {c.hauteur});
            EXPECT_EQ(ligne, attendu) << langue << " " << c.z;
        }
    }
}

TEST(PieceLocal, VelocityLabelsFitTheirNarrowBoxAtTheirOwnSize)
{
    // The labels of the target and residual velocities have 1.5 cm: they keep their 9 pt and stay right
    // of the frame's left line, in every language.
    for (int langue : {1, 2}) {
        RapportEnv env(langue);
        auto projet = env.ProjetDemo();
        TLocal& salle = *Local(*projet, 0, 0);
        // a target of its own: a room without one prints none
        salle.SetVt_Native(0.3);
        salle.SetImprimerVr(true);
        salle.SetVrHiver(0.2);
        salle.SetVrEte(0.15);
        TImpressionTmsRapportLocal piece(env.DossierPieces(), 4, QString());
        ASSERT_TRUE(piece.LoadPdf(salle));
        int etiquettes = 0;
        for (const MotPdf& m : MotsPdf(piece.NomFichier())) {
            // Keeps the words whose middle lies in the band of the three velocity rows and that
            // end by 2.6 cm, which leaves the labels and drops their values, starting at 2.8 cm.
            if (m.boite.center().y() < 5.0 || m.boite.center().y() > 6.6 || m.boite.right() > 2.6)
                continue;
            ++etiquettes;
            EXPECT_GE(m.boite.left(), 1.0 - 0.01) << langue << " " << m.texte.toStdString();
            // 9 pt is 0.3175 cm, so a label shrunk to fit its box would fall below 0.31.
            EXPECT_GT(m.boite.height(), 0.31) << langue << " " << m.texte.toStdString();
        }
        // One target and two residual velocities: without this count the loop would pass on a page
        // that shows no label at all.
        EXPECT_GE(etiquettes, 3) << langue;
    }
}

TEST(PieceLocal, ResidualVelocityPrintedOnlyWhenASearchStoredOne)
{
    RapportEnv env(1);
    auto projet = env.ProjetDemo();
    TLocal& avec = *Local(*projet, 0, 0);
    TLocal vide(projet->ListeBatiments().Items(0));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Zero, a negative value and NaN all count as nothing stored and print a dash. The last line
    // gives a good value to a newly built room without terminals, which must print a dash as well.
    const struct
    {
        TLocal* local;
        double vr;
        const char* attendu;
    } cas[] = {
        {&avec, 0.25, "0,250 m/s"}, {&avec, 0.0, "-"}, {&avec, nan, "-"}, {&avec, -0.1, "-"}, {&vide, 0.25, "-"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TImpressionTmsRapportLocal::TexteVitesseResiduelle(*c.local, c.vr), c.attendu) << c.vr;
    env.session.SetUniteVitesse(2);
    // The value is handed over in m/s whatever the display unit: 0.3048 m/s is exactly 1 ft/s.
    EXPECT_EQ(TImpressionTmsRapportLocal::TexteVitesseResiduelle(avec, 0.3048), "1,000 ft/s");
}

TEST(PieceLocal, RoomWithoutTerminalsOrVolume)
{
    RapportEnv env(2);
    auto projet = env.ProjetDemo();
    TLocal vide(projet->ListeBatiments().Items(0));
    vide.SetNomLocal("Empty room");
    // A length of zero makes the volume zero, so the air change rate would divide by it. The flow
    // does not depend on the volume and still prints 0.
    vide.SetLongueur(0);
    vide.SetImprimerVr(true);
    // This flag replaces the winter velocity by the message looked for further down, without any
    // velocity having been set.
    vide.SetVrHiverIncorrecte(true);
    TImpressionTmsRapportLocal piece(env.DossierPieces(), 7, QString());
    ASSERT_TRUE(piece.LoadPdf(vide));
    GardePourInspection(piece.NomFichier(), "local_vide.pdf");
    const QString texte = TextePdf(piece.NomFichier());
    EXPECT_TRUE(LigneAvec(texte, Msg("lb_tauxbrassage")).endsWith("-")) << LigneAvec(texte, Msg("lb_tauxbrassage")).toStdString();
    EXPECT_TRUE(LigneAvec(texte, Msg("lb_debitsoufflage")).contains(QString::fromUtf8("0 m³/h")));
    EXPECT_TRUE(texte.contains(Msg("lb_donneesAcousticIndisponible")));
    EXPECT_FALSE(texte.contains("f (Hz)"));
    EXPECT_TRUE(texte.contains(Msg("lb_caDepasseCourt") + " (" + Msg("lb_vitesseresiduelle")));
    // Even with a flow of 100 the rate stays a dash, so it is the missing volume and not the
    // missing flow that decides.
    EXPECT_EQ(TImpressionTmsRapportLocal::TexteTauxBrassage(vide, 100), "-");
}

TEST(PieceLocal, FlowsKeepTheDecimalsOfTheirUnit)
{
    RapportEnv env(1);
    auto projet = env.ProjetDemo();
    TLocal& salle = *Local(*projet, 0, 0);
    // In this unit the flow prints with three decimals: 600 m³/h would read 0,167 m³/s, where a
    // format without decimals would show 0.
    env.session.SetUniteDebit(3);
    TImpressionTmsRapportLocal piece(env.DossierPieces(), 1, QString());
    ASSERT_TRUE(piece.LoadPdf(salle));
    const QString ligne = LigneAvec(TextePdf(piece.NomFichier()), Msg("lb_debitsoufflage"));
    double q = 0;
    for (const TUnite* u : salle.ListeUnites())
        if (u->Hypotheses().psens_air == 1)
            q += u->Hypotheses().pDebit;
    ASSERT_GT(q, 0);
    EXPECT_TRUE(ligne.contains(Format("%.3f m³/s", {q / 3600.0}))) << ligne.toStdString();
}

namespace {

// Page 1 rendered at 100 dpi.
QImage Rendu(const QString& fichier)
{
    // With -singlefile the picture takes exactly this name plus ".png", without a page number. It
    // is written beside the PDF, and a later call for the same folder overwrites it. If the
    // rendering fails the image returned is null, which the caller checks.
    const QString base = QFileInfo(fichier).absolutePath() + "/rendu_page";
    QProcess::execute("pdftoppm", {"-png", "-r", "100", "-f", "1", "-l", "1", "-singlefile", fichier, base});
    return QImage(base + ".png");
}

QRgb PixelCm(const QImage& image, double x, double y)
{
    // Must match the 100 dpi of Rendu: 1 cm is 39.37 pixels, so x = 10 cm reads column 393.
    const double k = 100 / 2.54;
    return image.pixel(static_cast<int>(x * k), static_cast<int>(y * k));
}

} // namespace

TEST(PieceScreenshots, TwoPicturesWithCaptionsAndSeasons)
{
    for (int langue : {1, 2}) {
    RapportEnv env(langue);
    const QString image = env.home.Path() + "vue.png";
    QImage vue(190, 100, QImage::Format_RGB32); // the proportions of its box: it fills it
    vue.fill(QColor(40, 110, 160));
    vue.save(image);
    // The caption carries bold tags. The word "Vue" is looked for on its own below, so tags
    // printed as text would stick to it and the search would fail.
    const TScreenshot hiver{"<b>Vue de face</b>", 2, image};
    // The second picture does not exist on disk; its caption and season must still be printed.
    const TScreenshot ete{"Vue de dessus", 1, env.home.Path() + "absente.png"};
    TImpressionTmsRapportScreenshots piece(env.DossierPieces(), 9, {&hiver, &ete});
    ASSERT_TRUE(piece.LoadPdf());
    GardePourInspection(piece.NomFichier(), QStringLiteral("screenshots_%1.pdf").arg(langue));
    const QList<MotPdf> mots = MotsPdf(piece.NomFichier());
    AttendPosition(mots, "Vue", 1.0, 3.5);
    AttendPosition(mots, "dessus", -1, 15.0);
    AttendPosition(mots, Msg("lb_saisonhiver"), -1, 3.5);
    AttendPosition(mots, Msg("lb_saisonete"), -1, 15.0);
    EXPECT_NEAR(BoiteMot(mots, Msg("lb_saisonhiver")).right(), 19.2, kTolerance);
    // header title, footer logo, the existing picture and the two season icons; the missing picture
    // leaves its box empty
    QProcess p;
    p.start("pdfimages", {"-list", piece.NomFichier()});
    p.waitForFinished();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).count(QStringLiteral("image ")), 5);
    // the first picture over x 1 to 20, y 4.5 to 14.5; the second box stays empty
    const QImage page = Rendu(piece.NomFichier());
    ASSERT_FALSE(page.isNull());
    // Each channel may differ by up to 24 from the fill colour, which leaves room for what JPEG
    // storage and the rendering do to a flat colour.
    auto bleu = [](QRgb c) { return std::abs(qRed(c) - 40) < 25 && std::abs(qGreen(c) - 110) < 25 && std::abs(qBlue(c) - 160) < 25; };
    // The points go in close pairs around the edges of the first box: y = 4.6 is inside and 4.35
    // above it, 14.4 inside and 14.65 below, and likewise at x = 1 and 20. The last point lies in
    // the second box, which must have stayed empty.
    const struct
    {
        double x, y;
        bool image;
    } points[] = {{1.1, 4.6, true},   {19.9, 14.4, true}, {10.5, 9.5, true},  {10.5, 4.35, false},
                  {10.5, 14.65, false}, {0.9, 9.5, false},  {20.1, 9.5, false}, {10.5, 21.0, false}};
    for (const auto& pt : points)
        EXPECT_EQ(bleu(PixelCm(page, pt.x, pt.y)), pt.image) << pt.x << ", " << pt.y;
    }
}

TEST(PieceScreenshots, FewerPicturesThanAPageHolds)
{
    RapportEnv env(2);
    const TScreenshot seule{"Front", 1, QString()};
    // With one picture the page keeps an empty second half. With none there is still one framed
    // page, and LoadPdf() succeeds.
    for (const QList<const TScreenshot*>& liste : {QList<const TScreenshot*>{&seule}, QList<const TScreenshot*>{}}) {
        TImpressionTmsRapportScreenshots piece(env.DossierPieces(), 3, liste);
        ASSERT_TRUE(piece.LoadPdf());
        EXPECT_EQ(PagesPdf(piece.NomFichier()), 1);
        // One comparison serves both turns: the caption must be there for the list of one and
        // absent for the empty list.
        EXPECT_EQ(TextePdf(piece.NomFichier()).contains("Front"), !liste.isEmpty());
    }
}

namespace {

// The room's families as the report groups them, for one page.
QList<const TFamilleUnique*> Familles(TLocal& local)
{
    // The grouping is stored in the room and the returned pointers refer to it, so they need the
    // room to stay alive. Tests that change terminals call this after the change, so that the
    // blocks reflect it.
    SourcesRapport().SetListeFamillesUniques(nullptr, local);
    QList<const TFamilleUnique*> l;
    for (const TFamilleUnique* f : local.FamillesUniques()->ListeFamillesUniques())
        l << f;
    return l;
}

// Gives the first terminal of the family in list order, or nullptr if the room has none.
TUnite* Premiere(TLocal& local, int idFam)
{
    for (TUnite* u : local.ListeUnites())
        if (u->IdFam() == idFam)
            return u;
    return nullptr;
}

} // namespace

TEST(PieceUnites, FamiliesOfTheDemoRoomsWithTheirFigures)
{
    for (int langue : {1, 2}) {
        RapportEnv env(langue);
        auto projet = env.ProjetDemo();
        for (int b = 0; b < 2; ++b)
            for (TLocal* local : projet->ListeBatiments().Items(b)->ListeLocaux()) {
                const QList<const TFamilleUnique*> familles = Familles(*local);
                // A page holds five blocks and the piece draws a single page, so the families are
                // not split here; the assertion makes sure that they fit.
                ASSERT_LE(familles.size(), 5);
                TImpressionRapportUnites piece(env.DossierPieces(), 12, familles);
                ASSERT_TRUE(piece.LoadPdf(*local)) << piece.Erreur().toStdString();
                GardePourInspection(piece.NomFichier(),
                                    QStringLiteral("unites_%1_%2.pdf").arg(local->NumLocal()).arg(langue));
                EXPECT_TRUE(QFileInfo(piece.NomFichier()).fileName().startsWith("~tempUnites_12_"));
                const QString texte = TextePdf(piece.NomFichier());
                const QList<MotPdf> mots = MotsPdf(piece.NomFichier());
                for (int k = 0; k < familles.size(); ++k) {
                    // The block shows figures shared by its terminals, so the first number of the
                    // group is enough to find one that stands for all of them.
                    const TUnite* r = local->GetUniteWithNumUnite(familles[k]->ListeNumUnite().first());
                    // the whole name, word after word, at the top of its block (a long name takes two lines)
                    const QStringList motsNom = GetLibelleFamille(r->IdFam()).split(u' ', Qt::SkipEmptyParts);
                    // Counts the words of the name found so far, in reading order. A word is taken
                    // only within its own block, which for k = 1 means tops between 7.95 and 9.55
                    // cm, so the same name in another block cannot complete it.
                    qsizetype suivant = 0;
                    for (const MotPdf& m : mots)
                        if (suivant < motsNom.size() && m.texte == motsNom[suivant] && m.boite.left() > 5.1 - kTolerance &&
                            m.boite.top() > 3.1 + 4.85 * k && m.boite.top() < 4.7 + 4.85 * k)
                            ++suivant;
                    EXPECT_EQ(suivant, motsNom.size()) << GetLibelleFamille(r->IdFam()).toStdString();
                    // the family title on its block: 5.1 cm, block top 2.9 + 4.85 k + 0.5
                    const QString premierMot = GetLibelleFamille(r->IdFam()).split(u' ').first();
                    bool trouve = false;
                    for (const MotPdf& m : mots)
                        trouve |= m.texte == premierMot && std::abs(m.boite.left() - 5.1) < kTolerance &&
                                  std::abs(m.boite.top() - (3.4 + 4.85 * k)) < 0.3;
                    EXPECT_TRUE(trouve) << premierMot.toStdString() << " block " << k;
                }
                // French sets a space before the colon and English does not. One marks label per
                // family proves that no block is missing or drawn twice.
                EXPECT_EQ(texte.count(Msg("lb_reperes") + (langue == 1 ? " :" : ":")), familles.size());
            }
    }
}

namespace {

// Pixels darker than white (grey lines included) of page 1 rendered at 200 dpi, in the band x1..x2,
// y1..y2 (cm).
int PixelsNonBlancs(const QString& fichier, double x1, double y1, double x2, double y2)
{
    const QString base = QFileInfo(fichier).absolutePath() + "/rendu_unites";
    QProcess::execute("pdftoppm", {"-png", "-r", "200", "-f", "1", "-l", "1", "-singlefile", fichier, base});
    const QImage image(base + ".png");
    EXPECT_FALSE(image.isNull());
    // At 200 dpi 1 cm is 78.74 pixels and both ends of the band are included: the band from 26.87
    // to 26.93 cm used for the footer line covers rows 2115 to 2120.
    const double k = 200 / 2.54;
    int n = 0;
    for (int y = static_cast<int>(y1 * k); y <= static_cast<int>(y2 * k) && y < image.height(); ++y)
        for (int x = static_cast<int>(x1 * k); x <= static_cast<int>(x2 * k) && x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 235;
    return n;
}

} // namespace

TEST(PieceUnites, FiveBlocksFillThePageAndDropTheFooterLine)
{
    RapportEnv env(2);
    auto projet = env.ProjetDemo();
    TLocal& classe = *Local(*projet, 0, 0);
    const QList<const TFamilleUnique*> familles = Familles(classe);
    const TFamilleUnique* grille = familles.last(); // no jet, no legend: nothing right of the table
    // Four blocks leave room for the footer line at 29.7 - 2.8 = 26.9 cm. The fifth starts at 2.9
    // + 4 * 4.85 = 22.3 cm and closes at 27.0, so the line would run against its frame and must
    // go.
    for (int n : {4, 5}) {
        // The same family is repeated to fill the page; the piece draws one block per entry of the
        // list, whether or not the entries differ.
        QList<const TFamilleUnique*> page;
        for (int k = 0; k < n; ++k)
            page << grille;
        TImpressionRapportUnites piece(env.DossierPieces(), 3, page);
        ASSERT_TRUE(piece.LoadPdf(classe));
        EXPECT_EQ(PagesPdf(piece.NomFichier()), 1);
        const QList<MotPdf> mots = MotsPdf(piece.NomFichier());
        int blocs = 0;
        for (const MotPdf& m : mots)
            if (m.texte == Msg("lb_reperes") + ":") {
                // The blocks are numbered in the order in which their marks labels are read, and
                // each label must sit 4.85 cm below the one before.
                const int k = blocs++;
                EXPECT_NEAR(m.boite.top(), 2.9 + 4.85 * k, 0.12) << n << " block " << k;
            }
        EXPECT_EQ(blocs, n);
        // the footer's line at H - 2.8, beside the last table
        EXPECT_EQ(PixelsNonBlancs(piece.NomFichier(), 17.5, 26.87, 19.8, 26.93) > 0, n == 4) << n;
        // the fifth block's frame closes at 27.0 cm
        if (n == 5) {
            EXPECT_GT(PixelsNonBlancs(piece.NomFichier(), 8, 26.97, 12, 27.03), 0);
        }
    }
}

TEST(PieceUnites, JetFiguresKeepTheirSizeInsideTheFrame)
{
    // A long line of jet figures narrows its gaps before its texts get smaller: every Tm value of the
    // demo rooms is drawn at the page's 8 pt and ends inside the frame.
    for (int langue : {1, 2}) {
        RapportEnv env(langue);
        auto projet = env.ProjetDemo();
        int valeurs = 0;
        for (int b = 0; b < 2; ++b)
            for (TLocal* local : projet->ListeBatiments().Items(b)->ListeLocaux()) {
                TImpressionRapportUnites piece(env.DossierPieces(), 1, Familles(*local));
                ASSERT_TRUE(piece.LoadPdf(*local));
                const QList<MotPdf> mots = MotsPdf(piece.NomFichier());
                // French "Tm : 0,48" reads as three words, English "Tm: 0.48" as two
                const int pas = langue == 1 ? 2 : 1;
                // The bound keeps i + pas inside the list, and with it i + 1 in the French test,
                // since pas is 2 there.
                for (int i = 0; i + pas < mots.size(); ++i) {
                    if (langue == 1 ? mots[i].texte != Msg("lb_tm") || mots[i + 1].texte != ":"
                                    : mots[i].texte != Msg("lb_tm") + ":")
                        continue;
                    ++valeurs;
                    const MotPdf& v = mots[i + pas];
                    // 8 pt is 0.282 cm, so a text reduced to make the line fit would fall below
                    // 0.27.
                    EXPECT_GT(v.boite.height(), 0.27) << langue << " " << v.texte.toStdString();
                    EXPECT_LE(v.boite.right(), 20.0) << langue << " " << v.texte.toStdString();
                }
            }
        // Guards against a test that passes because it has recognised no Tm label.
        EXPECT_GE(valeurs, 4) << langue;
    }
}

TEST(PieceUnites, IdenticalTerminalsShareOneBlockWithTheirMarks)
{
    RapportEnv env(1);
    auto projet = env.ProjetDemo();
    TLocal& classe = *Local(*projet, 0, 0); // two identical ceiling diffusers and one extract grille
    const QList<const TFamilleUnique*> familles = Familles(classe);
    // Three terminals make two families, the diffusers in the first one and the grille in the
    // last. The order matters to other tests, which take the first or the last entry of this room.
    ASSERT_EQ(familles.size(), 2);
    EXPECT_EQ(familles[0]->ListeNumUnite().size(), 2);
    EXPECT_EQ(SourcesRapport().GetReperesUnitesIdentiques(classe, familles[0]->ListeNumUnite().first()),
              QList<int>({1, 2}));
    TImpressionRapportUnites piece(env.DossierPieces(), 2, familles);
    ASSERT_TRUE(piece.LoadPdf(classe));
    // Despite its name this is the text of the whole page, both blocks included. A count of 1
    // therefore means that one block shows the jet figures and the other leaves them out.
    const QString bloc2 = TextePdf(piece.NomFichier());
    // the extract grille shows no jet figures; the supply diffuser does
    EXPECT_EQ(bloc2.count(Msg("lb_Ak") + " :"), 1);
    EXPECT_EQ(bloc2.count("Lt :"), 1);
    EXPECT_EQ(bloc2.count(Msg("lb_tm") + " :"), 1);
    // the settings of each block, labelled in the interface language
    const QString reglages = Compacte(bloc2);
    EXPECT_TRUE(reglages.contains(QString::fromUtf8("Réglages du diffuseur : Registre : ") + Msg("lb_pas_de_registre")))
        << reglages.toStdString();
}

TEST(PieceUnites, ThirtyIdenticalTerminalsShowTwentyTwoMarks)
{
    RapportEnv env(1);
    auto projet = env.ProjetDemo();
    TLocal& classe = *Local(*projet, 0, 0);
    TUnite* modele = classe.ListeUnites().Items(0);
    // The copies bring the room to 30 terminals with the grille still counted. Once it is deleted
    // 29 identical diffusers remain, enough to overflow the 22 marks a block can show.
    while (classe.ListeUnites().Count() < 30) {
        auto* u = new TUnite(&classe);
        u->Assign(modele, true);
        classe.ListeUnites().Add(u);
    }
    classe.ListeUnites().Delete(2); // the extract grille
    const QList<const TFamilleUnique*> familles = Familles(classe);
    ASSERT_EQ(familles.size(), 1);
    TImpressionRapportUnites piece(env.DossierPieces(), 1, familles);
    ASSERT_TRUE(piece.LoadPdf(classe));
    const QList<MotPdf> mots = MotsPdf(piece.NomFichier());
    int marques = 0;
    QStringList vus;
    // Keeps the numbers on the marks line of the first block. The label and the dots are dropped
    // because toInt() gives 0 for them.
    for (const MotPdf& m : mots)
        if (m.boite.top() > 2.85 && m.boite.top() < 3.25 && m.boite.left() > 5.5 && m.texte.toInt() > 0) {
            ++marques;
            vus << m.texte;
        }
    EXPECT_EQ(marques, 22) << vus.join(u' ').toStdString();
    // The marks must stop after 22 and end with "...", so that the reader can see that the list
    // goes on.
    EXPECT_FALSE(BoiteMot(mots, "22").isNull());
    EXPECT_TRUE(BoiteMot(mots, "23").isNull());
    EXPECT_FALSE(BoiteMot(mots, "...").isNull());
}

TEST(PieceUnites, WhatCannotBeReadPrintsADash)
{
    RapportEnv env(2);
    auto projet = env.ProjetDemo();
    TLocal& refectoire = *Local(*projet, 0, 1);
    TUnite* fente = Premiere(refectoire, 5);
    ASSERT_NE(fente, nullptr);
    // Each case damages one terminal through change and lists the texts that must then appear on
    // the page.
    struct Cas
    {
        const char* nom;
        std::function<void(TUnite&)> change;
        QStringList attendus;
    };
    // Settings are numbered from 1 while the matrix is read at number - 1. So 0 means no setting
    // and would lead to line -1, and 999 lies past the last line; both must give dashes. For the
    // lost family, the flow still prints, as it belongs to the terminal and not to the catalogue.
    const Cas cas[] = {
        {"slot diffuser without a setting", [](TUnite& u) { u.SetNumConfigFentesReglables(0); },
         {"Ak: -", "Lt: -"}},
        {"setting beyond the slot matrix", [](TUnite& u) { u.SetNumConfigFentesReglables(999); },
         {"Ak: -", "Lt: -"}},
        {"family gone from the catalogue", [](TUnite& u) { u.SetIdFam(9999); },
         {"Lw: - ", "NR -", Msg("lb_pdc") + ": -", Msg("lb_niveauAcousticIndisponible"), GetLibelleFamille(9999),
          QString::fromUtf8("Flow: Supply = 600 m³/h")}},
    };
    for (const Cas& c : cas) {
        // A fresh project for each case keeps the damage of one from reaching the next.
        auto copie = env.ProjetDemo();
        TLocal& local = *Local(*copie, 0, 1);
        TUnite* u = Premiere(local, 5);
        // The change has to come before Familles(), which groups the terminals as they are at that
        // moment.
        c.change(*u);
        QList<const TFamilleUnique*> familles;
        for (const TFamilleUnique* f : Familles(local))
            if (f->ListeNumUnite().contains(u->NumUnite()))
                familles << f;
        ASSERT_EQ(familles.size(), 1) << c.nom;
        TImpressionRapportUnites piece(env.DossierPieces(), 1, familles);
        ASSERT_TRUE(piece.LoadPdf(local)) << c.nom;
        GardePourInspection(piece.NomFichier(), QStringLiteral("unites_%1.pdf").arg(QString::fromLatin1(c.nom).left(12)));
        const QString texte = Compacte(TextePdf(piece.NomFichier()));
        for (const QString& a : c.attendus)
            EXPECT_TRUE(texte.contains(a)) << c.nom << ": " << a.toStdString() << "\n" << texte.toStdString();
    }
}

TEST(PieceUnites, AFamilyGoneFromTheCatalogueHasNoThrowNorFigure)
{
    // Slot diffuser and single-jet diffuser: the throws need the catalogue as much as Ak and Vk do.
    RapportEnv env(2);
    const struct
    {
        int batiment, local;
        bool fentes;
    } cas[] = {{0, 1, true}, {0, 0, false}};
    for (const auto& c : cas) {
        auto copie = env.ProjetDemo();
        TLocal& local = *Local(*copie, c.batiment, c.local);
        TUnite* u = nullptr;
        // There is no break, so the last supply terminal of the wanted kind is kept. Having
        // adjustable slots or not is what tells the two kinds apart.
        for (TUnite* v : local.ListeUnites())
            if (v->Hypotheses().psens_air == 1 && (v->NombreFentesReglables() > 0) == c.fentes)
                u = v;
        ASSERT_NE(u, nullptr) << c.fentes;
        // The identifier changes before the grouping below, so the terminal is found again by its
        // number and not by its family.
        u->SetIdFam(9999);
        QList<const TFamilleUnique*> familles;
        for (const TFamilleUnique* f : Familles(local))
            if (f->ListeNumUnite().contains(u->NumUnite()))
                familles << f;
        ASSERT_EQ(familles.size(), 1);
        TImpressionRapportUnites piece(env.DossierPieces(), 1, familles);
        ASSERT_TRUE(piece.LoadPdf(local));
        const QString texte = Compacte(TextePdf(piece.NomFichier()));
        // Catches both "Lt: 3" and a title with the letter of a slot group. A NaN that reached the
        // formatting would escape this pattern, hence the next check.
        EXPECT_FALSE(texte.contains(QRegularExpression("Lt\\w*: \\d"))) << c.fentes << texte.toStdString();
        EXPECT_FALSE(texte.contains("nan", Qt::CaseInsensitive)) << c.fentes;
        EXPECT_TRUE(texte.contains(Msg("lb_tm") + ": -")) << c.fentes << texte.toStdString();
    }
}

TEST(PieceUnites, ADashValueKeepsItsGapBeforeTheNextLabel)
{
    // "Ak: -" then "Vk": the dash must not read as a minus sign of the next label.
    RapportEnv env(2);
    auto copie = env.ProjetDemo();
    TLocal& local = *Local(*copie, 0, 1);
    TUnite* u = Premiere(local, 5);
    // Without a setting Ak cannot be read and prints a dash, which is the situation needed here.
    u->SetNumConfigFentesReglables(0);
    QList<const TFamilleUnique*> familles;
    for (const TFamilleUnique* f : Familles(local))
        if (f->ListeNumUnite().contains(u->NumUnite()))
            familles << f;
    TImpressionRapportUnites piece(env.DossierPieces(), 1, familles);
    ASSERT_TRUE(piece.LoadPdf(local));
    const QList<MotPdf> mots = MotsPdf(piece.NomFichier());
    const QRectF vk = BoiteMot(mots, Msg("lb_Vk") + ":");
    ASSERT_FALSE(vk.isNull());
    // Becomes the right end of the last dash before the Vk label on the same line. Staying at -1
    // means that no dash was found, and the assertion below then stops the test.
    double finTiret = -1;
    for (const MotPdf& m : mots)
        if (m.texte == "-" && std::abs(m.boite.top() - vk.top()) < 0.05 && m.boite.right() < vk.left())
            finTiret = std::max(finTiret, m.boite.right());
    ASSERT_GT(finTiret, 0);
    // The gap is measured in centimetres on the page, because the extracted text does not tell how
    // wide a space is.
    EXPECT_GT(vk.left() - finTiret, 0.15);
}

TEST(PieceUnites, SlotGroupsOneLineEach)
{
    RapportEnv env(1);
    auto projet = env.ProjetDemo();
    TLocal& refectoire = *Local(*projet, 0, 1);
    TUnite* fente = Premiere(refectoire, 5);
    // Setting numbers start at 1 and the matrix lines at 0, hence the - 1.
    const TLigneMatriceDiffuseurReglable* m =
        BaseTechCourante->Matrice->lignes.Items(fente->NumConfigFentesReglables() - 1);
    QList<const TFamilleUnique*> familles;
    for (const TFamilleUnique* f : Familles(refectoire))
        if (f->ListeNumUnite().contains(fente->NumUnite()))
            familles << f;
    TImpressionRapportUnites piece(env.DossierPieces(), 1, familles);
    ASSERT_TRUE(piece.LoadPdf(refectoire));
    const QList<MotPdf> mots = MotsPdf(piece.NomFichier());
    QList<QRectF> lignes;
    // The groups of a matrix line are read from index 1 to config_count, and at most the first
    // three are looked at here.
    for (int i = 1; i <= std::min(3, m->config_count); ++i) {
        // a dash before the title may join it into one word
        QRectF r;
        for (const MotPdf& w : mots)
            if (r.isNull() && w.texte.endsWith("Lt" + m->config[static_cast<size_t>(i)].lettre))
                r = w.boite;
        ASSERT_FALSE(r.isNull()) << i;
        lignes << r;
    }
    for (int i = 1; i < lignes.size(); ++i) {
        // Every group must lie lower than the one before, which proves separate lines; the right
        // ends of the titles may differ by half a centimetre.
        EXPECT_GT(lignes[i].top(), lignes[i - 1].top() + 0.1);
        EXPECT_NEAR(lignes[i].right(), lignes[0].right(), 0.5);
    }
}

TEST(PieceUnites, SlotGroupFiguresFromTheLineAndTheSlotLength)
{
    // Ak of a slot group is the line's area per metre times the slot length; Vk its velocity; Tm from
    // the group's Ak and the model's throw.
    RapportEnv env(1);
    auto projet = env.ProjetDemo();
    TLocal& refectoire = *Local(*projet, 0, 1);
    TUnite* fente = Premiere(refectoire, 5);
    ASSERT_NE(fente, nullptr);
    const TLigneMatriceDiffuseurReglable* m =
        BaseTechCourante->Matrice->lignes.Items(fente->NumConfigFentesReglables() - 1);
    ASSERT_GE(m->config_count, 1);
    // The indicators are overwritten in the terminal itself before the drawing, so the expected
    // figures are known exactly. With a slot of 1200 mm, 0.0123 * 1200 / 1000 would print as
    // 0,0148 m².
    auto& ind = *fente->TerminalLigne()->indicateurs;
    ind.pAk1 = 0.0123;
    ind.vk1 = 3.45;
    const double longueur = fente->Hypotheses().pLongueur_mm;
    // With a length of zero the expected area would be zero and the check would say nothing about
    // the multiplication.
    ASSERT_GT(longueur, 0);
    QList<const TFamilleUnique*> familles;
    for (const TFamilleUnique* f : Familles(refectoire))
        if (f->ListeNumUnite().contains(fente->NumUnite()))
            familles << f;
    TImpressionRapportUnites piece(env.DossierPieces(), 1, familles);
    ASSERT_TRUE(piece.LoadPdf(refectoire));
    const QString texte = Compacte(TextePdf(piece.NomFichier()));
    const QString s = m->config[1].lettre;
    EXPECT_TRUE(texte.contains(Format("%s : %.4f m²", {Msg("lb_Ak") + s, 0.0123 * longueur / 1000})))
        << texte.toStdString();
    EXPECT_TRUE(texte.contains(Format("%s : %.1f m/s", {Msg("lb_Vk") + s, 3.45}))) << texte.toStdString();
    // the first group's Tm is a number now that its Ak is known
    const QString apresLt = texte.section("Lt" + s + " : ", 1).section(Msg("lb_tm") + " : ", 1).section(' ', 0, 0);
    // Two decimals after a comma are required, so a dash fails here.
    EXPECT_TRUE(apresLt.contains(QRegularExpression("^\\d+,\\d\\d"))) << apresLt.toStdString();
}

TEST(CadrePiece, DisclaimerAndPageNumberOfEveryFramedPage)
{
    const QString fr = QString::fromUtf8(
        "Les éventuels schémas de principe ou calculs de dimensionnement, qui seraient remis par ORVAN, le sont pour "
        "faire des offres de prix estimatives, sur la base des éléments de projets théoriques qui lui ont été remis. "
        "En aucun cas ils ne peuvent être considérés comme une étude de l’installation à réaliser, laquelle peut "
        "nécessiter des adaptations au projet final et relève de la mission du maître d’œuvre ou le cas échéant de "
        "l’entreprise spécialisée.");
    const QString en = QString::fromUtf8(
        "Prospective principle or design calculations schemes, which would be called by ORVAN, are estimated to make "
        "price offers, based on the theoretical elements of projects that have been delivered. In no case can not be "
        "regarded as a study of the installation to perform, which may require adjustments to the project and final "
        "part of the mission of the supervisor or if any of the specialized company.");
    // German from the translation tables, like every other language but French and English
    const QString de = QString::fromUtf8(
        "Etwaige von ORVAN übergebene Prinzipschemata oder Auslegungsberechnungen dienen der Erstellung "
        "unverbindlicher Preisangebote auf der Grundlage der theoretischen Projektunterlagen, die ORVAN übergeben "
        "wurden. Sie können in keinem Fall als Planung der auszuführenden Anlage gelten, die Anpassungen an das "
        "endgültige Projekt erfordern kann und Aufgabe des Fachplaners oder gegebenenfalls des ausführenden "
        "Fachunternehmens ist.");
    // Languages 7 and 8 are expected to print the French disclaimer, and 3 its own translation.
    // Page numbers below 1 print the mark for a number not given instead of 0 or -5.
    const struct
    {
        int langue;
        int page;
        const QString& avertissement;
        QString numero;
    } cas[] = {{1, 12, fr, "P.12"}, {7, 0, fr, "P.NC"}, {8, -5, fr, "P.NC"}, {2, 3, en, "P.3"}, {3, 1, de, "P.1"}};
    for (const auto& c : cas) {
        // The environment is only ever built in French or English; the language under test is set
        // on top of it on the next line, before the piece is created.
        RapportEnv env(c.langue == 1 || c.langue == 7 || c.langue == 8 ? 1 : 2);
        env.systeme.SetCurrentLanguage(c.langue);
        TImpressionTmsRapportScreenshots piece(env.DossierPieces(), c.page, {});
        ASSERT_TRUE(piece.LoadPdf());
        const QString texte = Compacte(TextePdf(piece.NomFichier()));
        EXPECT_TRUE(texte.contains(Compacte(c.avertissement))) << c.langue << "\n" << texte.toStdString();
        const QList<MotPdf> mots = MotsPdf(piece.NomFichier());
        // For a page below 1 the expected word is built from the message table, so it follows the
        // language; c.numero then serves in the failure text only.
        const QRectF numero = BoiteMot(mots, c.page >= 1 ? c.numero : "P." + Msg("lb_nonrenseigne"));
        ASSERT_FALSE(numero.isNull()) << c.numero.toStdString();
        EXPECT_NEAR(numero.right(), 20.0, kTolerance);
        EXPECT_NEAR(numero.top(), 2.3, 0.25);
        // the disclaimer starts at 1 cm, 2.5 cm above the bottom of the page
        const QString premier = c.avertissement.split(u' ').first();
        AttendPosition(mots, premier, 1.0, 29.7 - 2.5);
    }
}

namespace {

// The room's own calculations with throws handed in: jets per terminal and a throw per season.
struct PorteesImposees : TSourcesRapportModele
{
    // The defaults describe a terminal with one jet and the same throw in both seasons; the tests
    // change these members before drawing.
    int jets = 1;
    double hiver = 3.0;
    double ete = 3.0;
    int NombreJets(int) const override { return jets; }
    double LtModele(int, int pJet, int pSaison) override
    {
        // Season 2 is winter and any other value summer. Jets are counted from 0, and an index the
        // model does not have gives NaN, which the page must turn into a dash.
        return pJet < jets ? (pSaison == 2 ? hiver : ete) : std::numeric_limits<double>::quiet_NaN();
    }
};

// Installs the imposed throws for its own lifetime. The destructor takes the pointer back before
// the member it refers to is destroyed, even when a failed assertion leaves the test early, so
// later tests do not meet a dead object.
struct SourcesImposees
{
    PorteesImposees sources;
    SourcesImposees() { SetSourcesRapport(&sources); }
    ~SourcesImposees() { SetSourcesRapport(nullptr); }
};

} // namespace

TEST(PieceUnites, ThrowsOfTheJetModelWithTheirTemperatureRatio)
{
    RapportEnv env(1);
    // 3.0 and 3.0004 both print as 3,00, so they count as one value and need no legend. 3.0 and
    // 4.25 print side by side with the winter / summer legend. A negative winter throw is no
    // throw, even though the summer one is good.
    const struct
    {
        double hiver, ete;
        bool legende;
    } cas[] = {{3.0, 3.0, false}, {3.0, 3.0004, false}, {3.0, 4.25, true}, {-1.0, 2.0, false}};
    for (const auto& c : cas) {
        auto projet = env.ProjetDemo();
        TLocal& classe = *Local(*projet, 0, 0);
        // Declared inside the loop, so the ordinary sources are back at the end of each turn.
        SourcesImposees imposees;
        imposees.sources.hiver = c.hiver;
        imposees.sources.ete = c.ete;
        QList<const TFamilleUnique*> familles = Familles(classe);
        // The extract grille comes last and has no jet; leaving it out keeps its block out of the
        // searches on the page text.
        familles.removeLast(); // the supply diffusers only
        TImpressionRapportUnites piece(env.DossierPieces(), 1, familles);
        ASSERT_TRUE(piece.LoadPdf(classe));
        GardePourInspection(piece.NomFichier(), QStringLiteral("unites_lt_%1_%2.pdf").arg(c.hiver).arg(c.ete));
        const QString texte = Compacte(TextePdf(piece.NomFichier()));
        const TUnite* r = classe.GetUniteWithNumUnite(familles.first()->ListeNumUnite().first());
        const auto* a = dynamic_cast<const TBaseDiffuseur*>(BaseTechCourante->GetArticleByIdFam(r->IdFam()));
        const double ak = r->TerminalLigne()->indicateurs->Ak;
        // The expected ratio comes from the same function as in the program, fed with this
        // terminal's area and velocity: the test checks what is passed and printed, not the
        // formula.
        auto tm = [&](double lt) { return Format("%.2f", {TemperatureRatioTM(lt, ak, r->Hypotheses().pVT, *a)}); };
        const QString legende = "(" + Msg("lb_hiver") + " / " + Msg("lb_ete") + ")";
        if (c.hiver < 0) {
            // a dash is narrow: the text extractor may join it to the next title
            EXPECT_TRUE(QString(texte).remove(u' ').contains("Lt:-" + Msg("lb_tm") + ":-")) << texte.toStdString();
            // Without a usable throw the Ak title is expected to be missing too.
            EXPECT_FALSE(texte.contains(Msg("lb_Ak") + " :"));
        } else if (!c.legende) {
            EXPECT_TRUE(texte.contains(Format("Lt : %.2f m", {c.hiver}) + " " + Msg("lb_tm") + " : " + tm(c.hiver)))
                << texte.toStdString();
        } else {
            EXPECT_TRUE(texte.contains(Format("Lt : %.2f/%.2f m", {c.hiver, c.ete}) + " " + Msg("lb_tm") + " : " +
                                       tm(c.hiver) + "/" + tm(c.ete)))
                << texte.toStdString();
        }
        EXPECT_EQ(texte.contains(legende), c.legende) << c.hiver << " " << c.ete;
    }
}

TEST(PieceUnites, AModelWithFewerJetsThanSlotGroupsPrintsADash)
{
    RapportEnv env(2);
    auto projet = env.ProjetDemo();
    TLocal& refectoire = *Local(*projet, 0, 1);
    TUnite* fente = Premiere(refectoire, 5);
    const TLigneMatriceDiffuseurReglable* m =
        BaseTechCourante->Matrice->lignes.Items(fente->NumConfigFentesReglables() - 1);
    // At least two slot groups are needed, so that one of them has no jet in the model.
    ASSERT_GE(m->config_count, 2);
    SourcesImposees imposees;
    // The first group takes jet 0 and prints the imposed 2.5 m. The second asks for jet 1, gets
    // NaN and must print a dash rather than the first group's throw.
    imposees.sources.jets = 1;
    imposees.sources.hiver = imposees.sources.ete = 2.5;
    QList<const TFamilleUnique*> familles;
    for (const TFamilleUnique* f : Familles(refectoire))
        if (f->ListeNumUnite().contains(fente->NumUnite()))
            familles << f;
    TImpressionRapportUnites piece(env.DossierPieces(), 1, familles);
    ASSERT_TRUE(piece.LoadPdf(refectoire));
    const QString texte = Compacte(TextePdf(piece.NomFichier()));
    EXPECT_TRUE(texte.contains("Lt" + m->config[1].lettre + ": 2,50 m")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("Lt" + m->config[2].lettre + ": -")) << texte.toStdString();
}

TEST(CadrePiece, MissingPicturesOfTheResourceFolderAreLeftOut)
{
    RapportEnv env(2);
    // a resource folder without any picture
    env.systeme.SetPathRessource(env.home.Path());
    auto projet = env.ProjetDemo();
    TImpressionTmsRapportCouverture couverture(env.DossierPieces());
    ASSERT_TRUE(couverture.LoadPdf(*projet)) << couverture.Erreur().toStdString();
    EXPECT_TRUE(TextePdf(couverture.NomFichier()).contains("Groupe scolaire des Tilleuls"));
    // The room picture is missing as well, so this page has no picture from either source.
    TImpressionTmsRapportLocal local(env.DossierPieces(), 2, env.home.Path() + "absente.jpg");
    ASSERT_TRUE(local.LoadPdf(*Local(*projet, 0, 0)));
    const TScreenshot s{"View", 1, QString()};
    TImpressionTmsRapportScreenshots vues(env.DossierPieces(), 3, {&s, &s});
    ASSERT_TRUE(vues.LoadPdf());
    for (const QString& f : {local.NomFichier(), vues.NomFichier()}) {
        EXPECT_EQ(PagesPdf(f), 1);
        // The disclaimer shows that the frame's texts are still drawn around the missing pictures.
        EXPECT_TRUE(TextePdf(f).contains("Prospective principle"));
        QProcess p;
        p.start("pdfimages", {"-list", f});
        p.waitForFinished();
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).count(QStringLiteral("image ")), 0);
    }
}

TEST(PieceLocal, ImperialUnitsForDisplayNativeValuesForAirChangeAndPowers)
{
    RapportEnv env(2);
    auto projet = env.ProjetDemo();
    TLocal& salle = *Local(*projet, 0, 0);
    salle.SetVt_Native(0.3);
    TImpressionTmsRapportLocal metrique(env.DossierPieces(), 1, QString());
    ASSERT_TRUE(metrique.LoadPdf(salle));
    const QString avant = TextePdf(metrique.NomFichier());
    // The units change between two drawings of the same room, so every difference between the two
    // texts comes from the display.
    env.session.SetUniteTemperature(2);
    env.session.SetUniteLongueur(2);
    env.session.SetUniteDebit(4);
    env.session.SetUniteVitesse(2);
    TImpressionTmsRapportLocal imperial(env.DossierPieces(), 1, QString());
    ASSERT_TRUE(imperial.LoadPdf(salle));
    const QString apres = TextePdf(imperial.NomFichier());
    EXPECT_TRUE(LigneAvec(apres, Msg("lb_debitsoufflage")).contains("CFM"));
    EXPECT_TRUE(apres.contains(Format("%.2f ft", {salle.Largeur()}))) << apres.toStdString();
    EXPECT_FALSE(apres.contains(Format("%.2f m", {salle.Largeur_Native()})));
    EXPECT_TRUE(apres.contains(QString::fromUtf8("°F")));
    EXPECT_TRUE(apres.contains("ft/s"));
    // Air change and powers are worked out from native values, so their lines must be the same to
    // the letter. Computed from displayed feet, CFM or °F they would differ.
    for (const char* id : {"lb_tauxbrassage", "lb_puissancecalo", "lb_puissancefrigo"})
        EXPECT_EQ(LigneAvec(apres, Msg(id)), LigneAvec(avant, Msg(id))) << id;
}

TEST(PieceSommaire, PiecesMadeInTheSameMillisecondHaveTheirOwnFiles)
{
    RapportEnv env(1);
    // The names are fixed when a piece is built, so no page has to be drawn. The pieces are
    // temporaries, and only their names are kept.
    QSet<QString> noms;
    for (int i = 0; i < 50; ++i) {
        noms.insert(TImpressionTmsRapportSommaire(env.DossierPieces(), {}).NomFichier());
        noms.insert(TImpressionTmsRapportScreenshots(env.DossierPieces(), 1, {}).NomFichier());
    }
    // Both kinds of piece use the same prefix, as the loop below shows, so the names must differ
    // between the two classes as well as within each.
    EXPECT_EQ(noms.size(), 100);
    for (const QString& n : noms) {
        EXPECT_TRUE(QFileInfo(n).fileName().startsWith("~tempSommaire_"));
        EXPECT_TRUE(n.endsWith(".pdf"));
        EXPECT_EQ(QFileInfo(n).absolutePath() + "/", env.DossierPieces());
    }
}

TEST(PieceUnites, PressureDropsKeepTheDecimalsOfTheirUnit)
{
    RapportEnv env(2);
    // The factor converts from Pa, the unit of the stored value: 25 Pa would print as 25 Pa, 0,25
    // mBar or 2,5 mmH2O.
    const struct
    {
        int unite;
        const char* libelle;
        double facteur;
        int decimales;
    } cas[] = {{1, "Pa", 1.0, 0}, {2, "mBar", 0.01, 2}, {3, "mmH2O", 0.10197, 1}};
    for (const auto& c : cas) {
        env.session.SetUnitePression(c.unite);
        auto projet = env.ProjetDemo();
        TLocal& classe = *Local(*projet, 0, 0);
        QList<const TFamilleUnique*> familles = Familles(classe);
        TImpressionRapportUnites piece(env.DossierPieces(), 1, {familles.first()});
        ASSERT_TRUE(piece.LoadPdf(classe));
        const double pdc = classe.ListeUnites().Items(0)->TerminalLigne()->indicateurs->pdc;
        ASSERT_GT(pdc, 0);
        const QString ligne = LigneAvec(TextePdf(piece.NomFichier()), Msg("lb_pdc"));
        const QString valeur = ligne.section(Msg("lb_pdc") + ": ", 1).section(' ', 0, 0);
        // What follows the comma is counted; a number without a comma leaves an empty text and so
        // 0 decimals, as expected for Pa.
        EXPECT_EQ(valeur.section(u',', 1).size(), c.decimales) << ligne.toStdString();
        // Allows for half a unit of the last printed decimal plus one per cent: for 0.25 mBar that
        // is 0.0051 + 0.0025.
        EXPECT_NEAR(StrToFloatSecurise(valeur), pdc * c.facteur, std::pow(10.0, -c.decimales) * 0.51 + pdc * c.facteur * 0.01)
            << ligne.toStdString();
        EXPECT_TRUE(ligne.contains(QString::fromLatin1(c.libelle))) << ligne.toStdString();
    }
}

TEST(PieceCouverture, TheProjectPictureAtItsOwnPixelSize)
{
    RapportEnv env(1);
    auto projet = env.ProjetDemo();
    QImage visuel(64, 48, QImage::Format_RGB32);
    visuel.fill(QColor(200, 120, 40));
    projet->SetVisuel(BitmapVersBase64(visuel));
    TImpressionTmsRapportCouverture piece(env.DossierPieces());
    ASSERT_TRUE(piece.LoadPdf(*projet));
    QProcess p;
    p.start("pdfimages", {"-list", piece.NomFichier()});
    p.waitForFinished();
    const QString liste = QString::fromUtf8(p.readAllStandardOutput());
    // The pattern ties the width and height to the picture's entry in the list: 64 x 48 must be
    // found unchanged, which shows that the picture was not scaled before it was stored.
    EXPECT_EQ(liste.count(QRegularExpression("image\\s+64\\s+48\\s")), 1) << liste.toStdString();
    // the default picture gives way to it
    const QImage defaut(env.systeme.PathRessource() + "fondProjetDefaut.jpg");
    ASSERT_FALSE(defaut.isNull());
    EXPECT_EQ(liste.count(QRegularExpression(QStringLiteral("image\\s+%1\\s+%2\\s").arg(defaut.width()).arg(defaut.height()))), 0);
}

TEST(ReportPunctuation, EnglishLabelsTakeNoSpaceBeforeTheirMarkFrenchOnesDo)
{
    // Every piece in both languages: its labels as read on the page, and in English no space anywhere
    // before ':', '?', '!' or ';'.
    using Dessin = std::function<QString(TProjet&)>;
    // The files are read after the piece that wrote them is gone, so the folder belongs to the
    // test and lasts until its end.
    QTemporaryDir pieces;
    ASSERT_TRUE(pieces.isValid());
    const QString dossier = pieces.path();
    const Dessin couverture = [&](TProjet& p) {
        // the demo's comment is the user's own French text, not a label of ours
        p.SetCommentaires("Air distribution study");
        TImpressionTmsRapportCouverture piece(dossier);
        EXPECT_TRUE(piece.LoadPdf(p)) << piece.Erreur().toStdString();
        return piece.NomFichier();
    };
    const Dessin sommaire = [&](TProjet& p) {
        // The array lives until the function returns, so the two addresses handed to the piece
        // stay good while it draws.
        const TInfoSommaireLocal infos[] = {{0, p.ListeBatiments().Items(0), nullptr}, {2, nullptr, Local(p, 0, 0)}};
        TImpressionTmsRapportSommaire piece(dossier, {&infos[0], &infos[1]});
        EXPECT_TRUE(piece.LoadPdf(&p)) << piece.Erreur().toStdString();
        return piece.NomFichier();
    };
    const Dessin local = [&](TProjet& p) {
        TLocal& salle = *Local(p, 0, 0);
        salle.SetImprimerVr(true);
        salle.SetVrHiver(0.2);
        salle.SetVrEte(0.15);
        TImpressionTmsRapportLocal piece(dossier, 4, QString());
        EXPECT_TRUE(piece.LoadPdf(salle)) << piece.Erreur().toStdString();
        return piece.NomFichier();
    };
    const Dessin captures = [&](TProjet&) {
        const TScreenshot vue{"Vue de face", 2, QString()};
        TImpressionTmsRapportScreenshots piece(dossier, 9, {&vue});
        EXPECT_TRUE(piece.LoadPdf()) << piece.Erreur().toStdString();
        return piece.NomFichier();
    };
    // the classroom: diffusers with their settings; the refectory: slot groups
    auto unites = [&](int numLocal) -> Dessin {
        // The room number and the folder are captured by value, because the function returned is
        // called long after unites() has ended.
        return [numLocal, dossier](TProjet& p) {
            TLocal& salle = *Local(p, 0, numLocal);
            TImpressionRapportUnites piece(dossier, 5, Familles(salle));
            EXPECT_TRUE(piece.LoadPdf(salle)) << piece.Erreur().toStdString();
            return piece.NomFichier();
        };
    };
    // The expected texts prove that the labels are really on the page, so that the search for
    // stray spaces does not pass on a page that lacks them.
    const struct
    {
        int langue;
        const char* nom;
        Dessin dessin;
        QStringList attendus;
    } cas[] = {
        {1, "cover", couverture, {"Version : 1.0.0.1"}},
        {2, "cover", couverture, {"Version: 1.0.0.1"}},
        {1, "summary", sommaire, {}},
        {2, "summary", sommaire, {}},
        {1, "room", local, {}},
        {2, "room", local, {}},
        {1, "screenshots", captures, {}},
        {2, "screenshots", captures, {}},
        {1, "classroom terminals", unites(0),
         {QString::fromUtf8("Repères :"), QString::fromUtf8("Débit : Soufflage"), "Pose : ", "Perte de charge : ",
          "Ak : ", "Vk : ", "Lt : ", "Tm : ", QString::fromUtf8("Réglages du diffuseur : Registre : ")}},
        {2, "classroom terminals", unites(0),
         {"Marks:", "Flow: Supply", "Mounting: ", "Pressure drop: ", "Ak: ", "Vk: ", "Lt: ", "Tm: ",
          "Terminal settings: Damper: "}},
        {1, "refectory terminals", unites(1), {QString::fromUtf8("Repères :"), "Lw : ", "Tm : "}},
        {2, "refectory terminals", unites(1), {"Marks:", "Lw: ", "Tm: "}},
    };
    // \s also matches a line break, so a sign pushed alone to the start of a line is caught too.
    static const QRegularExpression espaceAvantSigne(QStringLiteral("\\s[:?!;]"));
    for (const auto& c : cas) {
        // Must exist before the drawing, as it sets the language in which the labels are written.
        RapportEnv env(c.langue);
        auto projet = env.ProjetDemo();
        const QString fichier = c.dessin(*projet);
        GardePourInspection(fichier, QStringLiteral("ponctuation_%1_%2.pdf").arg(c.nom).arg(c.langue));
        const QString brut = TextePdf(fichier);
        ASSERT_FALSE(brut.trimmed().isEmpty()) << c.nom << " " << c.langue;
        const QString texte = Compacte(brut);
        for (const QString& a : c.attendus)
            EXPECT_TRUE(texte.contains(a)) << c.nom << " " << c.langue << ": " << a.toStdString() << "\n"
                                           << texte.toStdString();
        if (c.langue == 2) {
            // The raw text is searched and not the folded one, which keeps the match's position
            // good for the excerpt.
            const QRegularExpressionMatch m = espaceAvantSigne.match(brut);
            // Shows 40 characters starting up to 30 before the sign; std::max keeps the start at 0
            // when the sign stands near the beginning.
            EXPECT_FALSE(m.hasMatch()) << c.nom << ": \"" << brut.mid(std::max<qsizetype>(0, m.capturedStart() - 30), 40).toStdString()
                                       << "\"";
        }
    }
}
