#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <limits>
#include <map>
#include <optional>

// Defined once for every test: a folder's tests compile together in a few batches.
inline const double NaN = std::numeric_limits<double>::quiet_NaN();
// The demo resource folder of the sources.
inline const QString kDemoRessource = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/");

// Points HOME and the XDG folders at a fresh temporary folder for the life of the object, so a test
// never reads or writes the real user's files. Restores the previous values on destruction.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString Path() const { return FDir.path() + "/"; }
    bool IsValid() const { return FDir.isValid(); }

private:
    QTemporaryDir FDir;
    std::map<QByteArray, std::optional<QByteArray>> FSaved;
};

// Sets one environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    QByteArray FName;
    std::optional<QByteArray> FOld;
};

// Absolute path of a fixture file below tests/fixtures/.
QString FixturePath(const QString& relative);

// Limits the size of any file this process writes for the life of the object (a full disk behaves
// alike), with SIGXFSZ ignored so that a write past the limit fails instead of ending the process.
// Unlike folder permissions, the limit holds for root too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    long long FOldSoft = 0;
    void (*FOldHandler)(int) = nullptr;
};

// Every word of `mots` in `texte`, in order: a name wrapped onto two lines of a PDF page comes out of
// the text extractor with the next column's words between its lines.
bool MotsDansLOrdre(const QString& texte, const QString& mots);
