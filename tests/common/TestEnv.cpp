/*
 * Scoped changes to the process's surroundings, each undone by a destructor: environment variables
 * and the file size limit. They act on the whole process, so nested objects must end in reverse
 * order. Two helpers find fixtures and match words in extracted text.
 */
#include "common/TestEnv.h"

#include <QDir>
#include <QStandardPaths>

#include <csignal>
#include <sys/resource.h>

namespace {
// Any variable the TempHome constructor sets belongs here, or it would keep pointing at the
// deleted folder.
const char* const kHomeVars[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                 "XDG_RUNTIME_DIR"};

// Keeps unset (nullopt) apart from set but empty, so that restoring gives back the exact state.
std::optional<QByteArray> ReadEnv(const char* name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

void RestoreEnv(const QByteArray& name, const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(name.constData(), *value);
    else
        qunsetenv(name.constData());
}
} // namespace

TempHome::TempHome()
{
    for (const char* v : kHomeVars)
        FSaved[v] = ReadEnv(v);
    const QString root = FDir.path();
    QDir().mkpath(root + "/home/Documents");
    QDir().mkpath(root + "/data");
    QDir().mkpath(root + "/config");
    QDir().mkpath(root + "/cache");
    QDir().mkpath(root + "/runtime");
    QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", (root + "/home").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    // Qt's test mode would use its own folders and ignore the XDG variables set above.
    QStandardPaths::setTestModeEnabled(false);
}

TempHome::~TempHome()
{
    for (const auto& [name, value] : FSaved)
        RestoreEnv(name, value);
}

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value) : FName(name), FOld(ReadEnv(name))
{
    qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    RestoreEnv(FName, FOld);
}

QString FixturePath(const QString& relative)
{
    return QStringLiteral(QUILMO_FIXTURES) + relative;
}

FileSizeLimit::FileSizeLimit(long long bytes)
{
    FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    FOldSoft = static_cast<long long>(r.rlim_cur);
    // Only the soft limit moves; the hard one stays, so the destructor can raise it again without
    // privileges.
    r.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &r);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = static_cast<rlim_t>(FOldSoft);
    setrlimit(RLIMIT_FSIZE, &r);
    std::signal(SIGXFSZ, FOldHandler);
}

// Each search starts after the previous match: in "Salle xx de bain", "Salle bain" matches at 0
// then 12, while "bain Salle" fails. No words gives true.
bool MotsDansLOrdre(const QString& texte, const QString& mots)
{
    qsizetype i = 0;
    for (const QString& m : mots.split(u' ', Qt::SkipEmptyParts)) {
        i = texte.indexOf(m, i);
        if (i < 0)
            return false;
        i += m.size();
    }
    return true;
}
