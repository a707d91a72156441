// A data sheet of the resource folder as the report reads and merges it (a resource folder can hold
// any): first the sheet reader's entry, the child's own (one sheet in, its pages' copy or a refusal
// out: the page tree listed, the objects counted against an allowance, the copy's depth bounded), then
// the copy as the program merges it: its pages added to a new document, the pictures and font programs
// shared, the cuts of one face joined, the whole written out. No input may cost more than a bounded
// memory and time, whatever its streams unpack to.

// qpdf: no PointerHolder, std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include "platform/LectureFiche.h"
#include "platform/PdfMerge.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdint>
#include <cstdlib>
#include <exception>

namespace {

// Smaller than the report's, so that small inputs reach the refusal too.
constexpr long long kObjetsFuzz = 1000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FicheLue lue = LitFicheMemoire(reinterpret_cast<const char*>(data), size, kObjetsFuzz);
    if (lue.issue != IssueFiche::Copiee)
        return 0;
    // What the reader answers holds: within the allowance and the depth, at least a page.
    if (lue.objets > kObjetsFuzz || lue.profondeur > kProfondeurCopieMax || lue.pages < 1 || lue.pdf.empty())
        std::abort();
    try {
        QPDF copie;
        copie.setSuppressWarnings(true);
        copie.processMemoryFile("copy", lue.pdf.data(), lue.pdf.size());
        QPDF sortie;
        sortie.setSuppressWarnings(true);
        sortie.emptyPDF();
        QPDFPageDocumentHelper pages(sortie);
        int n = 0;
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(copie).getAllPages()) {
            pages.addPage(page, false);
            ++n;
        }
        // the program leaves out a copy of other pages than its reader said; it never should
        if (n != lue.pages)
            std::abort();
        PartageImagesIdentiques(sortie);
        PartagePolices(sortie);
        GardeFluxCodes(sortie);
        QPDFWriter w(sortie);
        w.setOutputMemory();
        w.setStaticID(false);
        w.setObjectStreamMode(qpdf_o_generate);
        w.write();
    } catch (const std::exception&) {
        // a copy that does not read is left out by the merge
    }
    return 0;
}
