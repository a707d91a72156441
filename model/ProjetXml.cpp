/*
 * Turns model values into the text of XML child elements and back, guided by tables that give each
 * value a name, a format and an address. Writing forms the text by format and sends it either into
 * a pugixml tree or, through TSortieTexte, straight into indented text. Reading goes through
 * LitChamps, which matches children to table entries and passes each match to LitValeur, where
 * quick parsers take the plain forms and tolerant ones the rest. Addresses are untyped, so a
 * format must suit the type stored there.
 */
#include "model/ProjetXml.h"

#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace ProjetXml {

// Rounds on the shortest decimal digits, not on the exact binary value. For 2.675 with 2 decimals
// the digits are 2675 and exp10 is 1, so keep is 3; the dropped digit 5 rounds up and gives
// "2,68", although the stored double lies slightly below 2.675.
int FormatFixedAscii(double x, int decimales, char* buf)
{
    if (std::isnan(x)) {
        std::memcpy(buf, "NAN", 4);
        return 3;
    }
    if (std::isinf(x)) {
        const char* t = x < 0 ? "-INF" : "INF";
        std::strcpy(buf, t);
        return static_cast<int>(std::strlen(t));
    }
    if (decimales < 0)
        decimales = 0;
    // TAILLE_FORMAT_FIXED_ASCII counts on this limit of 18 decimals; raising one without the other
    // would overrun the caller's buffer.
    if (decimales > 18)
        decimales = 18;
    const bool neg = std::signbit(x);
    x = std::fabs(x);
    // Shortest decimal digits of the value: d[0..nd) x 10^(exp10 - nd).
    char digits[32];
    int nd = 0;
    int exp10 = 0;
    if (x != 0.0) {
        char sci[40];
        auto res = std::to_chars(sci, sci + sizeof sci, x, std::chars_format::scientific);
        const char* p = sci;
        const char* e = sci;
        while (e < res.ptr && *e != 'e')
            ++e;
        for (; p < e; ++p)
            if (*p != '.')
                digits[nd++] = *p;
        int ex = 0;
        // from_chars accepts a minus sign but refuses a plus, so the plus of "e+20" is stepped
        // over.
        std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), res.ptr, ex);
        while (nd > 1 && digits[nd - 1] == '0')
            --nd;
        exp10 = ex + 1;
    }
    // Keep exp10 + decimales digits, half away from zero.
    const int keep = exp10 + decimales;
    if (nd > 0 && keep < nd) {
        // The first digit lies more than one place beyond the last decimal kept, so the value
        // rounds to zero: 0.0004 with 2 decimals has keep -1.
        if (keep < 0) {
            nd = 0;
        } else {
            const bool up = digits[keep] >= '5';
            nd = keep;
            if (up) {
                int i = keep - 1;
                while (i >= 0 && digits[i] == '9') {
                    digits[i] = '0';
                    --i;
                }
                // Every kept digit was 9, or none was kept, so the carry adds a leading 1. 9.996
                // with 2 decimals becomes digits 1000 with exp10 2, hence "10,00"; 0.006 has keep
                // 0 and becomes "0,01".
                if (i < 0) {
                    std::memmove(digits + 1, digits, static_cast<size_t>(nd));
                    digits[0] = '1';
                    ++nd;
                    ++exp10;
                } else {
                    digits[i] += 1;
                }
            }
            while (nd > 0 && digits[nd - 1] == '0')
                --nd;
        }
    }
    // Positions outside the stored digits read as zero, which fills both the end of 1200 (digits
    // 12, exp10 4) and the zeros after the comma in 0,01.
    auto digitAt = [&](int i) { return (i >= 0 && i < nd) ? digits[i] : '0'; };
    int n = 0;
    // The sign is tested after rounding, so -0.001 with 2 decimals gives "0,00" and not "-0,00".
    if (neg && nd > 0)
        buf[n++] = '-';
    if (nd == 0 || exp10 <= 0)
        buf[n++] = '0';
    else
        for (int i = 0; i < exp10; ++i)
            buf[n++] = digitAt(i);
    if (decimales > 0) {
        buf[n++] = ',';
        for (int k = 0; k < decimales; ++k)
            buf[n++] = nd == 0 ? '0' : digitAt(exp10 + k);
    }
    buf[n] = '\0';
    return n;
}

