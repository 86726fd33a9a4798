// The data tree beside the program: every picture, sound and page the program asks for by
// name is there, and each one loads the way the program loads it.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <QWaveDecoder>

namespace {

// The root of the data tree, fixed by a preprocessor macro when the test is built; every relative
// path in this file is resolved against it.
const QString dataDir = QStringLiteral(PARLAVOX_DATA_DIR);

QString pathOf(const QString& relative) {
    // Joins with a forward slash, which Qt accepts on every platform, so every relative path here
    // is written with '/'.
    return dataDir + QLatin1Char('/') + relative;
}

// folder/0.ext .. folder/(count-1).ext: the numbered pictures the program loads by index.
QStringList series(const QString& folder, int count, const QString& ext) {
    QStringList out;
    // Names run from 0 to count-1 in order: series("icons/nav", 3, ".ico") gives icons/nav/0.ico,
    // icons/nav/1.ico and icons/nav/2.ico, and a count of zero gives an empty list.
    for (int i = 0; i < count; ++i)
        out << folder + QLatin1Char('/') + QString::number(i) + ext;
    return out;
}

// Gives 55 numbered icons across six folders plus eight fixed names, 63 paths in all. Both the
// existence test and the icon image test take their rows from this list, so an icon added here is
// checked both ways.
QStringList namedIcons() {
    const QString ico = QStringLiteral(".ico");
    return series(QStringLiteral("icons/nav"), 7, ico) +
           series(QStringLiteral("icons/trans"), 10, ico) +
           series(QStringLiteral("icons/dic"), 10, ico) +
           series(QStringLiteral("icons/read"), 5, ico) +
           series(QStringLiteral("icons/toolbar"), 21, ico) +
           series(QStringLiteral("icons/misc"), 2, ico) +
           QStringList{
               QStringLiteral("icons/toolbar/undo.ico"), QStringLiteral("icons/toolbar/redo.ico"),
               QStringLiteral("icons/misc/red.ico"),     QStringLiteral("icons/misc/green.ico"),
               QStringLiteral("icons/misc/grey.ico"),    QStringLiteral("icons/misc/agent.ico"),
               QStringLiteral("icons/misc/default.ico"), QStringLiteral("icons/parlavox.ico")};
}

// Menu pictures, with the items that are separator lines (numbered, but showing nothing).
struct MenuSeries {
    // Relative to the data tree and without a trailing slash; the separator lookup appends one
    // when matching.
    const char* folder;
    int count;
    // Indices within the series, compared with the numeric base name: 2 in the edit series means
    // images/edit/2.bmp.
    QList<int> separators;
};
// Five series with 40 pictures in all. Both menuPictures and the separator lookup read this table,
// so a count or separator changed here affects both tests.
const MenuSeries menuSeries[] = {
    {"images/view", 6, {}},        {"images/edit", 17, {2, 7, 10, 14}},
    {"images/help", 9, {1, 3, 6}}, {"images/cont", 3, {}},
    {"images/res", 5, {}},
};

QStringList menuPictures() {
    // Three single pictures come first, then every numbered series, giving 43 paths.
    QStringList out{QStringLiteral("images/exit.bmp"), QStringLiteral("images/access.bmp"),
                    QStringLiteral("images/fire.bmp")};
    for (const MenuSeries& s : menuSeries)
        out += series(QLatin1String(s.folder), s.count, QStringLiteral(".bmp"));
    return out;
}

const QStringList sounds{QStringLiteral("sounds/start.wav"), QStringLiteral("sounds/done.wav"),
                         QStringLiteral("sounds/balloon.wav"), QStringLiteral("sounds/click.wav")};

// These are only checked for existence and non-zero size, except the few that have a test of their
// own below.
const QStringList pages{QStringLiteral("misc/NoResults.htm"),
                        QStringLiteral("definitions/default.css"),
                        QStringLiteral("help/index.htm"),
                        QStringLiteral("help/files/troub.htm"),
                        QStringLiteral("help/files/xpfirewall.htm"),
                        QStringLiteral("help/files/prokey.htm"),
                        QStringLiteral("help/files/tips.htm"),
                        QStringLiteral("services.ini"),
                        QStringLiteral("updates/README.txt")};

// Reports whether any pixel is visible and differs from the background. Converting to ARGB32 makes
// pixel() carry alpha whatever the source format, and alpha is forced to 0xff on both sides so
// only the colour is compared: 0x80ff00ff against 0xffff00ff counts as background, and with
// background 0 an opaque black image counts as blank.
bool hasInk(const QImage& image, QRgb background) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb px = argb.pixel(x, y);
            if (qAlpha(px) > 0 && (px | 0xff000000) != (background | 0xff000000))
                return true;
        }
    return false;
}

// Returns an empty string when the file cannot be opened, so the callers' content checks fail
// rather than the test stopping; the bytes are decoded as UTF-8.
QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

