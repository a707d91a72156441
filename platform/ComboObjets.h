#pragma once

#include "platform/TObjetCombo.h"

#include <QString>
#include <QVariant>

class QComboBox;

// Combo boxes whose items carry a TObjetCombo (a code and optionally a value) as item data.

// Appends an item with its text and object.
void AddComboItem(QComboBox* combo, const QString& texte, const TObjetCombo& objet);
// Frees the objects of every item and empties the combo box.
void ViderComboObjets(QComboBox* combo);
// Index of the selected item's object; -1 when nothing is selected, the list is empty or the item
// carries no object.
int GetIndexComboObjet(const QComboBox* combo);
// The same, and value receives the object's Value; value is set to 0 first, so it stays 0 when
// the answer is -1.
int GetIndexEtValeurComboObjet(const QComboBox* combo, QVariant& value);
// Selects the first item whose object's Index is index (items without an object are passed over);
// item 0 when none matches.
void SelectionneComboParIndex(QComboBox* combo, int index);
// Selects the first item whose object's Value equals value: numbers compare as numbers, texts as
// texts, a text against a number as a number when it reads as one. Item 0 when none matches.
void SelectionneComboParValeur(QComboBox* combo, const QVariant& value);
