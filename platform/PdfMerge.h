#pragma once

// Joins PDF files, in list order, into one new file (qpdf). The merged file is made in memory and
// must read back with every page; it then replaces an older file in one step through the atomic save
// (SaveFile.h), so a kill, a second merge or a file lying beside the report never leaves less than
// one whole PDF. The sources are deleted only after that.

#include "platform/SaveFile.h"

#include <QString>
#include <QStringList>

struct PdfMergeResultat
{
    bool ok = false;
    // Why nothing was written (no source, a damaged source, a folder that cannot be written).
    QString erreur;
    // Pages written, and the sources that did not exist and were skipped.
    int pages = 0;
    QStringList absents;
    // The data sheets left out: they do not read whole, or would take the sheets past their allowance.
    QStringList ecartees;
    // The highest peak resident size of the sheets' readers (kB), as they tell it with each sheet.
    long picLecteursKo = 0;
    // Why the merged file could not be saved, for the caller to say in the user's language.
    SaveFileError echecEcriture;
};

// The objects all the data sheets of one report may bring into it, as their readers count them
// (LectureFiche.h: a numbered object one, a value inside one a quarter). An object costs the report
// about 4.3 kB and 0.25 ms, copied twice (into the merged sheets, then into the report): 20,000 keep
// the report's memory within about 90 MB. A maker's sheet of a few pages reaches some hundreds, and a
// report may close with tens of them: a smaller allowance would leave real sheets out.
inline constexpr qint64 kObjetsFichesRapport = 20000;

// Missing sources are skipped; a list without any existing source writes nothing and fails. With
// pSupprimerSources, every source merged is deleted after the verified write, except the files
// lying in one of pProteges (folders, each ending with "/"), which are never deleted.
// The merged file keeps the document information of the first source that has some (its creator,
// producer, dates); a pTitre not empty becomes its title. pLien: what the save does with a link at
// pDestination.
// A source that does not read fails the merge, unless pObjetsFiches is set: the sources are then data
// sheets, files the program does not make, and each is read apart, in a child process under limits
// (the program quilmo3d-fiche beside this one, LectureFiche.h), which writes its pages' copy into
// pDossierCopies and counts it; the copies are merged in their place and removed. A sheet that does
// not read, holds more than pObjetsFiches objects or whose pages would take the sheets together past
// them, or whose reader crashes, hangs or runs out of its limits, is left out and named in
// `ecartees`; when no sheet is left to merge, nothing is written and the merge succeeds without a
// page. A copy that cannot be made in pDossierCopies fails the merge.
PdfMergeResultat FusionnePdf(const QStringList& pSources, const QString& pDestination, bool pSupprimerSources,
                             const QStringList& pProteges = {}, const QString& pTitre = {},
                             SaveFileLink pLien = SaveFileLink::Follow, qint64 pObjetsFiches = 0,
                             const QString& pDossierCopies = {});

class QPDF;
// Makes the pages draw one copy of each picture that several pages (or one page twice) embed byte
// for byte the same; the copies no longer referenced are not written. Returns the references moved.
int PartageImagesIdentiques(QPDF& pdf);
// Makes the fonts draw one copy of each font program that several of them embed byte for byte the
// same (every piece embeds its own), and the TrueType fonts that embed cuts of one face draw from
// their union; the programs no longer referenced are not written. Returns the references moved.
int PartagePolices(QPDF& pdf);

// Makes the writer copy every stream that is already encoded as it is stored, never unpacking it to
// pack it again: a stream packed twice over can hold terabytes in a few bytes. Streams made in
// memory (without a filter) are still packed. Returns the streams so kept.
int GardeFluxCodes(QPDF& pdf);

// Number of pages of a PDF file; -1 when it cannot be read.
int NombrePagesPdf(const QString& pFichier);
