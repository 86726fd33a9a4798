// The property bag's text form and the button's restore and save through it.

#include "BagTextCodec.h"
#include "ColorMath.h"
#include "CorvelTestSupport.h"
#include "corvel/TextPropertyBag.h"

#include <QTemporaryDir>
#include <QTest>

using namespace corvel;

namespace {

// Writes a solid-colour picture and returns its full path. A failed save ends the test program,
// because the tests that follow have nothing to compare without it.
QString WritePicture(const QString& dir, const QString& name, const QColor& color, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir + QLatin1Char('/') + name;
    if (!image.save(path)) {
        qFatal("cannot write a test picture");
    }
    return path;
}

} // namespace

class tst_corvel_bag : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void linesEscapesAndFonts();
    void readsTypedValuesAndReportsBadOnes();
    void bagWithOnlyTheTypeRestoresDefaults();
    void restoreSaveRestoreGivesTheSameControl();
    void savesEveryKeyInOrder();
    void pictureOverIsKeptUnderPich();
    void pointerAndHandRules_data();
    void pointerAndHandRules();
    void missingPictureIsReportedAndTheRestApplied();
    void fileProblemsAreReported();
    void pictureWithoutFileTravelsInline();
    void extentsSizeTheControl();
};

// The rows show the accepted range, from -2147483648 up to 4294967295. Decimal may carry
// surrounding spaces and hex may use either case. Just past either end, a bare prefix, words and
// empty text are all rejected.
void tst_corvel_bag::numbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::newRow("decimal") << "12" << true << qint64(12);
    QTest::newRow("negative") << " -5 " << true << qint64(-5);
    QTest::newRow("hex system colour") << "0x8000000F" << true << qint64(0x8000000F);
    QTest::newRow("hex lower case") << "0xff00ff" << true << qint64(0xFF00FF);
    QTest::newRow("largest unsigned") << "4294967295" << true << qint64(4294967295LL);
    QTest::newRow("beyond 32 bits") << "4294967296" << false << qint64(0);
    QTest::newRow("hex beyond 32 bits") << "0x100000000" << false << qint64(0);
    QTest::newRow("below int32") << "-2147483649" << false << qint64(0);
    QTest::newRow("bare prefix") << "0x" << false << qint64(0);
    QTest::newRow("words") << "twelve" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
}

void tst_corvel_bag::numbers() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    const auto parsed = bagtext::ParseNumber(text);
    QCOMPARE(parsed.has_value(), ok);
    // The value is compared only when a number is expected, because rejected input yields no
    // value.
    if (ok) {
        QCOMPARE(*parsed, value);
    }
}

void tst_corvel_bag::linesEscapesAndFonts() {
    // Mixes CRLF and LF endings with a comment, a blank line, a line with no '=' and a line with
    // an empty key. The later "tx" replaces the value of "TX" in its first place and keeps the
    // first spelling of the key. PICN splits at its first '=' only.
    const auto parsed = bagtext::Parse(
        "# a comment\r\nBTYPE=9\r\n\r\nTX= Save &As \nnot a pair\n=x\ntx=Again\nPICN=a=b.png");
    QCOMPARE(parsed.entries.size(), 3);
    QCOMPARE(parsed.entries[0].value, QStringLiteral("9"));
    QCOMPARE(parsed.entries[1].key, QStringLiteral("TX"));
    QCOMPARE(parsed.entries[1].value, QStringLiteral("Again")); // later duplicate, in place
    QCOMPARE(parsed.entries[2].value, QStringLiteral("a=b.png"));
    // The two problems are the line with no '=' and the one with an empty key.
    QCOMPARE(parsed.problems.size(), 2);

    // Holds backslashes, a newline, a carriage return and a literal backslash-n, all of which must
    // survive the round trip.
    const QString tricky = QStringLiteral("C:\\temp\\new\nline\r\\n");
    QCOMPARE(bagtext::Unescape(bagtext::Escape(tricky)), tricky);
    // An unknown escape and a trailing lone backslash are left as written.
    QCOMPARE(bagtext::Unescape(QStringLiteral("a\\tb\\")), QStringLiteral("a\\tb\\"));

    // Spaces around the fields are trimmed and flags match in any case. FormatFont writes
    // lower-case flags with no spaces.
    const auto font = bagtext::ParseFont(QStringLiteral("DejaVu Sans, 9.5 ,bold,UNDERLINE"));
    QVERIFY(font);
    QCOMPARE(font->family, QStringLiteral("DejaVu Sans"));
    QCOMPARE(font->points, 9.5);
    QVERIFY(font->bold && font->underline && !font->italic && !font->strikeout);
    QCOMPARE(bagtext::FormatFont(*font), QStringLiteral("DejaVu Sans,9.5,bold,underline"));
    // Rejected fonts: a family without a size, an empty family, a zero or negative size, an
    // unknown flag and a size that is not a number.
    for (const char* bad : {"DejaVu Sans", ",9", "Sans,0", "Sans,-3", "Sans,9,heavy", "Sans,nan"}) {
        QVERIFY2(!bagtext::ParseFont(QString::fromLatin1(bad)), bad);
    }
}

