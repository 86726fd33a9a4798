// Generates the pictures and sounds of the program's data tree.
//   parlavox-datagen OUTPUT_DATA_FOLDER VERSION
//   parlavox-datagen --hicolor OUTPUT_ICON_THEME_FOLDER   (the program's icon for the menus)
#include "Catalogue.h"
#include "CueSynth.h"
#include "IcoWriter.h"
#include "PictureRenderer.h"
#include "Recipes.h"
#include "SplashPicture.h"
#include "WavWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

namespace {

// QSaveFile replaces the target only on commit, and commit is reached only when the open and the
// full write succeed; otherwise any earlier file stays in place.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The format is given explicitly rather than taken from the path's extension.
bool writeImage(const QString& path, const QImage& image, const char* format) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path, format);
    return writer.write(image);
}

bool writePicture(const QString& root, const PictureSpec& picture) {
    const QString path = root + QLatin1Char('/') + picture.path;
    // Icon packs renders at 16 and 32, AppIcon six sizes, and Cursor one 32-pixel render with the
    // hot spot. A kind outside these cases falls through to false.
    switch (picture.kind) {
    case PictureSpec::Kind::Icon:
        return writeBytes(path, IcoWriter::icon({PictureRenderer::render(picture.draw, 16),
                                                 PictureRenderer::render(picture.draw, 32)}));
    case PictureSpec::Kind::AppIcon: {
        QList<QImage> sizes;
        for (int size : {16, 24, 32, 48, 64, 128})
            sizes.append(PictureRenderer::render(picture.draw, size));
        return writeBytes(path, IcoWriter::icon(sizes));
    }
    case PictureSpec::Kind::MenuBitmap:
        return writeImage(path, PictureRenderer::menuBitmap(picture.draw), "bmp");
    case PictureSpec::Kind::Cursor:
        return writeBytes(
            path, IcoWriter::cursor(PictureRenderer::render(picture.draw, 32), picture.hotSpot));
    }
    return false;
}

// The program's icon as the desktop's icon theme wants it: one PNG per usual size,
// <folder>/<N>x<N>/apps/parlavox.png.
int writeHicolor(const QString& folder) {
    // A failed size is reported, and the loop still tries the remaining sizes; status becomes 1 if
    // any size failed.
    int status = 0;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral("%1/%2x%2/apps/parlavox.png").arg(folder).arg(size);
        if (!writeImage(path, PictureRenderer::render(recipe::translator, size), "png")) {
            QTextStream(stderr) << "parlavox-datagen: cannot write " << path << '\n';
            status = 1;
        }
    }
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    // Drawing text needs a GUI application; the build machine has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // This is checked before the general count test because both forms take three arguments.
    if (args.size() == 3 && args[1] == QLatin1String("--hicolor"))
        return writeHicolor(QDir(args[2]).absolutePath());
    if (args.size() != 3) {
        err << "usage: parlavox-datagen OUTPUT_DATA_FOLDER VERSION\n";
        // Exit codes are 2 for bad usage, 1 for any write failure and 0 for success.
        return 2;
    }
    const QString root = QDir(args[1]).absolutePath();
    const QString version = args[2];

    // Failures are collected, not fatal, so every file is attempted; all failures are reported
    // together at the end.
    QStringList failed;
    for (const PictureSpec& picture : catalogue::all())
        if (!writePicture(root, picture))
            failed << picture.path;

    if (!writeImage(root + QStringLiteral("/images/splash.bmp"), SplashPicture::draw(version),
                    "bmp"))
        failed << QStringLiteral("images/splash.bmp");

    // Each cue pairs a file name with the generator whose samples are encoded at
    // CueSynth::sampleRate.
    const struct {
        const char* name;
        QList<float> (*make)();
    } cues[] = {{"start.wav", CueSynth::start},
                {"done.wav", CueSynth::done},
                {"balloon.wav", CueSynth::balloon},
                {"click.wav", CueSynth::click}};
    for (const auto& cue : cues) {
        const QString path = root + QStringLiteral("/sounds/") + QLatin1String(cue.name);
        // Cue failures are recorded with their full path, while picture failures are recorded
        // relative to root.
        if (!writeBytes(path, WavWriter::encode(cue.make(), CueSynth::sampleRate)))
            failed << path;
    }

    for (const QString& path : failed)
        err << "parlavox-datagen: cannot write " << path << '\n';
    return failed.isEmpty() ? 0 : 1;
}
