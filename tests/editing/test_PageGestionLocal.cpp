// The room management page driven offscreen through its component names: cards, selection, the
// modification panel, the slot panel and the room buttons.
#include "catalogue/TBaseDiffuseur.h"
#include "BaseDemo.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/u_nextPage.h"
#include "common/Construit.h"
#include "common/ControleNomme.h"
#include "common/RouteurEssai.h"
#include "common/TestEnv.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "shell/Dialogues.h"
#include "shell/ControlesPage.h"
#include "shell/NumberEdit.h"
#include "shell/RegistrePages.h"
#include "shell/TPageBase.h"
#include "shell/VerificationAjustement.h"
#include "translation/TTranslation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <variant>

namespace {

struct RouteurGestion : RouteurEssai
{
    QStringList titres;
    TObjetASupprimer objet;
    QList<std::pair<TLocal*, int>> noeuds;
    void DemandeSuppression(const QString& titre, const QString&, const QString&, const TObjetASupprimer& o) override
    {
        titres << titre;
        objet = o;
    }
    void UpdateProjetDansTree(TLocal* l, int t) override { noeuds.append({l, t}); }
};

// A terminal of the family on a line valid at its flow, on the ceiling or the left wall.
TUnite* Pose(TLocal& l, int idFam, int D, int L, int H, double debit, bool plafond)
{
    auto* d = Famille(idFam);
    TUnite* u = Construit::Unite(l, idFam);
    THypotheseCalcul h = InitHypotheseCalcul();
    h.psens_air = 1;
    h.ppose = plafond ? 2 : 1;
    h.pDebit = debit;
    h.pVT = 0.25;
    h.pIsEffetParoi = plafond;
    d->CalculeIndicateurs(h, true);
    u->TerminalLigne()->CopyFrom(d->GetLigneFromDim(D, L, H));
    u->SetHypotheses(h);
    u->SetFormeJetDAir(d->FormeJetDair);
    const int n = l.ListeUnites().Count();
    if (plafond) {
        u->SetNormale3D(TNormale3D(0, 0, -1));
        u->SetCentre(TPoint3DQuilmo(-2.5 + 0.6 * (n % 9), -1.5 + (n / 9) * 0.3, l.Hauteur_Native() / 2 - 0.04));
        u->SetDimXReele(L / 1000.0);
        u->SetDimYReele(d->is_diffuseur_fentes_reglables ? 0.1 : H / 1000.0);
        u->SetDimZReele(0.08);
    } else {
        u->SetNormale3D(TNormale3D(1, 0, 0));
        u->SetCentre(TPoint3DQuilmo(-l.Longueur_Native() / 2 + 0.04, -1.5 + 0.5 * (n % 6), 0.5));
        u->SetDimXReele(0.08);
        u->SetDimYReele(L / 1000.0);
        u->SetDimZReele(H / 1000.0);
    }
    if (d->is_diffuseur_fentes_reglables) {
        u->SetNombreFentesReglables(H);
        u->SetNumConfigFentesReglables(1);
    }
    return u;
}

struct BancGestion
{
    TempHome home;
    TSession session;
    TSysteme systeme;
    RouteurGestion routeur;
    DialoguesEnregistres dlg{mbNo};
    TSession* oldSession = SessionCourante;
    TSysteme* oldSysteme = SystemeCourant;
    IRouteur* oldRouteur = RouteurCourant;
    TBaseTech* oldBase = BaseTechCourante;
    TProjet* projet = nullptr;
    TLocal* local = nullptr;
    std::unique_ptr<TPageBase> page;

