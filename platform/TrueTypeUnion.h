#pragma once

// One TrueType font made of several cuts of the same face. A PDF writer embeds in each document
// only the glyphs that document draws, numbered anew; a report merged from many documents thus holds
// many cuts of one face that overlap. Their union, with each cut's glyph numbers mapped onto it,
// draws every glyph as its own cut did.

#include <QByteArray>
#include <QList>
#include <QMap>

struct TSousEnsembleTrueType
{
    // A digest of what must be equal for two cuts to belong to one face: the tables that do not
    // depend on the glyphs, and the fixed fields of head, hhea and maxp.
    QByteArray FCleFace;
    // Each glyph's outline followed by its advance and left side bearing, glyph 0 first.
    QList<QByteArray> FGlyphes;
    // The tables as read (tag -> bytes), but loca, glyf and hmtx, whose bytes are in FGlyphes.
    QMap<QByteArray, QByteArray> FTables;
};

// Reads a cut. False for a damaged program and for what the union does not handle: composite
// glyphs, tables numbered by glyph (cmap, kern, ...), metrics shorter than the glyphs. A table it
// does not know, one named twice and tables that overlap refuse the program before anything is
// copied: the tables copied never exceed the program's size.
bool LitSousEnsembleTrueType(const QByteArray& pOctets, TSousEnsembleTrueType& vCut);

// The union of cuts of one face (same FCleFace): a TrueType font holding each distinct glyph once,
// glyph 0 that of the first cut. vNumeros[k][g] is the union's number of glyph g of cut k.
QByteArray ReunitSousEnsemblesTrueType(const QList<const TSousEnsembleTrueType*>& pCuts, QList<QList<int>>& vNumeros);