void tst_corvel_bag::readsTypedValuesAndReportsBadOnes() {
    TextPropertyBag bag(QStringLiteral("ENAB=false\nFX=maybe\nBCOL=0x8000000F\nMPTR=65547\n"
                                       "TX=a\\nb\nFONT=Serif\nFOCUSR=1"));
    QCOMPARE(bag.ReadProperty("ENAB", true), QVariant(false));
    // Keys match in any case. "maybe" does not fit the int default, so the default comes back and
    // a problem is recorded, beginning with the key as it was asked for.
    QCOMPARE(bag.ReadProperty("fx", 7), QVariant(7));
    QCOMPARE(bag.ReadProperty("BCOL", QVariant::fromValue<quint32>(0)).toUInt(), 0x8000000Fu);
    // 65547 is 65536 + 11, so read as a short it becomes 11, and no problem is recorded for it.
    QCOMPARE(bag.ReadProperty("MPTR", QVariant::fromValue<short>(0)).value<short>(), short(11));
    QCOMPARE(bag.ReadProperty("TX", QString()), QVariant(QStringLiteral("a\nb")));
    // "Serif" has no size, so it is rejected and the given default font is returned.
    QCOMPARE(bag.ReadProperty("FONT", QFont("Mono")).value<QFont>().family(),
             QStringLiteral("Mono"));
    QCOMPARE(bag.ReadProperty("FOCUSR", false), QVariant(true));
    // A missing key returns the default and is not counted among the problems.
    QCOMPARE(bag.ReadProperty("MISSING", 42), QVariant(42));
    QCOMPARE(bag.Problems().size(), 2); // FX and FONT
    QVERIFY(bag.Problems()[0].startsWith("fx"));
}

void tst_corvel_bag::bagWithOnlyTheTypeRestoresDefaults() {
    TestHost host;
    ButtonWindow w(&host);
    // Every property set here differs from its default, so the restore must visibly put each one
    // back.
    w.button->SetCaption("Changed");
    w.button->SetSpecialEffect(Corvel::cbEngraved);
    w.button->SetCheckBoxBehaviour(true);
    w.button->SetValue(true);
    w.button->SetMaskColor(RGB(1, 2, 3));
    // Cleared so that only notifications caused by the restore would show up in the final check.
    host.notified.clear();
    QVERIFY(w.button->RestoreFromBagText(QStringLiteral("BTYPE=9")));
    Corvel& b = *w.button;
    QCOMPARE(b.ButtonType(), 9);
    QCOMPARE(b.Caption(), QString());
    QVERIFY(b.Enabled());
    QCOMPARE(b.ColorScheme(), 1);
    QVERIFY(b.ShowFocusRect());
    // The default face and text colours are system colours 15 and 18, passed through
    // TranslateColor.
    const CorvelColor face = TranslateColor(SystemColor(15));
    const CorvelColor text = TranslateColor(SystemColor(18));
    QCOMPARE(b.BackColor(), face);
    QCOMPARE(b.BackOver(), face);
    QCOMPARE(b.ForeColor(), text);
    QCOMPARE(b.ForeOver(), text);
    QCOMPARE(b.MaskColor(), 0xC0C0C0u);
    QVERIFY(b.PictureNormal().IsNull() && b.PictureOver().IsNull() && b.MouseIcon().IsNull());
    QVERIFY(!b.SoftBevel() && !b.UseGreyscale() && !b.HandPointer() && !b.CheckBoxBehaviour() &&
            !b.Value());
    QVERIFY(b.UseMaskColor());
    QCOMPARE(b.SpecialEffect(), 0);
    QCOMPARE(b.PicturePosition(), 0);
    QCOMPARE(b.MousePointer(), short(0));
    QVERIFY(host.notified.isEmpty());
}

