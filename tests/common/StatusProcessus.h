#pragma once

// The process's memory counters, read by the tests that bound a cost and by the benchmarks.

#include <fstream>
#include <string>

// A field of /proc/self/status in MB ("VmRSS", "VmHWM"); 0 when the system has none.
inline double ChampStatusMo(const char* champ)
{
    std::ifstream f("/proc/self/status");
    std::string ligne;
    const std::string debut = std::string(champ) + ":";
    while (std::getline(f, ligne))
        if (ligne.rfind(debut, 0) == 0)
            return std::stod(ligne.substr(debut.size())) / 1024.0; // kB
    return 0.0;
}
