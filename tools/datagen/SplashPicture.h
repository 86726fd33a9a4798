#pragma once

#include <QImage>
#include <QString>

// The picture the splash window shows while the main window loads.
class SplashPicture {
public:
    static constexpr int width = 480;
    static constexpr int height = 300;

    static QImage draw(const QString& version);
};
