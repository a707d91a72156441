#pragma once

// The one way the program asks or tells the user something in a message box. Every caller passes
// a text already in the user's language (a MessagesTraduits string), the kind of message, the
// buttons and the default button; the dialog's button captions are translated too.
//
// Tests replace the dialogs with RemplaceDialogues: the replacement records each request and gives
// the answer, and no window opens.

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

enum class TTypeMessage
{
    Confirmation, // a question: Yes/No or Yes/No/Cancel
    Information,
    Avertissement,
    Erreur,
};

// Buttons, combined as flags.
enum TBoutonMessage : int
{
    mbAucun = 0,
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbAction = 16, // the request's own action button (TDemandeMessage::action)
};
using TBoutonsMessage = int;

struct TDemandeMessage
{
    TTypeMessage type = TTypeMessage::Information;
    TBoutonsMessage boutons = mbOK;
    TBoutonMessage defaut = mbOK;
    QString texte;
    // Longer text shown under a "details" fold (a list of files, a report); may be empty.
    QString details;
    // Caption of one more button that does something and closes the box (answer mbAction); none
    // when empty.
    QString action = {};
};

// Shows the message modally and returns the button pressed. Closing the box by its frame or Escape
// answers Cancel when offered, else No when offered, else OK.
TBoutonMessage MessageDlg(const TDemandeMessage& demande);

// The box MessageDlg shows for `demande`, not yet shown: its buttons translated, its default and
// Escape buttons set. The fitting check measures the boxes through it.
std::unique_ptr<QMessageBox> BoiteMessage(const TDemandeMessage& demande, QWidget* parent);

// The usual forms. Confirmations default to No: a hasty Enter never deletes or quits.
bool DemandeOuiNon(const QString& texte);
TBoutonMessage DemandeOuiNonAnnuler(const QString& texte);
void AfficheInformation(const QString& texte, const QString& details = QString());
void AfficheAvertissement(const QString& texte, const QString& details = QString());
void AfficheErreur(const QString& texte, const QString& details = QString());
// A warning that does not wait: the box shows, the caller goes on and the box deletes itself when
// closed. Recorded by the replacement like the others (its answer is ignored).
void AfficheAvertissementSansAttendre(const QString& texte);

// Replaces every dialog by `repondeur` (nullptr: real dialogs again).
using TRepondeurDialogues = std::function<TBoutonMessage(const TDemandeMessage&)>;
void RemplaceDialogues(TRepondeurDialogues repondeur);

// RAII form for tests: records the requests and answers from a list (then `parDefaut`).
class DialoguesEnregistres
{
public:
    explicit DialoguesEnregistres(TBoutonMessage parDefaut = mbNo);
    ~DialoguesEnregistres();
    DialoguesEnregistres(const DialoguesEnregistres&) = delete;
    DialoguesEnregistres& operator=(const DialoguesEnregistres&) = delete;

    // Answers given in order to the next requests.
    void Repond(std::initializer_list<TBoutonMessage> reponses);
    void SetParDefaut(TBoutonMessage b) { FParDefaut = b; }
    const QList<TDemandeMessage>& Demandes() const { return FDemandes; }
    void Efface() { FDemandes.clear(); }

private:
    QList<TDemandeMessage> FDemandes;
    QList<TBoutonMessage> FReponses;
    TBoutonMessage FParDefaut;
};
