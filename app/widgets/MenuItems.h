#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QVector>

// Adds the captions to the menu in order, "-" as a separator. Separator entries keep their
// index, as the handlers and the menu pictures count them.
inline QVector<QAction*> AddMenuItems(QMenu* menu, const QStringList& captions) {
    QVector<QAction*> items;
    for (const QString& caption : captions) {
        items.append(caption == QLatin1String("-") ? menu->addSeparator()
                                                   : menu->addAction(caption));
    }
    return items;
}
