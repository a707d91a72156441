/*
 * Turns a request into a message box and the pressed button into an answer. The usual forms fill a
 * TDemandeMessage for MessageDlg, which asks an installed replacement first, answers by itself
 * when no widget application runs, and otherwise executes the box from BoiteMessage. Buttons carry
 * their answer as a property, so the result does not depend on captions or order. The warning that
 * does not wait makes the same checks but builds its own box.
 */
#include "shell/Dialogues.h"

#include "model/MessagesTraduits.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

namespace
{
// Holds the one replacement shared by the whole program; an empty function means real dialogs.
TRepondeurDialogues& Repondeur()
{
    static TRepondeurDialogues r;
    return r;
}

QString Libelle(const QString& traduit, const char* secours)
{
    return traduit.isEmpty() ? QString::fromUtf8(secours) : traduit;
}

// The order of the tests is the rule: Yes, No and Cancel together (11) give Cancel, Yes and No (3)
// give No.
TBoutonMessage ReponseDeFermeture(TBoutonsMessage boutons)
{
    if (boutons & mbCancel)
        return mbCancel;
    if (boutons & mbNo)
        return mbNo;
    return mbOK;
}

// The window a box stands centred over: the active one, else the program's main window (a check that
// answers at start-up, before any window was activated, would otherwise stand in the screen's centre).
QWidget* FenetreDesBoites()
{
    if (QWidget* w = QApplication::activeWindow())
        return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible() && !w->isMinimized())
            return w;
    return nullptr;
}

// The answer a box's button stands for.
constexpr const char* ProprieteReponse = "Reponse";
} // namespace

std::unique_ptr<QMessageBox> BoiteMessage(const TDemandeMessage& demande, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setObjectName(QStringLiteral("dlgMessage"));
    box->setWindowTitle(QApplication::applicationDisplayName());
    box->setText(demande.texte);
    if (!demande.details.isEmpty())
        box->setDetailedText(demande.details);
    switch (demande.type) {
    case TTypeMessage::Confirmation: box->setIcon(QMessageBox::Question); break;
    case TTypeMessage::Information: box->setIcon(QMessageBox::Information); break;
    case TTypeMessage::Avertissement: box->setIcon(QMessageBox::Warning); break;
    case TTypeMessage::Erreur: box->setIcon(QMessageBox::Critical); break;
    }
    struct Bouton
    {
        TBoutonMessage id;
        QMessageBox::ButtonRole role;
        QString texte;
    };
    using namespace MessagesTraduits;
    const Bouton boutons[] = {
        {mbYes, QMessageBox::YesRole, Libelle(lb_oui, "Oui")},
        {mbNo, QMessageBox::NoRole, Libelle(lb_non, "Non")},
        {mbOK, QMessageBox::AcceptRole, Libelle(lb_ok, "OK")},
        {mbCancel, QMessageBox::RejectRole, Libelle(lb_annuler, "Annuler")},
    };
    for (const Bouton& b : boutons) {
        if (!(demande.boutons & b.id))
            continue;
        QPushButton* p = box->addButton(b.texte, b.role);
        // MessageDlg reads this property back from the clicked button; a button without it would
        // answer 0, mbAucun.
        p->setProperty(ProprieteReponse, int(b.id));
        if (b.id == demande.defaut)
            box->setDefaultButton(p);
        // Ties Escape and the frame to the same answer that MessageDlg gives when no button was
        // clicked.
        if (b.id == ReponseDeFermeture(demande.boutons))
            box->setEscapeButton(p);
    }
    // The caption alone brings this button in; the mbAction flag in boutons is not looked at.
    if (!demande.action.isEmpty()) {
        QPushButton* p = box->addButton(demande.action, QMessageBox::ActionRole);
        p->setObjectName(QStringLiteral("btActionMessage"));
        p->setProperty(ProprieteReponse, int(mbAction));
    }
    return box;
}

TBoutonMessage MessageDlg(const TDemandeMessage& demande)
{
    // Asked before the application check, so a replacement also answers where no QApplication
    // exists.
    if (Repondeur())
        return Repondeur()(demande);
    // The cast also fails for a plain QCoreApplication, where no widget can be created; the
    // request is then answered as if closed.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return ReponseDeFermeture(demande.boutons);

    const std::unique_ptr<QMessageBox> box = BoiteMessage(demande, FenetreDesBoites());
    box->exec();
    const QAbstractButton* clique = box->clickedButton();
    return clique ? static_cast<TBoutonMessage>(clique->property(ProprieteReponse).toInt())
                  : ReponseDeFermeture(demande.boutons);
}

bool DemandeOuiNon(const QString& texte)
{
    // Any answer other than Yes counts as a refusal, including the one given without a widget
    // application.
    return MessageDlg({TTypeMessage::Confirmation, mbYes | mbNo, mbNo, texte, {}}) == mbYes;
}

TBoutonMessage DemandeOuiNonAnnuler(const QString& texte)
{
    return MessageDlg({TTypeMessage::Confirmation, mbYes | mbNo | mbCancel, mbNo, texte, {}});
}

void AfficheInformation(const QString& texte, const QString& details)
{
    MessageDlg({TTypeMessage::Information, mbOK, mbOK, texte, details});
}

void AfficheAvertissement(const QString& texte, const QString& details)
{
    MessageDlg({TTypeMessage::Avertissement, mbOK, mbOK, texte, details});
}

void AfficheErreur(const QString& texte, const QString& details)
{
    MessageDlg({TTypeMessage::Erreur, mbOK, mbOK, texte, details});
}

void AfficheAvertissementSansAttendre(const QString& texte)
{
    const TDemandeMessage demande{TTypeMessage::Avertissement, mbOK, mbOK, texte, {}};
    if (Repondeur()) {
        Repondeur()(demande);
        return;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Allocated on the heap because the box outlives this call; WA_DeleteOnClose frees it, or its
    // parent window if that goes first.
    auto* box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), texte,
                                QMessageBox::NoButton, FenetreDesBoites());
    box->setObjectName(QStringLiteral("dlgAvertissement"));
    box->addButton(Libelle(MessagesTraduits::lb_ok, "OK"), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void RemplaceDialogues(TRepondeurDialogues repondeur)
{
    Repondeur() = std::move(repondeur);
}

DialoguesEnregistres::DialoguesEnregistres(TBoutonMessage parDefaut) : FParDefaut(parDefaut)
{
    // The lambda keeps this object's address, so the object must stay in place while installed;
    // hence the deleted copies.
    RemplaceDialogues([this](const TDemandeMessage& d) {
        FDemandes.append(d);
        // Queued answers go out unchecked, even if the box lacks that button. The default is
        // checked: mbNo on an OK box gives 4 & 2 = 0, so mbOK is returned.
        if (!FReponses.isEmpty())
            return FReponses.takeFirst();
        // An answer the dialog does not offer would be a fault of the test: fall back to closing it.
        return (d.boutons & FParDefaut) ? FParDefaut : ReponseDeFermeture(d.boutons);
    });
}

DialoguesEnregistres::~DialoguesEnregistres()
{
    // Brings back the real dialogs, not a replacement installed earlier.
    RemplaceDialogues(nullptr);
}

void DialoguesEnregistres::Repond(std::initializer_list<TBoutonMessage> reponses)
{
    // Successive calls add to the queue, and Efface leaves unused answers in it.
    for (TBoutonMessage b : reponses)
        FReponses.append(b);
}
