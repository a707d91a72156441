/*
 * Holds a text file as lines of raw bytes, so that unchanged lines go back out exactly as they
 * came in. The constructor settles the encoding from the byte-order mark, or from the caller's
 * choice when there is none, and cuts the text into content and line end. Ligne decodes one line
 * on demand; Remplace and Ajoute encode new text the same way. Octets joins the mark and all the
 * pieces again.
 */
#include "translation/FichierTexteLu.h"

#include "platform/TextFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace
{

bool HuitBits(TFichierTexteLu::TCodage c)
{
    return c == TFichierTexteLu::TCodage::Utf8 || c == TFichierTexteLu::TCodage::Windows1252;
}

// Splits at CR LF, LF or CR, each piece with its own line end; T is QByteArray or QString.
template <typename T, typename Piece>
void Decoupe(const T& texte, Piece piece)
{
    // "a\r\nb" gives ("a", "\r\n") and then ("b", ""): CR LF counts as one end, and only a last
    // line can have an empty one.
    qsizetype debut = 0;
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (texte[i] != '\r' && texte[i] != '\n')
            continue;
        const qsizetype finDebut = i;
        if (texte[i] == '\r' && i + 1 < n && texte[i + 1] == '\n')
            ++i;
        piece(texte.mid(debut, finDebut - debut), texte.mid(finDebut, i + 1 - finDebut));
        debut = i + 1;
    }
    // Text that ends with a line break leaves nothing here, so no empty extra line appears; empty
    // text gives no line at all.
    if (debut < n)
        piece(texte.mid(debut), T());
}

} // namespace

TFichierTexteLu::TFichierTexteLu(const QByteArray& octets, TCodage sansMarque) : FCodage(sansMarque)
{
    QByteArray corps = octets;
    // A mark overrides sansMarque and is kept apart, so it never becomes part of the first line's
    // text.
    if (octets.startsWith("\xEF\xBB\xBF")) {
        FMarque = octets.left(3);
        FCodage = TCodage::Utf8;
    } else if (octets.startsWith("\xFF\xFE")) {
        FMarque = octets.left(2);
        FCodage = TCodage::Utf16LE;
    } else if (octets.startsWith("\xFE\xFF")) {
        FMarque = octets.left(2);
        FCodage = TCodage::Utf16BE;
    }
    corps = octets.mid(FMarque.size());
    if (HuitBits(FCodage)) {
        // CR and LF are single bytes in these encodings: the lines keep their bytes as they are.
        Decoupe(corps, [this](const QByteArray& contenu, const QByteArray& fin) { FLignes.append({contenu, fin}); });
    } else {
        // In UTF-16 a 0x0A or 0x0D byte can be half of another character, so the split must run on
        // decoded text.
        Decoupe(Decode(corps),
                [this](const QString& contenu, const QString& fin) { FLignes.append({Encode(contenu), Encode(fin)}); });
    }
}

QString TFichierTexteLu::Decode(const QByteArray& octets) const
{
    switch (FCodage) {
    case TCodage::Utf8:
        return QString::fromUtf8(octets);
    case TCodage::Windows1252:
        return DecodeWindows1252(octets);
    case TCodage::Utf16LE:
        return QStringDecoder(QStringDecoder::Utf16LE).decode(octets);
    case TCodage::Utf16BE:
        return QStringDecoder(QStringDecoder::Utf16BE).decode(octets);
    }
    return QString();
}

QByteArray TFichierTexteLu::Encode(const QString& texte) const
{
    switch (FCodage) {
    case TCodage::Utf8:
        return texte.toUtf8();
    case TCodage::Windows1252:
        return EncodeWindows1252(texte);
    case TCodage::Utf16LE:
        return QStringEncoder(QStringEncoder::Utf16LE).encode(texte);
    case TCodage::Utf16BE:
        return QStringEncoder(QStringEncoder::Utf16BE).encode(texte);
    }
    return QByteArray();
}

QString TFichierTexteLu::Ligne(qsizetype i) const
{
    return i >= 0 && i < FLignes.size() ? Decode(FLignes[i].contenu) : QString();
}

void TFichierTexteLu::Remplace(qsizetype i, const QString& texte)
{
    if (i >= 0 && i < FLignes.size())
        FLignes[i].contenu = Encode(texte);
}

void TFichierTexteLu::Retire(qsizetype i)
{
    if (i < 0 || i >= FLignes.size())
        return;
    // Without its last line, "a\nb" must become "a", not "a\n"; the flag is taken before the
    // removal changes the list.
    const bool derniereSansFin = i == FLignes.size() - 1 && FLignes[i].fin.isEmpty();
    FLignes.removeAt(i);
    if (derniereSansFin && !FLignes.isEmpty())
        FLignes.last().fin.clear();
}

QByteArray TFichierTexteLu::FinParDefaut() const
{
    for (const TLigne& l : FLignes)
        if (!l.fin.isEmpty())
            return l.fin;
    // Encoded like the text, since in UTF-16 these two characters take four bytes.
    return Encode(QStringLiteral("\r\n"));
}

void TFichierTexteLu::Ajoute(const QString& texte)
{
    const QByteArray fin = FinParDefaut();
    // The old last line gains the line end and the new one goes without: "a\nb" plus "c" gives
    // "a\nb\nc".
    if (!FLignes.isEmpty() && FLignes.last().fin.isEmpty()) {
        FLignes.last().fin = fin;
        FLignes.append({Encode(texte), QByteArray()});
    } else {
        FLignes.append({Encode(texte), fin});
    }
}

QByteArray TFichierTexteLu::Octets() const
{
    QByteArray octets = FMarque;
    for (const TLigne& l : FLignes)
        octets += l.contenu + l.fin;
    return octets;
}
