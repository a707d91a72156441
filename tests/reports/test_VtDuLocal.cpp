// A room's terminal velocity Vt read alike on the room description page, the room management page
// and the report's room page; a room without one (Vt 0) is printed as such, and the example's rooms
// carry their type's.

#include "RapportFixture.h"

#include "catalogue/u_selectionSimple.h"
#include "editing/TGestionLocal.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TUnite.h"
#include "reports/CadrePiece.h"
#include "platform/NumberFormat.h"
#include "platform/XmlDocument.h"
#include "reports/TImpressionTmsRapportLocal.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <cmath>

#include <gtest/gtest.h>

namespace
{

// Holds in memory what AfficheLocal writes, keyed by control, so a test can read one field back
// without a window. A control that was never written reads as an empty text.
class PageLocal : public IPageLocal
{
public:
    QString Text(ControleLocal c) const override { return textes.value(c); }
    void SetText(ControleLocal c, const QString& t) override { textes[c] = t; }
    void SelectionneTypeLocal(int i) override { type = i; }
    int IndexTypeLocal() const override { return type; }
    QString TexteTypeLocal() const override { return QString::number(type); }
    void SelectionneSabine(double) override {}
    // Answers index 3 and 0.15 whatever SelectionneSabine was given, since that call keeps
    // nothing.
    int IndexEtValeurSabine(double& v) const override
    {
        v = 0.15;
        return 3;
    }
    QMap<ControleLocal, QString> textes;
    int type = 1;
};

// The first number of a text, its decimal comma read as a point; NaN when there is none.
double Nombre(const QString& texte)
{
    // Needs digits on both sides of the separator: "0,25 m/s" gives 0.25, while a bare "3" gives
    // NaN like a text without a number.
    static const QRegularExpression re(QStringLiteral("\\d+[.,]\\d+"));
    const auto m = re.match(texte);
    return m.hasMatch() ? m.captured(0).replace(u',', u'.').toDouble() : std::nan("");
}

// First line holding cle, its runs of spaces collapsed. Without such a line the result is empty,
// which Nombre then reads as NaN.
QString LigneAvec(const QString& texte, const QString& cle)
{
    for (const QString& l : texte.split(u'\n'))
        if (l.contains(cle))
            return l.simplified();
    return {};
}

struct Affichages
{
    QString page7, page14, rapport;
};

// Lets the three outputs be produced from the same room and returns their raw texts. The checks
// inside are EXPECT because ASSERT cannot be used in a function that returns a value. The PDF is
// read before it is removed.
Affichages Affiche(const RapportEnv& env, TLocal& salle)
{
    Affichages a;
    PageLocal page;
    salle.AfficheLocal(&page);
    a.page7 = page.textes.value(ControleLocal::edVt);
    a.page14 = ResumeLocal(salle, TUnitesAffichage::De(SessionCourante)).infos[1];
    TImpressionTmsRapportLocal piece(env.DossierPieces(), 1, QString());
    EXPECT_TRUE(piece.LoadPdf(salle)) << piece.Erreur().toStdString();
    a.rapport = LigneAvec(TextePdf(piece.NomFichier()), Msg(QStringLiteral("lb_infovt")));
    QFile::remove(piece.NomFichier());
    return a;
}

// Puts its own loaded list in the global ApplicationsVentilCourantes for the length of a test. The
// previous pointer is saved by the member initialiser, before the constructor body overwrites it,
// and the destructor puts it back even when an ASSERT leaves the test early.
struct Applications
{
    TApplicationsVentil liste;
    TApplicationsVentil* ancienne = ApplicationsVentilCourantes;
    Applications()
    {
        EXPECT_TRUE(liste.LoadFromCsvApplications(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/")));
        ApplicationsVentilCourantes = &liste;
    }
    ~Applications() { ApplicationsVentilCourantes = ancienne; }
};

} // namespace

TEST(VtDuLocal, ThreePagesShowTheRoomsOwnVtAndNoneForARoomWithout)
{
    RapportEnv env(1);
    Applications applications;
    const double vtClasse = applications.liste.FindApplication(11)->Vt();
    auto projet = env.ProjetDemo();
    TLocal& salle = *projet->ListeBatiments()[0]->ListeLocaux()[0];
    salle.SetTypeLocal(11);
    const struct
    {
        double vt;
        double page7; // the room's own, or its type's proposed
        bool renseigne;
    } cas[] = {{0.25, 0.25, true}, {0.175, 0.175, true}, {0.0, vtClasse, false}};
    for (const auto& c : cas) {
        salle.SetVt_Native(c.vt);
        const Affichages a = Affiche(env, salle);
        EXPECT_NEAR(Nombre(a.page7), c.page7, 1e-9) << c.vt << ": " << a.page7.toStdString();
        if (c.renseigne) {
            // 0.175 printed with two decimals is off by 0.005, so the margin is a hair wider than
            // that; the report's line is held to half a thousandth.
            EXPECT_NEAR(Nombre(a.page14), c.vt, 0.0051) << a.page14.toStdString();
            EXPECT_NEAR(Nombre(a.rapport), c.vt, 5e-4) << a.rapport.toStdString();
        } else {
            // no velocity printed for a room that has none
            for (const QString& t : {a.page14, a.rapport}) {
                // NaN alone would also come from a line that was not found, so the wording for a
                // missing value must be there too.
                EXPECT_TRUE(std::isnan(Nombre(t))) << t.toStdString();
                EXPECT_TRUE(t.contains(MessagesTraduits::lb_nonrenseigne)) << t.toStdString();
            }
        }
    }
}

TEST(VtDuLocal, TheExamplesRoomsCarryTheirTypesVtOnEveryPage)
{
    RapportEnv env(2);
    Applications applications;
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d")));
    TProjet projet(&env.session);
    projet.ReadXml(doc.FindRoot("projetquilmo_2"), false);
    int salles = 0;
    for (TBatiment* b : projet.ListeBatiments())
        for (TLocal* l : b->ListeLocaux()) {
            ++salles;
            const TApplicationVentil* type = applications.liste.FindApplication(l->TypeLocal());
            ASSERT_NE(type, nullptr) << l->NomLocal().toStdString();
            // Compares the value held by the room itself: page 7 proposes the type's Vt for a room
            // at 0 and so could not tell the two apart.
            EXPECT_DOUBLE_EQ(l->Vt_Native(), type->Vt()) << l->NomLocal().toStdString();
            const Affichages a = Affiche(env, *l);
            EXPECT_NEAR(Nombre(a.page7), type->Vt(), 1e-9) << a.page7.toStdString();
            EXPECT_NEAR(Nombre(a.page14), type->Vt(), 0.005) << a.page14.toStdString();
            EXPECT_NEAR(Nombre(a.rapport), type->Vt(), 5e-4) << a.rapport.toStdString();
        }
    // Keeps the test from passing on a project that was read without rooms.
    EXPECT_EQ(salles, 4);
}
