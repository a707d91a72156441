// Numbers typed back on the project and room pages: whatever the keys, the value stored is the one
// the field shows, and a text typed back to what the page showed keeps the stored value exactly
// (a 0.5 m margin seen as 1,64 ft is no 0.49987 m).
#include "common/ControleNomme.h"
#include "common/RouteurEssai.h"
#include "common/QStringLisible.h"
#include "common/TestEnv.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "shell/Dialogues.h"
#include "shell/NumberEdit.h"
#include "shell/RegistrePages.h"
#include "shell/TPageBase.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMap>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// What the model would show for the values it holds now, to compare with the page's fields.
class PageLocalLue : public IPageLocal
{
public:
    // A control that was never written reads as an empty string, and value() adds no entry to the
    // map.
    QString Text(ControleLocal c) const override { return textes.value(c); }
    void SetText(ControleLocal c, const QString& t) override { textes[c] = t; }
    void SelectionneTypeLocal(int) override {}
    // Fixed answers, with no list behind them: the tests compare only what lands in textes.
    int IndexTypeLocal() const override { return 3; }
    QString TexteTypeLocal() const override { return QString(); }
    void SelectionneSabine(double) override {}
    int IndexEtValeurSabine(double& v) const override
    {
        // The output is set before returning, so the caller never reads an uninitialised number.
        v = 0;
        return 6;
    }
    QMap<ControleLocal, QString> textes;
};

// Keeps the project's texts as PageLocalLue keeps the room's. Visibility and the temperature flag
// are dropped because no test here compares them.
class PageProjetLue : public IPageProjet
{
public:
    QString Text(ControleProjet c) const override { return textes.value(c); }
    void SetText(ControleProjet c, const QString& t) override { textes[c] = t; }
    void SetVisible(ControleProjet, bool) override {}
    bool ChargementVisuel(const QByteArray&) override { return false; }
    bool ModifTemperature() const override { return false; }
    void SetModifTemperature(bool) override {}
    QMap<ControleProjet, QString> textes;
};

// A project of one room whose values do not show exactly in imperial units, current, in the given
// units; the page of number n made as the program does.
struct BancRetape
{
    TempHome home;
    TSession session;
    TSysteme systeme;
    TDataModuleQuilmo module;
    RouteurEssai routeur;
    DialoguesEnregistres dlg{mbNo};
    // These four are saved before the constructor body replaces the globals. The current project,
    // building, room and terminal have no saved copy; the destructor sets them to null.
    TSession* oldSession = SessionCourante;
    TSysteme* oldSysteme = SystemeCourant;
    TDataModuleQuilmo* oldModule = DataModuleQuilmo;
    IRouteur* oldRouteur = RouteurCourant;
    TProjet* projet = nullptr;
    TLocal* local = nullptr;

