#pragma once

// What the model asks of the main window. The shell's main window implements it and sets
// FenetrePrincipale; while it is nullptr (tests, start-up before the window exists) the calls are
// skipped and the settings keep no window size.

class TProjet;
class TLocal;

class IFenetrePrincipale
{
public:
    virtual ~IFenetrePrincipale() = default;

    // Size and position written to the settings file; the size is restored from it.
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    virtual int Top() const = 0;
    virtual int Left() const = 0;
    virtual void SetClientWidth(int v) = 0;
    virtual void SetClientHeight(int v) = 0;

    // Rebuilds the project tree for the project.
    virtual void AfficheProjetDansTree(TProjet* pProjet) = 0;
    // Renames the object's node and selects it or one of its children by kind (-1: its first child;
    // 8: the room's terminals node).
    virtual void UpdateProjetDansTree(TProjet* pObjet, int pTypeSelection) = 0;
    virtual void UpdateProjetDansTree(TLocal* pObjet, int pTypeSelection) = 0;
};

extern IFenetrePrincipale* FenetrePrincipale;
