#pragma once

// Icons drawn by the program itself (no picture files): header buttons, menus, page actions.

#include <QColor>
#include <QPixmap>

enum class TPictogramme
{
    Accueil,     // house
    Parametres,  // gear
    Pdf,         // sheet with a folded corner and "PDF"
    Mail,        // envelope
    Devis,       // sheet with lines and a price
    Cad,         // cube
    Aide,        // question mark in a circle
    Actions,     // three dots in a circle
    Valider,     // tick
    Retour,      // arrow to the left
    Ajouter,     // plus
    Supprimer,   // bin
    Dupliquer,   // two sheets
    Logo,        // the program's mark: a diffuser blowing four jets
};

// The icon at `taille` pixels (device-independent), in `couleur`, for the screen's pixel ratio.
QPixmap Pictogramme(TPictogramme p, int taille, const QColor& couleur, qreal ratio = 0);