    BancGestion()
    {
        SessionCourante = &session;
        SystemeCourant = &systeme;
        RouteurCourant = &routeur;
        BaseTechCourante = &Base();
        projet = new TProjet(&session);
        session.ListeProjets().Add(projet);
        local = Construit::LocalSeul(*projet);
        local->SetLongueur_Native(8);
        local->SetLargeur_Native(6);
        local->SetHauteur_Native(3);
        ProjetCourant = projet;
        BatimentCourant = local->Pere();
        LocalCourant = local;
        page.reset(RegistrePages::Pages().at(14).fabrique());
        page->resize(1280, 800);
        page->show();
    }
    ~BancGestion()
    {
        page.reset();
        ProjetCourant = nullptr;
        BatimentCourant = nullptr;
        LocalCourant = nullptr;
        UniteCourante = nullptr;
        SessionCourante = oldSession;
        SystemeCourant = oldSysteme;
        RouteurCourant = oldRouteur;
        BaseTechCourante = oldBase;
    }
    template <typename T>
    T* Enfant(const QString& nom)
    {
        return Dans<T>(page->lyParent(), nom);
    }
    // Scrolls the card list to its end, as the user would to reach the last cards.
    void AuBas()
    {
        QCoreApplication::sendPostedEvents();
        auto* barre = Enfant<QScrollArea>(QStringLiteral("sbListeUnites"))->verticalScrollBar();
        barre->setValue(barre->maximum());
    }
    int CartesFaites() const
    {
        int n = 0;
        for (QWidget* w : page->lyParent()->findChildren<QWidget*>())
            n += w->objectName().startsWith(QStringLiteral("lyCardUnite"));
        return n;
    }
    void Clic(const QString& nom)
    {
        auto* w = Enfant<QWidget>(nom);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }
};

} // namespace

TEST(PageGestionLocal, CardsAreNamedAndPlacedByTheirRank)
{
    BancGestion b;
    for (int i = 0; i < 11; ++i)
        Pose(*b.local, 3, 0, 400, 150, 450, false);
    b.local->ListeUnites().Items(10)->SetSelected(true);
    b.page->InitForm();
    b.AuBas();
    auto* c9 = b.Enfant<QWidget>(QStringLiteral("lyCardUnite09"));
    auto* c10 = b.Enfant<QWidget>(QStringLiteral("lyCardUnite10"));
    ASSERT_TRUE(c9 && c10);
    EXPECT_EQ(c9->y(), 9 * 70);
    EXPECT_EQ(c10->y(), 10 * 70);
    EXPECT_EQ(c10->height(), 65);
    // Each figure at its own width, whole, inside the card.
    for (const char* nom : {"lbInfoDebit10", "lbInfoLt10", "lbDimUnite10"}) {
        auto* l = b.Enfant<QLabel>(QString::fromLatin1(nom));
        EXPECT_FALSE(l->text().isEmpty()) << nom;
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << nom;
        EXPECT_LE(l->mapTo(c10, QPoint(l->width(), 0)).x(), c10->width()) << nom;
    }
    EXPECT_TRUE(b.Enfant<QCheckBox>(QStringLiteral("cbSelectUnite10"))->isChecked());
    EXPECT_FALSE(b.Enfant<QCheckBox>(QStringLiteral("cbSelectUnite09"))->isChecked());
    EXPECT_EQ(c10->layout(), nullptr);
    EXPECT_EQ(b.Enfant<QLabel>(QStringLiteral("lbNbUnitesSelectionnees"))->text(), QStringLiteral("1"));
    // Shown again: the cards are rebuilt under the same names, no duplicates.
    b.page->InitForm();
    EXPECT_EQ(b.page->lyParent()->findChildren<QWidget*>(QStringLiteral("lyCardUnite10")).size(), 1);
}

