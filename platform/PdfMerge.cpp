// qpdf: no PointerHolder, std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include "platform/PdfMerge.h"

#include "platform/LectureFiche.h"
#include "platform/SaveFile.h"
#include "platform/TrueTypeUnion.h"
#include "platform/WatchedChild.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QTemporaryFile>

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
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

// What the fonts of one merge may decode. A sheet's fonts are a few small cuts; a stream past its
// bound is left as it is, as a composite glyph is, and so is every font met once the whole is spent:
// a hostile sheet costs the merge a bounded memory and time whatever its streams unpack to.
constexpr size_t kProgrammeMax = size_t(4) << 20;
// two bytes for each of the 65,536 glyph numbers
constexpr size_t kCarteMax = 131072;
// the cuts held at once; their union and its writing take a few times as much again
constexpr size_t kPolicesMax = size_t(8) << 20;
// what a glyph read costs beyond its bytes (its array and its entry in the list)
constexpr size_t kOctetsParGlyphe = 64;

// The end of a decoding that keeps its bytes up to a bound, and stops the decoding past it.
class PipelineBorne final : public Pipeline
{
public:
    explicit PipelineBorne(size_t limite) : Pipeline("bounded", nullptr), FLimite(limite) {}
    void write(const unsigned char* octets, size_t n) override
    {
        if (n > FLimite - size_t(FOctets.size())) {
            FDepasse = true;
            throw std::length_error("stream past its bound");
        }
        // grown by doubling: an append grows the array only by what it adds
        if (FOctets.capacity() - FOctets.size() < qsizetype(n))
            FOctets.reserve(qsizetype(std::min(FLimite, std::max(2 * size_t(FOctets.capacity()), size_t(FOctets.size()) + n))));
        FOctets.append(reinterpret_cast<const char*>(octets), qsizetype(n));
    }
    void finish() override {}

    QByteArray FOctets;
    bool FDepasse = false;

private:
    size_t FLimite;
};

// The stream's bytes decoded, when they decode whole within the bound. vCout is what the decoding
// cost, read or not: the bytes it unpacked.
bool DecodeBorne(QPDFObjectHandle flux, size_t limite, QByteArray& vOctets, size_t& vCout)
{
    PipelineBorne fin(limite);
    bool tente = false;
    bool ok = false;
    try {
        ok = flux.pipeStreamData(&fin, &tente, 0, qpdf_dl_generalized, true, false);
    } catch (const std::exception&) {
        ok = false;
    }
    vCout = size_t(fin.FOctets.size()) + (fin.FDepasse ? 1 : 0);
    vOctets = ok && tente && !fin.FDepasse ? fin.FOctets : QByteArray();
    return ok && tente && !fin.FDepasse;
}

