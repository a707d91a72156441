#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A text file as it was read: its byte-order mark, its encoding and each line's own bytes and line
// end. A save through it puts back byte for byte every line it did not change, so a table edited in
// one cell differs from its old file in that cell only. Lines split as SplitLines splits them (CR LF,
// LF or CR; a final line break adds no line).
class TFichierTexteLu
{
public:
    // Encoding of a file without a byte-order mark (a mark always decides).
    enum class TCodage { Utf8, Windows1252, Utf16LE, Utf16BE };

    TFichierTexteLu() = default;
    TFichierTexteLu(const QByteArray& octets, TCodage sansMarque);

    qsizetype NbLignes() const { return FLignes.size(); }
    QString Ligne(qsizetype i) const;
    // Replaces a line's text; its line end stays.
    void Remplace(qsizetype i, const QString& texte);
    // Removes a line; a file that ended without a line break still does.
    void Retire(qsizetype i);
    // Appends a line with the file's own line end (its first one; CR LF when it has none); a file
    // that ended without a line break still does.
    void Ajoute(const QString& texte);
    QByteArray Octets() const;

private:
    struct TLigne
    {
        QByteArray contenu;
        QByteArray fin;
    };
    QByteArray Encode(const QString& texte) const;
    QString Decode(const QByteArray& octets) const;
    QByteArray FinParDefaut() const;

    QByteArray FMarque;
    TCodage FCodage = TCodage::Utf8;
    QList<TLigne> FLignes;
};
