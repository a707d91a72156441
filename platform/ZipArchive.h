#pragma once

// Zip archives written whole: the archive is built in a temporary file beside the target and
// renamed over it only when every entry was added and the archive closed, so a failure or a crash
// never leaves a half archive in place of the previous one.

#include <QString>
#include <QStringList>

// Writes `cheminArchive` holding each file of `fichiers` under its bare name, compressed with
// Deflate. On failure returns false with the reason in `erreur`; the previous archive is then
// untouched and no temporary file is left.
bool EcritArchiveZip(const QString& cheminArchive, const QStringList& fichiers, QString* erreur = nullptr);

// The entry names of an archive, in order; empty with `erreur` set when it cannot be read.
QStringList EntreesArchiveZip(const QString& cheminArchive, QString* erreur = nullptr);
// The content of one entry; empty with `erreur` set when missing.
QByteArray LitEntreeArchiveZip(const QString& cheminArchive, const QString& entree, QString* erreur = nullptr);
