#pragma once

// The time and the memory of one phase of a benchmark: freed memory goes back to the system and the
// process's peak is reset when the phase starts, and the peak is told as its growth over what was
// resident then, so that the figures are the same alone and in the full run.

#include "common/StatusProcessus.h"

#include <QElapsedTimer>

#include <fstream>

#include <malloc.h>

// The bytes in use at the allocator, in MB.
inline double OctetsEnUsageMo()
{
    const struct mallinfo2 m = ::mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// From its construction: the time, the process's peak resident size and its growth over the resident
// size at the start, the bytes in use at the allocator.
class MesurePhase
{
public:
    MesurePhase()
    {
        ::malloc_trim(0);
        // "5" resets the peak resident size (VmHWM) to the present one.
        std::ofstream("/proc/self/clear_refs") << "5";
        FRssDebut = ChampStatusMo("VmRSS");
        FEnUsageDebut = OctetsEnUsageMo();
        FTemps.start();
    }
    double Ms() const { return FTemps.nsecsElapsed() / 1e6; }
    double PicMo() const { return ChampStatusMo("VmHWM"); }
    double CroissancePicMo() const { return PicMo() - FRssDebut; }
    double EnUsageMo() const { return OctetsEnUsageMo() - FEnUsageDebut; }

private:
    QElapsedTimer FTemps;
    double FRssDebut = 0;
    double FEnUsageDebut = 0;
};
