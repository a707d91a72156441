/*
 * Finds the description and the data sheet path of a product for a language. The short overloads
 * take the language, and for the sheet also the folder, from SystemeCourant and pass them to the
 * full ones. Whatever cannot be found comes back as an empty string, so callers test for that.
 */
#include "catalogue/u_ficheTerminal.h"

#include "catalogue/TBaseDiffuseur.h"
#include "model/TSysteme.h"
#include "platform/FileRoutines.h"

#include <QFileInfo>

QString GetCommentaireTerminal(const TBaseDiffuseur* terminal, int langue)
{
    if (!terminal)
        return QString();
    switch (langue) {
    // Belgian French reads the French catalogue.
    case 1: case 8: return terminal->Hint_FR;
    case 2: return terminal->Hint_GB;
    case 3: return terminal->Hint_DE;
    case 4: return terminal->Hint_NL;
    case 5: return terminal->Hint_ES;
    case 6: return terminal->Hint_IT;
    case 7: return terminal->Hint_QU;
    case 9: return terminal->Hint_RU;
    case 10: return terminal->Hint_DK;
    case 11: return terminal->Hint_NO;
    case 12: return terminal->Hint_SE;
    case 13: return terminal->Hint_FI;
    case 14: return terminal->Hint_PL;
    // Portuguese, Czech and Romanian users read the English catalogue, as before their languages came.
    case 15: case 16: case 17: return terminal->Hint_GB;
    default: return QString();
    }
}

QString GetCommentaireTerminal(const TBaseDiffuseur* terminal)
{
    // Without a current system, -1 matches no case and gives an empty text.
    return GetCommentaireTerminal(terminal, SystemeCourant ? SystemeCourant->CurrentLanguage() : -1);
}

QString SuffixePdfLangue(int langue)
{
    switch (langue) {
    case 1: case 8: return QStringLiteral("FR");
    case 3: return QStringLiteral("DE");
    case 9: return QStringLiteral("RU");
    // The sheets cover fewer languages than the descriptions: language 4 has its own description
    // but gets the English sheet.
    case 2: case 4: case 5: case 6: case 7: case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17:
        return QStringLiteral("EN");
    default: return QString();
    }
}

QString GetPdfTerminal(const TBaseArticle* terminal, int langue, const QString& dossierPdf)
{
    const QString suffixe = SuffixePdfLangue(langue);
    if (!terminal || suffixe.isEmpty() || terminal->AbregeLogiciel.isEmpty() || dossierPdf.isEmpty())
        return QString();
    // An abbreviation ABC in language 9 looks for ABCRU.pdf.
    const QString chemin = FichierDansDossier(dossierPdf, terminal->AbregeLogiciel + suffixe + QStringLiteral(".pdf"));
    // isFile also refuses a folder of that name, so a path that is returned leads to a file.
    return QFileInfo(chemin).isFile() ? chemin : QString();
}

QString GetPdfTerminal(const TBaseArticle* terminal)
{
    if (!SystemeCourant)
        return QString();
    return GetPdfTerminal(terminal, SystemeCourant->CurrentLanguage(), SystemeCourant->PathPdf());
}
