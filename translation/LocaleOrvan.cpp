/*
 * Turns the user's locale into the program's language and country numbers. TPlatformLocaleOrvan
 * takes the language through its English name and the country through a telephone code, each
 * mapped by a free function with a fallback for unknown values. TLocaleOrvan wraps such a source
 * and refines French by country, which the language name alone cannot tell.
 */
#include "translation/LocaleOrvan.h"

TLocaleOrvan* LocaleOrvanCourante = nullptr;

int LangueOrvanDepuisNomAnglais(const QString& englishName)
{
    QString up;
    up.reserve(englishName.size());
    // Only a to z are raised; a letter such as "å" stays as it is, which does not disturb the
    // prefix test on "NORWEGIAN " below.
    for (const QChar c : englishName)
        up += (c >= 'a' && c <= 'z') ? QChar(c.unicode() - 32) : c;
    struct Entry { const char* name; int index; };
    // Indices 7 and 8 have no name here: they are forms of French that
    // TLocaleOrvan::GetLangueOrvan picks by country.
    static const Entry table[] = {{"FRENCH", 1}, {"ENGLISH", 2}, {"GERMAN", 3}, {"DUTCH", 4},
                                  {"SPANISH", 5}, {"ITALIAN", 6}, {"RUSSIAN", 9}, {"DANISH", 10},
                                  {"NORWEGIAN", 11}, {"SWEDISH", 12}, {"FINNISH", 13}, {"POLISH", 14},
                                  {"PORTUGUESE", 15}, {"CZECH", 16}, {"ROMANIAN", 17}};
    for (const Entry& e : table)
        if (up == QLatin1String(e.name))
            return e.index;
    // Systems name the written forms of Norwegian ("Norwegian Bokmål", "Norwegian Nynorsk"): one column.
    if (up.startsWith(QLatin1String("NORWEGIAN ")))
        return 11;
    // Any other name, the empty one included, falls back to English.
    return 2;
}

int PaysOrvanDepuisIndicatif(int code)
{
    switch (code) {
    case 33: return 1;
    case 44: return 2;
    case 49: return 3;
    case 31: return 4;
    case 34: return 5;
    case 39: return 6;
    case 971: return 7;
    case 1: return 8;
    case 2: return 9;
    case 86: return 10;
    case 32: return 11;
    // Takes every code without a number of its own, such as 41 for Switzerland, and the 0 of an
    // unknown territory.
    default: return 12;
    }
}

QString NomAnglaisLangue(QLocale::Language language)
{
    // These two values name no real language; the empty result ends as English in
    // LangueOrvanDepuisNomAnglais.
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return QString();
    return QLocale::languageToString(language);
}

int IndicatifTelephonique(QLocale::Territory t)
{
    // The codes the operating system reports; Canada answers 2 there, not 1.
    switch (t) {
    case QLocale::France: return 33;
    case QLocale::UnitedKingdom: return 44;
    case QLocale::Germany: return 49;
    case QLocale::Netherlands: return 31;
    case QLocale::Spain: return 34;
    case QLocale::Italy: return 39;
    case QLocale::UnitedArabEmirates: return 971;
    case QLocale::UnitedStates: return 1;
    case QLocale::Canada: return 2;
    case QLocale::China: return 86;
    case QLocale::Belgium: return 32;
    // From here down the codes have no case in PaysOrvanDepuisIndicatif, so these territories all
    // come out as country 12.
    case QLocale::Switzerland: return 41;
    case QLocale::Austria: return 43;
    case QLocale::Denmark: return 45;
    case QLocale::Sweden: return 46;
    case QLocale::Norway: return 47;
    case QLocale::Poland: return 48;
    case QLocale::Finland: return 358;
    case QLocale::Portugal: return 351;
    case QLocale::Russia: return 7;
    case QLocale::CzechRepublic: return 420;
    case QLocale::Romania: return 40;
    case QLocale::Luxembourg: return 352;
    case QLocale::Ireland: return 353;
    default: return 0;
    }
}

TPlatformLocaleOrvan::TPlatformLocaleOrvan() : FLocale(QLocale::system()) {}

TPlatformLocaleOrvan::TPlatformLocaleOrvan(const QLocale& locale) : FLocale(locale) {}

int TPlatformLocaleOrvan::GetLangueOrvan()
{
    return LangueOrvanDepuisNomAnglais(NomAnglaisLangue(FLocale.language()));
}

int TPlatformLocaleOrvan::GetPaysOrvan()
{
    return PaysOrvanDepuisIndicatif(IndicatifTelephonique(FLocale.territory()));
}

TLocaleOrvan::TLocaleOrvan() : FLocaleOrvan(std::make_unique<TPlatformLocaleOrvan>()) {}

TLocaleOrvan::TLocaleOrvan(std::unique_ptr<TCustomLocaleOrvan> platform) : FLocaleOrvan(std::move(platform))
{
    // Both getters call through this pointer without a test, so a null argument is replaced by the
    // system's locale.
    if (!FLocaleOrvan)
        FLocaleOrvan = std::make_unique<TPlatformLocaleOrvan>();
}

TLocaleOrvan::~TLocaleOrvan() = default;

int TLocaleOrvan::GetPaysOrvan()
{
    return FLocaleOrvan->GetPaysOrvan();
}

int TLocaleOrvan::GetLangueOrvan()
{
    const int langue = FLocaleOrvan->GetLangueOrvan();
    // Only French depends on the country; other languages return without asking for it.
    if (langue != 1)
        return langue;
    // French in Canada goes from code 2 to country 9 and so to language 7; in Belgium, from 32 to
    // 11 to 8. French in Switzerland, country 12, stays 1.
    switch (GetPaysOrvan()) {
    case 9: return 7;
    case 11: return 8;
    default: return 1;
    }
}