class tst_DataTree : public QObject {
    Q_OBJECT

private slots:
    void namedFileIsThere_data();
    void namedFileIsThere();
    void foldersTheProgramWritesIntoExist();
    void iconHoldsSmallAndLargeImages_data();
    void iconHoldsSmallAndLargeImages();
    void menuPictureIsKeyedOnMagenta_data();
    void menuPictureIsKeyedOnMagenta();
    void handCursorLoads();
    void splashPictureLoads();
    void soundCueDecodes_data();
    void soundCueDecodes();
    void helpPageLinksResolve_data();
    void helpPageLinksResolve();
    void noResultsPageIsRecognisedByItsTitle();
    void servicesFileNamesTheThreeServices();
};

// One row for each file the program names, labelled with its relative path so a failure names the
// file.
void tst_DataTree::namedFileIsThere_data() {
    QTest::addColumn<QString>("relative");
    const QStringList all =
        namedIcons() + menuPictures() + sounds + pages +
        QStringList{QStringLiteral("images/splash.bmp"), QStringLiteral("cursors/hand.cur")};
    for (const QString& relative : all)
        QTest::newRow(qPrintable(relative)) << relative;
}

void tst_DataTree::namedFileIsThere() {
    QFETCH(QString, relative);
    const QFileInfo info(pathOf(relative));
    // isFile is false both for a missing path and for a folder of that name; the message gives the
    // full path.
    QVERIFY2(info.isFile(), qPrintable(info.filePath()));
    // A file that exists but is empty still fails.
    QVERIFY(info.size() > 0);
}

// Only the existence of each folder is checked, not whether it can be written.
void tst_DataTree::foldersTheProgramWritesIntoExist() {
    QVERIFY(QFileInfo(pathOf(QStringLiteral("temp"))).isDir());
    QVERIFY(QFileInfo(pathOf(QStringLiteral("definitions"))).isDir());
    QVERIFY(QFileInfo(pathOf(QStringLiteral("updates"))).isDir());
}

void tst_DataTree::iconHoldsSmallAndLargeImages_data() {
    QTest::addColumn<QString>("relative");
    for (const QString& relative : namedIcons())
        QTest::newRow(qPrintable(relative)) << relative;
}

void tst_DataTree::iconHoldsSmallAndLargeImages() {
    QFETCH(QString, relative);
    QImageReader reader(pathOf(relative));
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QList<QSize> sizes;
    // The do-while reads the current image before jumpToNextImage advances, so a file holding one
    // image is still read once.
    do {
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        // With background 0, an image made only of transparent or opaque black pixels counts as
        // blank.
        QVERIFY2(hasInk(image, 0), "an image of the icon is blank");
        sizes << image.size();
    } while (reader.jumpToNextImage());
    // Other sizes may also be present; only these two are required.
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
}

void tst_DataTree::menuPictureIsKeyedOnMagenta_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("separator");
    // For images/edit/7.bmp the prefix images/edit/ matches and the base name 7 is in {2, 7, 10,
    // 14}, so separator is true; images/exit.bmp matches no series and stays false. The trailing
    // slash stops one folder name from matching a longer one that begins with it.
    for (const QString& relative : menuPictures()) {
        bool separator = false;
        for (const MenuSeries& s : menuSeries)
            if (relative.startsWith(QLatin1String(s.folder) + QLatin1Char('/')))
                separator = s.separators.contains(QFileInfo(relative).baseName().toInt());
        QTest::newRow(qPrintable(relative)) << relative << separator;
    }
}

void tst_DataTree::menuPictureIsKeyedOnMagenta() {
    QFETCH(QString, relative);
    QFETCH(bool, separator);
    const QImage image(pathOf(relative));
    QVERIFY(!image.isNull());
    // Every menu picture, separator or not, must be exactly 16 by 16.
    QCOMPARE(image.size(), QSize(16, 16));
    // The menus key out magenta, so the corners (background) must be exactly that colour.
    QCOMPARE(image.pixel(0, 0) | 0xff000000, 0xffff00ffu);
    // A separator must show only magenta or transparency, while every other item must have at
    // least one visible pixel of another colour.
    QCOMPARE(hasInk(image, 0xffff00ff), !separator);
}

void tst_DataTree::handCursorLoads() {
    const QString path = pathOf(QStringLiteral("cursors/hand.cur"));
    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(32, 32));
    QVERIFY(hasInk(image, 0));
    // The hot spot sits on an opaque pixel, at the fingertip near the top.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first 14 bytes cover the six-byte cursor file header and the start of the first
    // directory entry, whose hot-spot x and y are the 16-bit words at offsets 10 and 12.
    const QByteArray head = file.read(14);
    QCOMPARE(head.size(), 14);
    // Little-endian: the bytes 0x05 0x01 give 0x0105.
    const auto word = [&head](int at) {
        return int(quint8(head[at])) | (int(quint8(head[at + 1])) << 8);
    };
    QCOMPARE(word(2), 2); // resource type: cursor
    const QPoint hotSpot(word(10), word(12));
    // The hot spot must lie within the top eight rows.
    QVERIFY(hotSpot.y() < 8);
    // Either the hot-spot pixel or the one just below it must be at least partly opaque.
    QVERIFY(qAlpha(image.pixel(hotSpot)) > 0 || qAlpha(image.pixel(hotSpot + QPoint(0, 1))) > 0);
}

