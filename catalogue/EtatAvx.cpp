#include "catalogue/EtatAvx.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>

namespace {

struct Capacites
{
    bool avx = false;    // the OS saves the YMM state and the processor has AVX
    bool xinuse = false; // XGETBV with ECX = 1 reports the state components in use
};

Capacites Detecte()
{
    Capacites c;
    unsigned a = 0, b = 0, cx = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &cx, &d))
        return c;
    const bool osxsave = (cx & (1u << 27)) != 0;
    const bool avx = (cx & (1u << 28)) != 0;
    if (!osxsave || !avx)
        return c;
    unsigned xcr0 = 0, haut = 0;
    __asm__ volatile("xgetbv" : "=a"(xcr0), "=d"(haut) : "c"(0));
    // SSE and AVX states enabled by the OS.
    c.avx = (xcr0 & 6u) == 6u;
    if (c.avx && __get_cpuid_count(0xD, 1, &a, &b, &cx, &d))
        c.xinuse = (a & (1u << 2)) != 0;
    return c;
}

const Capacites& Cpu()
{
    static const Capacites c = Detecte();
    return c;
}

} // namespace

bool MoitiesHautesYmmEnUsage()
{
    if (!Cpu().xinuse)
        return false;
    unsigned enUsage = 0, haut = 0;
    __asm__ volatile("xgetbv" : "=a"(enUsage), "=d"(haut) : "c"(1));
    return (enUsage & 4u) != 0; // bit 2: AVX state (upper halves of YMM0-15)
}

void LibereMoitiesHautesYmm()
{
    if (Cpu().avx)
        __asm__ volatile("vzeroupper" ::: "memory");
}

#else

bool MoitiesHautesYmmEnUsage() { return false; }
void LibereMoitiesHautesYmm() {}

#endif
