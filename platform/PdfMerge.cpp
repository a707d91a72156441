// qpdf: no PointerHolder, std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include "platform/PdfMerge.h"

#include "platform/SaveFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileInfo>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <map>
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

// What makes two image streams draw the same: their dictionary without the length and their bytes as
// stored, with the soft mask's own signature in place of its object number.
QByteArray SignatureImage(QPDFObjectHandle image, int profondeur = 0)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QPDFObjectHandle dict = image.getDict();
    for (const std::string& cle : dict.getKeys()) {
        if (cle == "/Length")
            continue;
        QPDFObjectHandle v = dict.getKey(cle);
        h.addData(QByteArrayView(cle.data(), qsizetype(cle.size())));
        if (cle == "/SMask" && v.isStream() && profondeur == 0) {
            h.addData(SignatureImage(v, 1));
        } else {
            const std::string texte = v.unparse();
            h.addData(QByteArrayView(texte.data(), qsizetype(texte.size())));
        }
    }
    const std::shared_ptr<Buffer> octets = image.getRawStreamData();
    h.addData(QByteArrayView(reinterpret_cast<const char*>(octets->getBuffer()), qsizetype(octets->getSize())));
    return h.result();
}

// The stream's dictionary without its length, then its bytes as stored.
QByteArray SignatureFlux(QPDFObjectHandle flux)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QPDFObjectHandle dict = flux.getDict();
    for (const std::string& cle : dict.getKeys()) {
        if (cle == "/Length")
            continue;
        const std::string texte = cle + ' ' + dict.getKey(cle).unparse();
        h.addData(QByteArrayView(texte.data(), qsizetype(texte.size())));
    }
    const std::shared_ptr<Buffer> octets = flux.getRawStreamData();
    h.addData(QByteArrayView(reinterpret_cast<const char*>(octets->getBuffer()), qsizetype(octets->getSize())));
    return h.result();
}

// The document information of the first source that has some, as plain strings and names: nothing
// of the source's other objects comes with it.
QPDFObjectHandle InfoDocument(const std::vector<std::unique_ptr<QPDF>>& entrees)
{
    QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
    for (const auto& e : entrees) {
        QPDFObjectHandle source = e->getTrailer().getKey("/Info");
        if (!source.isDictionary())
            continue;
        for (const std::string& cle : source.getKeys()) {
            QPDFObjectHandle v = source.getKey(cle);
            if (v.isString())
                info.replaceKey(cle, QPDFObjectHandle::newString(v.getStringValue()));
            else if (v.isName())
                info.replaceKey(cle, QPDFObjectHandle::newName(v.getName()));
        }
        break;
    }
    return info;
}

} // namespace

int PartagePolicesIdentiques(QPDF& pdf)
{
    QHash<QByteArray, QPDFObjectHandle> premiers;
    int remplaces = 0;
    for (QPDFObjectHandle& objet : pdf.getAllObjects()) {
        if (!objet.isDictionary() || !objet.getKey("/Type").isNameAndEquals("/FontDescriptor"))
            continue;
        for (const char* cle : {"/FontFile", "/FontFile2", "/FontFile3"}) {
            QPDFObjectHandle programme = objet.getKey(cle);
            if (!programme.isStream() || !programme.isIndirect())
                continue;
            const QByteArray signature = SignatureFlux(programme);
            const auto premier = premiers.constFind(signature);
            if (premier == premiers.cend()) {
                premiers.insert(signature, programme);
            } else if (premier.value().getObjGen() != programme.getObjGen()) {
                objet.replaceKey(cle, premier.value());
                ++remplaces;
            }
        }
    }
    return remplaces;
}

int PartageImagesIdentiques(QPDF& pdf)
{
    QHash<QByteArray, QPDFObjectHandle> premieres;
    std::map<QPDFObjGen, QPDFObjectHandle> vues; // signature once per object, however often it is drawn
    int remplacees = 0;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        page.forEachImage(false, [&](QPDFObjectHandle& image, QPDFObjectHandle& dict, const std::string& cle) {
            if (!image.isIndirect())
                return;
            QPDFObjectHandle garde;
            const auto deja = vues.find(image.getObjGen());
            if (deja != vues.end()) {
                garde = deja->second;
            } else {
                const QByteArray signature = SignatureImage(image);
                const auto premiere = premieres.constFind(signature);
                garde = premiere != premieres.cend() ? premiere.value() : image;
                if (premiere == premieres.cend())
                    premieres.insert(signature, image);
                vues.emplace(image.getObjGen(), garde);
            }
            if (garde.getObjGen() != image.getObjGen()) {
                dict.replaceKey(cle, garde);
                ++remplacees;
            }
        });
    }
    return remplacees;
}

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
                             const QStringList& pProteges, const QString& pTitre)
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
        // The header's picture, the logo and the icons of every piece are written once, and so is a
        // font program that several pieces embed alike.
        PartageImagesIdentiques(sortie);
        PartagePolicesIdentiques(sortie);
        QPDFObjectHandle info = InfoDocument(entrees);
        if (!pTitre.isEmpty())
            info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(pTitre.toStdString()));
        if (!info.getKeys().empty())
            sortie.getTrailer().replaceKey("/Info", sortie.makeIndirectObject(info));
        QPDFWriter w(sortie);
        w.setOutputMemory();
        w.setStaticID(false);
        w.setObjectStreamMode(qpdf_o_generate);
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
