#include "model/MessagesTraduits.h"

#include <vector>

namespace MessagesTraduits
{
#define QUILMO_MESSAGE(id) QString id;
#include "model/MessagesTraduits.def"
#undef QUILMO_MESSAGE

std::span<const Entree> Liste()
{
    // Built on first use, after every variable above exists.
    static const std::vector<Entree> liste = {
#define QUILMO_MESSAGE(id) Entree{QString::fromUtf8(#id), &id},
#include "model/MessagesTraduits.def"
#undef QUILMO_MESSAGE
    };
    return liste;
}
} // namespace MessagesTraduits
