// A font program embedded in a PDF that the report merges (a data sheet of the resource folder can
// hold any): read as a cut of a face, then joined with itself. The union must read again as the
// same face, and every glyph of the cut be found in it under its new number with its metrics.

#include "platform/TrueTypeUnion.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray octets(reinterpret_cast<const char*>(data), qsizetype(size));
    TSousEnsembleTrueType coupe;
    if (!LitSousEnsembleTrueType(octets, coupe))
        return 0;
    QList<QList<int>> numeros;
    const QByteArray police = ReunitSousEnsemblesTrueType({&coupe, &coupe}, numeros);
    TSousEnsembleTrueType uni;
    if (!LitSousEnsembleTrueType(police, uni) || uni.FCleFace != coupe.FCleFace) {
        fprintf(stderr, "the union of a cut with itself does not read as its face\n");
        abort();
    }
    if (numeros.size() != 2 || uni.FGlyphes.size() > coupe.FGlyphes.size()) {
        fprintf(stderr, "the union holds %lld glyphs for a cut of %lld\n", static_cast<long long>(uni.FGlyphes.size()),
                static_cast<long long>(coupe.FGlyphes.size()));
        abort();
    }
    for (const QList<int>& n : numeros) {
        if (n.size() != coupe.FGlyphes.size())
            abort();
        for (qsizetype g = 0; g < n.size(); ++g) {
            const int u = n[g];
            // the metrics (advance, left side bearing) are the glyph's last four bytes
            if (u < 0 || u >= uni.FGlyphes.size() || uni.FGlyphes[u].right(4) != coupe.FGlyphes[g].right(4)) {
                fprintf(stderr, "glyph %lld lost its metrics in the union\n", static_cast<long long>(g));
                abort();
            }
        }
    }
    return 0;
}