// Every document embeds its own cut of a face, its glyphs numbered from 0 in the order it drew
// them. The fonts whose cuts can be joined draw from one union instead, through a map from their
// glyph numbers to the union's; their texts and widths stay as they were.
int ReunitCoupesPolices(QPDF& pdf)
{
    size_t reste = kPolicesMax;
    auto depense = [&reste](size_t cout) { reste -= std::min(reste, cout); };
    struct PoliceCid
    {
        QPDFObjectHandle police;
        QPDFObjectHandle descripteur;
        QPDFObjGen programme;
        QPDFObjGen carte; // a map from characters to glyph numbers; none when each is its own
    };
    std::vector<PoliceCid> polices;
    std::set<QPDFObjGen> descripteursAutres; // also used by a font that stays as it is
    // Maps decoded once whatever the number of fonts that name them: the glyph number of each character.
    std::map<QPDFObjGen, std::vector<quint16>> cartes;
    std::set<QPDFObjGen> cartesIllisibles;
    for (QPDFObjectHandle& objet : pdf.getAllObjects()) {
        if (!objet.isDictionary() || !objet.getKey("/Type").isNameAndEquals("/Font"))
            continue;
        QPDFObjectHandle descripteur = objet.getKey("/FontDescriptor");
        if (!descripteur.isDictionary() || !descripteur.isIndirect())
            continue;
        QPDFObjectHandle programme = descripteur.getKey("/FontFile2");
        PoliceCid p{objet, descripteur, programme.getObjGen(), {}};
        bool retenue = objet.getKey("/Subtype").isNameAndEquals("/CIDFontType2") && programme.isStream() &&
                       programme.isIndirect();
        // a file merged before draws from a union already, through a map
        QPDFObjectHandle carte = objet.getKey("/CIDToGIDMap");
        if (carte.isStream()) {
            p.carte = carte.getObjGen();
            if (retenue && reste == 0 && !cartes.count(p.carte))
                cartesIllisibles.insert(p.carte);
            if (retenue && !cartes.count(p.carte) && !cartesIllisibles.count(p.carte)) {
                QByteArray octets;
                size_t cout = 0;
                const bool lue = DecodeBorne(carte, std::min(kCarteMax, reste), octets, cout) && octets.size() % 2 == 0;
                depense(cout);
                if (lue) {
                    std::vector<quint16>& c = cartes[p.carte];
                    c.reserve(size_t(octets.size() / 2));
                    for (qsizetype i = 0; i + 1 < octets.size(); i += 2)
                        c.push_back(quint16((quint8(octets[i]) << 8) | quint8(octets[i + 1])));
                } else {
                    cartesIllisibles.insert(p.carte);
                }
            }
            retenue = retenue && cartes.count(p.carte);
        } else if (!carte.isNull() && !carte.isNameAndEquals("/Identity")) {
            retenue = false;
        }
        if (retenue)
            polices.push_back(std::move(p));
        else
            descripteursAutres.insert(descripteur.getObjGen());
    }

    std::map<QPDFObjGen, TSousEnsembleTrueType> coupes;
    std::set<QPDFObjGen> illisibles;
    std::map<QByteArray, std::vector<QPDFObjGen>> faces; // programmes of each face, in order met
    std::vector<QByteArray> ordreFaces;
    for (const PoliceCid& p : polices) {
        if (descripteursAutres.count(p.descripteur.getObjGen()) || coupes.count(p.programme) ||
            illisibles.count(p.programme))
            continue;
        if (reste == 0) {
            illisibles.insert(p.programme);
            continue;
        }
        TSousEnsembleTrueType coupe;
        QByteArray octets;
        size_t cout = 0;
        bool lue = DecodeBorne(pdf.getObject(p.programme), std::min(kProgrammeMax, reste), octets, cout) &&
                   LitSousEnsembleTrueType(octets, coupe);
        octets.clear();
        if (lue)
            cout += kOctetsParGlyphe * size_t(coupe.FGlyphes.size());
        lue = lue && cout <= reste;
        depense(cout);
        if (!lue) {
            illisibles.insert(p.programme);
            continue;
        }
        if (!faces.count(coupe.FCleFace))
            ordreFaces.push_back(coupe.FCleFace);
        faces[coupe.FCleFace].push_back(p.programme);
        coupes.emplace(p.programme, std::move(coupe));
    }

    int reunies = 0;
    for (const QByteArray& cle : ordreFaces) {
        const std::vector<QPDFObjGen>& programmes = faces[cle];
        if (programmes.size() < 2)
            continue;
        // The new maps the union needs, one per program and map that fonts name together, two bytes an
        // entry, charged at once: a face whose maps do not fit stays whole as it is. Charged map by map,
        // a font whose descriptor is shared with one already moved would draw the union's glyphs through
        // its old map.
        size_t coutCartes = 0;
        {
            std::set<std::pair<QPDFObjGen, QPDFObjGen>> paires;
            for (const PoliceCid& p : polices) {
                const auto c = coupes.find(p.programme);
                if (c == coupes.end() || c->second.FCleFace != cle || descripteursAutres.count(p.descripteur.getObjGen()) ||
                    !paires.insert({p.programme, p.carte}).second)
                    continue;
                const size_t entrees = p.carte == QPDFObjGen() ? size_t(c->second.FGlyphes.size())
                                                               : cartes.at(p.carte).size();
                coutCartes += 2 * entrees;
                if (coutCartes > reste)
                    break;
            }
        }
        if (coutCartes > reste)
            continue;
        depense(coutCartes);
        QList<const TSousEnsembleTrueType*> liste;
        for (const QPDFObjGen& g : programmes)
            liste << &coupes.at(g);
        QList<QList<int>> numeros;
        const QByteArray police = ReunitSousEnsemblesTrueType(liste, numeros);
        if (police.isEmpty())
            continue;
        QPDFObjectHandle programmeUni = QPDFObjectHandle::newStream(&pdf, police.toStdString());
        programmeUni.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(police.size()));
        std::map<QPDFObjGen, const QList<int>*> renumerotations;
        for (size_t k = 0; k < programmes.size(); ++k)
            renumerotations.emplace(programmes[k], &numeros[qsizetype(k)]);
        // one new map for each program and map it replaces, however many fonts share them
        std::map<std::pair<QPDFObjGen, QPDFObjGen>, QPDFObjectHandle> nouvellesCartes;
        for (PoliceCid& p : polices) {
            const auto r = renumerotations.find(p.programme);
            if (r == renumerotations.end() || descripteursAutres.count(p.descripteur.getObjGen()))
                continue;
            QPDFObjectHandle& nouvelle = nouvellesCartes[{p.programme, p.carte}];
            if (!nouvelle.isInitialized()) {
                const QList<int>& vers = *r->second;
                std::string carte;
                auto ajoute = [&](int glyphe) {
                    // a glyph the cut lacks stays the missing glyph
                    const int numero = glyphe >= 0 && glyphe < vers.size() ? vers[glyphe] : 0;
                    carte.push_back(char(numero >> 8));
                    carte.push_back(char(numero & 0xFF));
                };
                if (p.carte == QPDFObjGen())
                    for (int g = 0; g < vers.size(); ++g)
                        ajoute(g);
                else
                    for (quint16 g : cartes.at(p.carte))
                        ajoute(g);
                nouvelle = QPDFObjectHandle::newStream(&pdf, carte);
            }
            p.police.replaceKey("/CIDToGIDMap", nouvelle);
            p.descripteur.replaceKey("/FontFile2", programmeUni);
            ++reunies;
        }
    }
    return reunies;
}

