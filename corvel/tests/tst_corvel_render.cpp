// The corvel-render tool, run as a user runs it.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The tool's exit code, or -1 if it did not exit normally, together with all it wrote to standard
// error.
struct Run {
    int code;
    QString errors;
};

enum class Memory { AsTheMachineHas, Bounded };

// Bounded: the tool gets a few GiB, so that a huge allocation fails whatever the machine's
// overcommit policy. The address sanitizer reserves far more address space than any such
// bound for its shadow, so there its own allocation limit bounds the tool instead.
Run Render(const QStringList& arguments, Memory memory = Memory::AsTheMachineHas) {
    // Starts the tool at the CORVEL_RENDER path with the test's own environment, waits up to 30
    // seconds, and returns the outcome.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (memory == Memory::Bounded) {
#if defined(__SANITIZE_ADDRESS__)
        // Allocations above 4096 MiB return failure instead of aborting. Leak checking is off, so
        // a leak report at exit cannot change the exit code.
        env.insert("ASAN_OPTIONS",
                   "allocator_may_return_null=1:max_allocation_size_mb=4096:detect_leaks=0");
#else
        process.setChildProcessModifier([] {
            // rlim_t(4) << 30 is 4 GiB, used as both the soft and the hard address-space limit.
            // The modifier runs in the child before exec, so only the tool is bounded.
            const rlimit limit{rlim_t(4) << 30, rlim_t(4) << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        });
#endif
    }
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(CORVEL_RENDER), arguments);
    process.waitForFinished(30000);
    // A crash or kill becomes -1, so it can never match an expected exit code.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// Writes the text as UTF-8 to button.bag in dir and returns the path. Each call replaces the same
// file, and a failed write stops the whole run with qFatal.
QString WriteBag(const QTemporaryDir& dir, const QString& text) {
    const QString path = dir.filePath("button.bag");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
        qFatal("cannot write the bag");
    }
    return path;
}

} // namespace

class tst_corvel_render : public QObject {
    Q_OBJECT
private slots:
    void statesAsAPersonProducesThem_data();
    void statesAsAPersonProducesThem();
    void shapeAndSavedBag();
    void badInput_data();
    void badInput();
    void specialFilesAreRefusedNotWaitedFor();
    void outOfMemoryIsReportedAndTheButtonStillDrawn();
};

void tst_corvel_render::statesAsAPersonProducesThem_data() {
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QRgb>("pixel"); // at (0, 5) of an Office XP button, "Force Standard"
    QTest::newRow("up") << QStringList{"--state", "up"} << qRgb(192, 192, 192);
    QTest::newRow("over") << QStringList{"--state", "over"} << qRgb(0, 0, 128);
    QTest::newRow("down") << QStringList{"--state", "down"} << qRgb(0, 0, 128);
    QTest::newRow("disabled") << QStringList{"--state", "disabled"} << qRgb(192, 192, 192);
}

// Each row renders the same captionless 40x20 bag in one state and samples one pixel. "over" and
// "down" expect the same colour there, as do "up" and "disabled".
void tst_corvel_render::statesAsAPersonProducesThem() {
    QFETCH(QStringList, flags);
    QFETCH(QRgb, pixel);
    QTemporaryDir dir;
    const QString bag = WriteBag(dir, "BTYPE=9\nCOLTYPE=3\nTX=\n");
    const QString out = dir.filePath("out.png");
    const Run run = Render(QStringList{"--bag", bag, "--size", "40x20", "--out", out} + flags);
    QCOMPARE(run.code, 0);
    const QImage image(out);
    QCOMPARE(image.size(), QSize(40, 20));
    QCOMPARE(image.pixel(0, 5), pixel);
}

