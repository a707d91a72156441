#pragma once

// Rules between a product and the selection criteria; the labels of the room types.
// Codes: air direction 1 supply, 2 supply or extract, 3 extract, 4 transfer, 5 fresh-air intake,
// 6 exhaust, 7 intake or exhaust, 8 supply and extract; mounting 1 wall, 2 ceiling, 3 duct, 4 floor,
// 5 and 6 wall or ceiling.

#include <QString>

class TBaseDiffuseur;
struct TSelection;

// a = b; or a in {1, 3} and b in {2, 8}; or a in {5, 6} and b = 7. Not symmetric.
bool IsSensAirCompatible(int a, int b);
// a = b; or a in {1, 2} and b in {5, 6}. Not symmetric.
bool IsPositionnementCompatible(int a, int b);
// By the selection's system: 1 air-handling unit, 2 fan coil, 3 mechanical ventilation, 4 any.
bool IsSystemeCompatible(const TBaseDiffuseur* diffuseur, const TSelection& selection);
// pose: a terminal's mounting code; by the selection's mounting criterion 1 wall, 2 ceiling,
// 3 floor, 4 duct, 5 any.
bool IsPositionnementSelection(int pose, const TSelection& selection);
// utilisation: a terminal's use code; by the selection's mode 1 extract, 2 supply, 3 any,
// 4 transfer, intake and exhaust.
bool IsModeSelection(int utilisation, const TSelection& selection);

// Translated label of room type 1..13; "" for other values.
QString GetLibelleTypeLocal(int type);
