/*
 * Merges cuts of one TrueType face into a single font. Reading a cut checks its table directory,
 * digests what cuts must share into a key, and turns each glyph into one byte string, its outline
 * then four bytes of metrics. The union numbers those strings by content, so equal glyphs share a
 * number, and rebuilds glyf, loca and hmtx from them; the other tables start from the first cut.
 * The caller must pass cuts that were read successfully and have equal keys, since the union does
 * not compare them.
 */
#include "platform/TrueTypeUnion.h"

#include <QCryptographicHash>
#include <QHash>

#include <algorithm>

namespace {

// Font fields are big-endian. No bounds are checked here: bytes i and i + 1 must exist.
quint16 Lit16(const QByteArray& b, qsizetype i)
{
    return quint16((quint8(b[i]) << 8) | quint8(b[i + 1]));
}

qint16 Lit16s(const QByteArray& b, qsizetype i)
{
    return qint16(Lit16(b, i));
}

quint32 Lit32(const QByteArray& b, qsizetype i)
{
    return (quint32(Lit16(b, i)) << 16) | Lit16(b, i + 2);
}

void Ecrit16(QByteArray& b, qsizetype i, quint16 v)
{
    b[i] = char(v >> 8);
    b[i + 1] = char(v & 0xFF);
}

void Ecrit32(QByteArray& b, qsizetype i, quint32 v)
{
    Ecrit16(b, i, quint16(v >> 16));
    Ecrit16(b, i + 2, quint16(v & 0xFFFF));
}

void Ajoute16(QByteArray& b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v & 0xFF));
}

void Ajoute32(QByteArray& b, quint32 v)
{
    Ajoute16(b, quint16(v >> 16));
    Ajoute16(b, quint16(v & 0xFFFF));
}

// Sum of big-endian 32-bit words modulo 2^32, a short last word being completed with zeros: the
// single byte 01 counts as 0x01000000. Padding a table with zeros to a multiple of 4 thus leaves
// its sum unchanged.
quint32 SommeTable(const QByteArray& b)
{
    quint32 somme = 0;
    for (qsizetype i = 0; i < b.size(); i += 4) {
        quint32 mot = 0;
        for (qsizetype j = 0; j < 4; ++j)
            mot = (mot << 8) | (i + j < b.size() ? quint8(b[i + j]) : 0u);
        somme += mot;
    }
    return somme;
}

// Works on its own copy, so the caller's table keeps its bytes. Each range excludes its end and
// must lie within the table.
QByteArray Zeros(QByteArray b, std::initializer_list<std::pair<qsizetype, qsizetype>> plages)
{
    for (const auto& [debut, fin] : plages)
        for (qsizetype i = debut; i < fin; ++i)
            b[i] = 0;
    return b;
}

// The tables the union reads or copies; any other refuses the program.
bool TableConnue(const QByteArray& tag)
{
    static const QByteArrayList connues{"head", "hhea", "maxp", "loca", "glyf", "hmtx", "OS/2",
                                        "name", "cvt ", "fpgm", "prep", "gasp", "post"};
    return connues.contains(tag);
}

// Tables that do not depend on the glyphs' numbers, copied from the first cut as they are.
bool TableIndependante(const QByteArray& tag, const QByteArray& octets)
{
    if (tag == "OS/2" || tag == "name" || tag == "cvt " || tag == "fpgm" || tag == "prep" || tag == "gasp")
        return true;
    // version 3 of post names no glyph
    return tag == "post" && octets.size() >= 4 && Lit32(octets, 0) == 0x00030000u;
}

} // namespace

