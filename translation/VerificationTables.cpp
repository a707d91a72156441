/*
 * Compares translated texts with their French and English ones and collects what is wrong as a
 * list of faults, each with its table, id and language. CellulesVides, FormesDifferentes and
 * CaracteresAbsents read the two tables directly. DefautsDesTextes takes a flat list instead,
 * which TextesDesTables can make from the tables, and adds the glossary check. That check finds
 * nothing until the glossary has rows, from Charge or Ajoute. Language numbers index the text
 * arrays directly, 1 being French and 2 English, so loops start at 1 and slot 0 is not read.
 */
#include "translation/VerificationTables.h"

#include <algorithm>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace
{

const QString kMessages = QStringLiteral("Messages");
const QString kControls = QStringLiteral("Controls");

QString Code(int langue)
{
    return QString::fromLatin1(CodesLangues[static_cast<size_t>(langue)]);
}

QString Liste(const QStringList& l)
{
    return l.isEmpty() ? QStringLiteral("none") : l.join(u' ');
}

// Lookups ignore the case of a to z, as TranslateMessage does.
QHash<QString, const TTranslationLigne*> ParId(const TObjectList<TTranslationLigne>& lignes)
{
    // When two ids differ only in case, the first line of the table wins. The pointers still
    // belong to the table, so the map must not outlive it.
    QHash<QString, const TTranslationLigne*> out;
    for (const TTranslationLigne* l : lignes)
        if (!out.contains(l->id.toLower()))
            out.insert(l->id.toLower(), l);
    return out;
}

// A null `ligne` stands for an id the table does not have and gives one fault per language. A cell
// of spaces counts as empty.
void VidesDeLaLigne(const QString& table, const QString& id, const TTranslationLigne* ligne,
                    QList<TDefautTraduction>& out)
{
    for (int l = 1; l <= NbLangues; ++l) {
        if (!ligne)
            out.append({table, id, l, QStringLiteral("no line in the table")});
        else if (ligne->tabtexte[static_cast<size_t>(l)].trimmed().isEmpty())
            out.append({table, id, l, QStringLiteral("empty cell")});
    }
}

// Ids are compared here with their case, so only a control key ending exactly in ".Items" is taken
// as a list.
bool EstListe(const QString& table, const TTranslationLigne& ligne)
{
    return table == kControls && ligne.id.endsWith(QLatin1String(".Items"));
}

void FormesDeLaTable(const QString& table, const TObjectList<TTranslationLigne>& lignes, QList<TDefautTraduction>& out)
{
    for (const TTranslationLigne* ligne : lignes) {
        const QString& fr = ligne->tabtexte[1];
        // With no French text there is nothing to compare with. Empty translations are passed over
        // below for the same reason: reporting them is the work of CellulesVides.
        if (fr.isEmpty())
            continue;
        const QStringList directives = DirectivesPrintf(fr);
        const QStringList balises = BalisesHtml(fr);
        const qsizetype sauts = fr.count(u'\n');
        const qsizetype barres = fr.count(u'|');
        for (int l = 2; l <= NbLangues; ++l) {
            const QString& texte = ligne->tabtexte[static_cast<size_t>(l)];
            if (texte.isEmpty())
                continue;
            const QStringList d = DirectivesPrintf(texte);
            // Both lists go in through one arg() call. With two calls, a directive such as "%2d"
            // put in by the first would be read as the placeholder %2 by the second.
            if (d != directives)
                out.append({table, ligne->id, l,
                            QStringLiteral("printf directives %1, French has %2").arg(Liste(d), Liste(directives))});
            const QStringList b = BalisesHtml(texte);
            if (b != balises)
                out.append({table, ligne->id, l,
                            QStringLiteral("HTML tags %1, French has %2").arg(Liste(b), Liste(balises))});
            if (texte.count(u'\n') != sauts)
                out.append({table, ligne->id, l,
                            QStringLiteral("%1 line breaks, French has %2").arg(texte.count(u'\n')).arg(sauts)});
            // Outside ".Items" a '|' counts only if the French has one, as it may be plain text.
            // French "A|B|C" has 2, so "A|B" with 1 is a fault. For ".Items" the French may be a
            // single item with 0 separators, and a translation "A|B" is still reported.
            if ((barres > 0 || EstListe(table, *ligne)) && texte.count(u'|') != barres)
                out.append({table, ligne->id, l,
                            QStringLiteral("%1 '|' separators, French has %2").arg(texte.count(u'|')).arg(barres)});
        }
    }
}

// `connus` keeps the font's answers from one cell to the next, and from one table to the other as
// the caller passes the same map, so `present` is asked once per character.
void AbsentsDeLaTable(const QString& table, const TObjectList<TTranslationLigne>& lignes, const QString& nomPolice,
                      const std::function<bool(char32_t)>& present, QHash<char32_t, bool>& connus,
                      QList<TDefautTraduction>& out)
{
    for (const TTranslationLigne* ligne : lignes) {
        for (int l = 1; l <= NbLangues; ++l) {
            // Made anew for each cell: a character that occurs five times in one text gives one
            // fault, but it is reported again in the next cell.
            QSet<char32_t> signales;
            // Goes by whole code points, so a character outside the 16-bit range is asked as one
            // and not as two surrogate halves.
            for (char32_t c : ligne->tabtexte[static_cast<size_t>(l)].toUcs4()) {
                if (c < 0x20 || (c >= 0x7F && c < 0xA0) || signales.contains(c))
                    continue;
                auto it = connus.find(c);
                if (it == connus.end())
                    it = connus.insert(c, present(c));
                if (it.value())
                    continue;
                signales.insert(c);
                out.append({table, ligne->id, l,
                            QStringLiteral("U+%1 '%2' is not in %3")
                                .arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'))
                                .arg(QString::fromUcs4(&c, 1), nomPolice)});
            }
        }
    }
}

// Splits at whatever is not a letter, a number or a combining mark: "L'air 2.5" gives "l", "air",
// "2", "5". Keeping the marks stops a letter written with a separate accent from cutting its word
// in two.
QStringList Mots(const QString& texte)
{
    QStringList out;
    QString mot;
    for (const QChar c : texte) {
        if (c.isLetterOrNumber() || c.isMark()) {
            mot += c.toLower();
        } else if (!mot.isEmpty()) {
            out << mot;
            mot.clear();
        }
    }
    // A text that ends on a letter has no separator after it to push its last word.
    if (!mot.isEmpty())
        out << mot;
    return out;
}

// Both words come lower-cased from Mots. Under five letters they must be equal, so "mur" is not
// found in "mural".
bool DebutDeMot(const QString& mot, const QString& terme)
{
    if (terme.size() < 5)
        return mot == terme;
    // Compares the start of the word: "soufflage" has 9 letters, so its first 7, "souffla", are
    // enough and "soufflant" matches too. With 6 letters max(5, 4) keeps 5.
    return mot.startsWith(terme.left(std::max<qsizetype>(5, terme.size() - 2)));
}

// A text that says something in words: two letters in a row once printf directives and HTML tags
// are taken out ("S" for summer and "%s: %s" are not words).
bool EstUnMot(QString texte)
{
    // Directives and tags have to go first, since "%ld" and "<br>" hold two letters in a row
    // themselves.
    static const QRegularExpression directives(
        QStringLiteral("%(%|[-+#0]*\\d*(?:\\.\\d+)?(?:hh|h|ll|l|L)?[diouxXeEfgGcsp])|<[^<>]*>"));
    texte.remove(directives);
    for (qsizetype i = 1; i < texte.size(); ++i)
        if (texte[i].isLetter() && texte[i - 1].isLetter())
            return true;
    return false;
}

// "DE NL:Filter": the word is rightly the English one in German and Dutch.
bool MemeMot(const QStringList& memesMots, int langue, const QString& texte)
{
    for (const QString& m : memesMots) {
        const qsizetype deuxPoints = m.indexOf(u':');
        // Cuts at the first colon, so the text after it may hold others. An entry without a colon,
        // or with no code before it, is passed over. The text must match exactly, case included.
        if (deuxPoints > 0 && m.mid(deuxPoints + 1) == texte
            && m.left(deuxPoints).split(u' ', Qt::SkipEmptyParts).contains(Code(langue)))
            return true;
    }
    return false;
}

// Concepts that exclude each other, by their French term: a supply text that speaks of extract
// (or the reverse) says the opposite of its English.
const QList<QStringList>& Contraires()
{
    // These strings are looked up with TGlossaire::Concept, which compares exactly, so each must
    // be spelled as in the glossary's French column. A term without a row there drops out of its
    // group.
    static const QList<QStringList> groupes{
        {QStringLiteral("soufflage"), QStringLiteral("extraction")},
        {QStringLiteral("plafond"), QStringLiteral("mur")},
    };
    return groupes;
}

// First finds which concepts of a group the English names, then looks for the others in the text.
// If the row of "soufflage" has "supply" and that of "extraction" has "extract", an English text
// with "supply" alone makes the language's own term for "extraction" a fault. A language with no
// term in the row is passed over.
void ContreditLeGlossaire(const TTexteLivre& t, const TGlossaire& glossaire, QList<TDefautTraduction>& out)
{
    const auto langue = static_cast<size_t>(t.langue);
    for (const QStringList& groupe : Contraires()) {
        QList<const TGlossaire::Termes*> concepts;
        for (const QString& fr : groupe)
            if (const TGlossaire::Termes* c = glossaire.Concept(fr))
                concepts << c;
        QList<const TGlossaire::Termes*> nommes;
        for (const TGlossaire::Termes* c : concepts)
            if (ContientTerme(t.anglais, (*c)[2]))
                nommes << c;
        if (nommes.size() != 1)
            continue; // the English speaks of none, or of both
        for (const TGlossaire::Termes* c : concepts)
            if (c != nommes.front() && !(*c)[langue].isEmpty() && ContientTerme(t.texte, (*c)[langue]))
                out.append({t.table, t.id, t.langue,
                            QStringLiteral("'%1' (%2) where the English says '%3'")
                                .arg((*c)[langue], (*c)[2], (*nommes.front())[2])});
    }
}

} // namespace