// What the reader left of one data sheet: its pages' copy, in a file of the copies' folder removed
// with this object, and what it costs; no file when the sheet is left out.
struct CopieLue
{
    std::unique_ptr<QTemporaryFile> fichier;
    qint64 objets = 0;
    int pages = 0;
};

// A sheet's reader is killed here, whatever its own limits let it do (its processor time a sheet).
constexpr std::chrono::milliseconds kAttenteFiche{(kSecondesFiche + 1) * 1000};

// The reader's line for sheet `attendu` of its list: "K pages P objects N depth D peak KB", or
// "K refused peak KB". vPicKo: the reader's peak resident size so far.
bool LitLigne(const QByteArray& ligne, int attendu, qint64 pObjetsMax, CopieLue& vCopie, long& vPicKo)
{
    const QList<QByteArray> mots = ligne.trimmed().split(' ');
    bool okK = false;
    if (mots.size() < 2 || mots[0].toInt(&okK) != attendu || !okK)
        return false;
    if (mots.size() >= 2 && mots[mots.size() - 2] == "peak")
        vPicKo = std::max(vPicKo, mots.last().toLong());
    if (mots.size() != 9 || mots[1] != "pages" || mots[3] != "objects" || mots[5] != "depth")
        return false;
    bool okPages = false;
    bool okObjets = false;
    vCopie.pages = mots[2].toInt(&okPages);
    vCopie.objets = mots[4].toLongLong(&okObjets);
    return okPages && okObjets && vCopie.pages > 0 && vCopie.objets >= 0 && vCopie.objets <= pObjetsMax;
}

