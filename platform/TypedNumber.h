#pragma once

// Numbers a person types into a field, read strictly: a text that could mean two things, or that
// holds anything but a number, is refused rather than read as 0 or as a guess. The file readers
// stay tolerant (StrToFloatSecurise); this is for what is typed.
//
// Accepted: optional spaces around, an optional sign, digits with at most one decimal separator,
// ',' or '.' ("12,5" and "12.5" both read 12.5; "5," and ",5" are 5 and 0.5). Refused: letters
// (an exponent too), a second separator ("1,500.5", "1.500.000"), spaces inside, and a lone
// separator followed by exactly three digits after one to three digits not starting with 0
// ("1,000", "2.500"): that is a thousands separator as often as decimals. A field that shows three
// decimals itself (a velocity "1,250") reads that form as decimals.

#include <QString>

#include <optional>

enum class NumberBound
{
    None,
    Positive,    // > 0
    NonNegative, // >= 0
};

struct NumberRule
{
    bool integer = false;
    NumberBound bound = NumberBound::None;
    // Decimals the field shows its value with; from 3 on, "1,250" reads as decimals.
    int decimalsShown = 2;
    // What physics allows, in the unit of the text: a maximum, and a minimum where the bound
    // above is not enough. With zeroAllowed a 0 below the minimum is accepted too (a velocity of 0
    // meaning none).
    std::optional<double> minimum = std::nullopt;
    std::optional<double> maximum = std::nullopt;
    bool zeroAllowed = false;
    // The unit label shown with the range when a value is refused ("m", "°F", "dB(A)").
    QString unit = QString();
    // The same range as a stored value at its ends is shown (rounded to the decimals shown). It can
    // lie one step beyond minimum and maximum, since typing that text would store a value beyond
    // the range: it only holds for a text the program showed (NumberSource::Shown).
    std::optional<double> shownMinimum = std::nullopt;
    std::optional<double> shownMaximum = std::nullopt;
    bool HasRange() const { return maximum.has_value(); }
};

enum class NumberVerdict
{
    Accepted,
    Unreadable,         // empty, letters, two separators, spaces inside
    ThousandsSeparator, // "1,000": a thousands separator or decimals
    NotInteger,         // a real in a field of whole numbers
    NotPositive,        // <= 0 where the value must be > 0
    Negative,           // < 0 where the value must be >= 0
    OutOfRange,         // outside the rule's minimum and maximum
};

struct NumberReading
{
    NumberVerdict verdict = NumberVerdict::Unreadable;
    double value = 0; // the value read when accepted, 0 otherwise
    bool Accepted() const { return verdict == NumberVerdict::Accepted; }
};

// Where a text comes from: typed by the user, or shown by the program for a stored value (a value
// read from a file at the end of the range shows beyond what can be typed, and is not refused).
enum class NumberSource
{
    Typed,
    Shown,
};

NumberReading ReadTypedNumber(const QString& text, const NumberRule& rule, NumberSource source = NumberSource::Typed);
