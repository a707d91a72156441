// The settings page offscreen by component names: units straight into the session, the country
// list and its preselection, the language change asked of the router, the update switches.
#include "common/ControleNomme.h"
#include "common/RouteurEssai.h"
#include "common/TestEnv.h"
#include "editing/TfrmParametres.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "shell/Dialogues.h"
#include "shell/RegistrePages.h"
#include "shell/TImageBouton.h"
#include "translation/ChoixPays.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The base class call keeps the request for the tests to read in langues. The two setters then
// apply it to the current system, so a later InitForm preselects from the codes just chosen.
struct RouteurParametres : RouteurEssai
{
    void ChangeLangue(int pPays, int pLangue) override
    {
        RouteurEssai::ChangeLangue(pPays, pLangue);
        SystemeCourant->SetCurrentCountry(pPays);
        SystemeCourant->SetCurrentLanguage(pLangue);
    }
};

struct BancParametres
{
    TempHome home;
    TSession session;
    TSysteme systeme;
    RouteurParametres routeur;
    DialoguesEnregistres dlg{mbNo};
    // Member initialisers run before the constructor body, so these three hold the globals as they
    // were before the bench redirects them.
    TSession* oldSession = SessionCourante;
    TSysteme* oldSysteme = SystemeCourant;
    IRouteur* oldRouteur = RouteurCourant;
    std::unique_ptr<TPageBase> page;

    // The globals point to the bench before the page is made, so code that reads them finds these
    // objects. InitForm is left to each test, which can first put its own values in the session.
    // Country 1 with language 1 is what preselects "France".
    BancParametres()
    {
        SessionCourante = &session;
        SystemeCourant = &systeme;
        RouteurCourant = &routeur;
        systeme.SetCurrentCountry(1);
        systeme.SetCurrentLanguage(1);
        page.reset(RegistrePages::Pages().at(6).fabrique());
    }
    // The page goes first, while the globals still point to the bench's objects; the members
    // themselves are destroyed after this body, when the globals no longer refer to them.
    ~BancParametres()
    {
        page.reset();
        SessionCourante = oldSession;
        SystemeCourant = oldSysteme;
        RouteurCourant = oldRouteur;
    }
    template <typename T>
    T* Enfant(const char* nom)
    {
        return Dans<T>(page->lyParent(), QString::fromLatin1(nom));
    }
};

TEST(ChoixPays, EveryEntryIsPreselectedFromItsOwnCodesAndEveryColumnButTheRegionalFrenchCanBeChosen)
{
    QSet<int> langues;
    // A round trip: the codes of entry i must lead back to i, so two entries with the same country
    // and language would fail here.
    for (size_t i = 0; i < EntreesPays.size(); ++i) {
        const TEntreePays& e = EntreesPays[i];
        EXPECT_EQ(IndexPaysPreselectionne(e.pays, e.langue), int(i)) << e.texte;
        langues.insert(e.langue);
    }
    for (int l = 1; l <= 17; ++l)
        if (l != 7 && l != 8) {
            EXPECT_TRUE(langues.contains(l)) << "language " << l << " cannot be chosen";
        }
    // Systems that no entry names exactly.
    const struct
    {
        int pays, langue;
        const char* entree;
    } cas[] = {{11, 8, "Belgique (Français)"},      {11, 3, "België (Nederlands)"},
               {2, 3, "United Kingdom (English)"}, {8, 5, "United States (English)"},
               {9, 1, "Canada (Français)"},        {9, 3, "Canada (English)"},
               {12, 1, "Autre (Français)"},        {12, 8, "Autre (Français)"},
               {12, 3, "Other (English)"},         {10, -1, "China (English)"}};
    // Comparing the text rather than the index lets the list be reordered. EXPECT_STREQ is needed
    // because both sides are C strings, which EXPECT_EQ would compare by address.
    for (const auto& c : cas)
        EXPECT_STREQ(EntreesPays[size_t(IndexPaysPreselectionne(c.pays, c.langue))].texte, c.entree)
            << c.pays << "/" << c.langue;
}

