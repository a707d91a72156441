#include "selection/LignePressePapier.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "model/uf_utilit_acoustique.h"
#include "platform/NumberFormat.h"

#include <cmath>
#include <limits>

bool EstCopieLignePressePapier(int pTouche, QChar pCaractere, Qt::KeyboardModifiers pModificateurs)
{
    const Qt::KeyboardModifiers tenus =
        pModificateurs & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (tenus != Qt::ControlModifier)
        return false;
    return pTouche == Qt::Key_C || pCaractere.toUpper() == QLatin1Char('C');
}

double ArrondiPair(double pNiveau)
{
    const double bas = std::floor(pNiveau);
    const double reste = pNiveau - bas;
    if (reste < 0.5)
        return bas;
    if (reste > 0.5)
        return bas + 1;
    return std::fmod(bas, 2.0) == 0 ? bas : bas + 1;
}

QString LignePressePapier(const TBaseDiffuseur* pArticle, const TBaseTerminalLigne* pLigne, int pSensAir)
{
    if (!pArticle || !pLigne || !pLigne->indicateurs || !pArticle->can_calcul_acoustic_in_QM3D)
        return {};
    const double ak = pLigne->indicateurs->Ak;
    if (!std::isfinite(ak))
        return {};
    const TBaseSpectreOctave spectre = GetSpectreOctaveTerminal(pSensAir, pLigne);
    // A failed spectrum (a level not a number or infinite, no acoustic set) comes back all zeros.
    if (spectre == TBaseSpectreOctave{})
        return {};
    QString texte = QStringLiteral("Clpbrd_Quilmo3D;") + FormatFixed(ak, 4);
    for (size_t b = 1; b <= 8; ++b) {
        const double n = ArrondiPair(spectre[b]);
        if (!std::isfinite(n) || std::fabs(n) > std::numeric_limits<int>::max())
            return {};
        texte += QLatin1Char(';') + QString::number(static_cast<int>(n));
    }
    return texte;
}
