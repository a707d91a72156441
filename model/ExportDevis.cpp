/*
 * Builds the quote as a pugixml tree, serialises it to UTF-8, recodes that to Latin-1 and saves
 * the result. DocumentDevis walks buildings, rooms and terminals and appends their articles as
 * siblings of one list, so only the order of the articles tells what belongs to what. Field texts
 * pass through Texte, which cleans them before pugixml sees them. AjouteProduit and
 * AjouteAccessoire decide which code is ordered: a line's own code as type 1, or a configurable
 * article as type 2 with its size and options. EcritDevis wraps this with the check for a project
 * without terminals and the file write.
 */
#include "model/ExportDevis.h"

#include "catalogue/TBaseTech.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLignesKmat.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "platform/FileRoutines.h"
#include "platform/NumberRoutines.h"
#include "translation/TTranslation.h"

#include <pugixml.hpp>

#include <string>

namespace {

// XML 1.0 cannot hold most control characters, even as references: they become U+FFFD, which the
// Latin-1 pass then writes as a reference.
QString TexteXmlPermis(const QString& s)
{
    QString r;
    r.reserve(s.size());
    // Goes by code point, not by UTF-16 unit: a character above U+FFFF is tested once against the
    // last range, where its two surrogate halves would each be refused.
    for (const char32_t c : s.toUcs4())
    {
        const bool permis = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
                            || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        const char32_t garde = permis ? c : char32_t(0xFFFD);
        r += QString::fromUcs4(&garde, 1);
    }
    return r;
}

// The element is added even when the value is empty, so the field is present without text. Callers
// that want no element at all must not call this.
void Texte(pugi::xml_node parent, const char* nom, const QString& valeur)
{
    pugi::xml_node n = parent.append_child(nom);
    const QString propre = TexteXmlPermis(valeur);
    if (!propre.isEmpty())
        n.text().set(propre.toUtf8().constData());
}

void Nombre(pugi::xml_node parent, const char* nom, int valeur)
{
    Texte(parent, nom, QString::number(valeur));
}

// A heading: building, room or terminal (a terminal of an unnamed air direction has no description).
void EnTeteArticle(pugi::xml_node article, const QString& description, bool avecDescription, const char* code)
{
    Texte(article, "FTypeArticle", QStringLiteral("1"));
    Texte(article, "FQte", QStringLiteral("1"));
    Texte(article, "FComm", QString());
    Texte(article, "FValCarac", QString());
    if (avecDescription)
        Texte(article, "FDescription", description);
    // The code alone tells the level of a heading: "10000" for a building, "20000" for a room,
    // "30000" for a terminal. Type and quantity are the same for all three.
    Texte(article, "FCodDevis", QString::fromLatin1(code));
}

void Option(pugi::xml_node liste, const QString& caracteristique, const QString& valeur)
{
    // A size the article does not have (a round one's height) names nothing to order.
    if (caracteristique.isEmpty() && valeur.isEmpty())
        return;
    // An option uses the same field names as an article, but FComm carries the characteristic and
    // FValCarac its value; type "3" sets it apart from the articles.
    pugi::xml_node o = liste.append_child("TOption");
    Texte(o, "FTypeArticle", QStringLiteral("3"));
    Texte(o, "FQte", QStringLiteral("0"));
    Texte(o, "FCodDevis", QStringLiteral("0"));
    Texte(o, "FDescription", QString());
    Texte(o, "FComm", caracteristique);
    Texte(o, "FValCarac", valeur);
}

// Finds the article's list or creates it on first use, so that the size and the checked options
// end up in one list and an article with neither gets none.
pugi::xml_node ListeOptions(pugi::xml_node article)
{
    pugi::xml_node l = article.child("TListeOptions");
    return l ? l : article.append_child("TListeOptions");
}

// For a code without a name, texte is left as it was and the result is false; the caller then
// writes the heading without FDescription. The "&" of code 8 is plain text here: pugixml escapes
// it when saving.
bool FonctionAir(int sens, QString& texte)
{
    using namespace MessagesTraduits;
    switch (sens)
    {
    case 1: texte = lb_soufflage; return true;
    case 3: texte = lb_reprise; return true;
    case 4: texte = lb_transfert; return true;
    case 5: texte = lb_apport; return true;
    case 6: texte = lb_rejet; return true;
    case 8: texte = lb_soufflage + QStringLiteral(" & ") + lb_reprise; return true;
    default: return false;
    }
}

// The four fields that open a product or accessory article.
void DebutProduit(pugi::xml_node article, const QString& description)
{
    // FCodDevis and FTypeArticle are not among them: the caller adds both once it has chosen the
    // code.
    Texte(article, "FQte", QStringLiteral("1"));
    Texte(article, "FComm", QString());
    Texte(article, "FValCarac", QString());
    Texte(article, "FDescription", description);
}

// Looks in the accessory's lines for the first one whose diameter, length and height all equal the
// terminal's. A terminal of 0, 400 x 200 therefore needs a line with exactly these three values. A
// template because each accessory kind has its own line type; the type must offer the three sizes
// and code_FERT.
template <typename TLigne>
void AjouteAccessoire(pugi::xml_node article, const TBaseTerminalLigne& ligne,
                      const TObjectList<TStructureOption>& options, const AccessoryArticle<TLigne>& acc,
                      const TLignesKmat* kmat)
{
    const TLigne* trouvee = nullptr;
    for (const TLigne* l : acc.lignes)
        if (l->DGrille_mm == ligne.D_mm && l->LGrille_mm == ligne.L_mm && l->HGrille_mm == ligne.H_mm)
        {
            trouvee = l;
            break;
        }

    DebutProduit(article, acc.nom);
    if (trouvee)
    {
        // Below 1 there is no configurable article, so the matching line's own code is ordered and
        // no size is written: the code already fixes it. Otherwise the size goes in as options,
        // 400 x 200 giving X = 400 and Y = 200.
        if (acc.code_configurable < 1)
        {
            Nombre(article, "FCodDevis", trouvee->code_FERT);
            Texte(article, "FTypeArticle", QStringLiteral("1"));
        }
        else
        {
            Nombre(article, "FCodDevis", acc.code_configurable);
            Texte(article, "FTypeArticle", QStringLiteral("2"));
            pugi::xml_node liste = ListeOptions(article);
            // A round line's size is its diameter, as for a terminal of no line: 0 x 0 would be ordered.
            if (trouvee->DGrille_mm >= 1)
            {
                Option(liste, acc.Id_Carac_X, QString::number(trouvee->DGrille_mm));
                Option(liste, acc.Id_Carac_Y, QString());
            }
            else
            {
                Option(liste, acc.Id_Carac_X, QString::number(trouvee->LGrille_mm));
                Option(liste, acc.Id_Carac_Y, QString::number(trouvee->HGrille_mm));
            }
        }
    }
    else
    {
        // No line of the terminal's size: the configurable article with the terminal's own size.
        QString x, y;
        // The diameter wins over length and height. Without a usable size of either form, x and y
        // both stay empty.
        if (ligne.D_mm >= 1)
            x = QString::number(ligne.D_mm);
        else if (ligne.L_mm > 0 && ligne.H_mm > 0)
        {
            x = QString::number(ligne.L_mm);
            y = QString::number(ligne.H_mm);
        }
        Nombre(article, "FCodDevis", acc.code_configurable);
        Texte(article, "FTypeArticle", QStringLiteral("2"));
        pugi::xml_node liste = ListeOptions(article);
        Option(liste, acc.Id_Carac_X, x);
        Option(liste, acc.Id_Carac_Y, y);
    }

    // Checked options come after the size, in the same list. Without kmat the characteristic is
    // empty, but the chosen value is still written.
    for (const TStructureOption* o : options)
        if (o->Checked)
            Option(ListeOptions(article), kmat ? kmat->FindAccessoireDesiCaracWithNumCarac(o->NUM_CARAC) : QString(),
                   o->ID_COND);
}

// False when the article is of none of the four accessory kinds.
bool AjouteAccessoireSelonGenre(pugi::xml_node article, const TBaseTerminalLigne& ligne,
                                const TStructureAccessoire& s, const TBaseArticle& a, const TLignesKmat* kmat)
{
    // The cast finds the real kind of the article, and the template then deduces the line type
    // from it. If no cast succeeds, the article node is left as it was received, empty.
    if (const auto* p = dynamic_cast<const TBasePlenum*>(&a))
        AjouteAccessoire(article, ligne, s.ListeOptionsAccessoire, *p, kmat);
    else if (const auto* r = dynamic_cast<const TBaseRegistre*>(&a))
        AjouteAccessoire(article, ligne, s.ListeOptionsAccessoire, *r, kmat);
    else if (const auto* m = dynamic_cast<const TBaseMontage*>(&a))
        AjouteAccessoire(article, ligne, s.ListeOptionsAccessoire, *m, kmat);
    else if (const auto* f = dynamic_cast<const TBaseFiltre*>(&a))
        AjouteAccessoire(article, ligne, s.ListeOptionsAccessoire, *f, kmat);
    else
        return false;
    return true;
}

void AjouteProduit(pugi::xml_node article, const TUnite& u, const TBaseArticle& a, const TLignesKmat* kmat)
{
    DebutProduit(article, GetLibelleFamille(a.id_fam));
    // A terminal always holds a line (an empty one at worst).
    const TBaseTerminalLigne* ligne = u.TerminalLigne();
    if (!ligne)
        return;
    // Standard range, or nothing configurable: the line's own code is enough. The return below
    // also leaves out the checked options, which are only written for type 2.
    if (u.Hypotheses().pIsGammeStandard || a.code_configurable < 1)
    {
        Nombre(article, "FCodDevis", ligne->code_FERT);
        Texte(article, "FTypeArticle", QStringLiteral("1"));
        return;
    }
    // Both characteristics are needed to pass a size; with only one, the article is treated as
    // having none and the choice falls to code_KAMAT.
    if (!a.Id_Carac_X.isEmpty() && !a.Id_Carac_Y.isEmpty())
    {
        Nombre(article, "FCodDevis", a.code_configurable);
        Texte(article, "FTypeArticle", QStringLiteral("2"));
        pugi::xml_node liste = ListeOptions(article);
        Option(liste, a.Id_Carac_X, QString::number(ligne->L_mm));
        Option(liste, a.Id_Carac_Y, QString::number(ligne->H_mm));
    }
    else if (ligne->code_KAMAT < 1)
    {
        Nombre(article, "FCodDevis", a.code_configurable);
        Texte(article, "FTypeArticle", QStringLiteral("2"));
    }
    else
    {
        Nombre(article, "FCodDevis", ligne->code_KAMAT);
        Texte(article, "FTypeArticle", QStringLiteral("2"));
        // Creates the list even if no option is checked; ListeOptions finds it again below instead
        // of adding a second one.
        article.append_child("TListeOptions");
    }
    for (const TStructureOption* o : u.ListeOptionsTerminal())
        if (o->Checked)
            Option(ListeOptions(article), kmat ? kmat->FindTerminalDesiCaracWithNumCarac(o->NUM_CARAC) : QString(),
                   o->ID_COND);
}

// Gathers what pugixml hands over in several pieces. Decoding waits until all bytes are there, so
// a multi-byte character cut between two pieces does no harm.
struct Ecrivain : pugi::xml_writer
{
    std::string octets;
    void write(const void* data, size_t size) override { octets.append(static_cast<const char*>(data), size); }
};

// pugixml writes UTF-8; the file is Latin-1, with a character reference for anything beyond it.
// Names and indentation are ASCII and only text holds other characters, where a reference is valid.
QByteArray EnLatin1(const std::string& utf8)
{
    QByteArray r;
    r.reserve(static_cast<qsizetype>(utf8.size()));
    for (const char32_t c : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4())
    {
        // This test must come before the next one, which would write the carriage return as a
        // plain byte.
        if (c == 0xD)
            r += "&#13;"; // a reader would turn a bare one into a line feed
        else if (c < 0x100)
            r += static_cast<char>(c);
        else
            r += "&#" + QByteArray::number(static_cast<uint>(c)) + ';';
    }
    return r;
}

} // namespace