    // The flag picks one code per quantity, before the page is made and reads them. Flow differs
    // from the others: 2 or 4, where length, temperature and speed use 1 or 2.
    explicit BancRetape(bool imperial)
    {
        SessionCourante = &session;
        SystemeCourant = &systeme;
        DataModuleQuilmo = &module;
        RouteurCourant = &routeur;
        session.SetUniteLongueur(imperial ? 2 : 1);
        session.SetUniteDebit(imperial ? 4 : 2);
        session.SetUniteTemperature(imperial ? 2 : 1);
        session.SetUniteVitesse(imperial ? 2 : 1);
        // Each object is handed to its parent's list: the project to the session, the building to
        // the project, the rooms to the building. The bench's own pointers are for access only and
        // it deletes none of them.
        projet = new TProjet(&session);
        session.ListeProjets().Add(projet);
        auto* b = new TBatiment(projet);
        projet->ListeBatiments().Add(b);
        local = new TLocal(b);
        b->ListeLocaux().Add(local);
        // Two rooms: a changed temperature asks before it is copied, the rooms keep theirs.
        b->ListeLocaux().Add(new TLocal(b));
        ProjetCourant = projet;
        BatimentCourant = b;
        LocalCourant = local;
        UniteCourante = nullptr;
        DimensionsLocalModifiees = false;
        // The values are picked to be lost by a trip through the display. 5.0 m is 16.4042 ft;
        // shown with two decimals as 16,40 it would convert back to 4.99872 m.
        local->SetLongueur_Native(5.0);
        local->SetLargeur_Native(3.7);
        local->SetHauteur_Native(2.7);
        local->SetVt_Native(0.2504);
        local->SetNrdbA(40);
        local->SetCoefSabine(0.333);
        // The flows balance: 587.4 extracted and 12.6 transferred make the 600 supplied.
        local->SetDebitSoufflage_Native(600);
        local->SetDebitExtraction_Native(587.4);
        local->SetDebitTransfert_Native(12.6);
        local->SetTemperatureInterieureHiver_Native(19.3);
        local->SetTemperatureInterieureEte_Native(26.04);
        local->SetTemperatureSoufflageHiver_Native(35);
        local->SetTemperatureSoufflageEte_Native(16.66);
        projet->SetConfortAvant_Native(0.5);
        projet->SetConfortArriere_Native(0.37);
        // Another value that rounding would move: 0.61 m is 2.0013 ft, and 2,00 ft would convert
        // back to 0.6096 m.
        projet->SetConfortGauche_Native(0.61);
        projet->SetConfortDroite_Native(0.2);
        projet->SetConfortHauteur_Native(1.8);
    }
    // The current objects hang from the bench's session, which is destroyed after this body, so
    // the globals are cleared rather than left dangling. In the tests the page is declared after
    // the bench and is therefore already gone.
    ~BancRetape()
    {
        ProjetCourant = nullptr;
        BatimentCourant = nullptr;
        LocalCourant = nullptr;
        UniteCourante = nullptr;
        // The flag is global: left set by a typed dimension, it would carry over into the next
        // case.
        DimensionsLocalModifiees = false;
        SessionCourante = oldSession;
        SystemeCourant = oldSysteme;
        DataModuleQuilmo = oldModule;
        RouteurCourant = oldRouteur;
    }
    // InitForm fills the fields from the current objects, so a test must set its values before
    // calling this. The caller owns the page and must let it go before the bench.
    std::unique_ptr<TPageBase> Page(int n)
    {
        std::unique_ptr<TPageBase> p(RegistrePages::Pages().at(n).fabrique());
        p->resize(1200, 800);
        p->InitForm();
        return p;
    }
};

// The key sequences a user types into a field that shows `montre`; `autre` is another good value.
struct Sequence
{
    // Ends the failure message, to tell which sequence broke a field.
    const char* nom;
    std::function<void(QLineEdit*, const QString& montre, const QString& autre)> joue;
};

// sendEvent delivers the event at once, so the field has handled the entry before the first key
// arrives, without the window having to be active.
void Entre(QLineEdit* e)
{
    QFocusEvent entree(QEvent::FocusIn);
    QApplication::sendEvent(e, &entree);
}

// With everything selected, the first key replaces the whole text and the others add to it. Typing
// 250 thus takes the field through 2, 25 and 250, and its handlers see each of them.
void RemplacePar(QLineEdit* e, const QString& texte)
{
    e->selectAll();
    QTest::keyClicks(e, texte);
}

const Sequence kSequences[] = {
    {"the shown text typed over itself", [](QLineEdit* e, const QString& m, const QString&) { RemplacePar(e, m); }},
    {"the last character deleted and typed again",
     [](QLineEdit* e, const QString& m, const QString&) {
         // The cursor goes to the end without selecting, so Backspace takes one character: 1,64
         // passes through 1,6 before it is complete again.
         e->end(false);
         QTest::keyClick(e, Qt::Key_Backspace);
         QTest::keyClicks(e, m.right(1));
     }},
    {"all deleted, then the shown text",
     [](QLineEdit* e, const QString& m, const QString&) {
         // This one takes the field through an empty text, which holds no number at all.
         e->selectAll();
         QTest::keyClick(e, Qt::Key_Delete);
         QTest::keyClicks(e, m);
     }},
    {"another value, then the shown text",
     [](QLineEdit* e, const QString& m, const QString& a) {
         // The other value is complete and valid, so it may well be stored in between. The second
         // typing must then bring back the exact starting value, not the conversion of the rounded
         // text.
         RemplacePar(e, a);
         RemplacePar(e, m);
     }},
    {"another value, left, entered again, then the shown text",
     [](QLineEdit* e, const QString& m, const QString& a) {
         // At the second entry the field shows the other value. What the page showed first has to
         // be remembered beyond that entry for the exact value to return.
         RemplacePar(e, a);
         Entre(e);
         RemplacePar(e, m);
     }},
};

} // namespace

