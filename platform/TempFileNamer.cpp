/*
 * Joins a formatted moment to an atomic counter: each stamp consumes one number, while reading the
 * next consumes none.
 */
#include "platform/TempFileNamer.h"

#include <atomic>

namespace {
std::atomic<quint64> gSequence{1};
}

quint64 ProchainNumeroSequence()
{
    return gSequence.load();
}

QString HorodatageUnique(const QDateTime& pMoment)
{
    const quint64 n = gSequence.fetch_add(1);
    return pMoment.toString(QStringLiteral("ddMMyyyyhhmmsszzz")) + u'_' + QStringLiteral("%1").arg(n, 6, 10, QChar(u'0'));
}
