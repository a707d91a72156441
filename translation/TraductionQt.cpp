#include "translation/TraductionQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <array>

namespace
{

// Indexed like CodesLangues (FR, EN, DE, NL, ES, IT, CA, BE, RU, DK, NO, SE, FI, PL, PT, CS, RO). CA and
// BE are Canadian and Belgian French: their Qt texts are French ("ca" would be Catalan). Only exact
// files: Norwegian Bokmål and European Portuguese have none among Qt's (Nynorsk and Brazilian
// Portuguese are other languages).
constexpr std::array<const char*, 18> kCodes = {"",   "fr", "en", "de", "nl", "es", "it", "fr", "fr",
                                                "ru", "da", "nb", "sv", "fi", "pl", "pt", "cs", "ro"};

// Owned by the application: it goes with it.
QPointer<QTranslator>& Installe()
{
    static QPointer<QTranslator> t;
    return t;
}

} // namespace

QString CodeLangueQt(int langue)
{
    if (langue < 1 || langue >= static_cast<int>(kCodes.size()))
        return QString();
    return QString::fromLatin1(kCodes[static_cast<size_t>(langue)]);
}

bool ChargeTraductionQt(int langue)
{
    if (!QCoreApplication::instance())
        return false;
    QPointer<QTranslator>& courant = Installe();
    if (courant) {
        QCoreApplication::removeTranslator(courant);
        delete courant.data();
    }
    const QString code = CodeLangueQt(langue);
    if (code.isEmpty())
        return false;
    // English is the language of Qt's own texts (its file holds nothing).
    if (code == QLatin1String("en"))
        return true;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString fichier = QDir(dir).filePath(QStringLiteral("qtbase_%1.qm").arg(code));
    // The exact file only: QTranslator::load would fall back on shorter names.
    if (!QFileInfo::exists(fichier))
        return false;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(fichier) || !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    courant = t;
    return true;
}
