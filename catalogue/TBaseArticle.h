#pragma once

#include "catalogue/TBaseCarac.h"
#include "platform/TObjectList.h"

#include <QString>

#include <array>

constexpr int NB_PAYS_BASETECH = 16;
constexpr int NB_MARCHES_BASETECH = 3;

// Root of every article of the technical base.
class TBaseArticle
{
public:
    TBaseArticle() = default;
    virtual ~TBaseArticle() = default;
    TBaseArticle(const TBaseArticle&) = delete;
    TBaseArticle& operator=(const TBaseArticle&) = delete;

    // Name of the most derived class, as compared by GetArticleByOrder.
    virtual QString ClassName() const { return QStringLiteral("TBaseArticle"); }

    // False when inactive, when the country (1..16) does not sell it (a country outside that range
    // sells nothing) or when the client version meets a debug-only article.
    bool isOkForPays(int pCurrentPays, bool pIsVersionClient) const;

    virtual void GetInfoLigneAccessoire(int k, int& D, int& L, int& H, int& code_FERT, int& code_KAMAT,
                                        int& code_configurable_acc, QString& nom_acc) const;
    virtual int GetNbLigne() const { return 0; }

    bool isactive = true;
    bool isdebugonly = false;
    QString abrege;
    QString nom;
    QString photo;
    QString AbregeLibelle;
    int id_photo_nk = 0;
    int id_fam = 0;
    QString AbregeLogiciel;
    int id_nk = 0;
    int IdNextPage = 0;
    int code_configurable = 0;
    QString Id_Carac_X;
    QString Id_Carac_Y;
    TTabLibellesLangues libelle;
    std::array<bool, NB_PAYS_BASETECH + 1> is_pays = MakeTrue<NB_PAYS_BASETECH + 1>();
    std::array<bool, NB_MARCHES_BASETECH + 1> is_marche = MakeTrue<NB_MARCHES_BASETECH + 1>();
    TObjectList<TBaseCarac> caracs;

private:
    template <size_t N>
    static std::array<bool, N> MakeTrue()
    {
        std::array<bool, N> a{};
        a.fill(true);
        return a;
    }
};
