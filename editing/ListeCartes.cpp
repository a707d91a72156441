/*
 * Builds a scrolling column of fixed-height cards whose labels and buttons run the callbacks the
 * caller passes in. The constructor puts a top-aligned layout on FlyFond inside the scroll area,
 * and cards are appended to that layout, so the order of the calls is the order on screen and the
 * add card has to be made after the others. To refill the list, empty it with Vide, add the cards,
 * then call AjusteHauteur, which counts what the layout holds at that moment.
 */
#include "editing/ListeCartes.h"

#include "shell/CouleursQuilmo.h"
#include "shell/TImageBouton.h"
#include "shell/TexteElide.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

TListeCartes::TListeCartes(QWidget* parent, const QString& nomScroll)
{
    FScroll = new QScrollArea(parent);
    FScroll->setObjectName(nomScroll);
    FScroll->setWidgetResizable(true);
    FScroll->setFrameShape(QFrame::NoFrame);
    FlyFond = new QWidget();
    FlyFond->setObjectName(QStringLiteral("lyFond"));
    FLayout = new QVBoxLayout(FlyFond);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(10);
    FLayout->setAlignment(Qt::AlignTop);
    FScroll->setWidget(FlyFond);
}

void TListeCartes::Vide()
{
    // Going backwards keeps the remaining positions valid as items are taken out. takeAt hands
    // over the layout item, which is deleted here; that does not delete the widget, so the card
    // itself goes through RetireCarte, as one of its buttons may have started this call.
    for (int i = FLayout->count() - 1; i >= 0; --i) {
        QLayoutItem* item = FLayout->takeAt(i);
        RetireCarte(item->widget());
        delete item;
    }
}

int TListeCartes::NombreCartes() const
{
    return FLayout->count();
}

void TListeCartes::AjouteCarte(const QString& prefixe, const QString& prefixeBoutons, int n, const QString& nomLabel,
                               const QString& nom, const std::vector<TBoutonCarte>& boutons,
                               std::function<void()> clicNom)
{
    const QString num = QString::number(n);
    auto* carte = new QFrame(FlyFond);
    carte->setObjectName(prefixe + num);
    carte->setFixedHeight(46);
    // The # selector ties the background to this one object name; a bare rule would also colour
    // the widgets inside the card.
    carte->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(carte->objectName(), CouleursQuilmo::AccentClair.name()));
    auto* h = new QHBoxLayout(carte);
    h->setContentsMargins(5, 5, 5, 5);
    h->setSpacing(0);
    auto* face = new QFrame(carte);
    face->setObjectName(QStringLiteral("rectFondBlanc") + num);
    face->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(face->objectName()));
    auto* fh = new QHBoxLayout(face);
    fh->setContentsMargins(15, 0, 5, 0);
    auto* lb = NomNomme(face, nomLabel + num, 13, true, CouleursQuilmo::Texte);
    lb->SetNom(nom);
    lb->setProperty("Tag", 1);
    // An empty clicNom gives a plain name: no hand cursor and no connection.
    if (clicNom) {
        lb->setCursor(Qt::PointingHandCursor);
        QObject::connect(lb, &TNomSurUneLigne::clicked, lb, clicNom);
    }
    fh->addWidget(lb, 1);
    h->addWidget(face, 1);
    auto* strip = new QFrame(carte);
    strip->setObjectName(prefixeBoutons + num);
    strip->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(strip->objectName(), CouleursQuilmo::AccentClair.name()));
    auto* sh = new QHBoxLayout(strip);
    sh->setContentsMargins(5, 0, 0, 0);
    sh->setSpacing(5);
    int k = 1;
    for (const TBoutonCarte& b : boutons) {
        // Card number, then button position from 1: the second button of card 3 is imgBouton3_2.
        const QString nomBouton = QStringLiteral("imgBouton%1_%2").arg(n).arg(k++);
        TImageBouton* img = std::holds_alternative<TPictogramme>(b.picto)
                                ? ImageNommee(strip, nomBouton, std::get<TPictogramme>(b.picto), 28, 0.6, CouleursQuilmo::Texte)
                                : ImageNommee(strip, nomBouton, std::get<TPictoEdition>(b.picto), 28, 0.6, CouleursQuilmo::Texte);
        img->setFixedWidth(36);
        img->setToolTip(b.hint);
        img->setProperty("Tag", b.tag);
        // The connection keeps its own copy of the action, so the caller's vector may go away;
        // with img as context, it ends when the button is destroyed.
        QObject::connect(img, &TImageBouton::clicked, img, b.action);
        sh->addWidget(img);
    }
    h->addWidget(strip);
    FLayout->addWidget(carte);
}

void TListeCartes::AjouteCarteAjouter(const QString& nomCarte, const QString& nomTexte, const QString& texte,
                                      std::function<void()> clic)
{
    auto* carte = new QFrame(FlyFond);
    carte->setObjectName(nomCarte);
    carte->setFixedHeight(46);
    carte->setCursor(Qt::PointingHandCursor);
    carte->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(nomCarte, CouleursQuilmo::Accent.name()));
    auto* h = new QHBoxLayout(carte);
    h->addStretch(1);
    auto* img = ImageNommee(carte, QStringLiteral("imgBoutonAjouter"), TPictogramme::Ajouter, 28, 0.9, Qt::white);
    h->addWidget(img);
    auto* lb = TexteCliquable(carte, nomTexte, texte, 13, true, Qt::white);
    h->addWidget(lb);
    h->addStretch(1);
    // At rest 0.7, 1 while the mouse is over it.
    auto* op = new QGraphicsOpacityEffect(carte);
    op->setOpacity(0.7);
    carte->setGraphicsEffect(op);
    auto anime = [op](bool dessus) {
        auto* a = new QPropertyAnimation(op, "opacity", op);
        a->setDuration(200);
        // Starting from the current opacity avoids a jump when the mouse leaves before the fade is
        // over. The animation belongs to the effect and deletes itself when it stops.
        a->setStartValue(op->opacity());
        a->setEndValue(dessus ? 1.0 : 0.7);
        a->start(QAbstractAnimation::DeleteWhenStopped);
    };
    QObject::connect(lb, &TTexteCliquable::survol, carte, anime);
    QObject::connect(lb, &TTexteCliquable::clicked, carte, clic);
    QObject::connect(img, &TImageBouton::clicked, carte, clic);
    FLayout->addWidget(carte);
}

void TListeCartes::AjusteHauteur()
{
    // 56 is the card height of 46 plus the layout spacing of 10. Three cards give 168, a little
    // more than the 158 they fill, as there is no spacing after the last.
    FlyFond->setMinimumHeight(FLayout->count() * 56);
}

void TListeCartes::VersLeBas()
{
    // The scroll range follows a new card only once the pending layout events have run; without
    // this, maximum() could still be the old one and the last card stay out of view.
    QCoreApplication::processEvents();
    FScroll->verticalScrollBar()->setValue(FScroll->verticalScrollBar()->maximum());
}
