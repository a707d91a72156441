/*
 * Reads and changes the labels of characteristics and options, which live in the records of the
 * current base, BaseTechCourante, and not in the article's own objects. Each call looks the record
 * up again by id, so a change of base takes effect at once. Without a base, a record or a valid
 * language, reads give an empty string and writes do nothing.
 */
#include "catalogue/TBaseCarac.h"

#include "catalogue/TBaseTech.h"

namespace {

// The label arrays have 18 entries with index 0 unused, so both 0 and 18 are refused before
// indexing.
bool LangueDeLaBase(int langue)
{
    return langue >= 1 && langue <= NB_LANGUES_BASETECH;
}

TBaseCaracLib* CaracLib(int id_carac)
{
    return BaseTechCourante != nullptr ? BaseTechCourante->GetCaracById(id_carac) : nullptr;
}

TBaseOptionLib* OptionLib(const QString& id_cond)
{
    return BaseTechCourante != nullptr ? BaseTechCourante->GetOptionById(id_cond) : nullptr;
}

} // namespace

QString TBaseOption::Get_Libelle_SAP(int langue) const
{
    const TBaseOptionLib* lib = OptionLib(id_cond);
    return lib != nullptr && LangueDeLaBase(langue) ? lib->libelle_sap[static_cast<size_t>(langue)] : QString();
}

QString TBaseOption::Get_Libelle(int langue) const
{
    const TBaseOptionLib* lib = OptionLib(id_cond);
    return lib != nullptr && LangueDeLaBase(langue) ? lib->libelle[static_cast<size_t>(langue)] : QString();
}

// Const because this object does not change: the text goes into the base's record, where later
// look-ups of the same id find it.
void TBaseOption::Set_Libelle(int langue, const QString& Texte) const
{
    TBaseOptionLib* lib = OptionLib(id_cond);
    if (lib != nullptr && LangueDeLaBase(langue))
        lib->libelle[static_cast<size_t>(langue)] = Texte;
}

QString TBaseCarac::get_libelle_SAP(int langue) const
{
    const TBaseCaracLib* lib = CaracLib(id_carac);
    return lib != nullptr && LangueDeLaBase(langue) ? lib->libelle_sap[static_cast<size_t>(langue)] : QString();
}

QString TBaseCarac::get_designation() const
{
    const TBaseCaracLib* lib = CaracLib(id_carac);
    return lib != nullptr ? lib->designation : QString();
}

QString TBaseCarac::get_libelle(int langue) const
{
    const TBaseCaracLib* lib = CaracLib(id_carac);
    return lib != nullptr && LangueDeLaBase(langue) ? lib->libelle[static_cast<size_t>(langue)] : QString();
}

// Writes to the base's record as TBaseOption::Set_Libelle does, not to this characteristic.
void TBaseCarac::Set_libelle(int langue, const QString& texte) const
{
    TBaseCaracLib* lib = CaracLib(id_carac);
    if (lib != nullptr && LangueDeLaBase(langue))
        lib->libelle[static_cast<size_t>(langue)] = texte;
}

// The list is 0-based, so option 1 is item 0. Options are matched by id, not by position.
bool TBaseCarac::Is_Option_Par_Defaut(int no_option) const
{
    return options.Items(no_option - 1)->id_cond == id_cond_option_par_defaut;
}

bool TBaseCarac::Is_Option_Fert(int no_option_fert) const
{
    return options.Items(no_option_fert - 1)->id_cond == id_cond_option_fert;
}