// Two unit systems, five sequences and thirteen fields make 130 cases, each with its own bench and
// page so that nothing typed in one can affect the next.
TEST(RetapeNombres, RoomPageStoresWhatEachNumberFieldShows)
{
    using C = ControleLocal;
    struct Champ
    {
        // The enum value finds the text the model writes, the name finds the widget on the page,
        // so both must designate the same field.
        C c;
        const char* nom;
        const char* autre;
    };
    // The other values are typed as they stand in both unit systems: 7 is seven metres in one run
    // and seven feet in the next. Decimals use the comma.
    const Champ champs[] = {
        {C::edLongueur, "edLongueur", "7"},
        {C::edLargeur, "edLargeur", "8"},
        {C::edHauteur, "edHauteur", "9"},
        {C::edVt, "edVt", "0,5"},
        {C::edNr, "edNr", "35"},
        {C::edSabine, "edSabine", "0,3"},
        {C::edDebitSoufflage, "edDebitSoufflage", "250"},
        {C::edDebitExtraction, "edDebitExtraction", "250"},
        {C::edDebitTransfert, "edDebitTransfert", "250"},
        {C::edTemperatureInterieureHiver, "edTemperatureInterieureHiver", "12"},
        {C::edTemperatureInterieureEte, "edTemperatureInterieureEte", "12"},
        {C::edTemperatureSoufflageHiver, "edTemperatureSoufflageHiver", "12"},
        {C::edTemperatureSoufflageEte, "edTemperatureSoufflageEte", "12"},
    };
    for (bool imperial : {false, true})
        for (const Sequence& s : kSequences)
            for (const Champ& f : champs) {
                BancRetape b(imperial);
                auto page = b.Page(7);
                PageLocalLue avant;
                // Read after the page is filled and before any key, this is the reference for
                // every later comparison.
                b.local->AfficheLocal(&avant);
                auto* e = Dans<QLineEdit>(page.get(), f.nom);
                ASSERT_NE(e, nullptr);
                const QString montre = e->text();
                ASSERT_EQ(montre, avant.Text(f.c)) << f.nom;
                Entre(e);
                s.joue(e, montre, QString::fromUtf8(f.autre));
                const std::string cas = std::string(f.nom) + (imperial ? ", imperial: " : ", metric: ") + s.nom;
                // If the sequence did not end on the shown text, the checks below would prove
                // nothing, so the test stops here.
                ASSERT_EQ(e->text(), montre) << cas;
                EXPECT_FALSE(e->property("refuse").toBool()) << cas;
                // The room holds the values it held: every field shows what it showed.
                PageLocalLue apres;
                b.local->AfficheLocal(&apres);
                // All thirteen fields are compared, not just the typed one, to catch an edit that
                // moves a neighbour such as another flow.
                for (const Champ& g : champs)
                    EXPECT_EQ(apres.Text(g.c), avant.Text(g.c)) << cas << ": " << g.nom;
                // Texts alone would miss a small drift: 4.99872 m still shows as 16,40 ft. The
                // stored doubles are therefore compared exactly, with no tolerance.
                EXPECT_EQ(b.local->Longueur_Native(), 5.0) << cas;
                EXPECT_EQ(b.local->Largeur_Native(), 3.7) << cas;
                EXPECT_EQ(b.local->Vt_Native(), 0.2504) << cas;
                EXPECT_EQ(b.local->CoefSabine(), 0.333) << cas;
                EXPECT_EQ(b.local->DebitExtraction_Native(), 587.4) << cas;
                EXPECT_EQ(b.local->TemperatureInterieureHiver_Native(), 19.3) << cas;
                EXPECT_EQ(b.local->TemperatureSoufflageEte_Native(), 16.66) << cas;
            }
}