QByteArray DocumentDevis(const TProjet& projet, const TBaseTech& base, const TLignesKmat* kmat, const QDate& jour,
                         std::vector<ArticleAbsentDevis>* absents)
{
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    // Must agree with what EnLatin1 produces: pugixml only copies this attribute, its output
    // encoding being the one given to save().
    decl.append_attribute("encoding") = "ISO-8859-1";

    pugi::xml_node racine = doc.append_child("TDevis");
    Texte(racine, "FDate", jour.toString(QStringLiteral("yyyyMMdd")));
    Texte(racine, "FNomChantier", projet.NomProjet());
    pugi::xml_node articles = racine.append_child("TListeArticles");

    for (const TBatiment* b : projet.ListeBatiments())
    {
        // The heading is added before the rooms are walked, so a building without rooms still has
        // one. The same holds for a room without terminals.
        EnTeteArticle(articles.append_child("TArticle"), b->NomBatiment(), true, "10000");
        for (const TLocal* l : b->ListeLocaux())
        {
            EnTeteArticle(articles.append_child("TArticle"), l->NomLocal(), true, "20000");
            for (const TUnite* u : l->ListeUnites())
            {
                QString fonction;
                const bool avecFonction = FonctionAir(u->Hypotheses().psens_air, fonction);
                EnTeteArticle(articles.append_child("TArticle"), fonction, avecFonction, "30000");

                // Added before the catalogue is asked, so that an unknown family still leaves its
                // empty article in the terminal's place.
                pugi::xml_node produit = articles.append_child("TArticle");
                const TBaseArticle* a = base.GetArticleByIdFam(u->IdFam());
                if (!a)
                {
                    if (absents)
                        absents->push_back({b->NomBatiment(), l->NomLocal(), u->NumUnite(), u->IdFam(), false});
                    // Skips the accessories as well: they are neither written nor reported when
                    // the terminal's own article is absent.
                    continue;
                }
                AjouteProduit(produit, *u, *a, kmat);
                if (!u->TerminalLigne())
                    continue;

                for (const TStructureAccessoire* s : u->ListeAccessoires())
                {
                    if (!s->Checked)
                        continue;
                    pugi::xml_node article = articles.append_child("TArticle");
                    const int idFam = StrToIntSecurise(s->IdFam);
                    const TBaseArticle* acc = base.GetArticleByIdFam(idFam);
                    // The call in the condition fills the article. It runs only when the catalogue
                    // has the family; a family not found and an article of another kind are
                    // reported alike.
                    if (!acc || !AjouteAccessoireSelonGenre(article, *u->TerminalLigne(), *s, *acc, kmat))
                        if (absents)
                            absents->push_back({b->NomBatiment(), l->NomLocal(), u->NumUnite(), idFam, true});
                }
            }
        }
    }

    Ecrivain e;
    // EnLatin1 decodes UTF-8, so the encoding is stated here and the two must change together.
    doc.save(e, "  ", pugi::format_indent, pugi::encoding_utf8);
    return EnLatin1(e.octets);
}

