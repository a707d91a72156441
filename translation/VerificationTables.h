#pragma once

// Checks of the translation tables before they ship: every language filled, the texts built at run
// time keep their directives, tags and line breaks, and every character can be drawn. Each check
// returns its faults; an empty list is a clean table.

#include "translation/TTranslation.h"

#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

struct TDefautTraduction
{
    QString table;  // "Messages", "Controls" or the file of another translated table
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

// One text of a translated table, with the French and English texts of the same entry: a cell of
// Messages or Controls, an option label, a catalogue tree name, a product description...
struct TTexteLivre
{
    QString table;
    QString id;
    int langue = 0; // 1..17
    QString texte;
    QString francais;
    QString anglais;
};

// The trade's terms, one row per concept and one term per language (columns in the order of
// CodesLangues), as Traduction/Glossaire.csv holds them.
class TGlossaire
{
public:
    using Termes = std::array<QString, NbLangues + 1>;

    // False, with the reason, when the file cannot be read or has not 17 columns on every row.
    bool Charge(const QString& chemin, QString* erreur = nullptr);
    void Ajoute(const Termes& termes) { FLignes.append(termes); }
    // The row whose French term is `francais`; nullptr when none.
    const Termes* Concept(const QString& francais) const;
    qsizetype Count() const { return FLignes.size(); }

private:
    QList<Termes> FLignes;
};

// Whether `texte` holds the glossary term `terme`: its words in a row, each the start of a word of
// the text, ignoring case. A word of seven letters or more may lose its last two, one of six its
// last (endings, and the first part of compounds: "tilluft" is found in "Tilluftsgaller", "приток"
// in "притока"); a shorter one must stand whole.
bool ContientTerme(const QString& texte, const QString& terme);

// The texts of Messages and Controls whose French text is filled, every language.
QList<TTexteLivre> TextesDesTables(const TTranslation& t);

// Faults of translated texts:
// - an empty text;
// - a text left in English: the same as the English one in another language, while it holds a
//   word (two letters in a row outside directives and tags) and the French differs (a name, a code
//   or an international word is the same in French and English); `memesMots` lists the words that
//   are rightly the English one, as "DE NL:Filter" (language codes, a colon, the text);
// - printf directives other than the French text's;
// - a term of the glossary that the English text rules out: where the English speaks of supply
//   and not of extract (or of a ceiling and not of a wall, and the reverse), the text may not use
//   the language's term for the other one.
QList<TDefautTraduction> DefautsDesTextes(const QList<TTexteLivre>& textes, const TGlossaire& glossaire,
                                          const QStringList& memesMots = {});