// A long room: only the cards in view are made; ticking all reaches the others, which show it
// when they scroll into view, and the count and the panel cover every terminal.
TEST(PageGestionLocal, CardsAreMadeAsTheyScrollIntoView)
{
    BancGestion b;
    for (int i = 0; i < 40; ++i)
        Pose(*b.local, 3, 0, 400, 150, 450, false);
    b.page->InitForm();
    QCoreApplication::sendPostedEvents();
    const int enVue = b.CartesFaites();
    EXPECT_GT(enVue, 1);
    EXPECT_LT(enVue, 20);
    EXPECT_EQ(b.page->lyParent()->findChild<QWidget*>(QStringLiteral("lyCardUnite39")), nullptr);
    EXPECT_EQ(b.Enfant<QWidget>(QStringLiteral("lyListeUnites"))->minimumHeight(), 40 * 70);

    b.Clic(QStringLiteral("lbSelectionnerTous"));
    for (TUnite* u : b.local->ListeUnites())
        EXPECT_TRUE(u->Selected());
    EXPECT_EQ(b.Enfant<QLabel>(QStringLiteral("lbNbUnitesSelectionnees"))->text(), QStringLiteral("40"));

    b.AuBas();
    auto* derniere = b.Enfant<QWidget>(QStringLiteral("lyCardUnite39"));
    ASSERT_NE(derniere, nullptr);
    EXPECT_EQ(derniere->y(), 39 * 70);
    EXPECT_TRUE(b.Enfant<QCheckBox>(QStringLiteral("cbSelectUnite39"))->isChecked());
    EXPECT_EQ(b.page->lyParent()->findChildren<QWidget*>(QStringLiteral("lyCardUnite00")).size(), 1);
    b.Clic(QStringLiteral("lyCardUnite39"));
    EXPECT_FALSE(b.local->ListeUnites().Items(39)->Selected());
    EXPECT_EQ(b.Enfant<QLabel>(QStringLiteral("lbNbUnitesSelectionnees"))->text(), QStringLiteral("39"));
    EXPECT_FALSE(b.Enfant<QCheckBox>(QStringLiteral("cbSelectionnerTous"))->isChecked());

    // Unticking all from the end also reaches the first cards, made or not.
    b.Clic(QStringLiteral("lbSelectionnerTous"));
    b.Clic(QStringLiteral("lbSelectionnerTous"));
    for (TUnite* u : b.local->ListeUnites())
        EXPECT_FALSE(u->Selected());
    auto* barre = b.Enfant<QScrollArea>(QStringLiteral("sbListeUnites"))->verticalScrollBar();
    barre->setValue(0);
    EXPECT_FALSE(b.Enfant<QCheckBox>(QStringLiteral("cbSelectUnite00"))->isChecked());
    EXPECT_EQ(b.page->lyParent()->findChildren<QWidget*>(QStringLiteral("lyCardUnite00")).size(), 1);
}