bool LitSousEnsembleTrueType(const QByteArray& pOctets, TSousEnsembleTrueType& vCut)
{
    vCut = {};
    const QByteArray& b = pOctets;
    if (b.size() < 12 || (Lit32(b, 0) != 0x00010000u && Lit32(b, 0) != 0x74727565u /* 'true' */))
        return false;
    const int nombreTables = Lit16(b, 4);
    if (b.size() < 12 + 16 * qsizetype(nombreTables))
        return false;
    // Every record is checked before any table is copied: a tag the union does not know, a tag met
    // twice or tables that share bytes refuse the program, so the copies never exceed its size.
    struct Enregistrement
    {
        QByteArray tag;
        quint32 debut = 0;
        quint32 longueur = 0;
    };
    QList<Enregistrement> enregistrements;
    enregistrements.reserve(nombreTables);
    for (int i = 0; i < nombreTables; ++i) {
        // After a 12-byte header, each record takes 16 bytes: tag, checksum, offset, length. The
        // checksum is not read.
        const qsizetype r = 12 + 16 * qsizetype(i);
        const Enregistrement e{b.mid(r, 4), Lit32(b, r + 8), Lit32(b, r + 12)};
        // Added in 64 bits: a 32-bit sum could wrap past zero and pass the test.
        if (quint64(e.debut) + e.longueur > quint64(b.size()) || !TableConnue(e.tag))
            return false;
        enregistrements << e;
    }
    // Sorting by tag brings duplicates side by side; the second sort, by offset, makes comparing
    // neighbours enough to find an overlap.
    std::sort(enregistrements.begin(), enregistrements.end(),
              [](const Enregistrement& x, const Enregistrement& y) { return x.tag < y.tag; });
    for (qsizetype i = 1; i < enregistrements.size(); ++i)
        if (enregistrements[i].tag == enregistrements[i - 1].tag)
            return false;
    std::sort(enregistrements.begin(), enregistrements.end(),
              [](const Enregistrement& x, const Enregistrement& y) { return x.debut < y.debut; });
    for (qsizetype i = 1; i < enregistrements.size(); ++i)
        if (quint64(enregistrements[i - 1].debut) + enregistrements[i - 1].longueur > enregistrements[i].debut)
            return false;
    for (const Enregistrement& e : enregistrements)
        vCut.FTables.insert(e.tag, b.mid(e.debut, e.longueur));

    const QByteArray head = vCut.FTables.value("head");
    const QByteArray hhea = vCut.FTables.value("hhea");
    const QByteArray maxp = vCut.FTables.value("maxp");
    // Noted before take() removes the table: an empty glyf is accepted, a missing one is not, and
    // both would read as an empty array.
    const bool aGlyf = vCut.FTables.contains("glyf");
    const QByteArray loca = vCut.FTables.take("loca");
    const QByteArray glyf = vCut.FTables.take("glyf");
    const QByteArray hmtx = vCut.FTables.take("hmtx");
    // These sizes cover the fixed offsets used below and in the union, the last being bytes 30 and
    // 31 of maxp.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 32 || !aGlyf)
        return false;
    // QMap iterates in tag order, so the order of tables in the program does not affect the key.
    // Tag and size precede the bytes to mark where each table begins and ends in the digest.
    QCryptographicHash cle(QCryptographicHash::Sha256);
    for (auto it = vCut.FTables.cbegin(); it != vCut.FTables.cend(); ++it) {
        const QByteArray& tag = it.key();
        if (tag == "head" || tag == "hhea" || tag == "maxp")
            continue;
        // Among the known tags still here, this refuses only a post table that is not version 3.
        if (!TableIndependante(tag, it.value()))
            return false;
        cle.addData(tag + QByteArray::number(it.value().size()) + ':');
        cle.addData(it.value());
    }
    // checksum, bounding box and loca format follow the glyphs; the rest is the face's
    cle.addData("head" + Zeros(head, {{8, 12}, {36, 44}, {50, 52}}));
    cle.addData("hhea" + Zeros(hhea, {{10, 18}, {34, 36}}));
    // Only the version: the glyph count and the maxima after it vary from cut to cut and are
    // merged later.
    cle.addData("maxp" + maxp.left(4));
    vCut.FCleFace = cle.result();

    const int n = Lit16(maxp, 4);
    const int formatLoca = Lit16s(head, 50);
    const int metriques = Lit16(hhea, 34);
    // A short loca entry is 2 bytes holding half the offset, a long one 4 bytes holding the offset
    // itself.
    const qsizetype pas = formatLoca == 0 ? 2 : 4;
    // loca has one entry more than there are glyphs. hmtx holds 4-byte pairs, then 2-byte bearings
    // for the remaining glyphs: 5 glyphs with 3 pairs need 12 + 4 = 16 bytes.
    if (n == 0 || (formatLoca != 0 && formatLoca != 1) || loca.size() < pas * (n + 1) || metriques == 0 ||
        metriques > n || hmtx.size() < 4 * qsizetype(metriques) + 2 * qsizetype(n - metriques))
        return false;
    auto decalage = [&](int g) -> quint32 { return formatLoca == 0 ? 2u * Lit16(loca, 2 * g) : Lit32(loca, 4 * g); };
    for (int g = 0; g < n; ++g) {
        const quint32 debut = decalage(g);
        const quint32 fin = decalage(g + 1);
        // A glyph runs from its offset to the next one; equal offsets are an empty outline, which
        // is accepted.
        if (fin < debut || fin > quint32(glyf.size()))
            return false;
        QByteArray glyphe = glyf.mid(debut, fin - debut);
        if (glyphe.size() >= 2 && Lit16s(glyphe, 0) < 0)
            return false; // a composite names other glyphs by number
        if (g < metriques) {
            glyphe += hmtx.mid(4 * g, 4);
        } else {
            // Glyphs beyond the last pair share its advance and own only a bearing: with 3 pairs,
            // glyph 4 takes its advance at byte 8 and its bearing at byte 14.
            glyphe += hmtx.mid(4 * (metriques - 1), 2);
            glyphe += hmtx.mid(4 * metriques + 2 * (g - metriques), 2);
        }
        vCut.FGlyphes << glyphe;
    }
    return true;
}

