#pragma once

#include "catalogue/BaseTechLoadReport.h"
#include "catalogue/THypotheseCalcul.h"
#include "catalogue/TBaseAccessoire.h"
#include "catalogue/TBaseArticle.h"
#include "catalogue/TBaseCarac.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseFiltre.h"
#include "catalogue/TBaseJeuAc.h"
#include "catalogue/TBaseMontage.h"
#include "catalogue/TBasePlenum.h"
#include "catalogue/TBaseRegistre.h"
#include "catalogue/TBaseTerminal.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "catalogue/TMatriceDiffuseurReglable.h"
#include "platform/TObjectList.h"

#include <QString>
#include <QStringList>

#include <memory>

// Language codes of the label files, in the order of the language numbers 1..17.
extern const char* const CodesLanguesBaseTech[NB_LANGUES_BASETECH + 1];

// The technical base: the maker's catalogue in memory. Read-only once loaded, except for the result
// blocks of the product lines.
class TBaseTech
{
public:
    TBaseTech();
    ~TBaseTech();
    TBaseTech(const TBaseTech&) = delete;
    TBaseTech& operator=(const TBaseTech&) = delete;

    // ---- Loading (folders end with "/") ----
    void LoadBaseTech(const QString& pathBaseTech, const QString& pathRessource, int currentCountry,
                      bool isVersionClient);
    void LoadBaseArticles(const QString& path);
    void LoadPlenumFromCsv(const QString& fichier);
    void LoadPlenumDimFromCsv(const QString& fichier);
    void LoadFiltreFromCsv(const QString& fichier);
    void LoadFiltreDimFromCsv(const QString& fichier);
    void LoadRegistreFromCsv(const QString& fichier);
    void LoadRegistreDimFromCsv(const QString& fichier);
    void LoadMontageFromCsv(const QString& fichier);
    void LoadMontageDimFromCsv(const QString& fichier);
    void LoadTerminalFromCsv(const QString& fichier);
    void LoadTerminalDimFromCsv(const QString& fichier);
    void LoadTerminalKaFromCsv(const QString& fichier);
    void LoadAcoustiqueFromCsv(const QString& fichier);
    void LoadBaseCaracOption(const QString& path);
    void LoadbaseCaracLib(const QString& path);
    void LoadbaseOptionLib(const QString& path);

    // Uncalled maintenance operations: the article files written back (each file's header line kept),
    // the label files rewritten, the catalogue hierarchy read, empty descriptions filled. The
    // writers return false when a file could not be written.
    bool WriteBaseArticles(const QString& path) const;
    bool WritebaseCaracLib(const QString& path) const;
    bool WritebaseOptionLib(const QString& path) const;
    void LoadHierarchieFromCsv(const QString& fichier);
    void FillEmptyHints();

    // Everything the loads since the base was created could not read; empty after a clean load.
    const BaseTechLoadReport& LoadReport() const { return FLoadReport; }
    bool IsLoadComplete() const { return FLoadReport.HasNoError(); }

    // ---- Look-ups: plain scans in list order, first match ----
    TBaseArticle* GetArticleByIdFam(int id_fam) const;
    TBaseArticle* GetArticleByIdNextPage(int id_nextPage) const;
    TBaseArticle* GetArticleByCodeConfigurable(int code_configurable) const;
    TBaseArticle* GetArticleByNom(const QString& nom) const;
    QString GetAbregeByNom(const QString& nom) const;
    TBaseArticle* GetArticleByAbg(int& pindice, const QString& abg) const;
    TBaseArticle* GetArticleByOrder(int no, const QString& classename) const;
    TBaseCaracLib* GetCaracById(int id_carac) const;
    TBaseOptionLib* GetOptionById(const QString& id_cond) const;
    bool GetDiamPlenum(int id_plenum, int D, int L, int H, int& D1, int& D2, int& D1Alt1, int& D1Alt2) const;

    // ---- Slot matrix and acoustic sets ----
    QStringList GetListeConfigsDiffuseurReglable(const TBaseDiffuseur* terminal,
                                                 const TBaseTerminalLigne* terminalLigne,
                                                 bool pIsJetVertical) const;
    static int TypeAcousStrtoInt(const QString& pTypeAcous);
    static QString TypeAcousIntToStr(int pTypeAcous);
    TBaseSpectreTiersOctave GetSpectreTiersOctaveFromAbrege(const QString& vAbrege) const;

    // ---- Slot computations on a product line ----
    void CalculePorteeEtLwDiffuseurReglable(TBaseDiffuseur* terminal, int nolig, int noconfigFente,
                                            THypotheseCalcul phyp);
    void CalculePorteeEtLwDiffuseurReglableWall(TBaseDiffuseur* terminal, int nolig, THypotheseCalcul phyp);

    TObjectList<TBaseArticle> articles;
    TObjectList<TBaseCaracLib> CaracLibs;
    TObjectList<TBaseOptionLib> OptionLibs;
    std::unique_ptr<TMatriceDiffuseurReglable> Matrice;
    TObjectList<TBaseJeuAc> Acous;

private:
    BaseTechLoadReport FLoadReport;
};

extern TBaseTech* BaseTechCourante;
