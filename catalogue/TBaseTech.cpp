/*
 * Allocates the slot matrix up front, because LoadBaseTech calls straight into it; language codes
 * start at index 1.
 */
#include "catalogue/TBaseTech.h"

TBaseTech* BaseTechCourante = nullptr;

const char* const CodesLanguesBaseTech[NB_LANGUES_BASETECH + 1] = {
    "", "FR", "EN", "DE", "NL", "ES", "IT", "CA", "BE", "RU", "DK", "NO", "SE", "FI", "PL", "PT", "CS", "RO"};

TBaseTech::TBaseTech() : Matrice(std::make_unique<TMatriceDiffuseurReglable>()) {}

TBaseTech::~TBaseTech() = default;