// At the room the main window gives page 14 at 1280 x 800, in every language: every figure of
// the summary and of the cards is shown whole (the summary on two lines, the cards' texts in rows
// of their own widths), the only text cut is a family name, after a word and whole in its tip.
TEST(PageGestionLocal, EveryFigureShowsWholeInEveryLanguage)
{
    BancGestion b;
    b.page->resize(990, 720);
    Pose(*b.local, 3, 0, 400, 150, 450, false);
    Pose(*b.local, 8, 160, 0, 0, 300, true);
    Pose(*b.local, 5, 0, 300, 8, 150, true);
    Pose(*b.local, 7, 0, 400, 150, 300, false)->Hypotheses().psens_air = 8;
    Pose(*b.local, 7, 0, 400, 150, 300, false)->Hypotheses().psens_air = 3;
    TTranslation tables;
    tables.LoadCsv(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/"));
    TTranslation* avant = TranslationCourante;
    TranslationCourante = &tables;
    for (int langue = 1; langue <= NbLangues; ++langue) {
        SCOPED_TRACE(CodesLangues[static_cast<size_t>(langue)]);
        tables.TranslateLesMessages(langue);
        b.page->InitForm();
        QCoreApplication::sendPostedEvents();
        QStringList misfits;
        for (const TMalAjuste& m : ControlesMalAjustes(b.page->lyParent(), b.page->size()))
            misfits << m.Ligne(14);
        EXPECT_TRUE(misfits.isEmpty()) << misfits.join(u'\n').toStdString();
        // The figures are what the cards were given, never a part of it.
        for (int k = 0; k < b.local->ListeUnites().Count(); ++k)
            for (const char* nom : {"lbInfoPdc", "lbInfoDebit", "lbInfoLt", "lbDimUnite"}) {
                auto* l = b.Enfant<QLabel>(NomControle(QString::fromLatin1(nom), k));
                ASSERT_NE(l, nullptr) << nom << k;
                EXPECT_FALSE(l->text().contains(QChar(0x2026))) << l->text().toStdString();
            }
    }
    tables.TranslateLesMessages(1);
    TranslationCourante = avant;
}

// A family name too long for its card is cut after a word and shown whole in its tool tip; it
// follows the card's width, and the figures stay whole.
TEST(PageGestionLocal, ANameCutBetweenWordsKeepsTheProductsNameAndShowsWholeInItsTip)
{
    BancGestion b;
    TTranslation tables;
    tables.LoadCsv(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/"));
    tables.language = 1;
    struct Remet
    {
        TTranslation* t;
        ~Remet() { TranslationCourante = t; }
    } remet{TranslationCourante};
    TranslationCourante = &tables;
    Pose(*b.local, 3, 0, 400, 150, 450, false);
    const QString titre = GetLibelleFamille(3);
    ASSERT_TRUE(titre.contains(u' ')) << titre.toStdString();
    b.page->InitForm();
    QCoreApplication::sendPostedEvents();
    auto* nom = b.Enfant<QLabel>(QStringLiteral("lbNomUnite00"));
    EXPECT_EQ(nom->text(), titre);
    EXPECT_TRUE(nom->toolTip().isEmpty());
    b.page->resize(560, 800);
    QCoreApplication::sendPostedEvents();
    ASSERT_LT(nom->width(), nom->fontMetrics().horizontalAdvance(titre)) << "the narrow page leaves the title no room";
    // The generic part gives way: the product's own name, at the end of the French name, stays.
    EXPECT_TRUE(nom->text().contains(QChar(0x2026))) << nom->text().toStdString();
    EXPECT_TRUE(nom->text().endsWith(QStringLiteral(" Lumen"))) << nom->text().toStdString();
    EXPECT_EQ(nom->toolTip(), titre);
    EXPECT_EQ(JugeCoupe(nom->text(), titre, nom->toolTip(), true), TJugementCoupe::Admise) << nom->text().toStdString();
    for (const TMalAjuste& m : ControlesMalAjustes(b.page->lyParent(), b.page->size()))
        ADD_FAILURE() << m.Ligne(14).toStdString();
    b.page->resize(1280, 800);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(nom->text(), titre);
}

TEST(PageGestionLocal, ClicksSelectAllAndTheModificationPanel)
{
    BancGestion b;
    TUnite* g1 = Pose(*b.local, 3, 0, 400, 150, 450, false);
    TUnite* g2 = Pose(*b.local, 3, 0, 400, 150, 450, false);
    Pose(*b.local, 8, 160, 0, 0, 300, false);
    b.page->InitForm();
    b.Clic(QStringLiteral("lyCardUnite00"));
    b.Clic(QStringLiteral("lyCardUnite01"));
    EXPECT_TRUE(g1->Selected());
    EXPECT_TRUE(g2->Selected());
    EXPECT_EQ(b.Enfant<QLabel>(QStringLiteral("lbNbUnitesSelectionnees"))->text(), QStringLiteral("2"));
    EXPECT_FALSE(b.Enfant<QCheckBox>(QStringLiteral("cbSelectionnerTous"))->isChecked());
    EXPECT_FALSE(b.Enfant<QWidget>(QStringLiteral("lyDiametre"))->isVisibleTo(b.page->lyParent()));
    EXPECT_TRUE(b.Enfant<QWidget>(QStringLiteral("lyL"))->isVisibleTo(b.page->lyParent()));
    EXPECT_GT(b.Enfant<QComboBox>(QStringLiteral("cbL"))->count(), 1);

    // Empty means unchanged: not marked. A flow that is not a number is marked, never applied.
    auto* ed = b.Enfant<NumberEdit>(QStringLiteral("edDebit"));
    EXPECT_FALSE(ed->Refused());
    ed->setText(QStringLiteral("abc"));
    b.Clic(QStringLiteral("Label5"));
    EXPECT_TRUE(ed->Refused());
    EXPECT_DOUBLE_EQ(g1->Hypotheses().pDebit, 450);
    // Beyond what any room takes, in the unit of the page's entry: marked as typed, never applied.
    b.session.SetUniteDebit(1);
    b.page->InitForm();
    ed = b.Enfant<NumberEdit>(QStringLiteral("edDebit"));
    ed->setText(QStringLiteral("300000"));
    EXPECT_TRUE(ed->Refused());
    EXPECT_TRUE(ed->toolTip().contains(QStringLiteral("277777 l/s"))) << ed->toolTip().toStdString();
    b.Clic(QStringLiteral("Label5"));
    EXPECT_DOUBLE_EQ(g1->Hypotheses().pDebit, 450);
    b.session.SetUniteDebit(2);
    b.page->InitForm();
    // A valid one is applied to both; the cards are rebuilt and stay ticked.
    const TDateTime avant = b.projet->DateModification();
    b.Enfant<NumberEdit>(QStringLiteral("edDebit"))->setText(QStringLiteral("400"));
    b.Clic(QStringLiteral("Label5"));
    EXPECT_DOUBLE_EQ(g1->Hypotheses().pDebit, 400);
    EXPECT_DOUBLE_EQ(g2->Hypotheses().pDebit, 400);
    EXPECT_NE(b.projet->DateModification(), avant);
    EXPECT_TRUE(b.Enfant<QCheckBox>(QStringLiteral("cbSelectUnite00"))->isChecked());
    EXPECT_TRUE(b.Enfant<QCheckBox>(QStringLiteral("cbSelectUnite01"))->isChecked());
    EXPECT_TRUE(b.Enfant<QLabel>(QStringLiteral("lbInfoDebit00"))->text().contains(QStringLiteral("400")));

    // Select all, then none; delete asks the shell for the selected list.
    b.Clic(QStringLiteral("lbSelectionnerTous"));
    EXPECT_TRUE(b.Enfant<QCheckBox>(QStringLiteral("cbSelectionnerTous"))->isChecked());
    EXPECT_EQ(b.Enfant<QLabel>(QStringLiteral("lbNbUnitesSelectionnees"))->text(), QStringLiteral("3"));
    b.Clic(QStringLiteral("lbSupprimerSelection"));
    ASSERT_TRUE(std::holds_alternative<QList<TUnite*>>(b.routeur.objet));
    EXPECT_EQ(std::get<QList<TUnite*>>(b.routeur.objet).size(), 3);
    b.Clic(QStringLiteral("lbSelectionnerTous"));
    EXPECT_FALSE(g1->Selected());
    EXPECT_FALSE(b.Enfant<QWidget>(QStringLiteral("lySupprimer"))->isVisibleTo(b.page->lyParent()));
}

// Terminals ticked elsewhere (the options page) before page 14 opens: as the router shows it, the
// page fades in and the modification panel with it, and it is there once the fade is over, at
// every visit.
TEST(PageGestionLocal, ThePanelShowsWhenThePageOpensWithTerminalsTicked)
{
    BancGestion b;
    Pose(*b.local, 3, 0, 400, 150, 450, false)->SetSelected(true);
    Pose(*b.local, 3, 0, 400, 150, 450, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(b.page.get()));
    for (int visite = 0; visite < 3; ++visite) {
        SCOPED_TRACE(visite);
        b.page->InitForm();
        b.page->FonduEntree();
        QTest::qWait(600);
        QCoreApplication::sendPostedEvents();
        auto* panneau = b.Enfant<QWidget>(QStringLiteral("lyModifications"));
        EXPECT_TRUE(panneau->isEnabled());
        EXPECT_TRUE(b.Enfant<QWidget>(QStringLiteral("edDebit"))->isVisibleTo(b.page->lyParent()));
        const auto* effet = qobject_cast<QGraphicsOpacityEffect*>(panneau->graphicsEffect());
        EXPECT_TRUE(!effet || effet->opacity() == 1.0) << "opacity " << (effet ? effet->opacity() : 1.0);
        // What the user sees: the accent "Modifier" drawn in the page's picture.
        auto* modifier = b.Enfant<QWidget>(QStringLiteral("Label5"));
        const QImage image = b.page->grab(QRect(modifier->mapTo(b.page.get(), QPoint(0, 0)), modifier->size())).toImage();
        int accent = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                accent += c.red() > 180 && c.blue() < 120;
            }
        EXPECT_GT(accent, 10) << "the panel is blank: " << modifier->isVisible() << " " << modifier->width() << "x"
                              << modifier->height() << " at " << modifier->mapTo(b.page.get(), QPoint(0, 0)).x() << ","
                              << modifier->mapTo(b.page.get(), QPoint(0, 0)).y() << " effect "
                              << (panneau->graphicsEffect() != nullptr) << " page effect "
                              << (b.page->lyParent()->graphicsEffect() != nullptr) << " image " << image.width();
        // Unticked and ticked again while shown: the panel fades out and back.
        if (visite == 1) {
            b.Clic(QStringLiteral("lyCardUnite00"));
            QTest::qWait(300);
            EXPECT_FALSE(panneau->isEnabled());
            b.Clic(QStringLiteral("lyCardUnite00"));
            QTest::qWait(400);
            effet = qobject_cast<QGraphicsOpacityEffect*>(panneau->graphicsEffect());
            EXPECT_TRUE(!effet || effet->opacity() == 1.0);
        }
    }
}

TEST(PageGestionLocal, SlotPanelOpensFromTheMoreInfoPicture)
{
    BancGestion b;
    Pose(*b.local, 3, 0, 400, 150, 450, false);
    TUnite* fentes = Pose(*b.local, 5, 0, 300, 8, 150, true);
    const double vk = fentes->TerminalLigne()->indicateurs->vk;
    b.page->InitForm();
    EXPECT_EQ(b.page->lyParent()->findChild<QWidget*>(QStringLiteral("imgCardMoreInfoAk00")), nullptr);
    auto* plus = b.Enfant<QAbstractButton>(QStringLiteral("imgCardMoreInfoLt01"));
    ASSERT_NE(plus, nullptr);
    QTest::mouseClick(plus, Qt::LeftButton, {}, QPoint(7, 7));
    EXPECT_FALSE(fentes->Selected()) << "the picture's click is not the card's";
    auto* panneau = b.Enfant<QWidget>(QStringLiteral("lyInfoAk"));
    EXPECT_TRUE(panneau->isVisible());
    auto* opacite = qobject_cast<QGraphicsOpacityEffect*>(panneau->graphicsEffect());
    ASSERT_NE(opacite, nullptr);
    auto* cadre = b.Enfant<QWidget>(QStringLiteral("rectInfoAk"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return panneau->height() >= cadre->height() && opacite->opacity() == 1.0; }, 3000))
        << "the panel grows and fades in";
    EXPECT_EQ(cadre->height(), 84);
    EXPECT_TRUE(b.Enfant<QLabel>(QStringLiteral("lbInfo1Ak"))->text().startsWith(MessagesTraduits::lb_Ak));
    EXPECT_FALSE(b.Enfant<QLabel>(QStringLiteral("lbInfo1Tm"))->text().isEmpty());
    EXPECT_FALSE(b.Enfant<QLabel>(QStringLiteral("lbInfo2Ak"))->isVisible());
    EXPECT_EQ(fentes->TerminalLigne()->indicateurs->vk, vk);
    QEvent quitte(QEvent::Leave);
    QApplication::sendEvent(panneau, &quitte);
    EXPECT_TRUE(panneau->isVisible()) << "it fades out first";
    EXPECT_TRUE(QTest::qWaitFor([panneau] { return !panneau->isVisible(); }, 3000));
    EXPECT_EQ(opacite->opacity(), 0.0);
    EXPECT_EQ(panneau->height(), 0);
}

