#pragma once

// The program's globals as the report needs them: the demo resource folder and catalogue, a session
// with metric units, the translation tables in a chosen language, and the per-user folder and the
// system's temporary folder (TMPDIR) in a temporary home. Plus readers of the PDF files written: page
// count and text with word boxes.

#include "catalogue/TBaseTech.h"
#include "common/TestEnv.h"
#include "model/MessagesTraduits.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "translation/TTranslation.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

struct MotPdf
{
    int page = 0;
    QString texte;
    QRectF boite; // cm from the top-left corner of the page
};

// Words of the file with their boxes (pdftotext -bbox).
QList<MotPdf> MotsPdf(const QString& fichier);
// The whole text of one page (1-based; 0 for all), or of the pages from page to derniere, in
// reading order (pdftotext -layout).
QString TextePdf(const QString& fichier, int page = 0, int derniere = 0);
// Pages of the file; -1 when it does not read.
int PagesPdf(const QString& fichier);
// The first word equal to `mot` on that page (0: any), or a null box.
QRectF BoiteMot(const QList<MotPdf>& mots, const QString& mot, int page = 0);
// Saves a copy of the file into $QUILMO_RAPPORT_SORTIE when set, to look at the pages.
void GardePourInspection(const QString& fichier, const QString& nom);

class RapportEnv
{
public:
    // Language 1 French, 2 English.
    explicit RapportEnv(int pLangue = 1);
    ~RapportEnv();
    RapportEnv(const RapportEnv&) = delete;
    RapportEnv& operator=(const RapportEnv&) = delete;

    void ChangeLangue(int pLangue);
    // The demo project (tests/fixtures/model/projet_demo.xml).
    std::unique_ptr<TProjet> ProjetDemo() const;
    QString DossierDonnees() const;
    // The system's temporary folder, where reports make their own folders.
    QString DossierTemporaire() const { return home.Path() + QStringLiteral("tmp/"); }
    // A folder of the tests' own for the pieces made outside a report.
    QString DossierPieces() const { return home.Path() + QStringLiteral("pieces/"); }
    // What reports left behind: "~temp*" files in the data folder, anything in the temporary folder.
    QStringList RestesRapport() const;

    TempHome home;
    TSysteme systeme;
    TSession session;
    TTranslation translation;
    std::unique_ptr<TBaseTech> base;

private:
    ScopedEnv FTemporaire;
    TSysteme* FAncienSysteme;
    TSession* FAncienneSession;
    TTranslation* FAncienneTranslation;
    TBaseTech* FAncienneBase;
};