TEST(Parametres, UnitsShowTheSessionsCodeAndAChoiceWritesItAtOnce)
{
    BancParametres b;
    b.session.SetUniteDebit(3);
    b.session.SetUnitePression(9); // not a code of the list
    b.page->InitForm();
    auto* cbDebit = b.Enfant<QComboBox>("cbDebit");
    ASSERT_EQ(cbDebit->count(), 4);
    EXPECT_EQ(cbDebit->currentText(), QString::fromUtf8("m³/s"));
    EXPECT_EQ(b.session.UniteDebit(), 3) << "filling is not a choice";
    auto* cbPression = b.Enfant<QComboBox>("cbPression");
    EXPECT_EQ(cbPression->currentIndex(), 0);
    EXPECT_EQ(b.session.UnitePression(), 9) << "kept until the user chooses";

    cbDebit->setCurrentIndex(cbDebit->findText("CFM"));
    EXPECT_EQ(b.session.UniteDebit(), 4);
    auto* cbTemp = b.Enfant<QComboBox>("cbTemp");
    // Rows count from 0 and these codes from 1, so row 1 stores 2.
    cbTemp->setCurrentIndex(1);
    EXPECT_EQ(b.session.UniteTemperature(), 2);

    // A combo emptied by the program reports -1: never written.
    cbTemp->clear();
    // Adding one to the reported -1 without a check would have stored 0 here.
    EXPECT_EQ(b.session.UniteTemperature(), 2);

    // Coming back shows the session's units again.
    b.page->InitForm();
    // The combos are looked up again after InitForm, so the test does not rely on the page keeping
    // the same widgets.
    EXPECT_EQ(b.Enfant<QComboBox>("cbDebit")->currentText(), "CFM");
    EXPECT_EQ(b.Enfant<QComboBox>("cbTemp")->currentIndex(), 1);
}

TEST(Parametres, ACountryChangesLanguageThroughTheRouterAndIsPreselectedAgain)
{
    BancParametres b;
    b.page->InitForm();
    auto* cb = b.Enfant<QComboBox>("cbCountry");
    ASSERT_EQ(cb->count(), int(EntreesPays.size()));
    EXPECT_EQ(cb->currentText(), "France");
    EXPECT_TRUE(b.routeur.langues.empty()) << "preselection is not a choice";

    cb->setCurrentIndex(cb->findText(QString::fromUtf8("España")));
    ASSERT_EQ(b.routeur.langues.size(), 1u);
    // Country comes first, then language. Both are 5 for this entry, so it is the Belgian case
    // below, 11 and 1, that tells them apart.
    EXPECT_EQ(b.routeur.langues[0], std::make_pair(5, 5));

    cb->setCurrentIndex(cb->findText(QString::fromUtf8("Belgique (Français)")));
    // Country 11 has a Dutch entry too, so the page needs the language as well as the country to
    // come back to this one.
    b.page->InitForm();
    EXPECT_EQ(b.Enfant<QComboBox>("cbCountry")->currentText(), QString::fromUtf8("Belgique (Français)"));
    EXPECT_EQ(b.systeme.CurrentCountry(), 11);
    EXPECT_EQ(b.systeme.CurrentLanguage(), 1);
}

TEST(Parametres, SwitchesNotesAndOk)
{
    BancParametres b;
    // The two settings start at opposite values and each is flipped below, so a box tied to the
    // wrong setting or stuck in one state is noticed.
    b.session.SetMajAuto(false);
    b.session.SetDebloquerVkInf2ms(true);
    b.page->InitForm();
    auto* checkMaj = b.Enfant<QCheckBox>("checkMaj");
    auto* checkVk = b.Enfant<QCheckBox>("checkDebloquerVkInf2ms");
    EXPECT_FALSE(checkMaj->isChecked());
    EXPECT_TRUE(checkVk->isChecked());
    checkMaj->setChecked(true);
    checkVk->setChecked(false);
    // Both values are already in the session before imgValider is clicked: the boxes write on
    // change, and OK is only expected to count one return.
    EXPECT_TRUE(b.session.MajAuto());
    EXPECT_FALSE(b.session.DebloquerVkInf2ms());
    EXPECT_TRUE(b.dlg.Demandes().isEmpty()) << "switching the check on starts none";

    QTest::mouseClick(b.Enfant<QLabel>("Text1"), Qt::LeftButton);
    EXPECT_EQ(b.routeur.notesDeVersion, 1);
    QTest::mouseClick(b.Enfant<TImageBouton>("imgValider"), Qt::LeftButton);
    EXPECT_EQ(b.routeur.retours, 1);
}

} // namespace
