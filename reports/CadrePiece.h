#pragma once

// What every report piece shares: the page header and footer read from the resource folder, the
// language and the messages; the temporary file names; the labels the pieces borrow from pages;
// the numbers written with their units.

#include "platform/FileRoutines.h" // FichierDansDossier, for the pieces
#include "platform/PdfCm.h"

#include <QString>
#include <QVariant>

#include <initializer_list>

// The disclaimer of the footer, in French for the languages 1, 7 and 8 and in English otherwise.
QString TexteAvertissement(int pLangue);

// Title picture, grey line and, unless pNumPage is -1, "P.n" (or "P." and lb_nonrenseigne for 0 and
// below). A missing picture is left out.
void DrawPageHeader(PdfDocument& doc, int pNumPage);
// Optional grey line, the disclaimer and the maker's logo.
void DrawPageFooter(PdfDocument& doc, int pLangue, bool pAvecLigne);

// Registers the report font from the resource folder; call before drawing.
bool PreparePoliceRapport();

// The language of the interface (English when unset).
int LangueRapport();

// Full path of a piece file in pDossier, the report's own folder: the pattern filled with the arguments
// and a unique stamp as last argument, "," and "." removed, ".pdf" appended. "" when no folder is given.
QString NomFichierPiece(const QString& pDossier, const QString& pMotif,
                        std::initializer_list<QVariant> pArguments = {});

// The current text of a page's control, looked up by its key "form.control.Text" in the translation
// tables, in the language of the interface; pTexteFiche (the form's own text) when the key is unknown.
QString TexteControle(const QString& pForme, const QString& pControle, const QString& pTexteFiche);

// A message in the current language: MessagesTraduits when filled, else the translation tables, else
// the id itself.
QString Msg(const QString& pId);

// Unit labels of the session's display units.
QString LibelleUniteDebit();
QString LibelleUnitePetiteLongueur();
QString LibelleUnitePression();
QString LibelleUniteSurface();
QString LibelleUniteVitesse();
QString LibelleUniteLongueur();
QString LibelleUniteTemperature();
