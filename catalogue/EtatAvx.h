#pragma once

// This library is built for the baseline x86-64 (SSE2, no VEX encoding), while libm picks its AVX/FMA
// log and pow at run time. When AVX code run earlier on the thread leaves the upper halves of the YMM
// registers in use (Qt 6.4's string hash does, through its 256-bit AES path with a seed, as every
// QHash lookup of a string on processors with VAES), every switch between VEX code and ours costs a
// save or restore of those halves on some Intel server cores (tens of cycles at each call into libm
// and back), or makes every SSE instruction merge with them on others. A computation of many lines
// clears them first.

// True when the upper halves of YMM0-15 are in use on this thread (XGETBV with ECX = 1); false where
// the processor cannot tell.
bool MoitiesHautesYmmEnUsage();

// Clears the upper halves (VZEROUPPER) where the processor has AVX; nothing elsewhere.
void LibereMoitiesHautesYmm();