// With the demo resources the card shows its product's photo and the slot panel its drawing,
// whatever the case the catalogue writes their file names in.
TEST(PageGestionLocal, PhotoAndSlotDrawingFromTheResourceFolder)
{
    BancGestion b;
    ScopedEnv ressource("QUILMO3D_RESSOURCE", QUILMO_SOURCE_DIR "Ressource/");
    b.systeme.InitChemins(QStringLiteral("/nowhere/"));
    TProduitsNextPage* avant = ProduitsNextPageCourants;
    TProduitsNextPage index(1, b.systeme.PathRessource());
    ProduitsNextPageCourants = &index;
    Pose(*b.local, 3, 0, 400, 150, 450, false);
    Pose(*b.local, 5, 0, 300, 8, 150, true);
    b.page->InitForm();
    QCoreApplication::sendPostedEvents();
    for (const char* nom : {"imgCard00", "imgCard01"}) {
        auto* photo = b.Enfant<QLabel>(QString::fromLatin1(nom));
        ASSERT_NE(photo, nullptr);
        EXPECT_FALSE(photo->pixmap().isNull()) << nom;
    }
    auto* plus = b.Enfant<QAbstractButton>(QStringLiteral("imgCardMoreInfoAk01"));
    ASSERT_NE(plus, nullptr);
    plus->click();
    auto* dessin = b.Enfant<QLabel>(QStringLiteral("imgFentesUnite"));
    EXPECT_FALSE(dessin->pixmap().isNull());
    EXPECT_TRUE(dessin->isVisibleTo(b.page->lyParent()));
    ProduitsNextPageCourants = avant;
}