bool TGlossaire::Charge(const QString& chemin, QString* erreur)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erreur)
            *erreur = chemin + QStringLiteral(": ") + f.errorString();
        return false;
    }
    QString texte = QString::fromUtf8(f.readAll());
    if (texte.startsWith(QChar(0xFEFF)))
        texte.remove(0, 1);
    // Empty lines are dropped before counting, so the line number in the error message counts
    // filled lines only.
    const QStringList lignes = texte.split(QRegularExpression(QStringLiteral("\\r?\\n")), Qt::SkipEmptyParts);
    FLignes.clear();
    // Starts at 1 because the first line holds the column headings; its width is not checked.
    for (qsizetype i = 1; i < lignes.size(); ++i) {
        // A plain split without quote handling: a term cannot contain ';'.
        const QStringList cellules = lignes[i].split(u';');
        if (cellules.size() != NbLangues) {
            if (erreur)
                *erreur = QStringLiteral("%1: line %2 has %3 columns, %4 expected")
                              .arg(chemin)
                              .arg(i + 1)
                              .arg(cellules.size())
                              .arg(NbLangues);
            // Rows read before the bad one stay in FLignes, so a caller must look at the result
            // before using the glossary.
            return false;
        }
        Termes termes;
        // Cells count from 0 and languages from 1: the first column goes to slot 1.
        for (int l = 1; l <= NbLangues; ++l)
            termes[static_cast<size_t>(l)] = cellules[l - 1].trimmed();
        FLignes.append(termes);
    }
    return true;
}

