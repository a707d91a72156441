/*
 * Each combo item keeps its TObjetCombo by value in the user-role data, and the readers and
 * selectors here get it back through one type-checked accessor. Selection scans the rows in order,
 * so the first match wins. A null combo box is accepted by the public functions.
 */
#include "platform/ComboObjets.h"

#include "platform/NumberRoutines.h"

#include <QComboBox>

#include <optional>

namespace {

std::optional<TObjetCombo> ObjetDeLItem(const QComboBox* combo, int i)
{
    const QVariant data = combo->itemData(i, Qt::UserRole);
    // Without this check, value() would turn foreign or absent data into a default object that
    // looks real.
    if (data.typeId() != qMetaTypeId<TObjetCombo>())
        return std::nullopt;
    return data.value<TObjetCombo>();
}

bool IsNombre(const QVariant& v)
{
    return IsVariantEntier(v) || IsVariantReel(v);
}

bool IsTexte(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

bool ValeursEgales(const QVariant& a, const QVariant& b)
{
    // Two invalid values are equal; an invalid one never equals a valid one.
    if (!a.isValid() || !b.isValid())
        return !a.isValid() && !b.isValid();
    // Tested before the numeric branch, so the texts "1" and "1.0" differ, although "1.0" equals
    // the number 1.
    if (IsTexte(a) && IsTexte(b))
        return a.toString() == b.toString();
    if ((IsNombre(a) || IsTexte(a)) && (IsNombre(b) || IsTexte(b))) {
        bool okA = false;
        bool okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        // Both conversions must succeed, otherwise "abc" would read as 0 and match the number 0.
        return okA && okB && x == y;
    }
    return a == b;
}

} // namespace

void AddComboItem(QComboBox* combo, const QString& texte, const TObjetCombo& objet)
{
    if (combo)
        combo->addItem(texte, QVariant::fromValue(objet));
}

void ViderComboObjets(QComboBox* combo)
{
    if (combo)
        combo->clear();
}

int GetIndexComboObjet(const QComboBox* combo)
{
    if (combo == nullptr || combo->count() == 0 || combo->currentIndex() < 0)
        return -1;
    const auto objet = ObjetDeLItem(combo, combo->currentIndex());
    return objet ? objet->Index : -1;
}

int GetIndexEtValeurComboObjet(const QComboBox* combo, QVariant& value)
{
    value = QVariant(0);
    if (combo == nullptr || combo->count() == 0 || combo->currentIndex() < 0)
        return -1;
    const auto objet = ObjetDeLItem(combo, combo->currentIndex());
    if (!objet)
        return -1;
    // This overwrites the 0 set at the start, even when the stored value is invalid.
    value = objet->Value;
    return objet->Index;
}

void SelectionneComboParIndex(QComboBox* combo, int index)
{
    if (combo == nullptr)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        const auto objet = ObjetDeLItem(combo, i);
        // Compares the object's code, not the row: with codes 10, 20 and 30, asking for 20 selects
        // row 1.
        if (objet && objet->Index == index) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(0);
}

void SelectionneComboParValeur(QComboBox* combo, const QVariant& value)
{
    if (combo == nullptr)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        const auto objet = ObjetDeLItem(combo, i);
        if (objet && ValeursEgales(objet->Value, value)) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    // On an empty combo box this leaves nothing selected.
    combo->setCurrentIndex(0);
}