ResultatDevis EcritDevis(const QString& chemin, const TProjet& projet, const TBaseTech& base,
                         const TLignesKmat* kmat, const QDate& jour)
{
    ResultatDevis r;
    if (projet.CombienDeTerminauxDansLeProjet() == 0)
    {
        r.etat = ResultatDevis::Etat::SansTerminal;
        return r;
    }
    // The whole content is in memory before the file is touched. The absent articles are filled in
    // here, so the caller has them even when the save then fails.
    const QByteArray contenu = DocumentDevis(projet, base, kmat, jour, &r.absents);
    r.etat = SaveFileWhole(chemin, contenu, r.erreur) ? ResultatDevis::Etat::Ecrit : ResultatDevis::Etat::EchecEcriture;
    return r;
}

// Replaces the refused characters first, then strips the ends: "Lot 3: A/B." becomes "Lot 3_ A_B"
// and is proposed with ".xml".
QString NomFichierDevisPropose(const QString& nomProjet)
{
    QString nom;
    for (const QChar c : nomProjet)
    {
        // Separators of either system, characters Windows refuses (the file travels) and controls.
        const bool refuse = c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"'
                            || c == u'<' || c == u'>' || c == u'|' || c.unicode() < 0x20 || c.unicode() == 0x7F;
        nom += refuse ? QChar(u'_') : c;
    }
    nom = nom.trimmed();
    // A leading dot would hide the file; trailing dots and blanks vanish on Windows.
    while (nom.startsWith(u'.'))
        nom.remove(0, 1);
    while (nom.endsWith(u'.') || nom.endsWith(u' '))
        nom.chop(1);
    // Removing leading dots can bare a blank: ". Plan" has become " Plan" by now.
    nom = nom.trimmed();
    if (nom.isEmpty())
        return QString();
    // A name that already has the extension keeps it as typed, "Plan.XML" not becoming
    // "Plan.XML.xml". The size test keeps the part before it from being empty.
    if (nom.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) && nom.size() > 4)
        return NomFichierBorne(nom.chopped(4), nom.right(4));
    return NomFichierBorne(nom, QStringLiteral(".xml"));
}
