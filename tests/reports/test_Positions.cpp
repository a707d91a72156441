// The terminal positions pages: 22 rows a page numbered in the room's order, sizes in the session's
// small-length unit, a slot diffuser's outer height, and the family named as on the family page.

#include "RapportFixture.h"

#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TUnite.h"
#include "reports/CadrePiece.h"
#include "reports/TRapportPositions.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TLocal& Salle(TProjet& p)
{
    return *p.ListeBatiments().Items(0)->ListeLocaux().Items(0);
}

// Copies of the room's first terminal until it holds n, each a bit further along x.
void Remplit(TLocal& local, int n)
{
    TUnite* modele = local.ListeUnites().Items(0);
    while (local.ListeUnites().Count() > n)
        local.ListeUnites().Delete(local.ListeUnites().Count() - 1);
    while (local.ListeUnites().Count() < n) {
        auto u = std::make_unique<TUnite>(&local);
        u->Assign(modele, true);
        local.ListeUnites().Add(std::move(u));
    }
}

// The words of one cell of the row (1-based) of a page, joined by blanks.
QString Cellule(const QList<MotPdf>& mots, int page, int ligne, double g, double d)
{
    const double t = 4.5 + (ligne - 1);
    QStringList l;
    for (const MotPdf& m : mots)
        if (m.page == page && m.boite.center().y() > t && m.boite.center().y() < t + 1 && m.boite.center().x() > g
            && m.boite.center().x() < d)
            l << m.texte;
    return l.join(u' ');
}

int Pieces(const QString& dossier, const char* prefixe)
{
    return static_cast<int>(QDir(dossier).entryList({QString::fromLatin1(prefixe) + "*"}, QDir::Files).size());
}

} // namespace

TEST(RapportPositions, TwentyTwoRowsAPageNumberedInTheRoomsOrder)
{
    RapportEnv env(1);
    const struct
    {
        int terminaux;
        int pages;
        const char* prefixe;
    } cas[] = {{22, 1, "~tempPosition_"}, {23, 2, "~tempLocal_1Positions_"}, {45, 3, "~tempLocal_1Positions_"}};
    for (const auto& c : cas) {
        auto projet = env.ProjetDemo();
        TLocal& salle = Salle(*projet);
        Remplit(salle, c.terminaux);
        int compteur = 7;
        const TResultatSection r = PrintPositionsUnites(env.DossierPieces(), salle, compteur);
        ASSERT_TRUE(r.Ok()) << r.Erreur.toStdString();
        EXPECT_EQ(compteur, 7 + c.pages) << c.terminaux;
        EXPECT_TRUE(QFileInfo(r.NomFichier).fileName().startsWith(c.prefixe)) << r.NomFichier.toStdString();
        ASSERT_EQ(PagesPdf(r.NomFichier), c.pages);
        GardePourInspection(r.NomFichier, QStringLiteral("positions_%1.pdf").arg(c.terminaux));
        const QList<MotPdf> mots = MotsPdf(r.NomFichier);
        for (int n = 1; n <= c.terminaux; ++n) {
            const int page = (n - 1) / 22 + 1;
            const int ligne = (n - 1) % 22 + 1;
            EXPECT_EQ(Cellule(mots, page, ligne, 1.0, 2.5), QString::number(n)) << c.terminaux << " terminal " << n;
        }
        // nothing below the last row of the last page
        const int dernieres = (c.terminaux - 1) % 22 + 1;
        if (dernieres < 22) {
            EXPECT_TRUE(Cellule(mots, c.pages, dernieres + 1, 1.0, 2.5).isEmpty());
        }
        for (int p = 1; p <= c.pages; ++p)
            EXPECT_TRUE(TextePdf(r.NomFichier, p).contains(QStringLiteral("P.%1").arg(6 + p))) << p;
        // the single piece or the merged file is all that is left
        EXPECT_EQ(Pieces(env.DossierPieces(), "~temp"), 1);
        QFile::remove(r.NomFichier);
    }
    // a room without terminals has no page and keeps the counter
    auto projet = env.ProjetDemo();
    TLocal& vide = Salle(*projet);
    vide.ListeUnites().Clear();
    int compteur = 3;
    const TResultatSection r = PrintPositionsUnites(env.DossierPieces(), vide, compteur);
    EXPECT_TRUE(r.Vide());
    EXPECT_EQ(compteur, 3);
}

