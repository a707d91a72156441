/*
 * Keeps one cache of pictures for the whole process, keyed by folder plus name, with a list of the
 * names that could not be read. Load fills both under the mutex, and TakeUnreported hands the list
 * over and empties it. Failures are cached as well, so a file added later is seen only after
 * Reset.
 */
#include "vue3d/SceneTextures.h"

#include <QHash>
#include <QMutex>
#include <QSet>

namespace SceneTextures {

namespace {

struct Cache
{
    QMutex Mutex;
    QHash<QString, QImage> Images;  // by full path; a null image: could not be read
    QSet<QString> Reported;
    QStringList Pending;
};

Cache& TheCache()
{
    static Cache c;
    return c;
}

} // namespace

const QStringList& Names()
{
    static const QStringList names = {
        QStringLiteral("Steel.png"),        QStringLiteral("wood.png"),           QStringLiteral("parquet.png"),
        QStringLiteral("Grille.png"),       QStringLiteral("paletteFroid.png"),   QStringLiteral("paletteChaud.png"),
        QStringLiteral("particules2.png"),  QStringLiteral("mickey.png"),         QStringLiteral("paletteBleu.png"),
        QStringLiteral("paletteRouge.png"), QStringLiteral("Particules.png"),
    };
    return names;
}

QImage Load(const QString& folder, const QString& name)
{
    Cache& c = TheCache();
    // Plain joining: the folder must end with its separator.
    const QString path = folder + name;
    QMutexLocker lock(&c.Mutex);
    auto it = c.Images.find(path);
    if (it == c.Images.end()) {
        QImage img(path);
        it = c.Images.insert(path, img);
        // Reported goes by name alone, so a picture missing from two folders is announced once.
        if (img.isNull() && !c.Reported.contains(name)) {
            c.Reported.insert(name);
            c.Pending.append(name);
        }
    }
    // The copy is made before the lock is released; QImage shares its pixels, so it is cheap.
    return *it;
}

QColor FallbackColor(const QString& name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("palettefroid.png") || n == QLatin1String("palettebleu.png"))
        return QColor(40, 110, 230);
    if (n == QLatin1String("palettechaud.png") || n == QLatin1String("paletterouge.png"))
        return QColor(215, 60, 30);
    if (n == QLatin1String("parquet.png") || n == QLatin1String("wood.png"))
        return QColor(200, 155, 100);
    if (n == QLatin1String("grille.png"))
        return QColor(90, 90, 95);
    if (n == QLatin1String("steel.png"))
        return QColor(165, 165, 170);
    return QColor(128, 128, 128);
}

QStringList TakeUnreported()
{
    Cache& c = TheCache();
    QMutexLocker lock(&c.Mutex);
    QStringList out;
    // Reported is kept, so a name does not come back before Reset.
    out.swap(c.Pending);
    return out;
}

QStringList Check(const QString& folder)
{
    // The mutex is not held here, because Load locks it and QMutex is not recursive.
    QStringList missing;
    for (const QString& name : Names())
        if (Load(folder, name).isNull())
            missing.append(name);
    return missing;
}

void Reset()
{
    Cache& c = TheCache();
    QMutexLocker lock(&c.Mutex);
    c.Images.clear();
    c.Reported.clear();
    c.Pending.clear();
}

} // namespace SceneTextures