// Of two rows with the same French term the first is returned. The pointer leads into FLignes, so
// it must not be kept across a call to Ajoute or Charge.
const TGlossaire::Termes* TGlossaire::Concept(const QString& francais) const
{
    for (const Termes& t : FLignes)
        if (t[1] == francais)
            return &t;
    return nullptr;
}

// Slides the term's words along the text's words. "air neuf" in "Débit d'air neuf" is tried
// against "débit", "d", "air", "neuf" and fits from the third word on. A text with fewer words
// than the term never enters the loop.
bool ContientTerme(const QString& texte, const QString& terme)
{
    const QStringList mots = Mots(texte);
    const QStringList cherches = Mots(terme);
    // Without this test an empty term would fit at the first position and be found in every text.
    if (cherches.isEmpty())
        return false;
    for (qsizetype i = 0; i + cherches.size() <= mots.size(); ++i) {
        bool tous = true;
        for (qsizetype j = 0; j < cherches.size() && tous; ++j)
            tous = DebutDeMot(mots[i + j], cherches[j]);
        if (tous)
            return true;
    }
    return false;
}

// Empty translations are kept in the list, so that DefautsDesTextes can report them; only entries
// without French are left out.
QList<TTexteLivre> TextesDesTables(const TTranslation& t)
{
    QList<TTexteLivre> out;
    const auto ajoute = [&out](const QString& table, const TObjectList<TTranslationLigne>& lignes) {
        for (const TTranslationLigne* l : lignes) {
            if (l->tabtexte[1].trimmed().isEmpty())
                continue;
            for (int langue = 1; langue <= NbLangues; ++langue)
                out.append({table, l->id, langue, l->tabtexte[static_cast<size_t>(langue)], l->tabtexte[1],
                            l->tabtexte[2]});
        }
    };
    ajoute(kMessages, t.Messages);
    ajoute(kControls, t.Controls);
    return out;
}

