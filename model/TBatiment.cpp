#include "model/TBatiment.h"

#include <QLocale>

TBatiment* BatimentCourant = nullptr;

bool NomsEgauxSansCasse(const QString& a, const QString& b)
{
    const QLocale locale = QLocale::system();
    return QString::localeAwareCompare(locale.toUpper(a), locale.toUpper(b)) == 0;
}
