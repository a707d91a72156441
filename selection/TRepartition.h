#pragma once

// How many terminals go on the ceiling, each wall and the floor of the room, and where: what the
// distribution panel of the extended selection decides apart from its widgets. The counts and the
// mounting height are held as the texts of their edits; one counting rule serves both the number
// of terminals that share the flow and the positions, so the flow of each terminal is always the
// typed flow over the number of terminals created.

#include "model/u_geometrie.h"
#include "platform/TypedNumber.h"

#include <QList>
#include <QString>
#include <QStringList>

class TBaseTerminalLigne;
class TLocal;

// One proposed terminal: its centre (metres, room frame) and the blowing direction given with it.
struct TDisposition
{
    TPoint3DQuilmo FCentre;
    TNormale3D FNormale;
};

// The number edits of the panel. Walls have one row of terminals: only their columns are read.
enum class ChampRepartition
{
    LignesPlafond,
    ColonnesPlafond,
    ColonnesMurAvant,
    ColonnesMurArriere,
    ColonnesMurGauche,
    ColonnesMurDroit,
    LignesSol,
    ColonnesSol,
    HauteurPose,
};

enum class FaceRepartition
{
    Plafond,
    MurAvant,
    MurArriere,
    MurGauche,
    MurDroit,
    Sol,
};

// What does not fit, by face: 1/2 ceiling rows/columns, 3/4 front wall height/columns, 5/6 back,
// 7/8 left, 9/10 right, 11/12 floor rows/columns; 13 a mounting height outside the room.
inline constexpr int DISPOSITION_OK = -1;
inline constexpr int DISPOSITION_HAUTEUR_POSE_HORS_LOCAL = 13;

// One count of an edit is capped: a mistyped 100000 would otherwise ask for billions of terminals.
inline constexpr int COMPTE_MAXI_PAR_CHAMP = 100;

// A wall terminal's centre pHauteur metres above the floor stands in a room pHauteurLocal high.
inline bool HauteurPoseDansLocal(double pHauteur, double pHauteurLocal)
{
    return pHauteur > 0.0 && pHauteur <= pHauteurLocal;
}

// Which parts of the panel a mounting shows.
struct TMiseEnPageRepartition
{
    bool PanneauVisible = true;
    bool FaceVisible[6] = {true, true, true, true, true, true}; // by FaceRepartition
    bool LignesVisible = true;      // lbLignes and the rows edits of ceiling and floor
    bool ColonnesEnNombres = false; // lbColonnes captioned lb_nombres instead of lb_colonnes
    bool HauteurPoseVisible = false;

    // The panel's columns side by side: a face shown is a column of its caption and edits, a face
    // not shown keeps a one-pixel column; the mounting-height column and the rows caption fold to
    // nothing.
    static constexpr int LARGEUR_FACE = 85;
    static constexpr int LARGEUR_FACE_REPLIEE = 1;
    static constexpr int LARGEUR_HAUTEUR_POSE = 80;
    static constexpr int HAUTEUR_LIBELLE_LIGNES = 20;
    int LargeurFace(FaceRepartition pFace) const
    {
        return FaceVisible[static_cast<int>(pFace)] ? LARGEUR_FACE : LARGEUR_FACE_REPLIEE;
    }
    int LargeurHauteurPose() const { return HauteurPoseVisible ? LARGEUR_HAUTEUR_POSE : 0; }
    int HauteurLibelleLignes() const { return LignesVisible ? HAUTEUR_LIBELLE_LIGNES : 0; }
};

class TRepartition
{
public:
    // The rule a page gives each edit (typed text checked as the user types).
    static NumberRule Regle(ChampRepartition pChamp);
    // objectName of the edit.
    static QString NomControle(ChampRepartition pChamp);
    // objectNames of the captions turned red for a code of CalculeDisposition; empty for -1.
    static QStringList CaptionsEnErreur(int pCode);

    // Resets the counts for a mounting code (1 wall, 2 ceiling, 3 duct, 4 floor) and proposes the
    // mounting height for pLocal (its height less 0.2 m, "%.2f" in pUniteLongueur) unless one is
    // typed for that room and height already. The panel is hidden while a terminal is changed and in
    // quick selection.
    TMiseEnPageRepartition Reinitialise(int pPose, const TLocal* pLocal, int pUniteLongueur, bool pUniteEnCours,
                                        bool pSelectionRapide);
    // Another page changed the room or its height: the next layout proposes the default height.
    void ViderHauteurPose();

    QString Texte(ChampRepartition pChamp) const;
    // The text typed: counted when it reads in the field's rule (empty counts 0; a height need only
    // read); refused, the field counts what it held when the user entered it.
    void SetTexte(ChampRepartition pChamp, const QString& pTexte);
    // The user enters the field: a text refused from now on gives back what it holds now.
    void DebutSaisie(ChampRepartition pChamp);
    int Pose() const { return FPose; }

    // The count of an edit as it is used, from its last text read: empty counts 0; a refused text
    // (no integer, below 0, above COMPTE_MAXI_PAR_CHAMP: RefusCompte) counts what the field held when
    // the user entered it; a 0 of the mounting face (ceiling rows or columns for a ceiling mounting,
    // floor for a floor mounting) counts 1.
    int Compte(ChampRepartition pChamp) const;
    // Why a count that reads is refused (above COMPTE_MAXI_PAR_CHAMP), translated; empty otherwise.
    QString RefusCompte(ChampRepartition pChamp) const;
    // Terminals that share the typed flow; 1 when the counts give none.
    int NombreTotalUnites() const;
    // Flow of each terminal (any unit): the typed total shared by NombreTotalUnites, or the whole of
    // it for the one terminal being changed.
    double DebitParUnite(double pDebitTotal, bool pUniteEnCours) const;
    // Mounting height of wall terminals above the floor, metres: the last height read, or the room
    // height less 0.2 m when it is empty.
    double HauteurPoseNative(double pHauteurLocal) const;
    // Why the mounting height is refused in a room pHauteurLocal metres high (the same rule as the
    // fit check at validation), translated; empty when it is inside. A text that does not read is
    // the edit's own refusal: the default height it stands for is inside.
    QString RefusHauteurPose(double pHauteurLocal) const;

    // Positions of the terminals in a room of pL × pW × pH metres (length, width, height) for a
    // product line, faces in the order ceiling, front, back, left, right walls, floor; pErreur gets
    // the code of the last face that does not fit, -1 when all fit.
    QList<TDisposition> CalculeDisposition(const TBaseTerminalLigne& pLigne, double pL, double pW, double pH,
                                           int& pErreur) const;

private:
    bool FaceDePose(ChampRepartition pChamp) const;
    // The texts written by the layout are the ones read.
    void Retient();

    QString FTextes[9]; // as shown
    QString FLus[9]; // the last text each field read: what counts
    QString FAvantSaisie[9]; // FLus when the user entered the field
    int FPose = 0;
    int FUniteLongueur = 1; // unit the height text is written in
};