QList<TDefautTraduction> DefautsDesTextes(const QList<TTexteLivre>& textes, const TGlossaire& glossaire,
                                          const QStringList& memesMots)
{
    QList<TDefautTraduction> out;
    for (const TTexteLivre& t : textes) {
        // Keeps a language number set by a caller from indexing outside the glossary rows and the
        // codes.
        if (t.langue < 1 || t.langue > NbLangues)
            continue;
        if (t.texte.trimmed().isEmpty()) {
            // One fault is enough for an empty text: its directives would only repeat it.
            out.append({t.table, t.id, t.langue, QStringLiteral("empty")});
            continue;
        }
        // "Filter" in German, with English "Filter" and French "Filtre", is reported unless
        // `memesMots` has an entry such as "DE:Filter". "Menu" is not, being the same in French.
        if (t.langue != 2 && t.texte == t.anglais && EstUnMot(t.texte) && t.texte != t.francais
            && !MemeMot(memesMots, t.langue, t.texte))
            out.append({t.table, t.id, t.langue, QStringLiteral("left in English: '%1'").arg(t.texte)});
        const QStringList d = DirectivesPrintf(t.texte);
        const QStringList fr = DirectivesPrintf(t.francais);
        if (d != fr)
            out.append({t.table, t.id, t.langue,
                        QStringLiteral("printf directives %1, French has %2").arg(Liste(d), Liste(fr))});
        ContreditLeGlossaire(t, glossaire, out);
    }
    return out;
}

QString TDefautTraduction::Ligne() const
{
    const QString code = langue >= 1 && langue <= NbLangues ? Code(langue) : QString();
    // All four go in by one arg() call, as `defaut` often quotes directives with '%'. A language
    // out of range leaves its field empty, so the line keeps its four fields.
    return QStringLiteral("%1;%2;%3;%4").arg(table, id, code, defaut);
}