namespace {

void AjouteAscii(pugi::xml_node parent, const char* nom, const char* texte)
{
    // pugixml copies the text, so callers may pass a local buffer. On a null parent each call does
    // nothing.
    parent.append_child(nom).append_child(pugi::node_pcdata).set_value(texte);
}

QString TexteDe(pugi::xml_node enfant)
{
    return QString::fromUtf8(enfant.child_value());
}

// The plain forms the program writes ("-12", "3,25", "0.5") read here without building a QString;
// anything else goes to the tolerant readers, which give the same value for these forms.
bool EntierSimple(const char* t, int& v)
{
    const char* p = t;
    if (*p == '-')
        ++p;
    const char* debut = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    // Nine digits at most always fit an int; a longer number is left to the tolerant reader.
    if (*p != '\0' || p == debut || p - debut > 9)
        return false;
    return std::from_chars(t, p, v).ec == std::errc();
}

bool ReelSimple(const char* t, double& v)
{
    // A copy with a point, because from_chars does not take a decimal comma. The limits of 36 and
    // 38 below keep it within 40 characters; a longer text leaves digits unread, fails the end
    // test and goes to the tolerant reader.
    char norm[40];
    int n = 0;
    const char* p = t;
    if (*p == '-')
        norm[n++] = *p++;
    int chiffres = 0;
    while (*p >= '0' && *p <= '9' && n < 36) {
        norm[n++] = *p++;
        ++chiffres;
    }
    if (chiffres == 0)
        return false;
    if (*p == ',' || *p == '.') {
        norm[n++] = '.';
        ++p;
        int decimales = 0;
        while (*p >= '0' && *p <= '9' && n < 38) {
            norm[n++] = *p++;
            ++decimales;
        }
        if (decimales == 0)
            return false;
    }
    if (*p != '\0')
        return false;
    const auto res = std::from_chars(norm, norm + n, v);
    return res.ec == std::errc() && res.ptr == norm + n && std::isfinite(v);
}

// A Reel2 or Reel4 value of the text `texte`.
double LitReel(const char* texte)
{
    double v = 0.0;
    if (ReelSimple(texte, v))
        return v;
    if (std::strcmp(texte, "NAN") == 0) // what the writer gives for "not set" (an unplaced centre)
        return std::numeric_limits<double>::quiet_NaN();
    return StrToFloatSecurise(QString::fromUtf8(texte));
}

void LitValeur(pugi::xml_node enfant, Format fmt, void* adresse)
{
    const char* texte = enfant.child_value();
    switch (fmt) {
    case Format::Entier: {
        int v = 0;
        *static_cast<int*>(adresse) = EntierSimple(texte, v) ? v : StrToIntSecurise(TexteDe(enfant));
        break;
    }
    case Format::Reel2:
    case Format::Reel4:
        *static_cast<double*>(adresse) = LitReel(texte);
        break;
    // These two bypass LitReel, so "NAN" goes to the tolerant reader instead of giving a NaN.
    case Format::Reel2Fini:
    case Format::Date: {
        double v = 0.0;
        *static_cast<double*>(adresse) = ReelSimple(texte, v) ? v : StrToFloatSecurise(TexteDe(enfant));
        break;
    }
    // Both boolean formats accept either spelling: "-1" and "0" are settled here, while "true" and
    // "false" go to the tolerant reader.
    case Format::Booleen:
    case Format::BooleenTexte:
        if (std::strcmp(texte, "-1") == 0)
            *static_cast<bool*>(adresse) = true;
        else if (std::strcmp(texte, "0") == 0)
            *static_cast<bool*>(adresse) = false;
        else
            *static_cast<bool*>(adresse) = StrToBoolSecurise(TexteDe(enfant));
        break;
    case Format::Texte:
        *static_cast<QString*>(adresse) = TexteDe(enfant);
        break;
    case Format::Octets:
        *static_cast<QByteArray*>(adresse) = QByteArray(enfant.child_value());
        break;
    }
}

// The text of a value as the file holds it: in `buf` (TAILLE_FORMAT_FIXED_ASCII bytes) or `tampon`.
const char* TexteValeur(Format fmt, void* adresse, char* buf, QByteArray& tampon)
{
    // The pointer returned may lead into `buf`, into `tampon`, to a literal or, for Octets, into
    // the object itself. Use it before any of these changes.
    switch (fmt) {
    case Format::Entier: {
        // to_chars writes no terminator, so one byte is held back for it.
        auto res = std::to_chars(buf, buf + TAILLE_FORMAT_FIXED_ASCII - 1, *static_cast<int*>(adresse));
        *res.ptr = '\0';
        return buf;
    }
    case Format::Reel2:
    case Format::Reel2Fini:
        FormatFixedAscii(*static_cast<double*>(adresse), 2, buf);
        return buf;
    case Format::Date:
        tampon = FormatGeneral(*static_cast<double*>(adresse), 15).toLatin1();
        return tampon.constData();
    case Format::Reel4:
        FormatFixedAscii(*static_cast<double*>(adresse), 4, buf);
        return buf;
    case Format::Booleen:
        return *static_cast<bool*>(adresse) ? "-1" : "0";
    case Format::BooleenTexte:
        return *static_cast<bool*>(adresse) ? "true" : "false";
    case Format::Texte:
        tampon = static_cast<QString*>(adresse)->toUtf8();
        return tampon.constData();
    case Format::Octets:
        // Read on as a C string, so the text ends at the first zero byte.
        return static_cast<QByteArray*>(adresse)->constData();
    }
    return "";
}

void EcritValeur(pugi::xml_node parent, const char* nom, Format fmt, void* adresse)
{
    // A value read from a file may be as large as a double goes (1e308).
    char buf[TAILLE_FORMAT_FIXED_ASCII];
    QByteArray tampon;
    AjouteAscii(parent, nom, TexteValeur(fmt, adresse, buf, tampon));
}

// Element text as pugixml escapes it: "&", "<" and ">" by name, the control characters but tab, line
// feed and carriage return by number ("&#01;").
void AjouteEchappe(std::string& sortie, const char* texte)
{
    // `debut` marks the start of the run not yet copied. Plain characters are appended a run at a
    // time, when a special one or the end is met.
    const char* debut = texte;
    for (const char* p = texte;; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // The terminating zero is below 32 and so counts as special: that is what flushes the last
        // run before the return.
        const bool special = c == '&' || c == '<' || c == '>' || (c < 32 && c != '\t' && c != '\n' && c != '\r');
        if (!special)
            continue;
        sortie.append(debut, static_cast<size_t>(p - debut));
        if (c == 0)
            return;
        if (c == '&')
            sortie += "&amp;";
        else if (c == '<')
            sortie += "&lt;";
        else if (c == '>')
            sortie += "&gt;";
        else {
            // Two digits are enough for codes below 32: 31 gives '3' and '1', and 1 gives '0' and
            // '1'.
            const char numero[] = {'&', '#', char('0' + c / 10), char('0' + c % 10), ';'};
            sortie.append(numero, sizeof numero);
        }
        debut = p + 1;
    }
}

} // namespace

