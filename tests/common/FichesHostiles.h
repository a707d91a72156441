#pragma once

// Data sheets a hostile resource folder could hold: a sheet of the catalogue with fonts added to its
// page whose streams unpack to far more than the file holds. The report merges such a sheet with its
// own pieces; each kind below once made the merge copy or decode without bound:
//  - a TrueType program whose table records all cover nearly the whole program (unknown tags, or one tag
//    again and again);
//  - a font program of zeros, packed by the writer (1 GB fits in a 1 MB sheet), named by one font
//    or by many fonts, each with its own descriptor;
//  - a map from characters to glyphs of zeros, named by many fonts;
//  - many small TrueType programs, each a valid cut of one face with one large glyph;
//  - a picture of zeros packed twice over (1 GB in a few kB);
//  - TrueType programs whose tables all share their bytes, each cut valid whichever table is read;
//  - many one-glyph cuts of one face drawing through a few full maps from characters to glyphs (one new
//    map for each cut and map once joined);
//  - many small objects, reached from the page or not;
//  - a page tree that loops.
// Used by the merge's tests and by the report's benchmark.

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif

#include <QByteArray>
#include <QFile>
#include <QString>

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fiches_hostiles {

inline void Ajoute16(QByteArray& b, quint32 v)
{
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}

inline void Ajoute32(QByteArray& b, quint32 v)
{
    Ajoute16(b, v >> 16);
    Ajoute16(b, v & 0xFFFF);
}

// A TrueType program of `records` table records that all cover the program but its first word, padded to
// `taille` bytes: each record a tag of its own ("q000", "q001", ...), or all the same tag.
inline QByteArray ProgrammeTablesRecouvrantes(int records, qint64 taille, const char* tagRepete = nullptr)
{
    QByteArray b;
    Ajoute32(b, 0x00010000u);
    Ajoute16(b, quint32(records));
    Ajoute16(b, 16);
    Ajoute16(b, 0);
    Ajoute16(b, 0);
    taille = std::max<qint64>(taille, 12 + 16 * qint64(records));
    for (int i = 0; i < records; ++i) {
        if (tagRepete)
            b.append(tagRepete, 4);
        else
            b.append('q').append(QByteArray::number(i, 36).rightJustified(3, '0').right(3));
        // from the fifth byte: a table of the whole program would share its bytes instead of copying them
        Ajoute32(b, 0);
        Ajoute32(b, 4);
        Ajoute32(b, quint32(taille - 4));
    }
    b.append(QByteArray(taille - b.size(), '\0'));
    return b;
}

// A TrueType program whose twelve tables all cover the same bytes, nearly the whole program: a valid cut
// of one glyph whichever table is read. The programs of one `marque` each (in their records' checksums)
// are cuts of one face.
inline QByteArray DebutTablesSuperposees(qint64 taille, quint32 marque)
{
    static const char* const tags[] = {"head", "hhea", "maxp", "loca", "glyf", "hmtx",
                                       "OS/2", "name", "cvt ", "fpgm", "prep", "gasp"};
    const int n = int(std::size(tags));
    QByteArray b;
    Ajoute32(b, 0x00010000u);
    Ajoute16(b, quint32(n));
    Ajoute16(b, 128);
    Ajoute16(b, 3);
    Ajoute16(b, quint32(n * 16 - 128));
    const quint32 debut = quint32(12 + 16 * n);
    for (const char* tag : tags) {
        b.append(tag, 4);
        Ajoute32(b, marque);
        Ajoute32(b, debut);
        Ajoute32(b, quint32(taille - debut));
    }
    // one glyph (maxp), one metric (hhea), short offsets (head), an empty outline (loca)
    QByteArray t(36, '\0');
    t[5] = 1;
    t[35] = 1;
    return b + t;
}

// Stream data written on demand: its first bytes, a run of zeros never held whole, its last bytes.
struct Contenu
{
    QByteArray avant;
    qint64 zeros = 0;
    QByteArray apres;
    qint64 Taille() const { return avant.size() + zeros + apres.size(); }
};

class FluxDeZeros : public QPDFObjectHandle::StreamDataProvider
{
public:
    void provideStreamData(QPDFObjGen const& og, Pipeline* pipeline) override
    {
        const Contenu& c = FContenus[og];
        pipeline->write(c.avant.constData(), size_t(c.avant.size()));
        const std::string bloc(1 << 20, '\0');
        for (qint64 reste = c.zeros; reste > 0; reste -= qint64(bloc.size()))
            pipeline->write(bloc.data(), size_t(std::min<qint64>(reste, qint64(bloc.size()))));
        pipeline->write(c.apres.constData(), size_t(c.apres.size()));
        pipeline->finish();
    }
    std::map<QPDFObjGen, Contenu> FContenus;
};

// A TrueType program with one glyph: `octetsGlyphe` bytes of a simple glyph without contours, its
// last two bytes `marque` so that programs told apart are not one stream repeated.
inline Contenu PoliceUnGlyphe(qint64 octetsGlyphe, quint16 marque)
{
    octetsGlyphe = std::max<qint64>(octetsGlyphe, 12) & ~qint64(3);
    QByteArray head;
    Ajoute32(head, 0x00010000u);
    Ajoute32(head, 0x00010000u);
    Ajoute32(head, 0);
    Ajoute32(head, 0x5F0F3CF5u);
    Ajoute16(head, 0);
    Ajoute16(head, 1000);
    head.append(QByteArray(16, '\0'));
    for (quint32 v : {0u, 0u, 500u, 700u, 0u, 8u, 2u, 1u, 0u})
        Ajoute16(head, v);
    QByteArray hhea;
    Ajoute32(hhea, 0x00010000u);
    for (quint32 v : {800u, quint32(quint16(-200)), 0u, 500u, 0u, 0u, 500u, 1u, 0u, 0u})
        Ajoute16(hhea, v);
    hhea.append(QByteArray(10, '\0'));
    Ajoute16(hhea, 1);
    QByteArray maxp;
    Ajoute32(maxp, 0x00010000u);
    Ajoute16(maxp, 1);
    maxp.append(QByteArray(26, '\0'));
    QByteArray loca;
    Ajoute32(loca, 0);
    Ajoute32(loca, quint32(octetsGlyphe));
    QByteArray hmtx;
    Ajoute16(hmtx, 500);
    Ajoute16(hmtx, 0);
    // glyf first, its zeros streamed; the other tables after it
    const std::vector<std::pair<const char*, QByteArray*>> tables{
        {"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx}, {"loca", &loca}, {"maxp", &maxp}};
    Contenu c;
    Ajoute32(c.avant, 0x00010000u);
    Ajoute16(c.avant, quint32(tables.size() + 1));
    Ajoute16(c.avant, 64);
    Ajoute16(c.avant, 2);
    Ajoute16(c.avant, quint32((tables.size() + 1) * 16 - 64));
    quint32 debut = quint32(12 + 16 * (tables.size() + 1));
    c.avant.append("glyf", 4);
    Ajoute32(c.avant, 0);
    Ajoute32(c.avant, debut);
    Ajoute32(c.avant, quint32(octetsGlyphe));
    debut += quint32(octetsGlyphe);
    c.zeros = octetsGlyphe - 2;
    Ajoute16(c.apres, marque);
    for (const auto& [tag, t] : tables) {
        c.avant.append(tag, 4);
        Ajoute32(c.avant, 0);
        Ajoute32(c.avant, debut);
        Ajoute32(c.avant, quint32(t->size()));
        QByteArray padded = *t;
        padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
        c.apres += padded;
        debut += quint32(padded.size());
    }
    return c;
}

// What a sheet's fonts are made of; each call adds to the sheet's page.
class Fabrique
{
public:
    explicit Fabrique(QPDF& pdf) : FPdf(pdf), FZeros(std::make_shared<FluxDeZeros>())
    {
        QPDFObjectHandle page = QPDFPageDocumentHelper(pdf).getAllPages().at(0).getObjectHandle();
        QPDFObjectHandle ressources = page.getKey("/Resources");
        if (!ressources.isDictionary()) {
            ressources = QPDFObjectHandle::newDictionary();
            page.replaceKey("/Resources", ressources);
        }
        if (!ressources.getKey("/Font").isDictionary())
            ressources.replaceKey("/Font", QPDFObjectHandle::newDictionary());
        FPolices = ressources.getKey("/Font");
        FRessources = ressources;
    }

    // A stream of that content; a font program says its length.
    QPDFObjectHandle Flux(const Contenu& c, bool programme = true)
    {
        QPDFObjectHandle f = QPDFObjectHandle::newStream(&FPdf);
        FZeros->FContenus[f.getObjGen()] = c;
        f.replaceStreamData(FZeros, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        if (programme)
            f.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(c.Taille()));
        return f;
    }

    // A composite font of the page drawing from `programme` through `carte` (null: each character
    // its own glyph); `descripteur` shared when given.
    QPDFObjectHandle Police(QPDFObjectHandle programme, QPDFObjectHandle carte = QPDFObjectHandle::newNull(),
                            QPDFObjectHandle descripteur = QPDFObjectHandle::newNull())
    {
        const std::string nom = "/Hostile" + std::to_string(FNumero++);
        if (descripteur.isNull()) {
            descripteur = FPdf.makeIndirectObject(QPDFObjectHandle::parse(
                "<< /Type /FontDescriptor /FontName " + nom +
                " /Flags 4 /FontBBox [0 -200 1000 800] /ItalicAngle 0 /Ascent 800 /Descent -200"
                " /CapHeight 700 /StemV 80 >>"));
            descripteur.replaceKey("/FontFile2", programme);
        }
        QPDFObjectHandle cid = FPdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + nom +
            " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 500 >>"));
        cid.replaceKey("/FontDescriptor", descripteur);
        if (!carte.isNull())
            cid.replaceKey("/CIDToGIDMap", carte);
        QPDFObjectHandle type0 = FPdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /Type0 /BaseFont " + nom + " /Encoding /Identity-H >>"));
        type0.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({cid}));
        FPolices.replaceKey(nom, type0);
        return descripteur;
    }

    // A grey picture of `octets` zeros (a square, or near), packed twice over and kept so.
    QPDFObjectHandle ImagePaqueteeDeuxFois(qint64 octets)
    {
        Pl_Buffer tampon("packed twice");
        Pl_Flate exterieur("outer", &tampon, Pl_Flate::a_deflate);
        Pl_Flate interieur("inner", &exterieur, Pl_Flate::a_deflate);
        const std::string bloc(1 << 20, '\0');
        for (qint64 reste = octets; reste > 0; reste -= qint64(bloc.size()))
            interieur.write(reinterpret_cast<const unsigned char*>(bloc.data()),
                            size_t(std::min<qint64>(reste, qint64(bloc.size()))));
        interieur.finish();
        const std::shared_ptr<Buffer> b = tampon.getBufferSharedPointer();
        qint64 largeur = 1;
        while (largeur * largeur < octets)
            largeur *= 2;
        QPDFObjectHandle image = QPDFObjectHandle::newStream(&FPdf);
        image.replaceDict(QPDFObjectHandle::parse(
            "<< /Type /XObject /Subtype /Image /ColorSpace /DeviceGray /BitsPerComponent 8 /Width " +
            std::to_string(largeur) + " /Height " + std::to_string(octets / largeur) + " >>"));
        image.replaceStreamData(std::string(reinterpret_cast<const char*>(b->getBuffer()), b->getSize()),
                                QPDFObjectHandle::parse("[/FlateDecode /FlateDecode]"), QPDFObjectHandle::newNull());
        image.setFilterOnWrite(false);
        if (!FRessources.getKey("/XObject").isDictionary())
            FRessources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
        FRessources.getKey("/XObject").replaceKey("/Hostile" + std::to_string(FNumero++), image);
        return image;
    }

private:
    QPDF& FPdf;
    QPDFObjectHandle FRessources;
    std::shared_ptr<FluxDeZeros> FZeros;
    QPDFObjectHandle FPolices;
    int FNumero = 0;
};

