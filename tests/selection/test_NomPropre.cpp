// The product's own name within the texts that name it.
#include "selection/NomPropre.h"

#include <gtest/gtest.h>

namespace {

TEST(NomPropre, TheProductsNameAsItStandsInTheFamilysName)
{
    const struct
    {
        const char* texte;
        const char* nom;
        const char* attendu;
    } cas[] = {
        {"Diffuseur plafonnier 4 voies Quadra", "Quadra 4V", "Quadra"},
        {"Helix helicoidal diffuser for high ceilings", "Helix HV", "Helix"},
        {"Buse Jetto LT orientable", "Jetto LT", "Jetto LT"},
        {"Grille de reprise", "Aspira EG", ""},
        {"Quadratische Quadra-Auslässe", "Quadra", ""}, // a part of a word is not the name
        {"Diffuseur Vortis", "", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(NomPropreDans(QString::fromUtf8(c.texte), QString::fromUtf8(c.nom)), QString::fromUtf8(c.attendu))
            << c.texte;
}

} // namespace
