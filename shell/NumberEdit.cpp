#include "shell/NumberEdit.h"

#include "model/MessagesTraduits.h"
#include "platform/NumberFormat.h"
#include "shell/CouleursQuilmo.h"
#include "translation/TTranslation.h"

namespace {

QString Libelle(const QString& traduit, const char* secours)
{
    return traduit.isEmpty() ? QString::fromUtf8(secours) : traduit;
}

// A bound of the range as the field would show it, with its unit.
QString BorneAvecUnite(double pValeur, const NumberRule& pRegle)
{
    const QString nombre = FormatGeneral(pValeur == 0 ? 0.0 : pValeur);
    return pRegle.unit.isEmpty() ? nombre : nombre + u' ' + pRegle.unit;
}

QString TexteBornes(const NumberRule& rule)
{
    using namespace MessagesTraduits;
    const double minimum = rule.minimum.value_or(0.0);
    const QString maximum = BorneAvecUnite(rule.maximum.value_or(0.0), rule);
    if (rule.zeroAllowed)
        return Format(Libelle(lb_nombrenulouentre,
                              "The value must be 0 or lie between %s and %s: the previous value is kept."),
                      {BorneAvecUnite(minimum, rule), maximum});
    if (rule.bound == NumberBound::Positive && !rule.minimum)
        return Format(Libelle(lb_nombrepositifauplus,
                              "The value must be greater than 0 and at most %s: the previous value is kept."),
                      {maximum});
    return Format(Libelle(lb_nombreentre, "The value must lie between %s and %s: the previous value is kept."),
                  {BorneAvecUnite(minimum, rule), maximum});
}

} // namespace

QString NumberVerdictText(NumberVerdict verdict, const NumberRule& rule)
{
    using namespace MessagesTraduits;
    // Beyond a bound the range is what helps: "between -58 and 212 °F" rather than "not negative".
    if (rule.HasRange() && (verdict == NumberVerdict::OutOfRange || verdict == NumberVerdict::NotPositive ||
                            verdict == NumberVerdict::Negative))
        return TexteBornes(rule);
    switch (verdict) {
    case NumberVerdict::Accepted:
        return QString();
    case NumberVerdict::Unreadable:
        return Libelle(lb_saisienonnombre, "Not a number: the previous value is kept.");
    case NumberVerdict::ThousandsSeparator:
        return Libelle(lb_nombreseparateurmilliers,
                       "Thousands separator or decimals? Type the number without a thousands separator.");
    case NumberVerdict::NotInteger:
        return Libelle(lb_nombreentierattendu, "This field takes a whole number: the previous value is kept.");
    case NumberVerdict::NotPositive:
        return Libelle(lb_nombrepositif, "The value must be greater than 0: the previous value is kept.");
    case NumberVerdict::Negative:
        return Libelle(lb_nombrenonnegatif, "The value cannot be negative: the previous value is kept.");
    case NumberVerdict::OutOfRange:
        return TexteBornes(rule);
    }
    return QString();
}

NumberEdit::NumberEdit(QWidget* parent, const NumberRule& rule) : QLineEdit(parent), FRule(rule)
{
    // The red frame drawn by a style sheet is thinner than the native one: the row keeps its height.
    setMinimumHeight(sizeHint().height());
    setProperty(ProprieteInfobulleVivante, true);
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Set by the program (a key leaves the line edit modified): the text of a stored value.
        if (!isModified())
            FTexteMontre = text();
        Marque();
    });
    connect(this, &QLineEdit::textEdited, this, [this] {
        Marque();
        Q_EMIT numberEdited();
    });
    connect(this, &QLineEdit::editingFinished, this, &NumberEdit::MontreStocke);
    Marque();
}

void NumberEdit::MontreStocke()
{
    // The page stored the value at the last key: what it holds is what the user must see.
    if (!FTexteStocke || Refused() || (FVideAccepte && text().trimmed().isEmpty()))
        return;
    const QString stocke = FTexteStocke();
    if (!stocke.isEmpty() && stocke != text())
        setText(stocke);
}

void NumberEdit::SetRule(const NumberRule& rule)
{
    FRule = rule;
    Marque();
}

NumberReading NumberEdit::Reading() const
{
    return ReadTypedNumber(text(), FRule, text() == FTexteMontre ? NumberSource::Shown : NumberSource::Typed);
}

void NumberEdit::SetRefusal(const QString& reason)
{
    FRefusPage = reason;
    FTexteRefuse = text();
    Marque();
}

void NumberEdit::SetVideAccepte(bool v)
{
    FVideAccepte = v;
    Marque();
}

QString NumberEdit::Reason() const
{
    if (FVideAccepte && text().trimmed().isEmpty())
        return QString();
    const QString regle = NumberVerdictText(Reading().verdict, FRule);
    if (!regle.isEmpty())
        return regle;
    // A page's refusal holds for the text it was given for.
    return text() == FTexteRefuse ? FRefusPage : QString();
}

bool NumberEdit::Refused() const
{
    return !Reason().isEmpty();
}

void NumberEdit::Marque()
{
    const QString raison = Reason();
    const bool refuse = !raison.isEmpty();
    if (property("refuse").toBool() != refuse || !property("refuse").isValid()) {
        setProperty("refuse", refuse);
        setStyleSheet(refuse ? QStringLiteral("QLineEdit { border: 2px solid %1; color: %1; }")
                                   .arg(CouleursQuilmo::Invalide.name())
                             : QString());
    }
    // Whole-number fields say so while they are fine.
    setToolTip(refuse ? raison
                      : (FRule.integer ? Libelle(MessagesTraduits::lb_champentier, "Whole number") : QString()));
}
