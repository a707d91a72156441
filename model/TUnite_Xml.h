#pragma once

// Blocks of the terminal element of the project file: the product line with its three result
// blocks, and the calculation inputs.

#include <pugixml.hpp>

namespace ProjetXml {
class TSortie;
}

class TBaseTerminalLigne;
class TBaseTerminalLigneIndicateurs;
struct THypotheseCalcul;

void SaveTerminalLigneToXml(const TBaseTerminalLigne& pLigne, pugi::xml_node pNoeud);
void ReadTerminalLigneFromXml(TBaseTerminalLigne& pLigne, pugi::xml_node pNoeud);
void SaveIndicateursToXml(const TBaseTerminalLigneIndicateurs& pIndicateurs, pugi::xml_node pNoeud);
void ReadIndicateursFromXml(TBaseTerminalLigneIndicateurs& pIndicateurs, pugi::xml_node pNoeud);
void SaveHypothesesToXml(const THypotheseCalcul& pHypotheses, pugi::xml_node pNoeud);
void ReadHypothesesFromXml(THypotheseCalcul& pHypotheses, pugi::xml_node pNoeud);
// The same children, into a tree or as text.
void EcritTerminalLigne(const TBaseTerminalLigne& pLigne, ProjetXml::TSortie& pSortie);
void EcritHypotheses(const THypotheseCalcul& pHypotheses, ProjetXml::TSortie& pSortie);
