/*
 * Finds an object by name through recursion: each child is tested before its own descendants, and
 * the parent itself is never compared.
 */
#include "platform/ObjectTree.h"

#include <QObject>

QObject* ChercheItemParNom(const QObject* parent, const QString& nom, bool& trouve)
{
    if (parent == nullptr)
        return nullptr;
    for (QObject* enfant : parent->children()) {
        if (enfant->objectName() == nom) {
            trouve = true;
            return enfant;
        }
        if (QObject* r = ChercheItemParNom(enfant, nom, trouve))
            return r;
    }
    return nullptr;
}
