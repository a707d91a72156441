// A data sheet of the resource folder as the report merges it (a resource folder can hold any): its
// pages copied into a new document, the pictures and font programs shared, the cuts of one face
// joined, the whole written out. No input may cost more than a bounded memory and time, whatever its
// streams unpack to.

// qpdf: no PointerHolder, std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include "platform/PdfMerge.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        QPDF fiche;
        fiche.setSuppressWarnings(true);
        fiche.processMemoryFile("fiche", reinterpret_cast<const char*>(data), size);
        QPDF sortie;
        sortie.setSuppressWarnings(true);
        sortie.emptyPDF();
        QPDFPageDocumentHelper pages(sortie);
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(fiche).getAllPages())
            pages.addPage(page, false);
        PartageImagesIdentiques(sortie);
        PartagePolices(sortie);
        GardeFluxCodes(sortie);
        QPDFWriter w(sortie);
        w.setOutputMemory();
        w.setStaticID(false);
        w.setObjectStreamMode(qpdf_o_generate);
        w.write();
    } catch (const std::exception&) {
        // a sheet that does not read is refused by the merge
    }
    return 0;
}
