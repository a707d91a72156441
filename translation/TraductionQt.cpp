#include "translation/TraductionQt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <array>
#include <memory>

namespace
{

// Indexed like CodesLangues (FR, EN, DE, NL, ES, IT, CA, BE, RU, DK, NO, SE, FI, PL, PT, CS, RO). Only
// exact files: Norwegian Bokmål and European Portuguese have none among Qt's (Nynorsk and Brazilian
// Portuguese are other languages).
constexpr std::array<const char*, 18> kCodes = {"",   "fr", "en", "de", "nl", "es", "it", "ca", "",
                                                "ru", "da", "nb", "sv", "fi", "pl", "pt", "cs", "ro"};

std::unique_ptr<QTranslator>& Installe()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}

} // namespace

QString CodeLangueQt(int langue)
{
    if (langue < 1 || langue >= static_cast<int>(kCodes.size()))
        return QString();
    return QString::fromLatin1(kCodes[static_cast<size_t>(langue)]);
}

bool ChargeTraductionQt(int langue, const QString& dossier)
{
    if (!QCoreApplication::instance())
        return false;
    std::unique_ptr<QTranslator>& courant = Installe();
    if (courant) {
        QCoreApplication::removeTranslator(courant.get());
        courant.reset();
    }
    const QString code = CodeLangueQt(langue);
    if (code.isEmpty())
        return false;
    // English is the language of Qt's own texts (its file holds nothing).
    if (code == QLatin1String("en"))
        return true;
    const QString dir = dossier.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : dossier;
    const QString fichier = QDir(dir).filePath(QStringLiteral("qtbase_%1.qm").arg(code));
    // The exact file only: QTranslator::load would fall back on shorter names.
    if (!QFileInfo::exists(fichier))
        return false;
    auto t = std::make_unique<QTranslator>();
    if (!t->load(fichier) || !QCoreApplication::installTranslator(t.get()))
        return false;
    courant = std::move(t);
    return true;
}
