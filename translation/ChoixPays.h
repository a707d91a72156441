#pragma once

// The first-run country chooser's list (the same as the settings page's): each entry's text in its
// own language, its country and its language codes, and the entry preselected from the system's.

#include <QString>

#include <array>

struct TEntreePays
{
    const char* texte; // UTF-8, in the entry's own language
    int pays;
    int langue;
};

// Every language with a translation column can be chosen: Spanish and Dutch speakers get their own
// columns, and Portuguese, Czech and Romanian have entries of their own. Every country the system's
// locale can give has an entry naming it, so that no system is shown as "Other" while its own
// country is used.
inline constexpr std::array<TEntreePays, 24> EntreesPays = {{
    {"France", 1, 1},
    {"Belgique (Français)", 11, 1},
    {"België (Nederlands)", 11, 4},
    {"Deutschland", 3, 3},
    {"España", 5, 5},
    {"Italia", 6, 6},
    {"Netherland", 4, 4},
    {"Autre (Français)", 12, 1},
    {"Other (English)", 12, 2},
    {"Другие (русский язык)", 12, 9},
    {"Middle East (English)", 7, 2},
    {"Danmark (dansk)", 13, 10},
    {"Norge (norsk)", 15, 11},
    {"Sverige (svenska)", 14, 12},
    {"Suomi (suomi)", 16, 13},
    {"Polska (polski)", 12, 14},
    {"Portugal (português)", 12, 15},
    {"Česko (čeština)", 12, 16},
    {"România (română)", 12, 17},
    {"Canada (Français)", 9, 7},
    {"Canada (English)", 9, 2},
    {"United Kingdom (English)", 2, 2},
    {"United States (English)", 8, 2},
    {"China (English)", 10, 2},
}};

// The entry preselected for the system's country and language codes.
int IndexPaysPreselectionne(int pPays, int pLangue);
// The country used for a pair: the one of the entry shown for it (the list shows one entry for
// every pair), so that the country the catalogue filters by is the one the user read. The
// language is left as it is: it is the one of the texts the user already reads.
int PaysAffiche(int pPays, int pLangue);