// The sheet pBase with what pAjoute adds to its page, written to pSortie (streams packed by the writer).
inline bool EcritFiche(const QString& base, const QString& sortie, const std::function<void(Fabrique&)>& ajoute)
{
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(base).constData());
        Fabrique f(pdf);
        ajoute(f);
        const QByteArray nom = QFile::encodeName(sortie);
        QPDFWriter w(pdf, nom.constData());
        w.write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The kinds above, at the sizes given.
inline std::function<void(Fabrique&)> TablesRecouvrantes(int records, qint64 taille, const char* tagRepete = nullptr)
{
    return [=](Fabrique& f) { f.Police(f.Flux({ProgrammeTablesRecouvrantes(records, taille, tagRepete), 0, {}})); };
}

// `polices` fonts, each with a descriptor of its own, name the one program.
inline std::function<void(Fabrique&)> ProgrammeDeZeros(qint64 octets, int polices = 1)
{
    return [=](Fabrique& f) {
        QPDFObjectHandle programme = f.Flux({{}, octets, {}});
        for (int i = 0; i < polices; ++i)
            f.Police(programme);
    };
}

inline std::function<void(Fabrique&)> CarteImmense(qint64 octets, int polices)
{
    return [=](Fabrique& f) {
        QPDFObjectHandle carte = f.Flux({{}, octets, {}}, false);
        QPDFObjectHandle descripteur = f.Police(f.Flux(PoliceUnGlyphe(64, 0)), carte);
        for (int i = 1; i < polices; ++i)
            f.Police({}, carte, descripteur);
    };
}

