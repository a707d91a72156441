#pragma once

// A small catalogue and the option fixture tables installed as the program's globals for the life
// of the object (label tables, blacklist, product index included).

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseFiltre.h"
#include "catalogue/TBaseMontage.h"
#include "catalogue/TBasePlenum.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/u_nextPage.h"
#include "common/TestEnv.h"
#include "model/TLignesDesignation.h"
#include "model/TLignesKmat.h"
#include "model/TOptionsTerminaux.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/u_global.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <tuple>

// The option fixture: diffusers A (family 1, article 700, catalogue family
// 100), B (2, 701, 200), C (3, 702, no catalogue family), D (4, 703, no kmat
// line, family 100); A accepts plenum 101 and filter 501, B plenums 101 and
// 102, D plenum 101 and mounting 402; plenum 101 is article 900, plenum 102
// article 901, filter 501 article 950. Labels in French and English,
// "Z_EMBALLAGE" blacklisted.
struct CatalogueOptions
{
    TBaseTech base;
    TSysteme systeme;
    TSession session;
    std::unique_ptr<TLignesKmat> kmat;
    std::unique_ptr<TLignesDesignation> designation;
    std::unique_ptr<TProduitsNextPage> produits;
    QStringList listeNoire;
    QTemporaryDir vide;
    TBaseTech* ancienneBase = BaseTechCourante;
    TSysteme* ancienSysteme = SystemeCourant;
    TSession* ancienneSession = SessionCourante;
    TLignesKmat* ancienKmat = LignesKmatCourantes;
    TProduitsNextPage* ancienProduits = ProduitsNextPageCourants;
    QStringList ancienneListeNoire = ListeNoireOptionsParDefaut;
    TBaseDiffuseur* a = nullptr;
    TBaseDiffuseur* b = nullptr;
    TBaseDiffuseur* d = nullptr;

    // `dossier`: the tables' folder, the fixture's when empty.
    explicit CatalogueOptions(int langue = 1, QString dossier = QString())
    {
        if (dossier.isEmpty())
            dossier = QFileInfo(FixturePath("model/options/kmatTerminaux.csv")).absolutePath() + "/";
        auto diffuseur = [&](int fam, int code, int pid, std::initializer_list<std::pair<TBaseAccessoire*, int>> acc) {
            auto* t = new TBaseDiffuseur;
            t->id_fam = fam;
            t->code_configurable = code;
            t->IdNextPage = pid;
            t->nom = QStringLiteral("T%1").arg(fam);
            for (auto [r, f] : acc) {
                r->id_fam = f;
                t->Accessoires.Add(r);
            }
            base.articles.Add(t);
            return t;
        };
        a = diffuseur(1, 700, 11, {{new TBaseAccPlenum, 101}, {new TBaseAccFiltre, 501}});
        b = diffuseur(2, 701, 12, {{new TBaseAccPlenum, 101}, {new TBaseAccPlenum, 102}});
        diffuseur(3, 702, 13, {});
        d = diffuseur(4, 703, 11, {{new TBaseAccPlenum, 101}, {new TBaseAccMontage, 402}});
        auto article = [&](TBaseArticle* x, int fam, int code) {
            x->id_fam = fam;
            x->code_configurable = code;
            x->nom = QStringLiteral("A%1").arg(fam);
            base.articles.Add(x);
        };
        article(new TBasePlenum, 101, 900);
        article(new TBasePlenum, 102, 901);
        article(new TBaseFiltre, 501, 950);
        article(new TBaseMontage, 402, 0);
        article(new TBaseFiltre, 502,
                0); // accepted by none, of the filter kind all the same
        produits = std::make_unique<TProduitsNextPage>(langue, vide.path() + "/");
        for (auto [pid, fmid, nom] : {std::tuple{11, 100, "Grilles"}, {12, 200, "Diffuseurs"}}) {
            auto* p = new TProduitNextPage;
            p->PID = pid;
            p->FMID = fmid;
            p->FMName = nom;
            produits->ListeProduits.Add(p);
        }
        systeme.SetCurrentLanguage(langue);
        systeme.SetPathRessource(dossier);
        SystemeCourant = &systeme;
        kmat = std::make_unique<TLignesKmat>(dossier);
        designation = std::make_unique<TLignesDesignation>(dossier);
        listeNoire = LitListeNoireOptionsParDefaut(dossier + "blackListeOptionsParDefaut.csv");
        BaseTechCourante = &base;
        SessionCourante = &session;
        LignesKmatCourantes = kmat.get();
        ProduitsNextPageCourants = produits.get();
        ListeNoireOptionsParDefaut = listeNoire;
    }
    ~CatalogueOptions()
    {
        BaseTechCourante = ancienneBase;
        SystemeCourant = ancienSysteme;
        SessionCourante = ancienneSession;
        LignesKmatCourantes = ancienKmat;
        ProduitsNextPageCourants = ancienProduits;
        ListeNoireOptionsParDefaut = ancienneListeNoire;
    }
    TSourcesOptions Sources() const { return {kmat.get(), &base, produits.get(), designation.get(), &listeNoire}; }
};
