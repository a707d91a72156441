#pragma once

#include <QMetaType>
#include <QVariant>

// What a combo-box item carries besides its text: a code (Index) and optionally a value. Stored by
// value as the item's data (see platform/ComboObjets.h), so emptying the combo box frees it.
class TObjetCombo
{
public:
    TObjetCombo() = default;
    explicit TObjetCombo(int pIndex) : Index(pIndex) {}
    TObjetCombo(int pIndex, const QVariant& pValue) : Index(pIndex), Value(pValue) {}

    int Index = 0;
    QVariant Value;
};

Q_DECLARE_METATYPE(TObjetCombo)
