/*
 * Places equal circles one after another: each anchor, in list order, takes a free candidate
 * centre on rings around it, and that centre then blocks the later ones. Placed circles are not
 * moved again, so the anchors' order changes the result. Candidates are clamped into the frame
 * before being tested, so rings that cross an edge still offer places along it. When no candidate
 * is free, a grid scan of the frame takes over, and there circles may overlap.
 */
#include "vue3d/PlacementReperes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kPi = 3.14159265358979323846;
// Rings of candidate places around an anchor, and places on a ring.
constexpr int kAnneaux = 40;
constexpr int kDirections = 16;
} // namespace

PlacementReperes::PlacementReperes(const QSizeF& cadre, double diametre, double ecart)
    : FCadre(cadre), FDiametre(diametre), FEcart(ecart)
{
}

bool PlacementReperes::DansLeCadre(const QPointF& c) const
{
    const double r = FDiametre / 2;
    return c.x() >= r - 1e-9 && c.y() >= r - 1e-9 && c.x() <= FCadre.width() - r + 1e-9 &&
           c.y() <= FCadre.height() - r + 1e-9;
}

bool PlacementReperes::SeChevauchent(const QPointF& a, const QPointF& b) const
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) < FDiametre + FEcart - 1e-9;
}

double PlacementReperes::DistanceSansTrait() const
{
    return FDiametre * 1.3;
}

QPointF PlacementReperes::Limite(const QPointF& p) const
{
    const double r = FDiametre / 2;
    // The inner std::max keeps the upper bound from falling below r, which std::clamp requires; in
    // a frame narrower than a circle the centre stays at r.
    return QPointF(std::clamp(p.x(), r, std::max(r, FCadre.width() - r)),
                   std::clamp(p.y(), r, std::max(r, FCadre.height() - r)));
}

QList<QPointF> PlacementReperes::Place(const QList<QPointF>& ancres) const
{
    QList<QPointF> centres;
    centres.reserve(ancres.size());
    const double r = FDiametre / 2;
    const double pas = (FDiametre + FEcart) / 2;
    // The first place tried: below and right of the terminal, touching it, so that it stays visible.
    const double premier = r * 1.15;
    for (qsizetype i = 0; i < ancres.size(); ++i) {
        const QPointF a = ancres[i];
        auto libre = [&](const QPointF& c) {
            for (const QPointF& autre : centres)
                if (SeChevauchent(c, autre))
                    return false;
            return true;
        };
        auto couvreUneAncre = [&](const QPointF& c) {
            // The circle may come close to its own anchor, but other anchors get 2 px of margin:
            // with a diameter of 24, a centre nearer than 14 px is refused.
            for (qsizetype j = 0; j < ancres.size(); ++j)
                if (j != i && std::hypot(c.x() - ancres[j].x(), c.y() - ancres[j].y()) < r + 2)
                    return true;
            return false;
        };
        bool trouve = false;
        QPointF meilleur;
        double meilleureDistance = std::numeric_limits<double>::max();
        // Two passes: first also keeping the other terminals uncovered, then circles apart only.
        for (int passe = 0; passe < 2 && !trouve; ++passe) {
            for (int k = 0; k <= kAnneaux && !trouve; ++k) {
                const double rayon = premier + k * pas;
                for (int d = 0; d < kDirections; ++d) {
                    // From the lower right, alternately either way round.
                    const int rang = (d + 1) / 2 * (d % 2 == 0 ? 1 : -1);
                    // rang runs 0, -1, 1, -2, 2 and so on to -8, so the angles go 45, 22.5, 67.5
                    // degrees, each direction once.
                    const double angle = kPi / 4 + rang * 2 * kPi / kDirections;
                    const QPointF c = Limite(a + QPointF(std::cos(angle), std::sin(angle)) * rayon);
                    if (!libre(c) || (passe == 0 && couvreUneAncre(c)))
                        continue;
                    const double distance = std::hypot(c.x() - a.x(), c.y() - a.y());
                    // The ring is searched to its end because clamping makes its distances differ;
                    // on a tie the first direction stays.
                    if (distance < meilleureDistance) {
                        meilleureDistance = distance;
                        meilleur = c;
                    }
                    trouve = true;
                }
            }
        }
        if (!trouve) {
            // A frame with no room left: the place farthest from the other circles.
            double plusLoin = -1;
            for (double y = r; y <= FCadre.height() - r; y += pas)
                for (double x = r; x <= FCadre.width() - r; x += pas) {
                    double proche = std::numeric_limits<double>::max();
                    for (const QPointF& autre : centres)
                        proche = std::min(proche, std::hypot(x - autre.x(), y - autre.y()));
                    if (proche > plusLoin) {
                        plusLoin = proche;
                        meilleur = QPointF(x, y);
                    }
                }
            // The scan visits no point when the frame is smaller than a circle, so plusLoin is
            // still -1.
            if (plusLoin < 0)
                meilleur = Limite(a);
        }
        centres << meilleur;
    }
    return centres;
}
