#include "translation/VerificationTables.h"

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
    QHash<QString, const TTranslationLigne*> out;
    for (const TTranslationLigne* l : lignes)
        if (!out.contains(l->id.toLower()))
            out.insert(l->id.toLower(), l);
    return out;
}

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

bool EstListe(const QString& table, const TTranslationLigne& ligne)
{
    return table == kControls && ligne.id.endsWith(QLatin1String(".Items"));
}

void FormesDeLaTable(const QString& table, const TObjectList<TTranslationLigne>& lignes, QList<TDefautTraduction>& out)
{
    for (const TTranslationLigne* ligne : lignes) {
        const QString& fr = ligne->tabtexte[1];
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
            if ((barres > 0 || EstListe(table, *ligne)) && texte.count(u'|') != barres)
                out.append({table, ligne->id, l,
                            QStringLiteral("%1 '|' separators, French has %2").arg(texte.count(u'|')).arg(barres)});
        }
    }
}

void AbsentsDeLaTable(const QString& table, const TObjectList<TTranslationLigne>& lignes, const QString& nomPolice,
                      const std::function<bool(char32_t)>& present, QHash<char32_t, bool>& connus,
                      QList<TDefautTraduction>& out)
{
    for (const TTranslationLigne* ligne : lignes) {
        for (int l = 1; l <= NbLangues; ++l) {
            QSet<char32_t> signales;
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

} // namespace

QString TDefautTraduction::Ligne() const
{
    const QString code = langue >= 1 && langue <= NbLangues ? Code(langue) : QString();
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

QList<TDefautTraduction> CaracteresAbsents(const TTranslation& t, const QRawFont& police)
{
    const QString nom = police.isValid() ? police.familyName() + u' ' + police.styleName()
                                         : QStringLiteral("a font that did not load");
    return CaracteresAbsents(t, nom.trimmed(), [&police](char32_t c) {
        return police.isValid() && police.supportsCharacter(static_cast<uint>(c));
    });
}

QStringList DirectivesPrintf(const QString& texte)
{
    // flags, width, precision and length as printf reads them
    static const QRegularExpression re(QStringLiteral("%(%|[-+#0]*\\d*(?:\\.\\d+)?(?:hh|h|ll|l|L)?[diouxXeEfgGcsp])"));
    QStringList out;
    auto it = re.globalMatch(texte);
    while (it.hasNext()) {
        const QString d = it.next().captured(0);
        if (d != QLatin1String("%%"))
            out << d;
    }
    return out;
}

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
    static const QRegularExpression re(QStringLiteral("(?<![A-Za-z0-9_])lb_[A-Za-z0-9_\\-]+"));
    QStringList out;
    auto it = re.globalMatch(texte);
    while (it.hasNext())
        out << it.next().captured(0);
    return out;
}