void tst_corvel_bag::restoreSaveRestoreGivesTheSameControl() {
    QTemporaryDir dir;
    WritePicture(dir.path(), "n.png", QColor(10, 20, 30), QSize(16, 16));
    WritePicture(dir.path(), "o.ico", QColor(200, 20, 30), QSize(16, 16));
    // The caption's escaped newline, "&&" and "&" must come back unchanged. BCOLO holds a
    // system-colour value that must be kept untranslated, and FCOL is given in decimal.
    const QString text = QStringLiteral(
        "BTYPE=3\nTX=Line one\\nTwo && &Three\nENAB=False\nFONT=DejaVu Sans,11,italic\n"
        "COLTYPE=2\nFOCUSR=False\nBCOL=0x00336699\nBCOLO=0x80000005\nFCOL=255\nFCOLO=0x00FF0000\n"
        "MCOL=0x00FF00FF\nMPTR=11\nPICN=n.png\nPICH=o.ico\nUMCOL=False\nSOFT=True\nPICPOS=4\n"
        "NGREY=True\nFX=3\nHAND=False\nCHECK=True\nVALUE=True\n");
    ButtonWindow first;
    QVERIFY(first.button->RestoreFromBagText(text, dir.path()));
    // Saving against the same directory as restoring makes picture paths relative. Restoring that
    // save and saving again must give the identical text.
    const QString saved = first.button->SaveToBagText(dir.path());
    ButtonWindow second;
    QVERIFY(second.button->RestoreFromBagText(saved, dir.path()));
    QCOMPARE(second.button->SaveToBagText(dir.path()), saved);
    const Corvel& b = *second.button;
    QCOMPARE(b.Caption(), QStringLiteral("Line one\nTwo && &Three"));
    QCOMPARE(b.ButtonType(), 3);
    QVERIFY(!b.Enabled());
    QCOMPARE(b.FontName(), QStringLiteral("DejaVu Sans"));
    QCOMPARE(b.FontSize(), short(11));
    QVERIFY(b.FontItalic() && !b.FontBold());
    QCOMPARE(b.BackColor(), 0x336699u);
    QCOMPARE(b.BackOver(), 0x80000005u);
    QCOMPARE(b.ForeColor(), 255u);
    QCOMPARE(b.MousePointer(), short(11));
    QCOMPARE(b.PictureNormal().Image().pixel(3, 3), qRgb(10, 20, 30));
    QVERIFY(b.PictureOver().IsIcon());
    // The stored source path stays relative to the bag's directory.
    QCOMPARE(b.PictureOver().SourcePath(), QStringLiteral("o.ico"));
    QVERIFY(b.SoftBevel() && b.UseGreyscale() && b.CheckBoxBehaviour() && b.Value());
    QVERIFY(!b.UseMaskColor() && !b.ShowFocusRect() && !b.HandPointer());
    QCOMPARE(b.SpecialEffect(), 3);
    QCOMPARE(b.PicturePosition(), 4);
    QCOMPARE(b.ColorScheme(), 2);
    QCOMPARE(b.size(), first.button->size());
}

void tst_corvel_bag::savesEveryKeyInOrder() {
    ButtonWindow w;
    TextPropertyBag bag;
    // A default control written into an empty bag gives this fixed key order.
    w.button->WriteProperties(bag);
    // Pictures that are none are left out of the bag.
    QCOMPARE(bag.Keys(),
             (QStringList{"BTYPE",  "TX",    "ENAB",  "FONT", "COLTYPE", "FOCUSR", "BCOL",
                          "BCOLO",  "FCOL",  "FCOLO", "MCOL", "MPTR",    "UMCOL",  "SOFT",
                          "PICPOS", "NGREY", "FX",    "HAND", "CHECK",   "VALUE"}));
    // Booleans are written as True or False, and colours as 0x followed by eight hex digits.
    QCOMPARE(bag.RawValue("ENAB"), QStringLiteral("True"));
    QCOMPARE(bag.RawValue("MCOL"), QStringLiteral("0x00C0C0C0"));
}