void EcritChamps(pugi::xml_node noeud, const Champ* champs, size_t n, void* objet, uint8_t groupes)
{
    if (!noeud)
        return;
    // One shared bit is enough for a field to be written: a field in group 2 passes a mask of 3
    // but not a mask of 1.
    for (size_t i = 0; i < n; ++i)
        if (champs[i].Groupes & groupes)
            EcritValeur(noeud, champs[i].Nom, champs[i].Fmt, champs[i].Adresse(objet));
}

// The table entry gives only the name and format here; its own Adresse is not used, so the value
// may live outside any object.
void EcritChamp(pugi::xml_node noeud, const Champ& champ, void* adresse)
{
    if (noeud)
        EcritValeur(noeud, champ.Nom, champ.Fmt, adresse);
}

// For fields A, B, C and children in the order A, C, B: A matches at once, C and B are found by
// the full scan, and the result is 7, bits 0 to 2.
uint64_t LitChamps(pugi::xml_node noeud, const Champ* champs, size_t n, void* objet, uint8_t groupes)
{
    uint64_t trouves = 0;
    if (!noeud || n == 0)
        return trouves;
    // Files are mostly written in table order: try the field after the last one matched first.
    size_t attendu = 0;
    for (pugi::xml_node enfant = noeud.first_child(); enfant; enfant = enfant.next_sibling()) {
        if (enfant.type() != pugi::node_element)
            continue;
        const char* nom = enfant.name();
        size_t trouve = n;
        if (attendu < n && std::strcmp(champs[attendu].Nom, nom) == 0) {
            trouve = attendu;
        } else {
            for (size_t i = 0; i < n; ++i)
                if (std::strcmp(champs[i].Nom, nom) == 0) {
                    trouve = i;
                    break;
                }
        }
        // An unknown child or one of another group leaves `attendu` alone, so extra elements do
        // not upset the quick match of the next one.
        if (trouve == n || !(champs[trouve].Groupes & groupes))
            continue;
        attendu = trouve + 1;
        // The first child of a name wins (tracked for the first 64 fields, which every table fits).
        const uint64_t bit = trouve < 64 ? uint64_t(1) << trouve : 0;
        if (trouves & bit)
            continue;
        trouves |= bit;
        LitValeur(enfant, champs[trouve].Fmt, champs[trouve].Adresse(objet));
    }
    return trouves;
}

