/*
 * Feeds literal byte strings to TFichierTexteLu, with the encoding to assume when no byte-order
 * mark is present, and checks what comes out. The first test reads the lines back and wants the
 * untouched object to return its input byte for byte. The second makes one edit per case, through
 * a stored callable, and compares the resulting bytes. Both are tables whose nom is printed when a
 * case fails.
 */
#include "translation/FichierTexteLu.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using C = TFichierTexteLu::TCodage;

// Writes the mark, then each code unit low byte first: u"a\n" becomes FF FE 61 00 0A 00. The loop
// stops at the first zero unit, so the text cannot contain one.
QByteArray Utf16LE(const char16_t* texte)
{
    QByteArray octets("\xFF\xFE");
    for (const char16_t* p = texte; *p; ++p) {
        octets += static_cast<char>(*p & 0xFF);
        octets += static_cast<char>(*p >> 8);
    }
    return octets;
}

} // namespace

TEST(FichierTexteLu, LinesReadAndTheBytesComeBackAsTheyWere)
{
    const struct
    {
        const char* nom;
        QByteArray octets;
        // Used only when the bytes carry no mark: the UTF-8 and UTF-16 cases with a mark pass
        // Windows1252 and must still decode by their mark.
        C sansMarque;
        QStringList lignes;
    } cas[] = {
        {"empty file", "", C::Utf8, {}},
        {"CR LF, last line ended", "a\r\nb\r\n", C::Utf8, {"a", "b"}},
        {"LF, last line not ended", "a\nb", C::Utf8, {"a", "b"}},
        {"CR alone", "a\rb\r", C::Utf8, {"a", "b"}},
        {"mixed ends and empty lines", "a\r\n\nb\r\r\n", C::Utf8, {"a", "", "b", ""}},
        {"byte-order mark", "\xEF\xBB\xBF" "\xC3\xA9t\xC3\xA9\r\n", C::Windows1252, {QString::fromUtf8("été")}},
        {"Windows-1252 without mark", "D:/Biblioth\xE8que\r\n", C::Windows1252,
         {QString::fromUtf8("D:/Bibliothèque")}},
        {"UTF-16 with its mark", Utf16LE(u"un\r\ndeux"), C::Windows1252, {"un", "deux"}},
        {"bytes that are no UTF-8 stay as they were", "a\xFF;b\r\n", C::Utf8, {QString::fromUtf8("a\xEF\xBF\xBD;b")}},
    };
    for (const auto& c : cas) {
        const TFichierTexteLu f(c.octets, c.sansMarque);
        QStringList lignes;
        // A final line end opens no further line: "a\r\nb\r\n" counts 2. CR LF is one end, so
        // "b\r\r\n" gives "b" and then an empty line.
        for (qsizetype i = 0; i < f.NbLignes(); ++i)
            lignes << f.Ligne(i);
        EXPECT_EQ(lignes, c.lignes) << c.nom;
        // The invalid byte FF reads as U+FFFD in Ligne, yet must come back as FF here, so the
        // output cannot be rebuilt from decoded text alone.
        EXPECT_EQ(f.Octets(), c.octets) << c.nom;
    }
}

TEST(FichierTexteLu, ChangesKeepTheFilesLineEndsAndMark)
{
    // Line indices start at 0. The mark is a separate literal because a hex escape swallows every
    // hex digit after it, including the "a" that follows.
    const struct
    {
        const char* nom;
        QByteArray octets;
        C sansMarque;
        std::function<void(TFichierTexteLu&)> change;
        QByteArray attendu;
    } cas[] = {
        {"a line replaced keeps its own end", "a\nb\r\nc", C::Utf8, [](TFichierTexteLu& f) { f.Remplace(1, "B"); },
         "a\nB\r\nc"},
        {"a line added takes the file's first end", "a\nb\r\n", C::Utf8, [](TFichierTexteLu& f) { f.Ajoute("c"); },
         "a\nb\r\nc\n"},
        {"added to a file not ended: still not ended", "a\r\nb", C::Utf8, [](TFichierTexteLu& f) { f.Ajoute("c"); },
         "a\r\nb\r\nc"},
        {"added to an empty file: CR LF", "", C::Windows1252,
         [](TFichierTexteLu& f) { f.Ajoute(QString::fromUtf8("é")); }, "\xE9\r\n"},
        {"last line removed from a file not ended", "a\nb\nc", C::Utf8, [](TFichierTexteLu& f) { f.Retire(2); },
         "a\nb"},
        {"a middle line removed", "a\nb\nc\n", C::Utf8, [](TFichierTexteLu& f) { f.Retire(1); }, "a\nc\n"},
        {"the mark and the encoding stay", "\xEF\xBB\xBF" "a\r\n", C::Windows1252,
         [](TFichierTexteLu& f) { f.Ajoute(QString::fromUtf8("é")); }, "\xEF\xBB\xBF" "a\r\n\xC3\xA9\r\n"},
        {"UTF-16 stays UTF-16", Utf16LE(u"a\n"), C::Utf8, [](TFichierTexteLu& f) { f.Ajoute("b"); },
         Utf16LE(u"a\nb\n")},
        {"out of range: nothing", "a\n", C::Utf8,
         [](TFichierTexteLu& f) {
             // The file has one line, so 3 lies past the end and -1 before the start; both calls
             // must leave the bytes alone.
             f.Remplace(3, "x");
             f.Retire(-1);
         },
         "a\n"},
    };
    for (const auto& c : cas) {
        TFichierTexteLu f(c.octets, c.sansMarque);
        c.change(f);
        EXPECT_EQ(f.Octets(), c.attendu) << c.nom;
    }
}