// The sheets read apart (LectureFiche.h), each copied into a new file of pDossier, within pObjetsMax
// together. One reader for them all, each sheet with its own limits: starting a process costs more than
// reading a real sheet. A sheet the reader refuses, or that ends it (a crash, a limit, its time), is
// left out, without its file, and a new reader goes on with the sheets after it. False, with vErreur,
// when a copy's file cannot be made in pDossier (the folder's fault, not a sheet's). vPicKo: the
// readers' peak resident size, as they tell it (a reader that is killed tells nothing: its limits
// hold it).
bool LitFichesAPart(const QStringList& pFiches, const QString& pDossier, qint64 pObjetsMax, std::vector<CopieLue>& vCopies,
                    long& vPicKo, QString& vErreur)
{
    vCopies.clear();
    vCopies.resize(size_t(pFiches.size()));
    for (CopieLue& c : vCopies) {
        c.fichier = std::make_unique<QTemporaryFile>(QDir(pDossier).filePath(QStringLiteral("~tempFiche_XXXXXX.pdf")));
        if (!c.fichier->open()) {
            vErreur = QStringLiteral("%1: cannot be written (%2)").arg(c.fichier->fileTemplate(), c.fichier->errorString());
            return false;
        }
        c.fichier->close();
    }
    const QByteArray lecteur = ProgramBeside(kProgrammeLecteurFiche);
    qint64 reste = pObjetsMax;
    qsizetype debut = 0;
    while (debut < pFiches.size()) {
        QList<QByteArray> arguments{QByteArray::number(reste)};
        for (qsizetype i = debut; i < pFiches.size(); ++i)
            arguments << QFile::encodeName(pFiches[i]) << QFile::encodeName(vCopies[size_t(i)].fichier->fileName());
        WatchedChild enfant;
        // its standard error is not the user's
        if (!enfant.Start(lecteur, arguments, kAttenteFiche, true)) {
            for (qsizetype i = debut; i < pFiches.size(); ++i)
                vCopies[size_t(i)].fichier.reset();
            return true;
        }
        qsizetype suivante = debut;
        QByteArray recu;
        bool fini = false;
        while (!fini) {
            fini = enfant.Poll(std::chrono::milliseconds(50));
            recu += enfant.TakeOutput();
            for (qsizetype fin = recu.indexOf('\n'); fin >= 0 && suivante < pFiches.size(); fin = recu.indexOf('\n')) {
                CopieLue& c = vCopies[size_t(suivante)];
                if (LitLigne(recu.left(fin), int(suivante - debut), reste, c, vPicKo))
                    reste -= c.objets;
                else
                    c.fichier.reset();
                recu.remove(0, fin + 1);
                ++suivante;
                if (!fini)
                    enfant.ExtendLimit(kAttenteFiche);
            }
        }
        // A copy is whole once its line is written; the sheet without one ended the reader.
        if (suivante < pFiches.size())
            vCopies[size_t(suivante++)].fichier.reset();
        debut = suivante;
    }
    return true;
}

} // namespace

int PartagePolices(QPDF& pdf)
{
    QHash<QByteArray, QPDFObjectHandle> premiers;
    // each program read once, however many descriptors name it
    std::map<QPDFObjGen, QByteArray> signatures;
    int remplaces = 0;
    for (QPDFObjectHandle& objet : pdf.getAllObjects()) {
        if (!objet.isDictionary() || !objet.getKey("/Type").isNameAndEquals("/FontDescriptor"))
            continue;
        for (const char* cle : {"/FontFile", "/FontFile2", "/FontFile3"}) {
            QPDFObjectHandle programme = objet.getKey(cle);
            if (!programme.isStream() || !programme.isIndirect())
                continue;
            const auto deja = signatures.find(programme.getObjGen());
            QByteArray signature = deja != signatures.end() ? deja->second : QByteArray();
            if (deja == signatures.end()) {
                try {
                    signature = SignatureFlux(programme);
                } catch (const std::exception&) {
                }
                signatures.emplace(programme.getObjGen(), signature);
            }
            if (signature.isEmpty())
                continue; // a program that does not read is left as it is
            const auto premier = premiers.constFind(signature);
            if (premier == premiers.cend()) {
                premiers.insert(signature, programme);
            } else if (premier.value().getObjGen() != programme.getObjGen()) {
                objet.replaceKey(cle, premier.value());
                ++remplaces;
            }
        }
    }
    return remplaces + ReunitCoupesPolices(pdf);
}