void TSortieArbre::Ouvre(const char* nom)
{
    // A null node is pushed under a null node, so each Ouvre still has its level for Ferme to
    // remove.
    FPile.push_back(FPile.back() ? FPile.back().append_child(nom) : pugi::xml_node());
}

void TSortieArbre::Ferme()
{
    // The element given to the constructor stays on the stack, since the other methods call back()
    // without a test.
    if (FPile.size() > 1)
        FPile.pop_back();
}

void TSortieArbre::Champs(const Champ* champs, size_t n, void* objet, uint8_t groupes)
{
    EcritChamps(FPile.back(), champs, n, objet, groupes);
}

TSortieTexte::TSortieTexte(QByteArray& sortie, const char* indentation, unsigned profondeur)
    : FSortie(sortie), FProfondeur(profondeur)
{
    for (int i = 0; i < 16; ++i)
        FIndentation += indentation;
    FPas = std::strlen(indentation);
    FTexte.reserve(8192);
}

TSortieTexte::~TSortieTexte()
{
    // `sortie` receives nothing before this point: it must outlive this object, and the caller
    // must end this object's life before appending the parent's end tag.
    FSortie.append(FTexte.data(), static_cast<qsizetype>(FTexte.size()));
}

void TSortieTexte::Indente(size_t niveau)
{
    // Deep levels are written in blocks: 20 levels of 2 spaces need 40 characters, taken as 32
    // then 8. An empty indentation writes nothing.
    for (size_t n = (FProfondeur + niveau) * FPas; n > 0;) {
        const size_t k = std::min(n, FIndentation.size());
        FTexte.append(FIndentation, 0, k);
        n -= k;
    }
}

void TSortieTexte::PremierEnfant()
{
    // With an empty stack the parent is the element whose start tag the caller wrote. Otherwise
    // the tag is written once only, however many children follow.
    if (FPile.empty() || FPile.back().enfants)
        return;
    Indente(FPile.size() - 1);
    FTexte += '<';
    FTexte += FPile.back().nom;
    FTexte += ">\n";
    FPile.back().enfants = true;
}

// The start tag is held back until a child comes, as a childless element has a different form.
// Opening a then b writes only the start of a; closing b writes it as an empty element, and
// closing a writes its end tag. The name is kept as a pointer and must stay valid until Ferme.
void TSortieTexte::Ouvre(const char* nom)
{
    PremierEnfant();
    FPile.push_back({nom, false});
}

