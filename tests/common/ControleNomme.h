#pragma once

// A control found by name under a window, a page or a panel, a test failure when missing. Names
// repeat from page to page: look in the page's own root when the window holds several.

#include <QAbstractItemView>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

template <typename T>
T* Dans(QWidget& w, const QString& nom)
{
    T* x = w.findChild<T*>(nom);
    EXPECT_NE(x, nullptr) << nom.toStdString();
    return x;
}

template <typename T>
T* Dans(QWidget* w, const QString& nom)
{
    if (!w) {
        ADD_FAILURE() << "nothing to look in for " << nom.toStdString();
        return nullptr;
    }
    return Dans<T>(*w, nom);
}

// The rows of an item view that show `texte`, at any depth.
inline QModelIndexList RangsDuTexte(const QAbstractItemView* vue, const QString& texte)
{
    const QAbstractItemModel* m = vue ? vue->model() : nullptr;
    if (!m || m->rowCount() == 0)
        return {};
    return m->match(m->index(0, 0), Qt::DisplayRole, texte, -1, Qt::MatchExactly | Qt::MatchRecursive);
}