void tst_corvel_bag::pictureOverIsKeptUnderPich() {
    QTemporaryDir dir;
    const QString over = WritePicture(dir.path(), "over.png", QColor(1, 2, 3), QSize(8, 8));
    ButtonWindow w;
    QVERIFY(w.button->SetPictureOver(over));
    // An empty bag whose base directory is the temporary folder, so the picture's path is written
    // relative to it.
    TextPropertyBag bag(QString(), dir.path());
    w.button->WriteProperties(bag);
    QCOMPARE(bag.RawValue("PICH"), QStringLiteral("over.png"));
    QVERIFY(!bag.Contains("PICO"));
    ButtonWindow again;
    again.button->ReadProperties(bag);
    QCOMPARE(again.button->PictureOver().Image().pixel(0, 0), qRgb(1, 2, 3));
}

void tst_corvel_bag::pointerAndHandRules_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<short>("pointer");
    QTest::addColumn<bool>("icon");
    // HAND=True overrides MPTR: the pointer becomes 99 and a mouse icon is set, giving a bitmap
    // cursor. Otherwise pointer 11 shows as the wait cursor.
    QTest::newRow("pointer as read") << "MPTR=11\nHAND=False" << short(11) << false;
    QTest::newRow("hand wins") << "MPTR=11\nHAND=True" << short(99) << true;
}

void tst_corvel_bag::pointerAndHandRules() {
    QFETCH(QString, text);
    QFETCH(short, pointer);
    QFETCH(bool, icon);
    ButtonWindow w;
    QVERIFY(w.button->RestoreFromBagText(text));
    QCOMPARE(w.button->MousePointer(), pointer);
    QCOMPARE(!w.button->MouseIcon().IsNull(), icon);
    QCOMPARE(w.button->cursor().shape(), icon ? Qt::BitmapCursor : Qt::WaitCursor);
}

void tst_corvel_bag::missingPictureIsReportedAndTheRestApplied() {
    ButtonWindow w;
    QStringList problems;
    // The restore reports failure, yet every readable key is still applied, including TX after the
    // missing picture.
    QVERIFY(!w.button->RestoreFromBagText("BTYPE=7\nPICN=nowhere.png\nTX=Still here",
                                          QDir::tempPath(), &problems));
    QCOMPARE(problems.size(), 1);
    QVERIFY(problems[0].contains("nowhere.png"));
    QCOMPARE(w.button->ButtonType(), 7);
    QCOMPARE(w.button->Caption(), QStringLiteral("Still here"));
    QVERIFY(w.button->PictureNormal().IsNull());
}

void tst_corvel_bag::fileProblemsAreReported() {
    QTemporaryDir dir;
    QFile file(dir.filePath("b.bag"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The second line has no '=', which gives one problem while BTYPE is still applied.
    file.write("BTYPE=4\nthis line is no pair\n");
    file.close();
    ButtonWindow w;
    QStringList problems;
    QVERIFY(!w.button->RestoreFromBagFile(file.fileName(), &problems));
    QCOMPARE(problems.size(), 1);
    QCOMPARE(w.button->ButtonType(), 4);
    // A missing file also fails. The check on the first entry expects the list to be refilled
    // rather than appended to.
    QVERIFY(!w.button->RestoreFromBagFile(dir.filePath("none.bag"), &problems));
    QVERIFY(problems[0].contains("none.bag"));
}

void tst_corvel_bag::pictureWithoutFileTravelsInline() {
    // An image with no file behind it is saved inline as base64 PNG. It is compared after
    // conversion, since the reloaded format may differ.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(7, 8, 9));
    ButtonWindow w;
    w.button->SetPictureNormal(image);
    const QString text = w.button->SaveToBagText();
    QVERIFY(text.contains("PICN=data:image/png;base64,"));
    ButtonWindow again;
    QVERIFY(again.button->RestoreFromBagText(text));
    QCOMPARE(again.button->PictureNormal().Image().convertToFormat(QImage::Format_RGB32), image);
}

void tst_corvel_bag::extentsSizeTheControl() {
    ButtonWindow w;
    // Extent keys written in lower case with a leading underscore still set the control's size,
    // and BTYPE after them is applied as well.
    QVERIFY(w.button->RestoreFromBagText("_extentx=3175\n_extenty=847\nBTYPE=2"));
    QCOMPARE(w.button->size(), QSize(120, 32));
}

// QTEST_MAIN provides the application object that the shown windows need.
QTEST_MAIN(tst_corvel_bag)
#include "tst_corvel_bag.moc"
