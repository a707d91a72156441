#pragma once

// The frame of a report piece: one temporary PDF file of A4 portrait pages, named at construction,
// drawn once by LoadPdf. A piece that could not write its file says why in Erreur().

#include "platform/PdfCm.h"

#include <QString>

class TPieceRapport
{
public:
    virtual ~TPieceRapport() = default;
    TPieceRapport(const TPieceRapport&) = delete;
    TPieceRapport& operator=(const TPieceRapport&) = delete;

    const QString& NomFichier() const { return FNomFichier; }
    const QString& Erreur() const { return FErreur; }

protected:
    explicit TPieceRapport(QString pNomFichier) : FNomFichier(std::move(pNomFichier)) {}
    // Registers the font and opens the file; the piece then starts its pages.
    bool Ouvre(PdfDocument& doc);
    // A new page with header (pNumPage, -1 for none) and footer.
    static void NouvellePage(PdfDocument& doc, int pNumPage, bool pLigneBasDePage);
    bool Ferme(PdfDocument& doc);

    QString FNomFichier;
    QString FErreur;
};
