#pragma once

// A data sheet read apart: its pages copied into a PDF of our own writer, or the sheet refused. The
// report's merge runs this in a child process of its own (quilmo3d-fiche, beside the program), one
// sheet a child, under memory, time and file-size limits: whatever qpdf does with a sheet, a crash,
// a hang or a gigabyte ends that child only, and the sheet is left out. What the child writes is
// bounded (its objects counted, the depth of its copy bounded), so the program merges it cheaply.
//
// qpdf and the standard library only, compiled in C++17 where clang reads qpdf's headers.

#include <cstdio>
#include <string>

class QPDF;

// The child program, beside the program that runs it.
inline constexpr const char* kProgrammeLecteurFiche = "quilmo3d-fiche";

// A sheet larger than this is refused by its size before it is read: a maker's sheet is some hundreds
// of kilobytes, one with photographs a few megabytes.
inline constexpr long long kOctetsFicheMax = 64ll << 20;
// The longest chain of calls a copy of the sheet can make in qpdf (objects, and the arrays and
// dictionaries within them, one call each). A sheet's pages reach some tens; qpdf's copy overflows
// the program's stack at tens of thousands.
inline constexpr int kProfondeurCopieMax = 400;
// The depth of a page tree: a sheet's tree is a few levels deep, qpdf lists it by recursion.
inline constexpr int kProfondeurArbreMax = 32;

// Processor seconds a sheet's reading may take: a real sheet takes some milliseconds. Under the address
// sanitizer every reading is several times slower, and a sheet the limit lets in must stay in.
#if defined(__SANITIZE_ADDRESS__)
#define QUILMO_LECTURE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILMO_LECTURE_ASAN 1
#endif
#endif
#ifdef QUILMO_LECTURE_ASAN
inline constexpr long kSecondesFiche = 36;
#else
inline constexpr long kSecondesFiche = 9;
#endif

enum class IssueFiche
{
    Copiee,
    TropGrande,   // past kOctetsFicheMax
    Illisible,    // not a PDF, a damaged page tree, no page, or qpdf failed
    TropObjets,   // past the allowance of objects
    TropProfonde, // past kProfondeurCopieMax or kProfondeurArbreMax
    Memoire,      // the reading ran out of memory (the child's limit)
};

struct FicheLue
{
    IssueFiche issue = IssueFiche::Illisible;
    // What the copy costs, in numbered objects: each numbered object it holds once, and every value
    // in an array or a dictionary (direct objects, array entries, the page tree's entries) as a quarter.
    long long objets = 0;
    int pages = 0;
    // The longest chain of calls of the copy (see kProfondeurCopieMax).
    int profondeur = 0;
    // The copy, when it was asked in memory.
    std::string pdf;
    // Why it was refused, for the developer (never shown).
    std::string raison;
};

// Reads `fiche` (opened by the caller) and copies its pages when it holds at most `objetsMax` objects
// as counted above and its copy stays within the depths; the copy is written to `sortie`, or into
// `pdf` when `sortie` is null. Never throws.
FicheLue CopieFiche(QPDF& fiche, long long objetsMax, FILE* sortie);

// The child's entry, one sheet in memory (the fuzz target's): refused past kOctetsFicheMax.
FicheLue LitFicheMemoire(const char* octets, size_t taille, long long objetsMax);
// The same from an open file (the child's): its size checked on that descriptor before it is read.
FicheLue LitFicheFichier(FILE* fiche, const char* nom, long long objetsMax, FILE* sortie);