// Renders in design mode, with focus and as default, writing the picture, the shape mask and a
// saved bag. It then renders the saved bag with the same flags and expects an identical image.
void tst_corvel_render::shapeAndSavedBag() {
    QTemporaryDir dir;
    const QString bag = WriteBag(dir, "BTYPE=13\nTX=Oval &Go\nFX=1\n");
    const QString saved = dir.filePath("saved.bag");
    const Run run =
        Render({"--bag", bag, "--size", "60x30", "--out", dir.filePath("o.png"), "--mask-out",
                dir.filePath("m.png"), "--save-bag", saved, "--design", "--focus", "--default"});
    QCOMPARE(run.code, 0);
    const QImage mask(dir.filePath("m.png"));
    // Black at the corner and white at the centre: the shape cuts the corner away and keeps the
    // middle.
    QCOMPARE(mask.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(mask.pixel(30, 15), qRgb(255, 255, 255));
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The saved text keeps the caption's "&" as written and puts ENAB=True straight after TX. FX=1
    // from the input bag survives as well.
    QVERIFY(text.contains("BTYPE=13\nTX=Oval &Go\nENAB=True\n"));
    QVERIFY(text.contains("\nFX=1\n"));
    // The saved bag gives the same button again.
    const Run again = Render({"--bag", saved, "--size", "60x30", "--out", dir.filePath("p.png"),
                              "--design", "--focus", "--default"});
    QCOMPARE(again.code, 0);
    QCOMPARE(QImage(dir.filePath("p.png")), QImage(dir.filePath("o.png")));
}

// Command-line errors exit with 2, and a bag that cannot be read exits with 1. The message only
// has to appear somewhere in standard error.
void tst_corvel_render::badInput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("no size") << QStringList{"--bag", "b", "--out", "o.png"} << 2 << "required";
    // "0x9" has the right form but a width below 1.
    QTest::newRow("bad size") << QStringList{"--bag", "b", "--size", "0x9", "--out", "o"} << 2
                              << "WxH";
    QTest::newRow("bad state") << QStringList{"--state", "pressed"} << 2 << "up, over";
    QTest::newRow("unknown") << QStringList{"--colour"} << 2 << "unknown argument";
    QTest::newRow("missing bag") << QStringList{"--bag", "/nonexistent/b", "--size",
                                                "9x9",   "--out",          "o.png"}
                                 << 1 << "cannot read";
    // /dev/zero exists, so it passes the tool's existence check. It must then be refused as not a
    // regular file rather than read without end.
    QTest::newRow("device as bag") << QStringList{"--bag", "/dev/zero", "--size", "9x9",
                                                  "--out", "o.png"}
                                   << 1 << "cannot read \"/dev/zero\": not a regular file";
}

void tst_corvel_render::badInput() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    const Run run = Render(arguments);
    QCOMPARE(run.code, code);
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
}

// A FIFO with no writer would block an open for reading, so the tool must refuse it by its file
// type. As the bag it fails with exit code 1. As a picture named in the bag it is reported, yet
// the 40x20 image is still written.
void tst_corvel_render::specialFilesAreRefusedNotWaitedFor() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString out = dir.filePath("o.png");
    // As the bag: nothing to restore from.
    Run run = Render({"--bag", fifo, "--size", "9x9", "--out", out});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.errors.contains("cannot read \"" + fifo + "\": not a regular file"),
             qPrintable(run.errors));
    // As a picture the bag names: the button is drawn without it.
    const QString bag = WriteBag(dir, "BTYPE=9\nTX=Go\nPICN=pipe\n");
    run = Render({"--bag", bag, "--size", "40x20", "--out", out});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.errors.contains("not a regular file"), qPrintable(run.errors));
    QCOMPARE(QImage(out).size(), QSize(40, 20));
}

void tst_corvel_render::outOfMemoryIsReportedAndTheButtonStillDrawn() {
    QTemporaryDir dir;
    // A bag far larger than memory, without taking any room on disk.
    const QString bag = dir.filePath("huge.bag");
    {
        QFile file(bag);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 1 << 42 bytes is 4 TiB. On a file system that cannot hold a file that large, resize
        // fails and the test is skipped rather than failed.
        if (!file.resize(qint64(1) << 42))
            QSKIP("the file system holds no file that large");
    }
    const QString out = dir.filePath("o.png");
    // Under the bound, the read must fail with "out of memory" reported against the bag's path.
    // The button is still drawn at full size, and the exit code is 1.
    const Run run = Render({"--bag", bag, "--size", "40x20", "--out", out}, Memory::Bounded);
    QCOMPARE(run.code, 1);
    QVERIFY2(run.errors.contains("cannot read \"" + bag + "\": out of memory"),
             qPrintable(run.errors));
    QCOMPARE(QImage(out).size(), QSize(40, 20));
}

QTEST_MAIN(tst_corvel_render)
#include "tst_corvel_render.moc"