QList<TDefautTraduction> CellulesVides(const TTranslation& t, const QStringList& idsMessages,
                                       const QList<int>& idsFamilles)
{
    QList<TDefautTraduction> out;
    const auto messages = ParId(t.Messages);
    QStringList ids = idsMessages;
    for (int f : idsFamilles) {
        const QString id = QStringLiteral("lb_idFam_%1").arg(f);
        // A family whose message the caller already listed is not checked twice.
        if (!ids.contains(id))
            ids << id;
    }
    for (const QString& id : ids)
        VidesDeLaLigne(kMessages, id, messages.value(id.toLower(), nullptr), out);
    for (const TTranslationLigne* c : t.Controls)
        if (!c->textefiche.trimmed().isEmpty())
            VidesDeLaLigne(kControls, c->id, c, out);
    return out;
}

QList<TDefautTraduction> FormesDifferentes(const TTranslation& t)
{
    QList<TDefautTraduction> out;
    FormesDeLaTable(kMessages, t.Messages, out);
    FormesDeLaTable(kControls, t.Controls, out);
    return out;
}

QList<TDefautTraduction> CaracteresAbsents(const TTranslation& t, const QString& nomPolice,
                                          const std::function<bool(char32_t)>& present)
{
    QList<TDefautTraduction> out;
    QHash<char32_t, bool> connus;
    AbsentsDeLaTable(kMessages, t.Messages, nomPolice, present, connus, out);
    AbsentsDeLaTable(kControls, t.Controls, nomPolice, present, connus, out);
    return out;
}

// An invalid font is not an error here: `present` answers false, and every drawn character becomes
// a fault under the substitute name.
QList<TDefautTraduction> CaracteresAbsents(const TTranslation& t, const QRawFont& police)
{
    const QString nom = police.isValid() ? police.familyName() + u' ' + police.styleName()
                                         : QStringLiteral("a font that did not load");
    return CaracteresAbsents(t, nom.trimmed(), [&police](char32_t c) {
        return police.isValid() && police.supportsCharacter(static_cast<uint>(c));
    });
}

// The order of the result matters to its callers, as printf takes its arguments by position: "%s
// %d" and "%d %s" differ. The space flag is not accepted, so "50 % de" holds no directive.
QStringList DirectivesPrintf(const QString& texte)
{
    // flags, width, precision and length as printf reads them
    static const QRegularExpression re(QStringLiteral("%(%|[-+#0]*\\d*(?:\\.\\d+)?(?:hh|h|ll|l|L)?[diouxXeEfgGcsp])"));
    QStringList out;
    auto it = re.globalMatch(texte);
    while (it.hasNext()) {
        const QString d = it.next().captured(0);
        // "%%" is matched and then dropped rather than left out of the pattern: in "%%d" both
        // signs are used up, and "%d" is not found.
        if (d != QLatin1String("%%"))
            out << d;
    }
    return out;
}

// Reduces each tag to its name and slash, so "<br/>" and "<BR>" both give "<br>" and a translated
// attribute makes no difference.
QStringList BalisesHtml(const QString& texte)
{
    static const QRegularExpression re(QStringLiteral("<\\s*(/?)\\s*([a-zA-Z][a-zA-Z0-9]*)\\b[^<>]*>"));
    QStringList out;
    auto it = re.globalMatch(texte);
    while (it.hasNext()) {
        const auto m = it.next();
        out << u'<' + m.captured(1) + m.captured(2).toLower() + u'>';
    }
    return out;
}

QStringList IdsDeMessagesRestes(const QString& texte)
{
    // The look-behind wants no letter, digit or underscore before "lb_", so "slb_x" is not taken
    // for an id.
    static const QRegularExpression re(QStringLiteral("(?<![A-Za-z0-9_])lb_[A-Za-z0-9_\\-]+"));
    QStringList out;
    auto it = re.globalMatch(texte);
    while (it.hasNext())
        out << it.next().captured(0);
    return out;
}
