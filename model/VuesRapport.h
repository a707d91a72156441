#pragma once

// The report's seven views, in the order of the print panel's boxes and of the picture pages; the
// command line names them too.

#include <array>

enum class VueRapport { Avant, Arriere, Dessus, Dessous, Gauche, Droite, TroisQuart };
inline constexpr int NombreVuesRapport = 7;
using ChoixVues = std::array<bool, NombreVuesRapport>;