QByteArray ReunitSousEnsemblesTrueType(const QList<const TSousEnsembleTrueType*>& pCuts, QList<QList<int>>& vNumeros)
{
    vNumeros.clear();
    if (pCuts.isEmpty())
        return {};
    QHash<QByteArray, int> numeros;
    QList<QByteArray> glyphes;
    for (const TSousEnsembleTrueType* cut : pCuts) {
        QList<int> table;
        for (const QByteArray& g : cut->FGlyphes) {
            // Outline and metrics must both match for two glyphs to share a number. Cuts {A, B}
            // and {A, C} give the union A, B, C and the number lists {0, 1} and {0, 2}.
            auto it = numeros.constFind(g);
            if (it == numeros.cend()) {
                it = numeros.insert(g, int(glyphes.size()));
                glyphes << g;
            }
            table << it.value();
        }
        vNumeros << table;
    }
    const int n = int(glyphes.size());
    // The glyph count is a 16-bit field, so a larger union cannot be written; the empty result
    // tells the caller.
    if (n > 0xFFFF) {
        vNumeros.clear();
        return {};
    }

    QByteArray glyf, loca, hmtx;
    qsizetype octetsGlyf = 0;
    // The last 4 bytes are metrics and do not go into glyf; the outline is rounded up to a
    // multiple of 4. A string of 14 bytes holds 10 of outline and takes 12.
    for (const QByteArray& g : glyphes)
        octetsGlyf += (g.size() - 4 + 3) / 4 * 4;
    // an append grows an array only by what it adds: each table is made at its size
    glyf.reserve(octetsGlyf);
    loca.reserve(4 * (n + 1));
    hmtx.reserve(4 * n);
    for (const QByteArray& g : glyphes) {
        // Taken before the outline is appended, so it is the glyph's start; the entry added after
        // the loop ends the last glyph.
        Ajoute32(loca, quint32(glyf.size()));
        glyf.append(g.constData(), g.size() - 4);
        while (glyf.size() % 4)
            glyf.append('\0');
        // Every glyph gets a full pair here, so the pair count in hhea must become n below.
        hmtx += g.right(4);
    }
    Ajoute32(loca, quint32(glyf.size()));

    QMap<QByteArray, QByteArray> tables = pCuts.first()->FTables;
    QByteArray head = tables.value("head");
    QByteArray hhea = tables.value("hhea");
    QByteArray maxp = tables.value("maxp");
    for (const TSousEnsembleTrueType* cut : pCuts) {
        const QByteArray& h = cut->FTables["head"];
        // The bounding box grows to hold every cut's. Coordinates are compared signed: read
        // unsigned, -10 would be 65526 and lose to any positive minimum.
        Ecrit16(head, 36, quint16(std::min(Lit16s(head, 36), Lit16s(h, 36))));
        Ecrit16(head, 38, quint16(std::min(Lit16s(head, 38), Lit16s(h, 38))));
        Ecrit16(head, 40, quint16(std::max(Lit16s(head, 40), Lit16s(h, 40))));
        Ecrit16(head, 42, quint16(std::max(Lit16s(head, 42), Lit16s(h, 42))));
        const QByteArray& e = cut->FTables["hhea"];
        // The largest advance is an unsigned field, unlike the bearings and the extent that
        // follow.
        Ecrit16(hhea, 10, std::max(Lit16(hhea, 10), Lit16(e, 10)));
        Ecrit16(hhea, 12, quint16(std::min(Lit16s(hhea, 12), Lit16s(e, 12))));
        Ecrit16(hhea, 14, quint16(std::min(Lit16s(hhea, 14), Lit16s(e, 14))));
        Ecrit16(hhea, 16, quint16(std::max(Lit16s(hhea, 16), Lit16s(e, 16))));
        // every field after the glyph count is a maximum
        const QByteArray& m = cut->FTables["maxp"];
        for (qsizetype i = 6; i + 1 < 32; i += 2)
            Ecrit16(maxp, i, std::max(Lit16(maxp, i), Lit16(m, i)));
    }
    // The font's own checksum field must be zero while sums are taken; it is filled in last.
    Ecrit32(head, 8, 0);
    // The loca built above has 4-byte offsets, whatever format the cuts used.
    Ecrit16(head, 50, 1);
    Ecrit16(hhea, 34, quint16(n));
    Ecrit16(maxp, 4, quint16(n));
    tables["head"] = head;
    tables["hhea"] = hhea;
    tables["maxp"] = maxp;
    tables["glyf"] = glyf;
    tables["loca"] = loca;
    tables["hmtx"] = hmtx;

    const int nombreTables = int(tables.size());
    // Largest power of two not above the table count, for the header's search fields: 10 tables
    // give 8 and exponent 3, so the fields are 128, 3 and 32.
    int puissance = 1;
    int exposant = 0;
    while (puissance * 2 <= nombreTables) {
        puissance *= 2;
        ++exposant;
    }
    qsizetype octetsTables = 0;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        octetsTables += (it.value().size() + 3) / 4 * 4;
    QByteArray police;
    police.reserve(12 + 16 * nombreTables + octetsTables);
    Ajoute32(police, 0x00010000u);
    Ajoute16(police, quint16(nombreTables));
    Ajoute16(police, quint16(puissance * 16));
    Ajoute16(police, quint16(exposant));
    Ajoute16(police, quint16(nombreTables * 16 - puissance * 16));
    // Offsets count from the start of the font, so the first table follows the directory: at byte
    // 172 with 10 tables.
    quint32 debut = quint32(12 + 16 * nombreTables);
    qsizetype positionHead = -1;
    QByteArray corps;
    corps.reserve(octetsTables);
    // The map's order writes the directory sorted by tag, as the format requires.
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        police += it.key();
        Ajoute32(police, SommeTable(it.value()));
        Ajoute32(police, debut);
        // The recorded length excludes padding, while the offset advances by the padded size to
        // keep tables on 4-byte boundaries.
        Ajoute32(police, quint32(it.value().size()));
        if (it.key() == "head")
            positionHead = qsizetype(debut);
        QByteArray t = it.value();
        while (t.size() % 4)
            t.append('\0');
        corps += t;
        debut += quint32(t.size());
    }
    police += corps;
    // Done once all other bytes are in place: the finished font then sums to this constant modulo
    // 2^32.
    if (positionHead >= 0)
        Ecrit32(police, positionHead + 8, 0xB1B0AFBAu - SommeTable(police));
    return police;
}
