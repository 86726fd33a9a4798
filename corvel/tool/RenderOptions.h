#pragma once

// The command line of corvel-render.

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

struct RenderOptions {
    QString bag;
    QSize size;
    QString state = QStringLiteral("up"); // up, over, down or disabled
    bool focus = false;
    bool isDefault = false;
    bool design = false;
    QString out;
    QString maskOut;
    QString saveBag;

    // The options, or nothing and a message in `error`.
    static std::optional<RenderOptions> Parse(const QStringList& arguments, QString* error);
    static QString Usage();
};
