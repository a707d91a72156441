#pragma once

// What the 3D page decides without a window: the long computations on the shared model run on a
// worker thread, and the camera the user left on each room.

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>

class IRouteur;
class TGraphique;
class TLocal;
class TProjet;

// Runs one computation on a worker thread over the model taken out of `modele` (so nothing on the
// user-interface thread can read jets being computed), then gives the model back and calls `fin`
// on the user-interface thread with the error text ("" when it ended normally). While it runs the
// main window cannot be closed; closing is allowed again on every path, also when the computation
// or `fin` throws. One computation at a time.
class TravailModele : public QObject
{
    Q_OBJECT
public:
    explicit TravailModele(QObject* parent = nullptr) : QObject(parent) {}

    using Travail = std::function<void(TGraphique&)>;
    using Fin = std::function<void(const QString& erreur)>;

    // False when a computation is already running (nothing is started).
    bool Lance(TGraphique& modele, Travail travail, Fin fin);
    bool EnCours() const { return FEnCours; }
    // Waits for the running computation and finishes it (the page going away, a test).
    void Attends();

Q_SIGNALS:
    void Termine(const QString& erreur);

private:
    bool FEnCours = false;
    std::function<void()> FAttente;
};

// The camera the user left on a room (camera distance, rig rotations X and Y), kept per room of the
// current project: another room opens fitted, and another project forgets them all.
struct TCameraVue3D
{
    double Z = 0;
    double RotX = 0;
    double RotY = 0;
};

class CamerasVue3D
{
public:
    void Sauve(const TProjet* projet, const TLocal* local, const TCameraVue3D& camera);
    // The saved camera of that room; nothing for a room never left, or after a change of project.
    std::optional<TCameraVue3D> Lit(const TProjet* projet, const TLocal* local);
    // Forgets a room (deleted) or everything.
    void Oublie(const TLocal* local) { FCameras.erase(local); }
    void Raz() { FCameras.clear(); }

private:
    void ChangeProjet(const TProjet* projet);
    const TProjet* FProjet = nullptr;
    std::map<const TLocal*, TCameraVue3D> FCameras;
};
