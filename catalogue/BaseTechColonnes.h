#pragma once

// The columns of the technical base's files, described once: the loader, the writer and the tests
// walk these tables. Each entry gives the column's name in the header line, its cell format and the
// member it fills, in file order.

#include "catalogue/BaseTechCsv.h"

#include <span>

namespace BaseTechColonnes {

// BaseTech_Terminaux.csv, TBaseDiffuseur, from column 0; the accessory families follow the last one.
std::span<const BaseTechCsv::Champ> Terminal();
// BaseTech_Terminaux_Dim.csv, TBaseTerminalLigne, from column 1 (column 0: the family).
std::span<const BaseTechCsv::Champ> LigneTerminal();
// BaseTech_Terminaux_Acoustique_Eq.csv, TBaseTerminalKa, from column 1 (column 0: the family).
std::span<const BaseTechCsv::Champ> EquationAcoustique();
// BaseTech_Acoustique.csv, TBaseJeuAc, from column 0.
std::span<const BaseTechCsv::Champ> JeuAcoustique();
// BaseTech_Plenums.csv and the other accessory article files, TBaseArticle, from column 0.
std::span<const BaseTechCsv::Champ> ArticleAccessoire();
// BaseTech_Plenums_Dim.csv and the other accessory line files, AccessoryLineFields, from column 1
// (column 0: the family).
std::span<const BaseTechCsv::Champ> LigneAccessoire();

} // namespace BaseTechColonnes
