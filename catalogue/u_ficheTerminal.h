#pragma once

// The two per-language texts of a product that the selection pages and the report show: its
// description and the path of its technical data sheet.

#include <QString>

class TBaseArticle;
class TBaseDiffuseur;

// Description of the diffuser in language 1..17 (the Hint_ column of that language); empty for a
// language without one, and for no diffuser.
QString GetCommentaireTerminal(const TBaseDiffuseur* terminal, int langue);
// The same in SystemeCourant's language.
QString GetCommentaireTerminal(const TBaseDiffuseur* terminal);

// Suffix of the data sheets of a language ("FR", "EN", "DE", "RU"; French for Belgian French, English
// for the other languages that have no sheets of their own); empty outside 1..17.
QString SuffixePdfLangue(int langue);

// Full path of the article's data sheet, "<AbregeLogiciel><suffix>.pdf" in the folder (its name
// matched without regard to case); empty when the language has no sheets, the article no
// abbreviation, or no such file exists. Only the abbreviation is read: any article may be passed.
QString GetPdfTerminal(const TBaseArticle* terminal, int langue, const QString& dossierPdf);
// The same in SystemeCourant's language and PDF folder.
QString GetPdfTerminal(const TBaseArticle* terminal);
