#pragma once

#include <QColor>

// The program's colours (ARGB).
namespace CouleursQuilmo
{
inline const QColor Accent = QColor::fromRgba(0xFFF2BA1F);       // buttons, add cards, titles, selection
inline const QColor AccentClair = QColor::fromRgba(0xFFF9E3A6);  // light accent
inline const QColor Texte = QColor::fromRgba(0xFF5A5A5A);        // text grey
inline const QColor Inactif = QColor::fromRgba(0xFFC0C0C0);      // inactive silver
inline const QColor Secondaire = QColor::fromRgba(0xFF808080);   // secondary grey
inline const QColor Invalide = QColor::fromRgba(0xFFE9555B);     // product line no longer valid, refused field
inline const QColor Fond = QColor::fromRgba(0xFFF7F7F7);         // page background
inline const QColor Blanc = QColor::fromRgba(0xFFFFFFFF);
} // namespace CouleursQuilmo
