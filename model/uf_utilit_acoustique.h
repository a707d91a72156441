#pragma once

// Sound levels: A-weighting, energetic sums, the sound power spectrum of a product line.

#include "model/uf_utilit_octaves.h"

class TBaseTerminalLigne;

// A-weighting in dB at frequency f (Hz), computed from the analytic curve each time; 0 when the
// computation fails (f = 0, NaN).
double PonderationA(double f);
// Each band plus the A-weighting of its centre frequency; NaN bands stay NaN.
TBaseSpectreOctave PondereOctavesA(const TBaseSpectreOctave& spectre);
// Energetic sum of the eight bands, 10 log10(sum of 10^(L/10)); NaN when a band is NaN or the sum
// cannot be formed.
double SommeNiveauxDb(const TBaseSpectreOctave& spectre);
// Sound power spectrum of a product line for an air direction: the third-octave acoustic set of the
// line's key for that direction (supply 1 and 8, extract 3 and 4, intake 5, exhaust 6; other
// directions an empty key), raised by the line's computed dBA and summed per octave; direction 8
// adds the extract spectrum energetically. Eight zeros when the line, its results or the technical
// base are missing, and when a band cannot be computed (a level that is not a number, an overflow).
TBaseSpectreOctave GetSpectreOctaveTerminal(int sensAir, const TBaseTerminalLigne* ligne);