// The page acts on the room it was filled from, even when the current room moved on.
TEST(PageGestionLocal, RoomButtonsActOnTheRoomShown)
{
    BancGestion b;
    TLocal* autre = Construit::Local(*b.local->Pere());
    b.page->InitForm();
    LocalCourant = autre;
    b.Clic(QStringLiteral("imgMoveDown"));
    EXPECT_EQ(b.local->Pere()->ListeLocaux().IndexOf(b.local), 1);
    b.Clic(QStringLiteral("imgDupliquer"));
    EXPECT_EQ(b.local->Pere()->ListeLocaux().Count(), 3);
    EXPECT_EQ(LocalCourant, b.local);
    b.Clic(QStringLiteral("imgSupprimer"));
    ASSERT_TRUE(std::holds_alternative<TLocal*>(b.routeur.objet));
    EXPECT_EQ(std::get<TLocal*>(b.routeur.objet), b.local);
    // The room's name in the title between the quotation marks of the language.
    {
        TTranslation tables;
        struct Remet
        {
            TTranslation* t;
            ~Remet() { TranslationCourante = t; }
        } remet{TranslationCourante};
        TranslationCourante = &tables;
        const struct
        {
            int langue;
            QString nom;
        } cas[] = {{1, QStringLiteral("\u00AB\u00A0%1\u00A0\u00BB")},
                   {8, QStringLiteral("\u00AB\u00A0%1\u00A0\u00BB")},
                   {2, QStringLiteral("\"%1\"")}};
        for (const auto& c : cas) {
            tables.language = c.langue;
            b.Clic(QStringLiteral("imgSupprimer"));
            EXPECT_TRUE(b.routeur.titres.back().endsWith(u' ' + c.nom.arg(b.local->NomLocal())))
                << c.langue << " " << b.routeur.titres.back().toStdString();
        }
    }
    b.Clic(QStringLiteral("imgInterdits"));
    EXPECT_EQ(b.routeur.pages.back(), 16);
}