TEST(RapportPositions, SizesInTheSessionsUnitSlotsAndUnknownFamilies)
{
    RapportEnv env(2);
    struct Cas
    {
        const char* nom;
        int unite; // small-length unit: 1 mm, 2 inch
        int fentes;
        int idFam; // 0: kept
        int D, L, H, HExt;
        QStringList attendus; // D, L, H cells
        QString uniteEntete;
    };
    const Cas cas[] = {
        {"metric grille", 1, -1, 0, 0, 600, 600, -1, {"-", "600", "600"}, "(mm)"},
        {"inch grille", 2, -1, 0, 0, 600, 600, -1, {"-", "24", "24"}, "(inch)"},
        {"round diffuser", 1, -1, 0, 315, -1, 0, -1, {"315", "-", "-"}, "(mm)"},
        {"slot diffuser: the outer height, not the slot count", 1, 3, 0, -1, 1200, 3, 98, {"-", "1200", "98"}, "(mm)"},
        {"slot diffuser in inch", 2, 2, 0, -1, 1200, 2, 98, {"-", "47", "4"}, "(inch)"},
        {"family unknown to the tables", 1, -1, 9999, 0, 600, 600, -1, {"-", "600", "600"}, "(mm)"},
    };
    for (const Cas& c : cas) {
        env.session.SetUnitePetiteLongueur(c.unite);
        auto projet = env.ProjetDemo();
        TLocal& salle = Salle(*projet);
        TUnite& u = *salle.ListeUnites().Items(1);
        u.SetNombreFentesReglables(c.fentes);
        if (c.idFam)
            u.SetIdFam(c.idFam);
        TBaseTerminalLigne& p = *u.TerminalLigne();
        p.D_mm = c.D;
        p.L_mm = c.L;
        p.H_mm = c.H;
        p.HExt_mm = c.HExt;
        int compteur = 1;
        const TResultatSection r = PrintPositionsUnites(env.DossierPieces(), salle, compteur);
        ASSERT_TRUE(r.Ok()) << c.nom << ": " << r.Erreur.toStdString();
        const QList<MotPdf> mots = MotsPdf(r.NomFichier);
        EXPECT_EQ(Cellule(mots, 1, 2, 9.5, 11.1), c.attendus[0]) << c.nom;
        EXPECT_EQ(Cellule(mots, 1, 2, 11.1, 12.7), c.attendus[1]) << c.nom;
        EXPECT_EQ(Cellule(mots, 1, 2, 12.7, 14.3), c.attendus[2]) << c.nom;
        const QString texte = TextePdf(r.NomFichier);
        for (const char* id : {"lb_D", "lb_L", "lb_H"})
            EXPECT_TRUE(texte.contains(Msg(QString::fromLatin1(id)) + " " + c.uniteEntete)) << c.nom << " " << id;
        // the product is the family's name as every page gives it
        EXPECT_EQ(Cellule(mots, 1, 2, 2.5, 9.5), GetLibelleFamille(u.IdFam())) << c.nom;
        // the position from the room's origin, with its unit
        EXPECT_EQ(Cellule(mots, 1, 2, 14.3, 16.2), u.GetLibelleDistanceEnXALOrigine(true)) << c.nom;
        EXPECT_EQ(Cellule(mots, 1, 2, 18.1, 20.0), u.GetLibelleDistanceEnZALOrigine(true)) << c.nom;
        QFile::remove(r.NomFichier);
    }
    env.session.SetUnitePetiteLongueur(1);
}
