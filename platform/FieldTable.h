#pragma once

// Tables of fields shared by the readers and writers of our files: one entry per element or cell,
// naming it, giving the format of its text and where the value lives in the object. Readers and
// writers walk the same table, so they can never disagree on a name, an order or a format.

#include <cstdint>
#include <type_traits>

namespace FieldTable {

// One entry. `Adresse` gives the member inside the object, of the C++ type its format reads and
// writes. `Groupes` lets one table serve several readers or writers that each take part of it.
template <typename TFormat>
struct Entry
{
    const char* Nom;
    TFormat Fmt;
    void* (*Adresse)(void* objet);
    uint8_t Groupes = 0xFF;
};

} // namespace FieldTable

// An entry of the namespace `Espace`, which declares `Format`, `Champ` (its entry type) and the
// variable template `FormatConvient<Format, T>`: `nom` holds `membre` of an object of class
// `Classe` in format `fmt`. A member whose type does not suit the format does not compile.
#define FIELDTABLE_ENTRY(Espace, Classe, nom, fmt, membre, groupes)                                   \
    Espace::Champ                                                                                        \
    {                                                                                                    \
        nom, Espace::Format::fmt,                                                                        \
            [](void* o) -> void* {                                                                       \
                auto* adresse = &static_cast<Classe*>(o)->membre;                                        \
                static_assert(                                                                           \
                    Espace::FormatConvient<Espace::Format::fmt, std::remove_pointer_t<decltype(adresse)>>, \
                    "the member's type does not suit its format");                                       \
                return adresse;                                                                          \
            },                                                                                           \
            groupes                                                                                      \
    }