inline std::function<void(Fabrique&)> ImagePaqueteeDeuxFois(qint64 octets)
{
    return [=](Fabrique& f) { f.ImagePaqueteeDeuxFois(octets); };
}

inline std::function<void(Fabrique&)> TablesSuperposees(int programmes, qint64 taille)
{
    return [=](Fabrique& f) {
        for (int i = 0; i < programmes; ++i) {
            Contenu c;
            c.avant = DebutTablesSuperposees(taille, quint32(i + 1));
            c.zeros = taille - c.avant.size();
            f.Police(f.Flux(c));
        }
    };
}

// `programmes` one-glyph cuts of one face, each drawn through each of `cartes` full maps (65,536 entries):
// one font a cut and a map, the fonts of a cut sharing its descriptor.
inline std::function<void(Fabrique&)> CoupesSurDesCartes(int programmes, int cartes)
{
    return [=](Fabrique& f) {
        std::vector<QPDFObjectHandle> listeCartes;
        for (int m = 0; m < cartes; ++m)
            listeCartes.push_back(f.Flux({{}, 2 * 65536, {}}, false));
        for (int i = 0; i < programmes; ++i) {
            QPDFObjectHandle descripteur = f.Police(f.Flux(PoliceUnGlyphe(64, quint16(i + 1))), listeCartes[0]);
            for (int m = 1; m < cartes; ++m)
                f.Police({}, listeCartes[size_t(m)], descripteur);
        }
    };
}

