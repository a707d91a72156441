#pragma once

// Small rules every page follows for the controls it builds in code.
//
// - A control built in code is named by a prefix and a counter of at least two digits ("card03",
//   "card12"): the counter is the container's number of children before the control is added. It is
//   found again by building the same name.
// - "Tag": an integer kept on any control (a dynamic property), read and written through Tag/SetTag.
// - While code sets a control (filling a page), its change handler must not write into the model:
//   hold a QSignalBlocker on the control for that time.

#include <QObject>
#include <QString>
#include <QWidget>

// "prefix" + counter on at least two digits.
QString NomControle(const QString& prefixe, int compteur);

// The control of that name among the container's descendants; nullptr when none.
template <typename T>
T* TrouveControle(const QObject* conteneur, const QString& prefixe, int compteur)
{
    return conteneur ? conteneur->findChild<T*>(NomControle(prefixe, compteur)) : nullptr;
}

// The control's Tag (0 when it has none).
int Tag(const QObject* controle);
void SetTag(QObject* controle, int tag);
