#pragma once

// What the quote file of a project must hold, worked out from the project's terminals and the
// catalogue alone (never from the writer's own walk): one heading per building, room and terminal,
// then per terminal its product and each chosen accessory, each with its code, its quantity and its
// number of options. The quote writer's fuzz target and the test of its kept inputs both check it.

#include "catalogue/TBaseArticle.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TStructureAccessoire.h"
#include "model/TUnite.h"
#include "platform/NumberRoutines.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <pugixml.hpp>

namespace VerificationDevis {

struct Article
{
    bool vide = false;   // an article the catalogue lacks: the element has no child
    QString code;        // FCodDevis; empty: no such element
    int options = 0;     // TOption elements
    bool titre = false;  // a heading: its description is checked too
    bool avecDescription = true;
    QString description; // a building's or room's name
};

// What XML 1.0 can hold of a name: any other character stands as U+FFFD.
inline QString TexteXml(const QString& s)
{
    QString r;
    for (const char32_t c : s.toUcs4()) {
        const bool xml = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
                         || (c >= 0x10000 && c <= 0x10FFFF);
        const char32_t garde = xml ? c : char32_t(0xFFFD);
        r += QString::fromUcs4(&garde, 1);
    }
    return r;
}

inline int Cochees(const TObjectList<TStructureOption>& liste)
{
    int n = 0;
    for (const TStructureOption* o : liste)
        n += o->Checked ? 1 : 0;
    return n;
}

inline Article Titre(const QString& code, const QString& description, bool avecDescription = true)
{
    Article a;
    a.code = code;
    a.titre = true;
    a.description = description;
    a.avecDescription = avecDescription;
    return a;
}

// The product of a terminal that has a line: a fixed reference without options, or a configurable
// code with its size (X and Y) and its chosen options.
inline Article Produit(const TUnite& u, const TBaseArticle& a, const TBaseTerminalLigne& ligne)
{
    Article p;
    if (u.Hypotheses().pIsGammeStandard || a.code_configurable <= 0) {
        p.code = QString::number(ligne.code_FERT);
        return p;
    }
    const bool taille = !a.Id_Carac_X.isEmpty() && !a.Id_Carac_Y.isEmpty();
    p.code = QString::number(!taille && ligne.code_KAMAT > 0 ? ligne.code_KAMAT : a.code_configurable);
    p.options = (taille ? 2 : 0) + Cochees(u.ListeOptionsTerminal());
    return p;
}

// A size option names something to order, and is written, unless both its characteristic and its
// value are empty: a Y named with no value (a round size's) is written.
inline int OptionDeTaille(const QString& caracteristique, const QString& valeur)
{
    return caracteristique.isEmpty() && valeur.isEmpty() ? 0 : 1;
}

// A chosen accessory: the line of the terminal's D, L and H when the article has one, with its fixed
// reference or its configurable code and that size (X the diameter and Y empty when round, else X the
// length and Y the height); else its configurable code with the terminal's own size (the same, and
// nothing for a size the terminal lacks). Then its chosen options.
inline Article Accessoire(const TBaseArticle& a, const TBaseTerminalLigne& ligne, const TStructureAccessoire& s)
{
    Article r;
    const QString genre = a.ClassName();
    if (genre != "TBasePlenum" && genre != "TBaseRegistre" && genre != "TBaseMontage" && genre != "TBaseFiltre") {
        r.vide = true;
        return r;
    }
    // The article's line of the terminal's size, if it has one.
    bool trouvee = false;
    int fert = 0, conf = 0;
    for (int k = 1; k <= a.GetNbLigne() && !trouvee; ++k) {
        int d = 0, l = 0, h = 0, kamat = 0;
        QString nom;
        a.GetInfoLigneAccessoire(k, d, l, h, fert, kamat, conf, nom);
        trouvee = d == ligne.D_mm && l == ligne.L_mm && h == ligne.H_mm;
    }
    r.options = Cochees(s.ListeOptionsAccessoire);
    if (trouvee && conf <= 0) {
        r.code = QString::number(fert);
        return r;
    }
    r.code = QString::number(a.code_configurable);
    QString x, y;
    if (ligne.D_mm >= 1) {
        x = QString::number(ligne.D_mm);
    } else if (trouvee || (ligne.L_mm > 0 && ligne.H_mm > 0)) {
        x = QString::number(ligne.L_mm);
        y = QString::number(ligne.H_mm);
    }
    r.options += OptionDeTaille(a.Id_Carac_X, x) + OptionDeTaille(a.Id_Carac_Y, y);
    return r;
}

inline QList<Article> Attendus(const TProjet& projet, const TBaseTech& base)
{
    QList<Article> r;
    for (const TBatiment* b : projet.ListeBatiments()) {
        r << Titre("10000", b->NomBatiment());
        for (const TLocal* l : b->ListeLocaux()) {
            r << Titre("20000", l->NomLocal());
            for (const TUnite* u : l->ListeUnites()) {
                const int sens = u->Hypotheses().psens_air;
                r << Titre("30000", QString(), sens == 1 || (sens >= 3 && sens <= 6) || sens == 8);
                const TBaseArticle* a = base.GetArticleByIdFam(u->IdFam());
                if (!a) {
                    Article vide;
                    vide.vide = true;
                    r << vide;
                    continue;
                }
                const TBaseTerminalLigne* ligne = u->TerminalLigne();
                if (!ligne) {
                    r << Article{};
                    continue;
                }
                r << Produit(*u, *a, *ligne);
                for (const TStructureAccessoire* s : u->ListeAccessoires()) {
                    if (!s->Checked)
                        continue;
                    const TBaseArticle* acc = base.GetArticleByIdFam(StrToIntSecurise(s->IdFam));
                    Article vide;
                    vide.vide = true;
                    r << (acc ? Accessoire(*acc, *ligne, *s) : vide);
                }
            }
        }
    }
    return r;
}

inline QString Valeur(pugi::xml_node n, const char* nom)
{
    return QString::fromUtf8(n.child_value(nom));
}

// Empty when `xml` is a well-formed quote of `projet` on `jour`; otherwise the first difference.
inline QString Ecarts(const QByteArray& xml, const TProjet& projet, const TBaseTech& base, const QDate& jour)
{
    QXmlStreamReader lecteur(xml);
    while (!lecteur.atEnd())
        lecteur.readNext();
    if (lecteur.hasError())
        return QStringLiteral("not well-formed at line %1: %2").arg(lecteur.lineNumber()).arg(lecteur.errorString());

    pugi::xml_document doc;
    // A name of blanks alone is a name.
    if (!doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_ws_pcdata_single))
        return QStringLiteral("unreadable");
    const pugi::xml_node racine = doc.child("TDevis");
    if (Valeur(racine, "FDate") != jour.toString(QStringLiteral("yyyyMMdd")))
        return QStringLiteral("date ") + Valeur(racine, "FDate");
    if (Valeur(racine, "FNomChantier") != TexteXml(projet.NomProjet()))
        return QStringLiteral("project name ") + Valeur(racine, "FNomChantier");

