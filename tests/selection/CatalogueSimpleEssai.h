#pragma once

// A small catalogue for the simple selection in a temporary folder: articles, scenario table,
// product index, photos and data sheets.

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBasePlenum.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/u_nextPage.h"
#include "catalogue/u_selectionSimple.h"
#include "model/TLocal.h"
#include "model/TSelection.h"
#include "selection/TSelectionSimpleModele.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

inline void EcritFichierEssai(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << chemin.toStdString();
    f.write(octets);
}

// A small catalogue, its scenario table, index, photos and data sheets in a temporary folder.
//   family 1 "AAA": ceiling supply, product page, photo (stored in other casing), French sheet;
//          a second article of it for country 2 only, a third debug-only one
//   family 2 "BBB": wall supply, no product page (its index photo is not used)
//   family 3 "CCC": ceiling supply, product page but its photo file is missing
//   family 4: a plenum, not a diffuser
class SelectionSimpleFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        resources = dir.path() + "/";
        const QString r = dir.path() + "/";
        QDir(r).mkpath("Photo");
        QDir(r).mkpath("Pdf");
        {
            QImage photo(8, 6, QImage::Format_RGB32);
            photo.fill(Qt::gray);
            ASSERT_TRUE(photo.save(r + "Photo/DP.AAA.JPG", "JPG"));
        }
        EcritFichierEssai(r + "Pdf/AAAFR.pdf", "%PDF");
        EcritFichierEssai(r + "Pdf/CCCEN.pdf", "%PDF");
        EcritFichierEssai(r + "csv_from_nextpage_FR.csv",
              "NomProduit;CodeLang;FMID;FMName;FID;FName;PID;PName;AbregeLogiciel;DicoID_132\n"
              "A;FR;100;Plafonniers;110;Carrés;1001;A;AAA;dp.aaa.png\n"
              "B;FR;200;Grilles;210;Murales;1002;B;BBB;gr.bbb.png\n"
              "C;FR;100;Plafonniers;120;Ronds;1003;C;CCC;dp.ccc.png\n");
        index = std::make_unique<TProduitsNextPage>(1, r);

        Diffuseur(1, "AAA", 2, 1, 1001, "carré");
        Diffuseur(2, "BBB", 1, 1, 0, "mural");
        Diffuseur(3, "CCC", 2, 1, 1003, "rond");
        TBaseDiffuseur* ailleurs = Diffuseur(1, "AAA", 2, 1, 1001, "ailleurs");
        ailleurs->is_pays[1] = false;
        Diffuseur(1, "AAA", 2, 1, 1001, "debug")->isdebugonly = true;
        auto plenum = std::make_unique<TBasePlenum>();
        plenum->id_fam = 4;
        plenum->AbregeLogiciel = "PLN";
        base.articles.Add(std::move(plenum));

        // Room type 3, ceiling, ventilation, supply: card 1 lists two families, card 2 none,
        // card 3 a family without article. The same criteria again further down are never read.
        for (const char* ligne : {"3;2;3;2;1|2;;9", "3;1;3;2;;;", "3;1;3;1;2;;", "3;2;3;2;3;;", "5;2;3;2;9;9;"}) {
            auto s = std::make_unique<TScenario>();
            s->LitLigneCsv(QString::fromLatin1(ligne));
            scenarios.ListeScenarii().Add(std::move(s));
        }

        sources.base = &base;
        sources.scenarios = &scenarios;
        sources.index = index.get();
        sources.langue = 1;
        sources.pays = 1;
        sources.dossierPhotos = r + "Photo";
        sources.dossierPdf = r + "Pdf/";
        local.SetTypeLocal(3);
        TSelectionSimpleModele::InitCriteres(selection);
        selection.FPositionnement = 2;
    }

    TBaseDiffuseur* Diffuseur(int fam, const char* abrege, int pose, int utilisation, int page, const char* hint)
    {
        auto d = std::make_unique<TBaseDiffuseur>();
        d->id_fam = fam;
        d->AbregeLogiciel = QString::fromLatin1(abrege);
        d->Pose = pose;
        d->Utilisation = utilisation;
        d->IdNextPage = page;
        d->Hint_FR = QString::fromUtf8(hint);
        d->Hint_GB = QString::fromUtf8(hint) + " (en)";
        TBaseDiffuseur* brut = d.get();
        base.articles.Add(std::move(d));
        return brut;
    }

    QTemporaryDir dir;
    QString resources;
    TBaseTech base;
    TSelectionSimple scenarios;
    std::unique_ptr<TProduitsNextPage> index;
    TSourcesSelectionSimple sources;
    TLocal local{nullptr};
    TSelection selection;
};

