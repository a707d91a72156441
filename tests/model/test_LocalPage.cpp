/*
 * Exercises the round trip between a room and its page: AfficheLocal writes formatted texts and
 * selections to an IPageLocal, and SaveLocal parses them back into the room and its terminals.
 * PageFactice takes the place of the widgets, so a test reads its members after showing and
 * presets them before saving. SessionCourante is set to null first, which leaves the values
 * unconverted, and the shared pointers are put back at the end of each test.
 */
#include "catalogue/u_selectionSimple.h"
#include "model/TLocal.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "platform/NumberFormat.h"

#include <QMap>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// The room page as a plain table of texts and two combo selections.
class PageFactice : public IPageLocal
{
public:
    QString Text(ControleLocal c) const override
    {
        if (c == lanceSur)
            throw std::runtime_error("page");
        return textes.value(c);
    }
    void SetText(ControleLocal c, const QString& t) override { textes[c] = t; }
    void SelectionneTypeLocal(int i) override { typeLocal = (i >= 1 && i <= 13) ? i : 1; }
    int IndexTypeLocal() const override { return typeLocal; }
    QString TexteTypeLocal() const override { return QString("type %1").arg(typeLocal); }
    // Turns the coefficient into a position from 1 to 5 in the list, or 6 for a value not in it:
    // 0.15 gives 3, 0.33 gives 6. The comparison is exact, so a value that went through arithmetic
    // could miss its entry.
    void SelectionneSabine(double v) override
    {
        const double valeurs[] = {0.45, 0.25, 0.15, 0.10, 0.05};
        indexSabine = 6;
        for (int i = 0; i < 5; ++i)
            if (valeurs[i] == v)
                indexSabine = i + 1;
        // Position 6 hands back 0, so whoever reads the selection has to take the number from the
        // edSabine text.
        valeurSabine = indexSabine == 6 ? 0.0 : v;
    }
    int IndexEtValeurSabine(double& v) const override
    {
        v = valeurSabine;
        return indexSabine;
    }

    QMap<ControleLocal, QString> textes;
    int typeLocal = -1;
    int indexSabine = -1;
    double valeurSabine = 0.0;
    // Control whose reading throws, to break off SaveLocal partway; -1 stands for none until a
    // test picks one.
    ControleLocal lanceSur = static_cast<ControleLocal>(-1);
};

using C = ControleLocal;

} // namespace

TEST(LocalPage, AfficheLocalFormatsTheRoomAndPrefersItsOwnValues)
{
    TSession* ancienne = SessionCourante;
    SessionCourante = nullptr;
    TApplicationsVentil applications;
    auto* app = new TApplicationVentil;
    app->LitLigneCsv("5;Salle de classe;0,2;30;35");
    applications.Liste().Add(app);
    TApplicationsVentil* ancien = ApplicationsVentilCourantes;
    ApplicationsVentilCourantes = &applications;

    TLocal l(nullptr);
    l.SetNomLocal("Classe");
    // 8.125 is exact in binary and lies halfway between two results, so 8,13 shows that this half
    // is rounded up; rounding to even would give 8,12.
    l.SetLongueur(8.125);
    l.SetTypeLocal(app->IdLocal());
    l.SetDebitSoufflage(900.4);
    l.SetTemperatureSoufflageEte(16.5);
    PageFactice page;
    l.AfficheLocal(&page);
    EXPECT_EQ(page.textes[C::edNomLocal], "Classe");
    EXPECT_EQ(page.textes[C::edLongueur], "8,13");
    EXPECT_EQ(page.textes[C::edHauteur], "2,70");
    EXPECT_EQ(page.typeLocal, app->IdLocal());
    EXPECT_EQ(page.indexSabine, 3);
    EXPECT_EQ(page.textes[C::edSabine], "0,15");
    // the room has no Vt and no noise level of its own: those of its type
    EXPECT_EQ(page.textes[C::edVt], Format(QStringLiteral("%.3f"), {app->Vt()}));
    EXPECT_EQ(page.textes[C::edNr], QString::number(app->NiveaudBA()));
    EXPECT_EQ(page.textes[C::edTypeLocal], QString("type %1").arg(app->IdLocal()));
    EXPECT_EQ(page.textes[C::edDebitSoufflage], "900");
    EXPECT_EQ(page.textes[C::edTemperatureSoufflageEte], "16,50");

    l.SetVt(0.25);
    l.SetNrdbA(38);
    l.AfficheLocal(&page);
    EXPECT_EQ(page.textes[C::edVt], "0,250");
    EXPECT_EQ(page.textes[C::edNr], "38");
    // applications is local to the test, so the shared pointer must stop referring to it before
    // the test returns.
    ApplicationsVentilCourantes = ancien;
    SessionCourante = ancienne;
}

