#include "platform/SaveFile.h"

#include <QSaveFile>

bool SaveFileWhole(const QString& path, const QByteArray& data, QString* error)
{
    QSaveFile f(path);
    auto echec = [&]() {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        if (f.isOpen())
            f.cancelWriting();
        return false;
    };
    if (!f.open(QIODevice::WriteOnly))
        return echec();
    // A small write only lands in the buffer: its failure shows at flush, and commit() alone would
    // still rename the short file over the old one.
    if (f.write(data) != data.size() || !f.flush() || f.error() != QFileDevice::NoError)
        return echec();
    if (!f.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}