// The page left, then its room deleted (kept alive here, so that what the page still holds of it
// shows): shown again without a room, "select all" reaches none of the gone room's terminals and the
// page offers nothing to change or delete.
TEST(PageGestionLocal, LeftPageKeepsNothingOfItsRoom)
{
    BancGestion b;
    for (int i = 0; i < 3; ++i)
        Pose(*b.local, 3, 0, 400, 150, 450, false);
    b.page->InitForm();
    b.Clic(QStringLiteral("lyCardUnite00"));
    ASSERT_EQ(b.CartesFaites(), 3);
    ASSERT_EQ(b.Enfant<QLabel>(QStringLiteral("lbNbUnitesSelectionnees"))->text(), QStringLiteral("1"));

    b.page->ClearCardsListeUnites(); // what the router does on leaving the page
    const std::unique_ptr<TLocal> parti = b.local->Pere()->ListeLocaux().Extract(b.local);
    ASSERT_NE(parti, nullptr);
    b.local = nullptr;
    LocalCourant = nullptr;
    b.page->InitForm();
    EXPECT_EQ(b.CartesFaites(), 0);
    b.Clic(QStringLiteral("lbSelectionnerTous"));
    for (TUnite* u : parti->ListeUnites())
        EXPECT_EQ(u->Selected(), u == parti->ListeUnites()[0]) << "terminal " << u->NumUnite();
    EXPECT_EQ(b.Enfant<QLabel>(QStringLiteral("lbNbUnitesSelectionnees"))->text(), QStringLiteral("0"));
    EXPECT_FALSE(b.Enfant<QCheckBox>(QStringLiteral("cbSelectionnerTous"))->isChecked());
    b.Clic(QStringLiteral("lbSupprimerSelection"));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(b.routeur.objet));
}

