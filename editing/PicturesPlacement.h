#pragma once

// Pictures of the 2D editors' buttons and axes, drawn in code.

#include <QPixmap>
#include <QString>

enum class TImagePlacement
{
    Pose,      // a terminal with a plus: add one from the catalogue
    Oreille,   // an ear: the listening point
    Supprimer,
    Dupliquer,
    RotationH,
    RotationV,
    InverseLH, // two crossed arrows: swap length and height
    Options,
    Cube,      // back to both views
    ZoomPlus,
    ZoomMoins,
    FlecheDroite,
    FlecheGauche,
    FlecheHaut,
    FlecheBas,
    Ajouter,
    Valider,
};

QPixmap ImagePlacement(TImagePlacement pImage, int pTaille, const QString& pTexte = QString());