    const QList<Article> attendus = Attendus(projet, base);
    int i = 0;
    for (pugi::xml_node a = racine.child("TListeArticles").first_child(); a; a = a.next_sibling(), ++i) {
        const QString ou = QStringLiteral("article %1: ").arg(i + 1);
        if (QByteArray(a.name()) != "TArticle")
            return ou + QStringLiteral("element ") + QString::fromUtf8(a.name());
        if (i >= attendus.size())
            return ou + QStringLiteral("more than the %1 articles the terminals give").arg(attendus.size());
        const Article& e = attendus[i];
        if (e.vide) {
            if (a.first_child())
                return ou + QStringLiteral("not empty for an article the catalogue lacks");
            continue;
        }
        if (Valeur(a, "FQte") != QStringLiteral("1"))
            return ou + QStringLiteral("quantity ") + Valeur(a, "FQte");
        if (bool(a.child("FCodDevis")) != !e.code.isEmpty() || Valeur(a, "FCodDevis") != e.code)
            return ou + QStringLiteral("code ") + Valeur(a, "FCodDevis") + QStringLiteral(" instead of ") + e.code;
        if (e.titre && bool(a.child("FDescription")) != e.avecDescription)
            return ou + QStringLiteral("description present or missing");
        if (e.titre && e.code != QStringLiteral("30000") && Valeur(a, "FDescription") != TexteXml(e.description))
            return ou + QStringLiteral("name ") + Valeur(a, "FDescription");
        int options = 0;
        for (pugi::xml_node o = a.child("TListeOptions").first_child(); o; o = o.next_sibling(), ++options)
            if (QByteArray(o.name()) != "TOption" || Valeur(o, "FQte") != QStringLiteral("0")
                || Valeur(o, "FCodDevis") != QStringLiteral("0") || Valeur(o, "FTypeArticle") != QStringLiteral("3"))
                return ou + QStringLiteral("option %1 is no option of quantity 0 and code 0").arg(options + 1);
        if (options != e.options)
            return ou + QStringLiteral("%1 options instead of %2").arg(options).arg(e.options);
    }
    if (i != attendus.size())
        return QStringLiteral("%1 articles instead of %2").arg(i).arg(attendus.size());
    return QString();
}

} // namespace VerificationDevis