int GardeFluxCodes(QPDF& pdf)
{
    int gardes = 0;
    for (QPDFObjectHandle& objet : pdf.getAllObjects()) {
        if (!objet.isStream() || objet.getDict().getKey("/Filter").isNull())
            continue;
        objet.setFilterOnWrite(false);
        ++gardes;
    }
    return gardes;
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
                             const QStringList& pProteges, const QString& pTitre, SaveFileLink pLien,
                             qint64 pObjetsFiches, const QString& pDossierCopies)
{
    PdfMergeResultat r;
    const bool fiches = pObjetsFiches > 0;
    if (fiches && pDossierCopies.isEmpty()) {
        r.erreur = QStringLiteral("No folder for the data sheets' copies of %1").arg(pDestination);
        return r;
    }
    QStringList presents;
    for (const QString& s : pSources) {
        if (QFileInfo(s).isFile())
            presents << s;
        else
            r.absents << s;
    }
    if (presents.isEmpty()) {
        // data sheets: a family may have none in a language
        r.ok = fiches;
        if (!fiches)
            r.erreur = QStringLiteral("No PDF file to merge into %1").arg(pDestination);
        return r;
    }

    // The merged file is made in memory and saved whole: the earlier file stays until the new one
    // replaces it in one step, and no name of ours in the folder is ever followed or overwritten.
    // The sheets are read apart first, their copies kept until the merged file is written (qpdf reads
    // their streams then).
    std::vector<CopieLue> copies;
    if (fiches) {
        QString erreur;
        if (!LitFichesAPart(presents, pDossierCopies, pObjetsFiches, copies, r.picLecteursKo, erreur)) {
            r.erreur = erreur;
            return r;
        }
    }
    QByteArray octets;
    try {
        std::vector<std::unique_ptr<QPDF>> entrees;
        QPDF sortie;
        // a stream of a source that does not decode is told by the result, not on standard error
        sortie.setSuppressWarnings(true);
        sortie.emptyPDF();
        QPDFPageDocumentHelper pagesSortie(sortie);
        // what the data sheets merged so far have brought
        qint64 objetsFiches = 0;
        for (qsizetype k = 0; k < presents.size(); ++k) {
            const QString& s = presents[k];
            auto e = std::make_unique<QPDF>();
            e->setSuppressWarnings(true);
            std::vector<QPDFPageObjectHelper> pages;
            // A sheet is read apart: one that does not read, or whose objects would cost the report past
            // the allowance, is left out and named; so is one whose reading crashes, hangs or runs out
            // of memory. Its pages come from its reader's copy, bounded.
            const CopieLue* copie = fiches ? &copies[size_t(k)] : nullptr;
            if (copie && (!copie->fichier || copie->objets > pObjetsFiches - objetsFiches)) {
                r.ecartees << s;
                continue;
            }
            try {
                const QByteArray nom = QFile::encodeName(copie ? copie->fichier->fileName() : s);
                e->processFile(nom.constData());
                pages = QPDFPageDocumentHelper(*e).getAllPages();
                if (copie) {
                    if (int(pages.size()) != copie->pages) {
                        r.ecartees << s;
                        continue;
                    }
                    objetsFiches += copie->objets;
                }
            } catch (const std::exception& ex) {
                if (fiches) {
                    r.ecartees << s;
                    continue;
                }
                r.erreur = QStringLiteral("%1: %2").arg(s, QString::fromUtf8(ex.what()));
                r.pages = 0;
                return r;
            }
            try {
                for (QPDFPageObjectHelper& page : pages) {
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
        if (entrees.empty()) {
            // every sheet was left out: nothing to write
            r.ok = true;
            return r;
        }
        // The header's picture, the logo and the icons of every piece are written once, and so is a
        // font program that several pieces embed alike.
        PartageImagesIdentiques(sortie);
        PartagePolices(sortie);
        GardeFluxCodes(sortie);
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
    if (!SaveFileWhole(pDestination, octets, echec, pLien)) {
        r.erreur = QStringLiteral("%1: cannot be written (%2)").arg(pDestination, echec.SystemText());
        r.echecEcriture = echec;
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