TEST(RetapeNombres, ProjectPageStoresWhatEachNumberFieldShows)
{
    using C = ControleProjet;
    struct Champ
    {
        C c;
        const char* nom;
        const char* autre;
    };
    const Champ champs[] = {
        {C::edTempSoufflageHiver, "edTempSoufflageHiver", "12"},
        {C::edTempSoufflageEte, "edTempSoufflageEte", "12"},
        {C::edTempInterieureHiver, "edTempInterieureHiver", "12"},
        {C::edTempInterieureEte, "edTempInterieureEte", "12"},
        {C::edConfortAvant, "edConfortAvant", "0,3"},
        {C::edConfortArriere, "edConfortArriere", "0,3"},
        {C::edConfortGauche, "edConfortGauche", "0,3"},
        {C::edConfortDroite, "edConfortDroite", "0,3"},
        {C::edConfortHauteur, "edConfortHauteur", "1,5"},
    };
    for (bool imperial : {false, true})
        for (const Sequence& s : kSequences)
            for (const Champ& f : champs) {
                BancRetape b(imperial);
                // The room's own temperature is noted before the page exists, to check at the end
                // that typing a project temperature did not reach the room.
                const double tempLocal = b.local->TemperatureSoufflageHiver_Native();
                auto page = b.Page(2);
                PageProjetLue avant;
                b.projet->AfficheProjet(&avant);
                auto* e = Dans<QLineEdit>(page.get(), f.nom);
                ASSERT_NE(e, nullptr);
                const QString montre = e->text();
                ASSERT_EQ(montre, avant.Text(f.c)) << f.nom;
                Entre(e);
                s.joue(e, montre, QString::fromUtf8(f.autre));
                const std::string cas = std::string(f.nom) + (imperial ? ", imperial: " : ", metric: ") + s.nom;
                ASSERT_EQ(e->text(), montre) << cas;
                EXPECT_FALSE(e->property("refuse").toBool()) << cas;
                PageProjetLue apres;
                b.projet->AfficheProjet(&apres);
                for (const Champ& g : champs)
                    EXPECT_EQ(apres.Text(g.c), avant.Text(g.c)) << cas << ": " << g.nom;
                // The bench never sets the project's temperatures: 35 and 19 are what a new
                // TProjet holds. The margins below are the bench's own.
                EXPECT_EQ(b.projet->TemperatureSoufflageHiver_Native(), 35) << cas;
                EXPECT_EQ(b.projet->TemperateureInterieureHiver_Native(), 19) << cas;
                EXPECT_EQ(b.projet->ConfortAvant_Native(), 0.5) << cas;
                EXPECT_EQ(b.projet->ConfortArriere_Native(), 0.37) << cas;
                EXPECT_EQ(b.projet->ConfortGauche_Native(), 0.61) << cas;
                EXPECT_EQ(b.projet->ConfortHauteur_Native(), 1.8) << cas;
                EXPECT_EQ(b.local->TemperatureSoufflageHiver_Native(), tempLocal) << cas;
            }
}

// The names too: a name typed back to the one shown is stored as shown, not as the previous key
// left it; left alone while another field is typed, it keeps a rename made elsewhere.
TEST(RetapeNombres, ANameTypedBackIsTheNameShown)
{
    // Page 7 edits the room, page 2 the project; the choices on n below pick the matching field
    // and name.
    for (int n : {7, 2}) {
        BancRetape b(false);
        // Both names are set before the page is made, so that it shows them. Both end in 1, so the
        // same two keys shorten and restore either one.
        b.local->SetNomLocal("Classe 1");
        b.projet->SetNomProjet("Lycée 1");
        auto page = b.Page(n);
        auto* e = Dans<QLineEdit>(page.get(), n == 7 ? "edNomLocal" : "edNomProjet");
        ASSERT_NE(e, nullptr);
        // Reads the model afresh at each call, so every check sees what the last key stored.
        auto nom = [&] { return n == 7 ? b.local->NomLocal() : b.projet->NomProjet(); };
        const QString montre = e->text();
        Entre(e);
        e->end(false);
        QTest::keyClick(e, Qt::Key_Backspace);
        // The name is stored at each key, exactly as typed: "Classe 1" becomes "Classe " with its
        // trailing space kept.
        EXPECT_EQ(nom(), montre.left(montre.size() - 1)) << n;
        QTest::keyClicks(e, QStringLiteral("1"));
        EXPECT_EQ(e->text(), montre) << n;
        EXPECT_EQ(nom(), montre) << n;
        // Renamed elsewhere (the tree), then a number typed: the new name stays.
        if (n == 7)
            b.local->SetNomLocal("Classe 2");
        else
            b.projet->SetNomProjet("Lycée 2");
        auto* autre = Dans<QLineEdit>(page.get(), n == 7 ? "edHauteur" : "edConfortAvant");
        Entre(autre);
        RemplacePar(autre, QStringLiteral("2"));
        // A page that wrote back all its fields when one number was typed would restore the old
        // name ending in 1. Both new names end in 2, so one check serves both pages.
        EXPECT_TRUE(nom().endsWith(QLatin1Char('2'))) << n;
    }
}