void TSortieTexte::Ferme()
{
    if (FPile.empty())
        return;
    const Ouvert o = FPile.back();
    FPile.pop_back();
    // Popped first, so the stack size is now the element's own level and the end tag lines up with
    // the start tag.
    Indente(FPile.size());
    if (o.enfants) {
        FTexte += "</";
        FTexte += o.nom;
        FTexte += ">\n";
    } else {
        FTexte += '<';
        FTexte += o.nom;
        FTexte += " />\n";
    }
}

void TSortieTexte::Champs(const Champ* champs, size_t n, void* objet, uint8_t groupes)
{
    char buf[TAILLE_FORMAT_FIXED_ASCII];
    QByteArray tampon;
    for (size_t i = 0; i < n; ++i) {
        if (!(champs[i].Groupes & groupes))
            continue;
        // Called after the group test, so an element with no selected field can still close as an
        // empty one.
        PremierEnfant();
        Indente(FPile.size());
        const size_t longueur = std::strlen(champs[i].Nom);
        FTexte += '<';
        FTexte.append(champs[i].Nom, longueur);
        FTexte += '>';
        void* adresse = champs[i].Adresse(objet);
        switch (champs[i].Fmt) {
        // Numbers never need escaping.
        case Format::Entier: {
            // The length comes from res.ptr, so no terminator is needed here.
            const auto res = std::to_chars(buf, buf + TAILLE_FORMAT_FIXED_ASCII, *static_cast<int*>(adresse));
            FTexte.append(buf, static_cast<size_t>(res.ptr - buf));
            break;
        }
        case Format::Reel2:
        case Format::Reel2Fini:
        case Format::Reel4:
            FTexte.append(buf, static_cast<size_t>(FormatFixedAscii(*static_cast<double*>(adresse),
                                                                    champs[i].Fmt == Format::Reel4 ? 4 : 2, buf)));
            break;
        // Dates and booleans come through here as well as texts, sharing TexteValeur with the tree
        // writer so both outputs agree.
        default:
            AjouteEchappe(FTexte, TexteValeur(champs[i].Fmt, adresse, buf, tampon));
            break;
        }
        FTexte += "</";
        FTexte.append(champs[i].Nom, longueur);
        FTexte += ">\n";
    }
}

void AjouteTexte(pugi::xml_node parent, const char* nom, const QString& valeur)
{
    const QByteArray utf8 = valeur.toUtf8();
    parent.append_child(nom).append_child(pugi::node_pcdata).set_value(utf8.constData());
}

void AjouteEntier(pugi::xml_node parent, const char* nom, int valeur)
{
    // EcritValeur takes a non-const address, hence the local copy.
    int v = valeur;
    EcritValeur(parent, nom, Format::Entier, &v);
}

// Goes through the same formatter and reader as a file: 1.005 in Reel2 is written "1,01" and comes
// back as 1.01. A NaN stays NaN.
double ValeurRelue(double valeur, Format fmt)
{
    if (fmt != Format::Reel2 && fmt != Format::Reel4)
        return valeur;
    char buf[TAILLE_FORMAT_FIXED_ASCII];
    FormatFixedAscii(valeur, fmt == Format::Reel2 ? 2 : 4, buf);
    return LitReel(buf);
}

void AjouteReel(pugi::xml_node parent, const char* nom, double valeur, int decimales)
{
    char buf[TAILLE_FORMAT_FIXED_ASCII];
    FormatFixedAscii(valeur, decimales, buf);
    AjouteAscii(parent, nom, buf);
}

void AjouteBooleen(pugi::xml_node parent, const char* nom, bool valeur)
{
    // Same text as Format::Booleen, so a field of that format can read it back.
    AjouteAscii(parent, nom, valeur ? "-1" : "0");
}

bool LitTexte(pugi::xml_node parent, const char* nom, QString& valeur)
{
    const pugi::xml_node enfant = parent.child(nom);
    // An element that is present but empty counts as found: `valeur` becomes empty and the result
    // is true.
    if (!enfant)
        return false;
    valeur = TexteDe(enfant);
    return true;
}

} // namespace ProjetXml
