#pragma once

// The line edit of every number field. It holds the field's rule (whole or real, the bound physics
// sets) and reads its text with ReadTypedNumber in the session's display unit, which the page
// converts. A text the rule refuses marks the field in the invalid red with the reason as its
// tooltip; a page adds the refusals of rules between fields (margins and room) with SetRefusal.
// Any change of the text, typed or set by code, lifts a page's refusal and marks again by the
// rule.
//
// numberEdited is emitted only when the user changed the text (never when code sets it), after the
// mark: the page writes back then, and stores a value only when Reading() is accepted and its own
// rules pass; otherwise the stored value stays.
//
// A value stored coarser than it is typed (a whole °C typed in °F) is shown as stored when the user
// leaves the field (SetTexteStocke); a refused text stays as typed.

#include "platform/TypedNumber.h"

#include <QLineEdit>

#include <functional>

class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr, const NumberRule& rule = {});

    void SetRule(const NumberRule& rule);
    const NumberRule& Rule() const { return FRule; }
    // The text read with the field's rule; the text the program last set (or typed back to it)
    // shows a stored value and is read with the range a stored value shows.
    NumberReading Reading() const;
    // A refusal decided by the page; an empty reason lifts it.
    void SetRefusal(const QString& reason);
    // An empty text means "left as it is" (a field that changes a value only when one is typed):
    // read as no value and never marked.
    void SetVideAccepte(bool v);
    bool VideAccepte() const { return FVideAccepte; }
    // The text of the value the field stores, as the page shows it; empty for a text kept as typed.
    void SetTexteStocke(std::function<QString()> pTexte) { FTexteStocke = std::move(pTexte); }
    // The text is not stored: refused by the rule or by the page.
    bool Refused() const;
    // Why, as shown in the tooltip; empty when accepted.
    QString Reason() const;

Q_SIGNALS:
    void numberEdited();

private:
    void Marque();
    void MontreStocke();

    NumberRule FRule;
    QString FRefusPage;
    QString FTexteRefuse;
    QString FTexteMontre;
    bool FVideAccepte = false;
    std::function<QString()> FTexteStocke;
};

// The translated reason of a refusal by the rule; empty for an accepted reading. A rule with a
// range gives the range, in its unit, for a value outside it.
QString NumberVerdictText(NumberVerdict verdict, const NumberRule& rule = {});
