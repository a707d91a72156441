#pragma once

// Share of the occupied zone that the jets of a computed model reach, measured on a voxel grid:
// the grid has the room's cell size (about pas_m) and is laid from the zone's lower corner; each
// jet's envelope is walked in steps of pas_m / 2 and every point that falls in the zone marks its
// cell.

#include "model/u_geometrie.h"

#include <atomic>
#include <cstdint>
#include <memory>

class TGraphique;
class TGraphiqueJet;
class TGraphiqueZoneConfort;

// The voxel grid; cells numbered from 1 on each axis. Marking is idempotent, so several threads may
// mark one grid.
class TMatriceZoneConfort
{
public:
    // nx = Ceil(room X / pas) cells of size room X / nx, likewise on Y and Z; origin at the zone's
    // lower corner. A room size that is not positive gives an empty grid.
    TMatriceZoneConfort(double pDimXLocal, double pDimYLocal, double pDimZLocal, const TGraphiqueZoneConfort& pZone,
                        double pPas);

    // Marks the cell of P when P lies in the zone (0.01 m tolerance) and its cell is in the grid.
    void Marque(const TMyPoint3D& P);
    // The zone's box grown by the 0.01 m tolerance of Marque: a point outside it marks nothing.
    const TRect3D& BoiteUtile() const { return FBoiteUtile; }
    std::int64_t NombreMarquees() const;
    double VolumeCellule() const { return FCx * FCy * FCz; }
    int nx() const { return FNx; }
    int ny() const { return FNy; }
    int nz() const { return FNz; }
    bool Cellule(int i, int j, int k) const;

private:
    int FNx = 0, FNy = 0, FNz = 0;
    double FCx = 0, FCy = 0, FCz = 0;
    TRect3D FZone;
    TRect3D FBoiteUtile;
    std::unique_ptr<std::atomic<std::uint8_t>[]> FCellules;
};

// Walks one jet's envelope into the grid: the turned circles of a plain jet, the two bowl outlines
// of a bowl jet. Returns the number of points offered to the grid.
std::int64_t MarqueJetDansZoneConfort(const TGraphiqueJet& pJet, TMatriceZoneConfort& pMatrice);

struct TStatistiquesVolume
{
    int jets = 0;          // jets of the model
    int jetsParcourus = 0; // jets whose box meets the zone
    std::int64_t cellulesMarquees = 0;
    std::int64_t pointsProposes = 0; // points offered to the grid
};

// Volume (m³) of the occupied zone reached by the jets as they are computed, and the zone's volume.
// pThreads: how many threads mark the grid (1 walks on the calling thread; 0 takes the machine's
// cores, at most 4).
void CalculeVolumeJetsInsideZoneDoccupation(const TGraphique& pGraphique, double& pvolumeJet, double& pvolumeZone,
                                            TStatistiquesVolume* pStats = nullptr, int pThreads = 1);