inline std::function<void(Fabrique&)> PolicesNombreuses(int polices, qint64 octetsGlyphe)
{
    return [=](Fabrique& f) {
        for (int i = 0; i < polices; ++i)
            f.Police(f.Flux(PoliceUnGlyphe(octetsGlyphe, quint16(i + 1))));
    };
}

// A PDF written as plain text, object by object, straight to its file: the shapes below would take a
// PDF library gigabytes to make, or could not be made by one at all.
class PdfTexte
{
public:
    explicit PdfTexte(const QString& sortie) : FFichier(sortie)
    {
        FOk = FFichier.open(QIODevice::WriteOnly | QIODevice::Truncate);
        Ecrit("%PDF-1.4\n");
    }

    qint64 Position() const { return FPosition; }
    bool Ecrit(const QByteArray& b)
    {
        FPosition += b.size();
        FOk = FOk && FFichier.write(b) == b.size();
        return FOk;
    }
    // The start of object `numero` (generation `generation`), its body written after it, then "endobj";
    // the table lists generation 0 only.
    bool Debut(qint64 numero, int generation = 0)
    {
        if (generation == 0) {
            if (FPositions.size() <= size_t(numero))
                FPositions.resize(size_t(numero) + 1, -1);
            FPositions[size_t(numero)] = FPosition;
        }
        return Ecrit(QByteArray::number(numero) + ' ' + QByteArray::number(generation) + " obj\n");
    }
    bool Objet(qint64 numero, const QByteArray& corps, int generation = 0)
    {
        return Debut(numero, generation) && Ecrit(corps + "\nendobj\n");
    }
    // The cross-reference table, or none (a reader then rebuilds it from the objects), and the trailer
    // naming object 1 the catalogue, its /Size `taille` (the objects listed when -1); with -2, nothing
    // (the file wrote its own).
    bool Termine(bool table = true, qint64 taille = -1)
    {
        if (taille == -2)
            return FOk && FFichier.flush();
        const qint64 n = qint64(std::max<size_t>(FPositions.size(), 1));
        if (taille < 0)
            taille = n;
        const qint64 debut = FPosition;
        if (table) {
            Ecrit("xref\n0 " + QByteArray::number(n) + "\n0000000000 65535 f \n");
            QByteArray lignes;
            for (size_t i = 1; i < FPositions.size(); ++i) {
                lignes += FPositions[i] < 0 ? QByteArray("0000000000 65535 f \n")
                                            : QByteArray::number(FPositions[i]).rightJustified(10, '0') + " 00000 n \n";
                if (lignes.size() > (1 << 20) || i + 1 == FPositions.size())
                    Ecrit(std::exchange(lignes, QByteArray()));
            }
        }
        Ecrit("trailer\n<< /Size " + QByteArray::number(taille) + " /Root 1 0 R >>\n");
        if (table)
            Ecrit("startxref\n" + QByteArray::number(debut) + "\n");
        Ecrit("%%EOF\n");
        return FOk && FFichier.flush();
    }

private:
    QFile FFichier;
    bool FOk = false;
    qint64 FPosition = 0;
    std::vector<qint64> FPositions;
};