// A room without terminals: no cards, no level at the listening point, its table hidden; the
// global level turns red only above the target.
TEST(PageGestionLocal, SoundTableAndAnEmptyRoom)
{
    BancGestion b;
    b.page->InitForm();
    EXPECT_FALSE(b.Enfant<QWidget>(QStringLiteral("lyListeTerminaux"))->isVisibleTo(b.page->lyParent()));
    EXPECT_FALSE(b.Enfant<QWidget>(QStringLiteral("Layout26"))->isVisibleTo(b.page->lyParent()));
    EXPECT_TRUE(b.Enfant<QLabel>(QStringLiteral("lbTitrePressionAcoustique"))->font().italic());

    Pose(*b.local, 3, 0, 400, 150, 450, false);
    b.local->SetNrdbA(0);
    b.page->InitForm();
    EXPECT_TRUE(b.Enfant<QWidget>(QStringLiteral("Layout26"))->isVisibleTo(b.page->lyParent()));
    EXPECT_FALSE(b.Enfant<QLabel>(QStringLiteral("lbTitrePressionAcoustique"))->font().italic());
    auto* global = b.Enfant<QLabel>(QStringLiteral("lbGlobal"));
    EXPECT_FALSE(global->text().isEmpty());
    EXPECT_EQ(global->palette().color(QPalette::WindowText), QColor::fromRgba(0xFFFF0000));
    b.local->SetNrdbA(200);
    b.page->InitForm();
    EXPECT_EQ(global->palette().color(QPalette::WindowText), QColor::fromRgba(0xFF000000));
}