TEST(LocalPage, SaveLocalReadsThePageBack)
{
    TSession* ancienne = SessionCourante;
    SessionCourante = nullptr;
    struct Cas
    {
        const char* nom;
        bool avecUnite;
        int indexSabine;
        double valeurSabine;
        QString vt;
        double longueurAttendue;
        double sabineAttendue;
        double pvtAttendu;
    };
    // The dimensions are taken only while the room has no terminal: the length becomes 10.5 in the
    // first row and stays 6.0 in the others. Row three takes 0,33 from the text because position 6
    // carries no value. The last row's Vt of 0 equals what a new room has, so its terminal keeps
    // 0.375.
    const Cas cas[] = {
        {"empty room takes the dimensions", false, 2, 0.25, "0,3", 10.5, 0.25, 0.375},
        {"room with a terminal keeps them", true, 2, 0.25, "0,3", 6.0, 0.25, 0.3},
        {"free Sabine value", true, 6, 0.0, "0.3", 6.0, 0.33, 0.3},
        {"unchanged Vt leaves the terminals alone", true, 1, 0.45, "0", 6.0, 0.45, 0.375},
    };
    for (const Cas& c : cas) {
        TLocal l(nullptr);
        TUnite* u = nullptr;
        if (c.avecUnite) {
            u = new TUnite(&l);
            l.ListeUnites().Add(u);
        }
        l.SetOreille(TPoint3DQuilmo(2, 1, 0));
        PageFactice page;
        page.textes[C::edNomLocal] = "Hall";
        page.textes[C::edLongueur] = "10,5";
        page.textes[C::edLargeur] = "4";
        page.textes[C::edHauteur] = "3.5";
        page.textes[C::edSabine] = "0,33";
        page.textes[C::edVt] = c.vt;
        page.textes[C::edNr] = "40";
        page.textes[C::edDebitSoufflage] = "1200";
        page.textes[C::edTemperatureInterieureHiver] = "20,5";
        page.typeLocal = 9;
        page.indexSabine = c.indexSabine;
        page.valeurSabine = c.valeurSabine;
        l.SaveLocal(&page);
        EXPECT_EQ(l.NomLocal(), "Hall") << c.nom;
        EXPECT_DOUBLE_EQ(l.Longueur_Native(), c.longueurAttendue) << c.nom;
        EXPECT_EQ(l.TypeLocal(), 9);
        EXPECT_DOUBLE_EQ(l.CoefSabine(), c.sabineAttendue) << c.nom;
        EXPECT_EQ(l.NrdbA(), 40);
        EXPECT_DOUBLE_EQ(l.DebitSoufflage(), 1200.0);
        EXPECT_DOUBLE_EQ(l.TemperatureInterieureHiver_Native(), 20.5);
        if (u) {
            EXPECT_DOUBLE_EQ(u->Hypotheses().pVT, c.pvtAttendu) << c.nom;
        }
        // the listening point goes back on the vertical axis, 1.5 m above the floor
        EXPECT_EQ(l.Oreille().X, 0.0);
        EXPECT_EQ(l.Oreille().Y, 0.0);
        // A room resized to 3.5 gives -1.75 + 1.5 = -0.25; one that keeps 2.7 gives -1.35 + 1.5 =
        // 0.15.
        EXPECT_DOUBLE_EQ(l.Oreille().Z, -l.Hauteur_Native() / 2 + 1.5) << c.nom;
        if (!c.avecUnite) {
            // The origin stays on the room's negative corner, so it follows the new size: -10.5 /
            // 2 here and -3.5 / 2 for the height.
            EXPECT_DOUBLE_EQ(l.Origine().X, -5.25);
            EXPECT_DOUBLE_EQ(l.Origine().Z, -1.75);
        }
    }

    // an error stops the remaining steps silently; what was done stays
    TLocal l(nullptr);
    PageFactice page;
    page.textes[C::edNomLocal] = "Avant";
    page.textes[C::edNr] = "40";
    page.textes[C::edDebitSoufflage] = "1200";
    page.typeLocal = 4;
    page.indexSabine = 1;
    page.valeurSabine = 0.45;
    // Name and type are stored before the noise level is read, while the flow rate and the
    // listening point come later; those keep 0 and X = 2, and the exception does not leave
    // SaveLocal.
    page.lanceSur = C::edNr;
    l.SetOreille(TPoint3DQuilmo(2, 1, 0));
    EXPECT_NO_THROW(l.SaveLocal(&page));
    EXPECT_EQ(l.NomLocal(), "Avant");
    EXPECT_EQ(l.TypeLocal(), 4);
    EXPECT_EQ(l.NrdbA(), 0);
    EXPECT_EQ(l.DebitSoufflage(), 0.0);
    EXPECT_EQ(l.Oreille().X, 2.0);
    SessionCourante = ancienne;
}
