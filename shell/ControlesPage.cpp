/*
 * Pads control names and stores integer tags as dynamic properties.
 */
#include "shell/ControlesPage.h"

#include <QVariant>

QString NomControle(const QString& prefixe, int compteur)
{
    // 5 gives "05"; a negative counter skips the padding, so -1 gives "-1".
    if (compteur >= 0 && compteur < 10)
        return prefixe + QLatin1Char('0') + QString::number(compteur);
    return prefixe + QString::number(compteur);
}

int Tag(const QObject* controle)
{
    return controle ? controle->property("Tag").toInt() : 0;
}

void SetTag(QObject* controle, int tag)
{
    if (controle)
        controle->setProperty("Tag", tag);
}