// The shapes that once crashed the report or ran its merge past every bound, in qpdf itself; each a
// sheet of one A4 page, its catalogue object 1:
//  - `objets` objects, each `niveaux` direct arrays nested around a reference to the next;
//  - a chain of `formulaires` form pictures, each drawing the next;
//  - a page tree `niveaux` nodes deep;
//  - `polices` fonts that the page takes from its tree's node;
//  - `numeros` objects each in `generations` generations (no table: the reader finds them all);
//  - `tableaux` empty arrays on the page;
//  - a list of kids of `entiers` integers.
inline const QByteArray kCatalogue = "<< /Type /Catalog /Pages 2 0 R >>";
inline const QByteArray kNoeudUnePage = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
inline QByteArray PageA4(const QByteArray& plus = {})
{
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842]" + plus + " >>";
}

inline bool EcritFicheImbriquee(const QString& sortie, int objets, int niveaux)
{
    PdfTexte pdf(sortie);
    pdf.Objet(1, kCatalogue);
    pdf.Objet(2, kNoeudUnePage);
    pdf.Objet(3, PageA4(" /Imbrique 4 0 R"));
    for (int k = 0; k < objets; ++k)
        pdf.Objet(4 + k, QByteArray(niveaux, '[') + (k + 1 < objets ? QByteArray::number(5 + k) + " 0 R" : "null") +
                             QByteArray(niveaux, ']'));
    return pdf.Termine();
}

inline bool EcritFicheChaineFormulaires(const QString& sortie, int formulaires)
{
    PdfTexte pdf(sortie);
    pdf.Objet(1, kCatalogue);
    pdf.Objet(2, kNoeudUnePage);
    pdf.Objet(3, PageA4(" /Resources << /XObject << /X 4 0 R >> >>"));
    for (int k = 0; k < formulaires; ++k) {
        const bool dernier = k + 1 == formulaires;
        const QByteArray contenu = dernier ? "" : "/X Do";
        pdf.Objet(4 + k, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10]" +
                             (dernier ? QByteArray() : " /Resources << /XObject << /X " + QByteArray::number(5 + k) + " 0 R >> >>") +
                             " /Length " + QByteArray::number(contenu.size()) + " >>\nstream\n" + contenu + "\nendstream");
    }
    return pdf.Termine();
}

inline bool EcritFicheArbreProfond(const QString& sortie, int niveaux)
{
    PdfTexte pdf(sortie);
    pdf.Objet(1, kCatalogue);
    for (int k = 0; k < niveaux; ++k) {
        const qint64 n = 2 + k;
        pdf.Objet(n, "<< /Type /Pages /Kids [" + QByteArray::number(n + 1) + " 0 R] /Count 1" +
                         (k > 0 ? " /Parent " + QByteArray::number(n - 1) + " 0 R" : QByteArray()) + " >>");
    }
    pdf.Objet(2 + niveaux, "<< /Type /Page /Parent " + QByteArray::number(1 + niveaux) + " 0 R /MediaBox [0 0 595 842] >>");
    return pdf.Termine();
}

