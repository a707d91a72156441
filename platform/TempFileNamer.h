#pragma once

// Names of temporary files: a date-time stamp to the millisecond followed by a number that no other
// name of this process has taken, so two files named in the same millisecond never collide.

#include <QDateTime>
#include <QString>

// "ddMMyyyyhhmmsszzz" of the moment, "_" and the next number of the process-wide sequence (6 digits).
QString HorodatageUnique(const QDateTime& pMoment = QDateTime::currentDateTime());
// The number the next stamp will carry.
quint64 ProchainNumeroSequence();
