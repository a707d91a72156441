#pragma once

// Checks of the translation tables before they ship: every language filled, the texts built at run
// time keep their directives, tags and line breaks, and every character can be drawn. Each check
// returns its faults; an empty list is a clean table.

#include "translation/TTranslation.h"

#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include <functional>

struct TDefautTraduction
{
    QString table;  // "Messages" or "Controls"
    QString id;     // message id or control key
    int langue = 0; // 1..17
    QString defaut; // what is wrong, in one line

    // "Messages;lb_x;DE;what is wrong": one line of a fault list.
    QString Ligne() const;
    bool operator==(const TDefautTraduction&) const = default;
};

// Empty cells in any of the 17 columns: for every id of `idsMessages` (a missing line counts as 17
// empty cells), every family of `idsFamilles` (message "lb_idFam_<id>") and every control line that
// has a native text (a control text the form shows).
QList<TDefautTraduction> CellulesVides(const TTranslation& t, const QStringList& idsMessages,
                                       const QList<int>& idsFamilles);

// Every filled text compared with its French one: the printf directives ("%s", "%d", "%.2f"...)
// in the same order, the same HTML tags in the same order, as many line breaks, and for a list
// of items ('|' separated or a control's ".Items") as many items.
QList<TDefautTraduction> FormesDifferentes(const TTranslation& t);

// Characters of the filled texts that `present` says the font `nomPolice` cannot draw (line
// breaks and other control characters are not drawn and are not asked).
QList<TDefautTraduction> CaracteresAbsents(const TTranslation& t, const QString& nomPolice,
                                          const std::function<bool(char32_t)>& present);
// The same with a font's own table of characters; a font that did not load lacks everything.
QList<TDefautTraduction> CaracteresAbsents(const TTranslation& t, const QRawFont& police);

// The directives of a printf pattern, in order; "%%" is none.
QStringList DirectivesPrintf(const QString& texte);
// The HTML tags of a text, in order, as "<b>", "</b>", "<br>" (names lower-cased, attributes dropped).
QStringList BalisesHtml(const QString& texte);

// Message ids ("lb_..." ) left in a text shown to the user: a lookup that found no line returns
// its id, family names ("lb_idFam_12") included.
QStringList IdsDeMessagesRestes(const QString& texte);