inline bool EcritFichePolicesHeritees(const QString& sortie, int polices)
{
    PdfTexte pdf(sortie);
    pdf.Objet(1, kCatalogue);
    QByteArray noms;
    for (int i = 0; i < polices; ++i)
        noms += " /F" + QByteArray::number(i) + ' ' + QByteArray::number(4 + i) + " 0 R";
    pdf.Objet(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /Font <<" + noms + " >> >> >>");
    pdf.Objet(3, PageA4());
    for (int i = 0; i < polices; ++i)
        pdf.Objet(4 + i, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return pdf.Termine();
}

inline bool EcritFicheGenerations(const QString& sortie, int numeros, int generations)
{
    PdfTexte pdf(sortie);
    pdf.Objet(1, kCatalogue);
    pdf.Objet(2, kNoeudUnePage);
    QByteArray noms;
    for (int i = 0; i < numeros; ++i)
        for (int g = 0; g < generations; ++g)
            noms += " /F" + QByteArray::number(i) + '_' + QByteArray::number(g) + ' ' + QByteArray::number(4 + i) + ' ' +
                    QByteArray::number(g) + " R";
    pdf.Objet(3, PageA4(" /Resources << /Font <<" + noms + " >> >>"));
    for (int i = 0; i < numeros; ++i)
        for (int g = 0; g < generations; ++g)
            pdf.Objet(4 + i, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", g);
    return pdf.Termine(false, 4 + numeros);
}

inline bool EcritFicheTableauxDirects(const QString& sortie, int tableaux)
{
    PdfTexte pdf(sortie);
    pdf.Objet(1, kCatalogue);
    pdf.Objet(2, kNoeudUnePage);
    QByteArray vides;
    vides.reserve(2 * qsizetype(tableaux));
    for (int i = 0; i < tableaux; ++i)
        vides += "[]";
    pdf.Objet(3, PageA4(" /Tableaux [" + vides + "]"));
    return pdf.Termine();
}

inline bool EcritFicheKidsEntiers(const QString& sortie, int entiers)
{
    PdfTexte pdf(sortie);
    pdf.Objet(1, kCatalogue);
    QByteArray zeros;
    zeros.reserve(2 * qsizetype(entiers));
    for (int i = 0; i < entiers; ++i)
        zeros += "0 ";
    pdf.Objet(2, "<< /Type /Pages /Kids [" + zeros + "] /Count " + QByteArray::number(entiers) + " >>");
    return pdf.Termine();
}

// A sheet of a few hundred kilobytes that qpdf must unpack whole to read one object of the page: a
// string of `octets` zeros, alone in a packed object stream (the table a stream itself).
inline bool EcritFicheObjetPaquete(const QString& sortie, qint64 octets)
{
    Pl_Buffer tampon("packed");
    Pl_Flate flate("flate", &tampon, Pl_Flate::a_deflate);
    const std::string debut = "4 0 (";
    flate.write(reinterpret_cast<const unsigned char*>(debut.data()), debut.size());
    const std::string bloc(1 << 20, '\0');
    for (qint64 reste = octets; reste > 0; reste -= qint64(bloc.size()))
        flate.write(reinterpret_cast<const unsigned char*>(bloc.data()), size_t(std::min<qint64>(reste, qint64(bloc.size()))));
    flate.write(reinterpret_cast<const unsigned char*>(")"), 1);
    flate.finish();
    const std::shared_ptr<Buffer> paquet = tampon.getBufferSharedPointer();
    PdfTexte pdf(sortie);
    std::vector<qint64> positions(7, 0);
    auto objet = [&](int n, const QByteArray& corps) {
        positions[size_t(n)] = pdf.Position();
        pdf.Objet(n, corps);
    };
    objet(1, kCatalogue);
    objet(2, kNoeudUnePage);
    objet(3, PageA4(" /Paquet 4 0 R"));
    positions[5] = pdf.Position();
    pdf.Debut(5);
    pdf.Ecrit("<< /Type /ObjStm /N 1 /First 4 /Filter /FlateDecode /Length " + QByteArray::number(qint64(paquet->getSize())) +
              " >>\nstream\n");
    pdf.Ecrit(QByteArray(reinterpret_cast<const char*>(paquet->getBuffer()), qsizetype(paquet->getSize())));
    pdf.Ecrit("\nendstream\nendobj\n");
    // the table: a type and a field of 4 and 2 bytes an entry; object 4 the first of stream 5
    positions[6] = pdf.Position();
    QByteArray table;
    auto entree = [&table](int type, qint64 champ, int second) {
        table.append(char(type));
        for (int d = 24; d >= 0; d -= 8)
            table.append(char((champ >> d) & 0xFF));
        table.append(char((second >> 8) & 0xFF)).append(char(second & 0xFF));
    };
    entree(0, 0, 65535);
    for (int n = 1; n <= 6; ++n)
        n == 4 ? entree(2, 5, 0) : entree(1, positions[size_t(n)], 0);
    pdf.Debut(6);
    pdf.Ecrit("<< /Type /XRef /Size 7 /W [1 4 2] /Root 1 0 R /Length " + QByteArray::number(table.size()) +
              " >>\nstream\n" + table + "\nendstream\nendobj\n");
    pdf.Ecrit("startxref\n" + QByteArray::number(positions[6]) + "\n%%EOF\n");
    return pdf.Termine(false, -2);
}

// A valid sheet of `octets` bytes and more: one grey picture stored as it is.
inline bool EcritFicheImage(const QString& sortie, qint64 octets)
{
    PdfTexte pdf(sortie);
    pdf.Objet(1, kCatalogue);
    pdf.Objet(2, kNoeudUnePage);
    pdf.Objet(3, PageA4(" /Resources << /XObject << /Im 4 0 R >> >> /Contents 5 0 R"));
    const qint64 largeur = 4096;
    const qint64 hauteur = std::max<qint64>(1, octets / largeur);
    pdf.Debut(4);
    pdf.Ecrit("<< /Type /XObject /Subtype /Image /ColorSpace /DeviceGray /BitsPerComponent 8 /Width " +
              QByteArray::number(largeur) + " /Height " + QByteArray::number(hauteur) + " /Length " +
              QByteArray::number(largeur * hauteur) + " >>\nstream\n");
    const QByteArray bloc(1 << 20, '\x80');
    for (qint64 reste = largeur * hauteur; reste > 0; reste -= bloc.size())
        pdf.Ecrit(reste >= bloc.size() ? bloc : bloc.left(reste));
    pdf.Ecrit("\nendstream\nendobj\n");
    const QByteArray contenu = "q 595 0 0 842 0 0 cm /Im Do Q";
    pdf.Objet(5, "<< /Length " + QByteArray::number(contenu.size()) + " >>\nstream\n" + contenu + "\nendstream");
    return pdf.Termine();
}

// A sheet of one A4 page written as plain text, object by object (a million objects would take a PDF
// library a gigabyte to make): `objets` small font dictionaries that the page names when `atteints`,
// else that nothing names; with `boucle`, the page tree names itself among its kids; with `tailleFausse`,
// its trailer declares five objects.
inline bool EcritFicheObjets(const QString& sortie, int objets, bool atteints, bool boucle = false,
                             bool tailleFausse = false)
{
    QFile f(sortie);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    std::vector<qint64> positions;
    qint64 position = 0;
    auto ecrit = [&](const QByteArray& b) {
        position += b.size();
        return f.write(b) == b.size();
    };
    auto objet = [&](const QByteArray& corps) {
        positions.push_back(position);
        return ecrit(QByteArray::number(qint64(positions.size())) + " 0 obj\n" + corps + "\nendobj\n");
    };
    bool ok = ecrit("%PDF-1.4\n");
    ok = ok && objet("<< /Type /Catalog /Pages 2 0 R >>");
    ok = ok && objet(boucle ? "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 2 >>" : "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    ok = ok && objet("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font 4 0 R >> >>");
    QByteArray polices = "<<";
    for (int i = 0; atteints && i < objets; ++i)
        polices += " /F" + QByteArray::number(i) + ' ' + QByteArray::number(i + 5) + " 0 R";
    ok = ok && objet(polices + " >>");
    polices.clear();
    for (int i = 0; ok && i < objets; ++i)
        ok = objet("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const qint64 xref = position;
    ok = ok && ecrit("xref\n0 " + QByteArray::number(qint64(positions.size()) + 1) + "\n0000000000 65535 f \n");
    QByteArray lignes;
    for (size_t i = 0; ok && i < positions.size(); ++i) {
        lignes += QByteArray::number(positions[i]).rightJustified(10, '0') + " 00000 n \n";
        if (lignes.size() > (1 << 20) || i + 1 == positions.size())
            ok = ecrit(std::exchange(lignes, QByteArray()));
    }
    ok = ok && ecrit("trailer\n<< /Size " + QByteArray::number(tailleFausse ? 5 : qint64(positions.size()) + 1) +
                     " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    return ok && f.flush();
}

} // namespace fiches_hostiles
