// qpdf: no PointerHolder, std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include "platform/PdfMerge.h"

#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <vector>

namespace {

bool IsProtege(const QString& fichier, const QStringList& proteges)
{
    const QString absolu = QFileInfo(fichier).absoluteFilePath();
    for (const QString& dossier : proteges) {
        if (dossier.isEmpty())
            continue;
        QString d = QFileInfo(dossier).absoluteFilePath();
        if (!d.endsWith(u'/'))
            d += u'/';
        if (absolu.startsWith(d))
            return true;
    }
    return false;
}

int NombrePagesPdfEnMemoire(const QByteArray& octets)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("merged", octets.constData(), size_t(octets.size()));
        return static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace

int NombrePagesPdf(const QString& pFichier)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(pFichier).constData());
        return static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception&) {
        return -1;
    }
}

PdfMergeResultat FusionnePdf(const QStringList& pSources, const QString& pDestination, bool pSupprimerSources,
                             const QStringList& pProteges)
{
    PdfMergeResultat r;
    QStringList presents;
    for (const QString& s : pSources) {
        if (QFileInfo(s).isFile())
            presents << s;
        else
            r.absents << s;
    }
    if (presents.isEmpty()) {
        r.erreur = QStringLiteral("No PDF file to merge into %1").arg(pDestination);
        return r;
    }

    // The merged file is made in memory and saved whole: the earlier file stays until the new one
    // replaces it in one step, and no name of ours in the folder is ever followed or overwritten.
    QByteArray octets;
    try {
        std::vector<std::unique_ptr<QPDF>> entrees;
        QPDF sortie;
        sortie.emptyPDF();
        QPDFPageDocumentHelper pagesSortie(sortie);
        for (const QString& s : presents) {
            auto e = std::make_unique<QPDF>();
            e->setSuppressWarnings(true);
            try {
                const QByteArray nom = QFile::encodeName(s);
                e->processFile(nom.constData());
                for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*e).getAllPages()) {
                    pagesSortie.addPage(page, false);
                    ++r.pages;
                }
            } catch (const std::exception& ex) {
                r.erreur = QStringLiteral("%1: %2").arg(s, QString::fromUtf8(ex.what()));
                r.pages = 0;
                return r;
            }
            entrees.push_back(std::move(e));
        }
        QPDFWriter w(sortie);
        w.setOutputMemory();
        w.setStaticID(false);
        w.write();
        const std::shared_ptr<Buffer> tampon = w.getBufferSharedPointer();
        octets = QByteArray(reinterpret_cast<const char*>(tampon->getBuffer()), qsizetype(tampon->getSize()));
    } catch (const std::exception& ex) {
        r.erreur = QStringLiteral("%1: %2").arg(pDestination, QString::fromUtf8(ex.what()));
        r.pages = 0;
        return r;
    }

    if (NombrePagesPdfEnMemoire(octets) != r.pages) {
        r.erreur = QStringLiteral("%1: the merged file does not read back").arg(pDestination);
        r.pages = 0;
        return r;
    }
    SaveFileError echec;
    if (!SaveFileWhole(pDestination, octets, echec)) {
        r.erreur = QStringLiteral("%1: cannot be written (%2)").arg(pDestination, echec.SystemText());
        r.pages = 0;
        return r;
    }
    r.ok = true;
    if (pSupprimerSources) {
        const QString dest = QFileInfo(pDestination).absoluteFilePath();
        for (const QString& s : presents)
            if (QFileInfo(s).absoluteFilePath() != dest && !IsProtege(s, pProteges))
                QFile::remove(s);
    }
    return r;
}
