#pragma once

#include "catalogue/TBaseAccessoire.h"
#include "catalogue/TBaseArticle.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "platform/TObjectList.h"

#include <QString>
#include <QStringList>

#include <array>

// Air terminal article: its product lines and the accessory families allowed for it.
class TBaseTerminal : public TBaseArticle
{
public:
    QString ClassName() const override { return QStringLiteral("TBaseTerminal"); }

    // The last line whose D_mm, L_mm and H_mm all equal the arguments; null when none.
    virtual TBaseTerminalLigne* GetLigneFromDim(int D, int L, int H) const;

    bool isGrilleCarree() const;
    QStringList GetListePoseInt() const;
    int GetPoseDefault() const;
    TBaseAccPlenum* GetDefaultPlenum() const;
    void CopyFrom(const TBaseTerminal* aObject);
    // `ind` counts from 0; outside the lines the list's range error.
    double GetPlmin(int ind, bool isMi) const;
    bool isTerminalCompatible(int pmarche, bool pis_connecte, int psens_air, double pdebit_min,
                              double pdebit_max) const;
    // Stores the 1-based number of the line found in currentligne.
    bool isTerminalOk(int pmarche, bool pis_connecte, int pgamme, int psens_air, double pdebit_min,
                      double pdebit_max);

    bool connectable = false;
    int Utilisation = 1;
    int Pose = 1;
    int type_terminal = 1;
    int currentligne = 0;
    QString modele;
    bool regule = false;
    bool NeedMR = false;
    bool NeedReglage = false;
    int commande = 1;
    int tension = 0;
    std::array<QString, 4> lbhierarchie;
    std::array<QString, 4> hierarchie;
    TObjectList<TBaseAccessoire> Accessoires;
    TObjectList<TBaseTerminalLigne> lignes;
};