void tst_DataTree::splashPictureLoads() {
    const QImage image(pathOf(QStringLiteral("images/splash.bmp")));
    QVERIFY(!image.isNull());
    // Any size of at least 320 by 200 passes.
    QVERIFY(image.width() >= 320 && image.height() >= 200);
}

void tst_DataTree::soundCueDecodes_data() {
    QTest::addColumn<QString>("relative");
    for (const QString& relative : sounds)
        QTest::newRow(qPrintable(relative)) << relative;
}

void tst_DataTree::soundCueDecodes() {
    QFETCH(QString, relative);
    QFile file(pathOf(relative));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QWaveDecoder decoder(&file);
    // Opening parses the WAV header; the format and duration below are read from it.
    QVERIFY(decoder.open(QIODevice::ReadOnly));
    QVERIFY(decoder.audioFormat().isValid());
    const QAudioFormat format = decoder.audioFormat();
    QVERIFY(format.sampleRate() >= 8000);
    QVERIFY(format.channelCount() >= 1);
    // Cues are short: heard, never in the way.
    QVERIFY2(decoder.duration() >= 10 && decoder.duration() <= 1000,
             qPrintable(QString::number(decoder.duration())));
    QByteArray pcm = decoder.readAll();
    QVERIFY(!pcm.isEmpty());
    // Counts zero bytes in the sample data, so this fails only when every byte is zero.
    QVERIFY2(pcm.count('\0') < pcm.size(), "the cue is silent");
}

void tst_DataTree::helpPageLinksResolve_data() {
    QTest::addColumn<QString>("page");
    // Walks help and all its subfolders for .htm files; each row is named by its path relative to
    // the data tree, such as help/files/tips.htm, while the column holds the full path.
    QDirIterator it(pathOf(QStringLiteral("help")), {QStringLiteral("*.htm")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString page = it.next();
        QTest::newRow(qPrintable(QDir(dataDir).relativeFilePath(page))) << page;
    }
}

void tst_DataTree::helpPageLinksResolve() {
    QFETCH(QString, page);
    const QString html = readText(page);
    // Every help page must have a non-empty title.
    QVERIFY(QRegularExpression(QStringLiteral("<title>[^<]+</title>")).match(html).hasMatch());
    // Only double-quoted href and src attributes are followed; the static pattern is compiled once
    // and shared by every row.
    static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
    for (auto m = link.globalMatch(html); m.hasNext();) {
        const QString target = m.next().captured(1);
        const QUrl url(target);
        if (!url.scheme().isEmpty())
            continue; // outside addresses are not part of the tree
        // A link with no path, such as "#top", points into the page itself; any other path is
        // resolved against the page's own folder, so "files/tips.htm" on help/index.htm names
        // help/files/tips.htm.
        const QString file =
            url.path().isEmpty() ? page : QFileInfo(page).dir().absoluteFilePath(url.path());
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(target));
        if (url.hasFragment()) {
            // The target must contain the anchor written exactly as name="…"; an id attribute does
            // not satisfy this check.
            const QString anchor = QStringLiteral("name=\"%1\"").arg(url.fragment());
            QVERIFY2(readText(file).contains(anchor), qPrintable(target));
        }
    }
}

void tst_DataTree::noResultsPageIsRecognisedByItsTitle() {
    const QString html = readText(pathOf(QStringLiteral("misc/NoResults.htm")));
    // The match is exact and case-sensitive, with no spaces inside the title.
    QVERIFY(html.contains(QStringLiteral("<title>NoResults</title>")));
}

void tst_DataTree::servicesFileNamesTheThreeServices() {
    // Keys read without a group come from the file's [General] section.
    QSettings services(pathOf(QStringLiteral("services.ini")), QSettings::IniFormat);
    QCOMPARE(services.status(), QSettings::NoError);
    for (const char* key : {"TranslationHome", "MakerSite"}) {
        const QUrl url(services.value(QLatin1String(key)).toString());
        // A scheme beginning with http accepts both http and https.
        QVERIFY2(url.isValid() && url.scheme().startsWith(QLatin1String("http")) &&
                     !url.host().isEmpty(),
                 key);
    }
    // A bare host (and port): the program adds the scheme and the search path itself.
    const QString host = services.value(QStringLiteral("DictionaryHost")).toString();
    QVERIFY(!host.isEmpty());
    QVERIFY(!host.contains(QLatin1Char('/')));
}

// Runs without a GUI application object; image files still load through QImage and QImageReader.
QTEST_GUILESS_MAIN(tst_DataTree)
#include "tst_datatree.moc"
