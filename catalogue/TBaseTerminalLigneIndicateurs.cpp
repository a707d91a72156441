/*
 * Resets, copies and reads the result block of a product line. The constructor runs Init too, so a
 * reset block equals a new one and carries no figures over from an earlier computation.
 */
#include "catalogue/TBaseTerminalLigneIndicateurs.h"

void TBaseTerminalLigneIndicateurs::Init()
{
    calculok = false;
    is_dim_standard = false;
    Ak = 0.0;
    vk = 0.0;
    NR = 0.0;
    dbA = 0.0;
    pdc = 0.0;
    Dplenum1 = -1;
    Dplenum2 = -1;
    L = 0;
    // -1 marks a throw or partial area that was not computed.
    lt = lt1 = lt2 = lt3 = lt4 = ltV = -1.0;
    pAk1 = pAk2 = pAk3 = pAk4 = pAkV = -1.0;
    // These go to 0.0 and not -1, so an uncomputed jet shows in its lt or pAk value, not here.
    vk1 = vk2 = vk3 = vk4 = vkV = 0.0;
    kChute = 0.0;
    code_article = 0;
    code_configure = 0;
    code_configurable = 0;
}

void TBaseTerminalLigneIndicateurs::CopyFrom(const TBaseTerminalLigneIndicateurs* AObject)
{
    if (AObject == nullptr || AObject == this)
        return;
    *this = *AObject;
}

void TBaseTerminalLigneIndicateurs::GetLtAkVkFromNumero(int no, double& plt, double& pak, double& pvk) const
{
    switch (no)
    {
    case 1: plt = lt1; pak = pAk1; pvk = vk1; break;
    case 2: plt = lt2; pak = pAk2; pvk = vk2; break;
    case 3: plt = lt3; pak = pAk3; pvk = vk3; break;
    case 4: plt = lt4; pak = pAk4; pvk = vk4; break;
    default: break;
    }
}
