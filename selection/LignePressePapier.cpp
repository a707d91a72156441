/*
 * Recognises the copy keystroke of the results grid and builds the text it puts on the clipboard.
 * LignePressePapier writes ten fields, the marker, the area and eight levels, and a figure that
 * cannot be given still holds its place, so a reader can count on the positions.
 */
#include "selection/LignePressePapier.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "model/uf_utilit_acoustique.h"
#include "platform/NumberFormat.h"

#include <cmath>
#include <limits>

bool EstCopieLignePressePapier(int pTouche, QChar pCaractere, Qt::KeyboardModifiers pModificateurs)
{
    // Only these four modifiers count: another flag, such as the keypad's, does not prevent the
    // copy.
    const Qt::KeyboardModifiers tenus =
        pModificateurs & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (tenus != Qt::ControlModifier)
        return false;
    return pTouche == Qt::Key_C || pCaractere.toUpper() == QLatin1Char('C');
}

double ArrondiPair(double pNiveau)
{
    // floor goes downwards for negative levels too, so the remainder lies from 0 to below 1: -2.5
    // gives -3 and 0.5, then -2, the even neighbour.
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
    // A line without indicateurs gives an empty text as well.
    if (!pArticle || !pLigne || !pLigne->indicateurs)
        return {};
    // A figure that cannot be given is written "-", as the grid shows it: the line is still copied.
    const QString tiret = QStringLiteral("-");
    const double ak = pLigne->indicateurs->Ak;
    QString texte = QStringLiteral("Clpbrd_Quilmo3D;") + (std::isfinite(ak) ? FormatFixed(ak, 4) : tiret);
    // A failed spectrum (a level not a number or infinite, no acoustic set) comes back all zeros.
    const TBaseSpectreOctave spectre =
        pArticle->can_calcul_acoustic_in_QM3D ? GetSpectreOctaveTerminal(pSensAir, pLigne) : TBaseSpectreOctave{};
    const bool niveaux = spectre != TBaseSpectreOctave{};
    for (size_t b = 1; b <= 8; ++b) {
        const double n = niveaux ? ArrondiPair(spectre[b]) : std::numeric_limits<double>::quiet_NaN();
        // Checked before the cast, which is undefined for a double outside int's range.
        const bool lisible = std::isfinite(n) && std::fabs(n) <= std::numeric_limits<int>::max();
        texte += QLatin1Char(';') + (lisible ? QString::number(static_cast<int>(n)) : tiret);
    }
    return texte;
}
