#pragma once

#include <QLocale>
#include <QString>

#include <memory>

// Country and language of the user, mapped to the program's indices (language 1..17, country 1..16).
class TCustomLocaleOrvan
{
public:
    virtual ~TCustomLocaleOrvan() = default;
    virtual int GetLangueOrvan() = 0;
    virtual int GetPaysOrvan() = 0;
};

// Reads the operating system's locale through Qt: the English name of the language and the
// country's international telephone code, mapped by the tables below.
class TPlatformLocaleOrvan : public TCustomLocaleOrvan
{
public:
    TPlatformLocaleOrvan();
    // For tests: answer as a system whose user locale is `locale`.
    explicit TPlatformLocaleOrvan(const QLocale& locale);
    int GetLangueOrvan() override;
    int GetPaysOrvan() override;

private:
    QLocale FLocale;
};

class TLocaleOrvan : public TCustomLocaleOrvan
{
public:
    TLocaleOrvan();
    // Takes ownership of the platform part (tests hand in a fixed locale).
    explicit TLocaleOrvan(std::unique_ptr<TCustomLocaleOrvan> platform);
    ~TLocaleOrvan() override;
    int GetLangueOrvan() override;
    int GetPaysOrvan() override;

private:
    std::unique_ptr<TCustomLocaleOrvan> FLocaleOrvan;
};

extern TLocaleOrvan* LocaleOrvanCourante;

// The mappings themselves, for the platform part and for tests.
int LangueOrvanDepuisNomAnglais(const QString& englishName);
int PaysOrvanDepuisIndicatif(int telephoneCode);
// English name of a language as the operating system gives it ("French", "English", ...).
QString NomAnglaisLangue(QLocale::Language language);
// International telephone code of a territory; 0 when unknown.
int IndicatifTelephonique(QLocale::Territory territory);
