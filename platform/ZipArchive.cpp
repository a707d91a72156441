/*
 * Writes a zip archive from a list of files and reads entry names or a single entry back, through
 * libzip. Writing goes through a temporary file that is filled, closed and then renamed over the
 * target; each failure on the way removes the temporary file and returns early. The readers open
 * the archive anew on each call, so no state is kept between calls.
 */
#include "platform/ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{
QString ErreurZip(zip_t* z)
{
    return QString::fromLocal8Bit(zip_strerror(z));
}

void Pose(QString* erreur, const QString& texte)
{
    if (erreur)
        *erreur = texte;
}
} // namespace

bool EcritArchiveZip(const QString& cheminArchive, const QStringList& fichiers, QString* erreur)
{
    const QFileInfo cible(cheminArchive);
    // A unique name beside the target, on the same file system, so the rename replaces at once.
    QString temporaire;
    {
        QTemporaryFile t(cible.absolutePath() + QStringLiteral("/.") + cible.fileName() + QStringLiteral(".XXXXXX"));
        // Only the unique name is wanted: the file must outlast this block, which closes it before
        // libzip opens it. From here on, each failure has to remove it by hand.
        t.setAutoRemove(false);
        if (!t.open()) {
            Pose(erreur, cible.absolutePath() + QStringLiteral(": ") + t.errorString());
            return false;
        }
        temporaire = t.fileName();
    }
    const QByteArray temp8 = QFile::encodeName(temporaire);
    int code = 0;
    // The temporary file already exists with no content; ZIP_TRUNCATE makes libzip start afresh
    // instead of reading it as an archive.
    zip_t* z = zip_open(temp8.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        Pose(erreur, temporaire + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(&e)));
        zip_error_fini(&e);
        QFile::remove(temporaire);
        return false;
    }
    for (const QString& f : fichiers) {
        const QByteArray f8 = QFile::encodeName(f);
        const QByteArray nom = QFileInfo(f).fileName().toUtf8();
        zip_source_t* src = zip_source_file(z, f8.constData(), 0, -1);
        if (!src) {
            // The message is taken before zip_discard, which frees `z` and the error text it
            // holds.
            Pose(erreur, f + QStringLiteral(": ") + ErreurZip(z));
            zip_discard(z);
            QFile::remove(temporaire);
            return false;
        }
        // Entries carry no folder, so "a/x.xml" and "b/x.xml" share the name "x.xml", and with the
        // overwrite flag the later one replaces the earlier.
        const zip_int64_t i = zip_file_add(z, nom.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            Pose(erreur, f + QStringLiteral(": ") + ErreurZip(z));
            // After a successful add the archive owns the source; after a failed one it is still
            // ours to free.
            zip_source_free(src);
            zip_discard(z);
            QFile::remove(temporaire);
            return false;
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 0);
    }
    // The files are read now: a file that vanished or cannot be read fails the whole archive.
    if (zip_close(z) != 0) {
        Pose(erreur, cheminArchive + QStringLiteral(": ") + ErreurZip(z));
        // A failed zip_close leaves the archive open, so it must still be discarded.
        zip_discard(z);
        QFile::remove(temporaire);
        return false;
    }
    if (fichiers.isEmpty() && !QFileInfo::exists(temporaire)) {
        // libzip writes nothing for an empty archive: write the empty end record ourselves.
        QFile vide(temporaire);
        // Four bytes are given and the language sets the other 18 to zero, so the counts and sizes
        // in the record are all zero.
        static const char fin[22] = {'P', 'K', 5, 6};
        if (!vide.open(QIODevice::WriteOnly) || vide.write(fin, sizeof fin) != sizeof fin) {
            Pose(erreur, temporaire + QStringLiteral(": ") + vide.errorString());
            QFile::remove(temporaire);
            return false;
        }
    }
    // The previous archive stays in place until this single call, the last step that can fail.
    if (std::rename(temp8.constData(), QFile::encodeName(cheminArchive).constData()) != 0) {
        Pose(erreur, cheminArchive + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(temporaire);
        return false;
    }
    return true;
}

QStringList EntreesArchiveZip(const QString& cheminArchive, QString* erreur)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(cheminArchive).constData(), ZIP_RDONLY, &code);
    if (!z) {
        Pose(erreur, cheminArchive);
        return {};
    }
    QStringList r;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    // libzip returns names as UTF-8 with this flag, converting those stored in an older encoding,
    // hence fromUtf8.
    for (zip_int64_t i = 0; i < n; ++i)
        r << QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS));
    zip_close(z);
    return r;
}

QByteArray LitEntreeArchiveZip(const QString& cheminArchive, const QString& entree, QString* erreur)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(cheminArchive).constData(), ZIP_RDONLY, &code);
    if (!z) {
        Pose(erreur, cheminArchive);
        return {};
    }
    QByteArray r;
    zip_stat_t st;
    const QByteArray nom = entree.toUtf8();
    // The size must be known, because it sets the length of the buffer read into below.
    if (zip_stat(z, nom.constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t* f = zip_fopen(z, nom.constData(), 0)) {
            r.resize(static_cast<qsizetype>(st.size));
            if (zip_fread(f, r.data(), st.size) != static_cast<zip_int64_t>(st.size)) {
                // A short or failed read gives nothing at all rather than a partly filled buffer.
                r.clear();
                Pose(erreur, entree);
            }
            zip_fclose(f);
        }
    } else {
        Pose(erreur, entree);
    }
    zip_close(z);
    return r;
}
