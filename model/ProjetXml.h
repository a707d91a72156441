#pragma once

// Value elements of the project file: every value is the text of a child element named after it.
// A table of fields (name, format, where the value lives) drives both the writer and the reader of
// one element, so the two can never disagree on a name or a format.

#include "platform/FieldTable.h"

#include <pugixml.hpp>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace ProjetXml {

enum class Format : uint8_t {
    Entier,       // "%d"                     int
    Reel2,        // "%.2f", decimal comma     double
    Reel4,        // "%.4f", decimal comma     double
    Reel2Fini,    // "%.2f", but "NAN" and any other text that is no number read as 0
    Date,         // 15 significant digits     TDateTime; text that is no number reads as 0
    Booleen,      // "-1" / "0"                bool
    BooleenTexte, // "true" / "false"          bool
    Texte,        // text unchanged            QString
    Octets,       // 8-bit text unchanged      QByteArray
};

// One value child, named `Nom`.
using Champ = FieldTable::Entry<Format>;

// The C++ type a format reads and writes.
template <Format F, typename T>
inline constexpr bool FormatConvient =
    (F == Format::Entier && std::is_same_v<T, int>) ||
    ((F == Format::Reel2 || F == Format::Reel4 || F == Format::Reel2Fini || F == Format::Date) &&
     std::is_same_v<T, double>) ||
    ((F == Format::Booleen || F == Format::BooleenTexte) && std::is_same_v<T, bool>) ||
    (F == Format::Texte && std::is_same_v<T, QString>) || (F == Format::Octets && std::is_same_v<T, QByteArray>);

} // namespace ProjetXml

// A field of a table: child `nom` holds `membre` of an object of class `Classe` in format `fmt`. A
// member whose type does not suit the format does not compile. The `_G` form puts the field in some
// groups only (bits of `groupes`), for a table that several readers or writers share.
#define PROJETXML_CHAMP(Classe, nom, fmt, membre) FIELDTABLE_ENTRY(ProjetXml, Classe, nom, fmt, membre, 0xFF)
#define PROJETXML_CHAMP_G(Classe, nom, fmt, membre, groupes)                                            \
    FIELDTABLE_ENTRY(ProjetXml, Classe, nom, fmt, membre, groupes)

namespace ProjetXml {

// Appends one child per field of the groups `groupes`, in table order.
void EcritChamps(pugi::xml_node noeud, const Champ* champs, size_t n, void* objet, uint8_t groupes = 0xFF);
// One child for one field, its value taken at `adresse`.
void EcritChamp(pugi::xml_node noeud, const Champ& champ, void* adresse);
// Reads the children of `noeud` that carry a field's name, whatever their order; the first child of
// a name wins and a missing child leaves its field untouched. Returns, bit i for field i, which
// fields were found (tables have at most 64 fields). A real written "NAN" (a value not set, such as
// the centre of a terminal not placed yet) reads back as NaN. Only the fields of the groups
// `groupes` are read; the children of the others are passed over.
uint64_t LitChamps(pugi::xml_node noeud, const Champ* champs, size_t n, void* objet, uint8_t groupes = 0xFF);

template <size_t N>
void EcritChamps(pugi::xml_node noeud, const Champ (&champs)[N], void* objet, uint8_t groupes = 0xFF)
{
    EcritChamps(noeud, champs, N, objet, groupes);
}
template <size_t N>
uint64_t LitChamps(pugi::xml_node noeud, const Champ (&champs)[N], void* objet, uint8_t groupes = 0xFF)
{
    static_assert(N <= 64, "a field table holds at most 64 fields");
    return LitChamps(noeud, champs, N, objet, groupes);
}

// Where the children of an element go: a tree (TSortieArbre) or straight the text that pugixml would
// print for that tree with indentation (TSortieTexte), so that one writer of an element serves both.
class TSortie
{
public:
    virtual ~TSortie() = default;
    // A child element; what follows goes into it until Ferme.
    virtual void Ouvre(const char* nom) = 0;
    virtual void Ferme() = 0;
    // One child per field of the groups `groupes`, in table order, as EcritChamps.
    virtual void Champs(const Champ* champs, size_t n, void* objet, uint8_t groupes = 0xFF) = 0;
    template <size_t N>
    void Champs(const Champ (&champs)[N], void* objet, uint8_t groupes = 0xFF)
    {
        Champs(champs, N, objet, groupes);
    }
};

// Into the element `noeud` (nothing for a null node).
class TSortieArbre final : public TSortie
{
public:
    explicit TSortieArbre(pugi::xml_node noeud) : FPile{noeud} {}
    void Ouvre(const char* nom) override;
    void Ferme() override;
    void Champs(const Champ* champs, size_t n, void* objet, uint8_t groupes = 0xFF) override;
    using TSortie::Champs;

private:
    std::vector<pugi::xml_node> FPile;
};

// Appended to `sortie` as the children of an element whose start tag is written already, the
// elements opened here at depth `profondeur`, `indentation` per level.
class TSortieTexte final : public TSortie
{
public:
    TSortieTexte(QByteArray& sortie, const char* indentation, unsigned profondeur);
    // The text goes to `sortie` here, in one piece: many small appends to a QByteArray cost more
    // than the text they add.
    ~TSortieTexte();
    TSortieTexte(const TSortieTexte&) = delete;
    TSortieTexte& operator=(const TSortieTexte&) = delete;
    void Ouvre(const char* nom) override;
    void Ferme() override;
    void Champs(const Champ* champs, size_t n, void* objet, uint8_t groupes = 0xFF) override;
    using TSortie::Champs;

private:
    struct Ouvert
    {
        const char* nom;
        bool enfants; // its start tag is written: it has a child
    };
    void Indente(size_t niveau);
    // The start tag of the innermost element, once it gets a child.
    void PremierEnfant();

    QByteArray& FSortie;
    std::string FTexte;
    std::string FIndentation; // 16 levels
    size_t FPas = 0;          // the length of one level
    unsigned FProfondeur;
    std::vector<Ouvert> FPile;
};

// Single values, for the few children that need their own handling.
void AjouteTexte(pugi::xml_node parent, const char* nom, const QString& valeur);
void AjouteEntier(pugi::xml_node parent, const char* nom, int valeur);
void AjouteReel(pugi::xml_node parent, const char* nom, double valeur, int decimales);
void AjouteBooleen(pugi::xml_node parent, const char* nom, bool valeur);

// What `valeur` written in format `fmt` reads back as (Reel2, Reel4; any other format gives it back):
// a value that reading derives from another is written from that one as the file keeps it.
double ValeurRelue(double valeur, Format fmt);

// Text of the first child named `nom`; false (and `valeur` untouched) when there is none.
bool LitTexte(pugi::xml_node parent, const char* nom, QString& valeur);

// Room for any double in FormatFixedAscii: 309 integer digits, sign, comma, 18 decimals, NUL.
inline constexpr int TAILLE_FORMAT_FIXED_ASCII = 336;

// "%.nf" with the decimal comma, written into `buf` (at least TAILLE_FORMAT_FIXED_ASCII bytes), ties
// half away from zero on the shortest decimal form of the value, exactly as FormatFixed; returns the
// length.
int FormatFixedAscii(double x, int decimales, char* buf);

} // namespace ProjetXml
