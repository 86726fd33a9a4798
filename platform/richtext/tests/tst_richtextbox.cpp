/*
 * Exercises RichTextBox, a text box over a QTextDocument that hands out text with CR LF line
 * breaks while the document keeps one character per break, so positions are translated in both
 * directions. Each private slot builds its own boxes and checks one area: position mapping,
 * selection edits, character and paragraph formats, RTF round trips, search, file load and save
 * with numbered errors, key and change signals, scrolling, wrapping, and the background load of
 * long content. The load tests shrink the load sizes through a scoped guard that puts back the
 * sizes it found. Data-driven checks pair a _data slot with the slot of the same name.
 */
#include "platform/NumberedError.h"
#include "platform/richtext/RichTextBox.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using platform::richtext::RichTextBox;
namespace rt = platform::richtext;

namespace {

// Long documents in small: the first kilobyte shows at once, more than 8 KB after it loads
// in the background, a kilobyte a step, so a load takes many steps.
class SmallLoadSizes {
public:
    // Keeps the sizes in force when the guard is made, so the destructor can restore exactly those
    // and later tests see no change.
    SmallLoadSizes() : saved_(RichTextBox::BackgroundLoad()) {
        RichTextBox::SetBackgroundLoad({1024, 8 * 1024, 1024});
    }
    // Restoring in the destructor holds even when a QCOMPARE fails and returns early from the
    // test.
    ~SmallLoadSizes() { RichTextBox::SetBackgroundLoad(saved_); }

private:
    // The load sizes in force before this guard changed them.
    RichTextBox::LoadSizes saved_;
};

} // namespace

// QtTest runs each private slot as a test function, in the order declared here.
class TestRichTextBox : public QObject {
    Q_OBJECT
private slots:
    void textUsesCrLfAndPositionsCountIt();
    void selectionMapsAcrossLineBreaks();
    void rtfRoundTripKeepsTheDocument();
    void selRtfInsertsFormattedText();
    void mixedSelectionHasNoSingleValue();
    void paragraphFormatting();
    void find_data();
    void find();
    void loadAndSaveFiles();
    void keyDownCanCancelAKey();
    void changeAndSelChangeSignals();
    void firstVisibleLineAndLineScroll();
    void wordWrapSwitch();
    void longRtfLoadsInTheBackground();
    void aLongTextKeepsItsTextUntilEdited();
    void otherWritersDocumentsKeepTheirWords_data();
    void otherWritersDocumentsKeepTheirWords();
};

// The lone LF and the lone CR both come out as CR LF, so the 11-character input becomes 14
// characters and 4 blocks; TextLength must count the two-character breaks too.
void TestRichTextBox::textUsesCrLfAndPositionsCountIt() {
    RichTextBox box;
    box.SetText(QStringLiteral("ab\r\ncd\nef\rgh"));
    QCOMPARE(box.Text(), QStringLiteral("ab\r\ncd\r\nef\r\ngh"));
    QCOMPARE(box.TextLength(), box.Text().size());
    QCOMPARE(box.document()->blockCount(), 4);
    // 'c' is the fifth character of the text handed out.
    for (int external : {0, 1, 2, 4, 5, 6, 8, 14}) {
        // Round-tripping an external position through the document must give it back. Position 3
        // sits between a CR and its LF, which has no document position of its own, so it is let
        // through.
        const int doc = box.ToDocumentPosition(external);
        QVERIFY2(box.FromDocumentPosition(doc) == external || external == 3,
                 qPrintable(QString::number(external)));
    }
    // External 4 is 'c', after "ab" and a two-character break; the document spends one character
    // on the break, so 'c' is at 3.
    QCOMPARE(box.ToDocumentPosition(4), 3);
    QCOMPARE(box.ToDocumentPosition(3), 2); // between CR and LF: the end of the line
    QCOMPARE(box.GetLineFromChar(9), 2);
    QCOMPARE(box.GetLineIndex(2), 8);
}

void TestRichTextBox::selectionMapsAcrossLineBreaks() {
    RichTextBox box;
    box.SetText(QStringLiteral("one\r\ntwo\r\nthree"));
    // Position 5 is the 't' of "two"; 8 characters cover "two", one CR LF and "thr", so external
    // counts include both break characters.
    box.SetSelStart(5);
    box.SetSelLength(8);
    QCOMPARE(box.SelStart(), 5);
    QCOMPARE(box.SelLength(), 8);
    QCOMPARE(box.SelText(), QStringLiteral("two\r\nthr"));
    // Four external characters replace eight, giving "one\r\n2\r\n3ee".
    box.SetSelText(QStringLiteral("2\r\n3"));
    QCOMPARE(box.Text(), QStringLiteral("one\r\n2\r\n3ee"));
    QCOMPARE(box.SelStart(), 9); // the caret follows the inserted text
    QCOMPARE(box.SelLength(), 0);
}

void TestRichTextBox::rtfRoundTripKeepsTheDocument() {
    RichTextBox box;
    box.SetText(QStringLiteral("Bold italic under strike red big font\r\ncentred\r\nright\r\n"
                               "bullet a\r\nbullet b\r\nindented\r\n\r\ncaf\u00e9 \u20ac \u4e2d"));
    // Find with rtfMatchCase selects the word, which is how the formatting calls below get their
    // range.
    auto select = [&box](const QString& word) {
        QVERIFY(box.Find(word, 0, -1, rt::rtfMatchCase) >= 0);
    };
    // The comma runs the selection first, then formats just that word.
    select(QStringLiteral("Bold")), box.SetSelBold(true);
    select(QStringLiteral("italic")), box.SetSelItalic(true);
    select(QStringLiteral("under")), box.SetSelUnderline(true);
    select(QStringLiteral("strike")), box.SetSelStrikeThru(true);
    select(QStringLiteral("red")), box.SetSelColor(QColor(255, 0, 0));
    select(QStringLiteral("big")), box.SetSelFontSize(18);
    select(QStringLiteral("font")), box.SetSelFontName(QStringLiteral("DejaVu Serif"));
    select(QStringLiteral("centred")), box.SetSelAlignment(rt::rtfCenter);
    select(QStringLiteral("right")), box.SetSelAlignment(rt::rtfRight);
    // From the start of "bullet a", 17 characters run across the break into the "bullet b"
    // paragraph, so both paragraphs get the bullet.
    select(QStringLiteral("bullet a")), box.SetSelLength(17), box.SetSelBullet(true);
    select(QStringLiteral("indented")), box.SetSelIndent(737);

    // Saved once and reused as the reference for every later comparison.
    const QString rtf = box.TextRTF();
    QVERIFY(rtf.startsWith(QStringLiteral("{\\rtf1")));
    // Paragraph ends in the RTF are written with CR LF after \par.
    QVERIFY(rtf.contains(QStringLiteral("\\par\r\n")));
    RichTextBox copy;
    copy.SetTextRTF(rtf);
    QCOMPARE(copy.Text(), box.Text());
    // Loading and saving again must produce the identical RTF string, not just the same text.
    QCOMPARE(copy.TextRTF(), rtf);
    RichTextBox fromBytes;
    // The byte form must load to the same RTF as the string form.
    fromBytes.SetTextRTFBytes(box.TextRTFBytes());
    QCOMPARE(fromBytes.TextRTF(), rtf);

    auto at = [&copy](const QString& word) {
        QVERIFY(copy.Find(word, 0, -1, rt::rtfMatchCase) >= 0);
    };
    at(QStringLiteral("Bold"));
    QCOMPARE(copy.SelBold(), std::optional<bool>(true));
    at(QStringLiteral("italic"));
    QCOMPARE(copy.SelItalic(), std::optional<bool>(true));
    at(QStringLiteral("under"));
    QCOMPARE(copy.SelUnderline(), std::optional<bool>(true));
    at(QStringLiteral("strike"));
    QCOMPARE(copy.SelStrikeThru(), std::optional<bool>(true));
    at(QStringLiteral("red"));
    QCOMPARE(copy.SelColor(), std::optional<QColor>(QColor(255, 0, 0)));
    at(QStringLiteral("big"));
    QCOMPARE(copy.SelFontSize(), std::optional<double>(18));
    at(QStringLiteral("font"));
    QCOMPARE(copy.SelFontName(), std::optional<QString>(QStringLiteral("DejaVu Serif")));
    at(QStringLiteral("centred"));
    QCOMPARE(copy.SelAlignment(), std::optional<int>(rt::rtfCenter));
    at(QStringLiteral("right"));
    QCOMPARE(copy.SelAlignment(), std::optional<int>(rt::rtfRight));
    at(QStringLiteral("bullet b"));
    QCOMPARE(copy.SelBullet(), std::optional<bool>(true));
    at(QStringLiteral("indented"));
    QCOMPARE(copy.SelIndent(), std::optional<int>(737));
    // The euro sign sits in the last paragraph, which was never bulleted, so the value is false
    // rather than unknown.
    at(QStringLiteral("\u20ac"));
    QCOMPARE(copy.SelBullet(), std::optional<bool>(false));

    // Not RTF at all: taken as plain text.
    copy.SetTextRTF(QStringLiteral("just text\r\nlines"));
    QCOMPARE(copy.Text(), QStringLiteral("just text\r\nlines"));
}

void TestRichTextBox::selRtfInsertsFormattedText() {
    RichTextBox source;
    // Only the selected word is turned into RTF; the "keep" around it stays out of the piece.
    source.SetText(QStringLiteral("keep BOLD keep"));
    source.Find(QStringLiteral("BOLD"));
    source.SetSelBold(true);
    const QString piece = source.SelRTF();

    RichTextBox box;
    // Selecting the '|' and setting SelRTF replaces it, giving "aBOLDb" with the bold kept.
    box.SetText(QStringLiteral("a|b"));
    box.SetSelStart(1);
    box.SetSelLength(1);
    box.SetSelRTF(piece);
    QCOMPARE(box.Text(), QStringLiteral("aBOLDb"));
    box.Find(QStringLiteral("BOLD"));
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
}

void TestRichTextBox::mixedSelectionHasNoSingleValue() {
    RichTextBox box;
    box.SetText(QStringLiteral("plain bold"));
    box.Find(QStringLiteral("bold"));
    box.SetSelBold(true);
    box.SetSelColor(Qt::blue);
    box.SetSelFontSize(14);
    box.SetSelStart(0);
    box.SetSelLength(box.TextLength());
    // The whole text mixes plain and bold, black and blue, default and 14 point, so each reads as
    // nullopt.
    QCOMPARE(box.SelBold(), std::nullopt);
    QCOMPARE(box.SelColor(), std::nullopt);
    QCOMPARE(box.SelFontSize(), std::nullopt);
    // Nothing was made italic, so every character agrees and the value is a definite false.
    QCOMPARE(box.SelItalic(), std::optional<bool>(false));
    // No font was ever set, so the name is the same across the text and has a value.
    QVERIFY(box.SelFontName().has_value());
    // Turning a mixed selection bold makes all of it bold.
    box.SetSelBold(true);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    // An empty selection reads the insertion point.
    box.SetSelStart(2);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
}

void TestRichTextBox::paragraphFormatting() {
    RichTextBox box;
    box.SetText(QStringLiteral("one\r\ntwo\r\nthree"));
    box.SetSelStart(0);
    // Six characters are "one", CR LF and 't', so the bullet applies to the first two paragraphs.
    box.SetSelLength(6); // "one" and part of "two"
    box.SetSelBullet(true);
    QCOMPARE(box.SelBullet(), std::optional<bool>(true));
    box.SetSelLength(box.TextLength());
    // "three" has no bullet, so across all three paragraphs the answer is mixed.
    QCOMPARE(box.SelBullet(), std::nullopt);
    box.SetSelBullet(true);
    QCOMPARE(box.SelBullet(), std::optional<bool>(true));
    // Bulleting all paragraphs at once puts them in one shared list, not one list per paragraph.
    QCOMPARE(box.document()->firstBlock().textList(), box.document()->lastBlock().textList());
    // A hanging indent is set before the bullet is removed, and removing it must still leave every
    // paragraph unbulleted.
    box.SetSelHangingIndent(200);
    box.SetSelBullet(false);
    QCOMPARE(box.SelBullet(), std::optional<bool>(false));

    box.SetSelStart(0);
    // With no selection, the indent applies to the paragraph holding the caret; position 6 lies in
    // "two".
    box.SetSelIndent(737);
    box.SetSelStart(6);
    box.SetSelIndent(1474);
    box.SetSelStart(0);
    box.SetSelLength(6);
    // The six-character selection spans paragraphs indented 737 and 1474, so no single value.
    QCOMPARE(box.SelIndent(), std::nullopt);
    box.SetSelStart(0);
    // Collapsing the selection reads the indent of the paragraph at the caret.
    QCOMPARE(box.SelIndent(), std::optional<int>(737));
}

void TestRichTextBox::find_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("found");

    // Positions in this text: "ABC" at 0, "abcd" at 4, the break at 8 and 9, the last "abc" at 10.
    const QString text = QStringLiteral("ABC abcd\r\nabc");
    QTest::newRow("case folded") << text << "abc" << 0 << 0 << 0;
    QTest::newRow("match case") << text << "abc" << 0 << int(rt::rtfMatchCase) << 4;
    // From 1, "abcd" at 4 is not a whole word, so the first whole-word match is at 10.
    QTest::newRow("whole word") << text << "abc" << 1 << int(rt::rtfWholeWord) << 10;
    // The only case-exact whole "ABC" is at 0, before the start, so nothing is found.
    QTest::newRow("both") << text << "ABC" << 1 << int(rt::rtfWholeWord | rt::rtfMatchCase) << -1;
    // The search from 5 skips the "abc" inside "abcd" and lands past the two-character break at
    // 10.
    QTest::newRow("after line break") << text << "abc" << 5 << 0 << 10;
    QTest::newRow("not there") << text << "xyz" << 0 << 0 << -1;
    QTest::newRow("start past end") << text << "abc" << 99 << 0 << -1;
    QTest::newRow("empty") << text << "" << 0 << 0 << -1;
}

void TestRichTextBox::find() {
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(int, start);
    QFETCH(int, options);
    QFETCH(int, found);
    RichTextBox box;
    box.SetText(text);
    // The end argument is passed as -1 in every row.
    QCOMPARE(box.Find(what, start, -1, options), found);
    if (found >= 0) {
        QCOMPARE(box.SelStart(), found);
        // A hit selects exactly the searched text, so SelLength equals its length.
        QCOMPARE(box.SelLength(), what.size());
    }
    // No highlight leaves the selection alone.
    box.SetSelStart(0);
    if (found >= 0) {
        // With rtfNoHighlight the position is still returned, but the collapsed selection set just
        // above stays as it was.
        QCOMPARE(box.Find(what, start, -1, options | rt::rtfNoHighlight), found);
        QCOMPARE(box.SelLength(), 0);
    }
}

void TestRichTextBox::loadAndSaveFiles() {
    QTemporaryDir dir;
    RichTextBox box;
    box.SetText(QStringLiteral("first\r\nsecond caf\u00e9"));
    box.Find(QStringLiteral("second"));
    box.SetSelItalic(true);
    const QString rtfPath = dir.filePath(QStringLiteral("doc.rtf"));
    const QString txtPath = dir.filePath(QStringLiteral("doc.txt"));
    box.SaveFile(rtfPath);
    // SaveFile without a type writes RTF; rtfText writes plain text.
    box.SaveFile(txtPath, rt::rtfText);

    RichTextBox loaded;
    loaded.LoadFile(rtfPath);
    // The RTF file must load back to exactly the RTF that was saved, formats included.
    QCOMPARE(loaded.TextRTF(), box.TextRTF());
    loaded.LoadFile(txtPath, rt::rtfText);
    QCOMPARE(loaded.Text(), box.Text());
    // A text file asked for as RTF still loads, as plain text.
    loaded.LoadFile(txtPath);
    // A plain file given to the default RTF load still yields the same text.
    QCOMPARE(loaded.Text(), box.Text());

    // Windows Latin-1 text that is not UTF-8.
    QFile latin(dir.filePath(QStringLiteral("latin.txt")));
    QVERIFY(latin.open(QIODevice::WriteOnly));
    // Bytes that are not valid UTF-8; the load must read them as Windows code page 1252.
    latin.write("caf\xe9 \x80");
    latin.close();
    loaded.LoadFile(latin.fileName(), rt::rtfText);
    QCOMPARE(loaded.Text(), QStringLiteral("caf\u00e9 \u20ac"));

    try {
        loaded.LoadFile(dir.filePath(QStringLiteral("missing.rtf")));
        QFAIL("no error for a missing file");
    } catch (const platform::NumberedError& e) {
        // A missing file surfaces as a NumberedError with number 53.
        QCOMPARE(e.Number(), 53L);
    }
    try {
        box.SaveFile(dir.filePath(QStringLiteral("no/such/folder.rtf")));
        QFAIL("no error for an unwritable path");
    } catch (const platform::NumberedError& e) {
        // A path in a folder that does not exist surfaces as a NumberedError with number 75.
        QCOMPARE(e.Number(), 75L);
    }
}

void TestRichTextBox::keyDownCanCancelAKey() {
    RichTextBox box;
    // Key clicks go to a shown widget.
    box.show();
    QList<QPair<int, int>> seen;
    // The handler receives the key code by reference; setting it to 0 makes the box drop that key.
    connect(&box, &RichTextBox::KeyDown, &box, [&seen](int& code, int shift) {
        seen.append({code, shift});
        // Letter keys arrive as upper-case codes, so 'Q' catches the typed 'q'.
        if (code == 'Q')
            code = 0;
    });
    QTest::keyClicks(&box, QStringLiteral("aqb"));
    QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
    // The 'q' was cancelled, so only "ab" reaches the text.
    QCOMPARE(box.Text(), QStringLiteral("ab"));
    QCOMPARE(seen.at(0), (QPair<int, int>('A', 0)));
    // The Left key arrives as 37 and Shift as 1 in the second argument.
    QCOMPARE(seen.last(), (QPair<int, int>(37, 1)));
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    // Control arrives as 2.
    QCOMPARE(seen.last(), (QPair<int, int>('Z', 2)));
    // Shift+Enter starts a paragraph, so the text still counts CR LF.
    QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&box, QStringLiteral("c"));
    QCOMPARE(box.Text(), QStringLiteral("ab\r\nc"));
}

void TestRichTextBox::changeAndSelChangeSignals() {
    RichTextBox box;
    box.show();
    QSignalSpy change(&box, &RichTextBox::Change);
    QSignalSpy sel(&box, &RichTextBox::SelChange);
    QTest::keyClicks(&box, QStringLiteral("xy"));
    // One Change per typed character; SelChange may fire more often, so only a floor is checked.
    QCOMPARE(change.count(), 2);
    QVERIFY(sel.count() >= 2);
    change.clear();
    sel.clear();
    QTest::keyClick(&box, Qt::Key_Left);
    // Moving the caret changes the selection but not the content.
    QCOMPARE(change.count(), 0);
    QCOMPARE(sel.count(), 1);
    box.SetSelStart(0);
    box.SetSelLength(2);
    box.SetSelBold(true); // a format change is a change
    QCOMPARE(change.count(), 1);
    change.clear();
    // Replacing the content from RTF counts as a single change.
    box.SetTextRTF(box.TextRTF());
    QCOMPARE(change.count(), 1);
    change.clear();
    {
        // While the group lives, the three insertions raise no Change; its destruction raises
        // exactly one for all of them.
        const RichTextBox::EditGroup group(box);
        for (int i = 0; i < 3; ++i) {
            box.SetSelStart(box.TextLength());
            box.SetSelText(QStringLiteral("z"));
        }
        QCOMPARE(change.count(), 0);
    }
    QCOMPARE(change.count(), 1);
    QVERIFY(box.Text().endsWith(QStringLiteral("zzz")));
}

void TestRichTextBox::firstVisibleLineAndLineScroll() {
    RichTextBox box;
    // A fixed size makes the visible area small enough for 200 lines to scroll.
    box.resize(300, 200);
    box.show();
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    box.SetText(lines.join(QStringLiteral("\r\n")));
    QCOMPARE(box.GetFirstVisibleLine(), 0);
    box.LineScroll(50);
    QCOMPARE(box.GetFirstVisibleLine(), 50);
    box.LineScroll(-20);
    QCOMPARE(box.GetFirstVisibleLine(), 30);
    // One line per paragraph, since short lines do not wrap in 300 pixels.
    QCOMPARE(box.GetLineCount(), 200);
}

void TestRichTextBox::wordWrapSwitch() {
    RichTextBox box;
    box.resize(200, 200);
    box.show();
    // 300 characters on one paragraph, far wider than 200 pixels.
    box.SetText(QString(QStringLiteral("word ")).repeated(60));
    box.SetWordWrap(false);
    QVERIFY(!box.WordWrap());
    // Without wrapping the paragraph is one line, and the horizontal scroll bar must reach its
    // end.
    QCOMPARE(box.GetLineCount(), 1);
    QVERIFY(box.horizontalScrollBar()->maximum() > 0); // the long line can be reached
    box.SetWordWrap(true);
    QVERIFY(box.WordWrap());
    QVERIFY(box.GetLineCount() > 3);
    // With wrapping, line numbers count display lines, so character 250 is on a later line whose
    // start is at or before 250 and the next line starts after it.
    const int line = box.GetLineFromChar(250);
    QVERIFY(line > 0);
    QVERIFY(box.GetLineIndex(line) <= 250);
    QVERIFY(box.GetLineIndex(line + 1) > 250);
}

void TestRichTextBox::aLongTextKeepsItsTextUntilEdited() {
    // More than is built before the box shows, with what the text gives out differently:
    // line breaks of each kind, no-break spaces, tabs.
    const SmallLoadSizes sizes;
    QString text;
    for (int i = 0; text.size() < 20'000; ++i)
        text += QStringLiteral("line %1\tx\u00A0y\r\nz\u2028w\n").arg(i);
    // What Text must give: CR LF and U+2028 first fold to LF, then every LF becomes CR LF, and
    // no-break spaces become spaces; tabs stay.
    QString expected = text;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QChar::LineSeparator, u'\n')
        .replace(QStringLiteral("\n"), QStringLiteral("\r\n"))
        .replace(QChar::Nbsp, u' ');
    RichTextBox box;
    box.SetText(text);
    QVERIFY(box.Loading());
    QString led = QStringLiteral("lead ");
    // AppendText adds the whole text to the string it is given, even while the document is still
    // being built.
    box.AppendText(led);
    QCOMPARE(led, QStringLiteral("lead ") + expected);
    // The load finishes between events, so QTRY keeps processing them for up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!box.Loading(), 20000);
    QCOMPARE(box.Text(), expected);
    // Edits and a change of format: each is the text's from then on.
    box.SetSelStart(0);
    box.SetSelText(QStringLiteral("new "));
    QCOMPARE(box.Text(), QStringLiteral("new ") + expected);
    box.SetSelStart(0);
    box.SetSelLength(4);
    box.SetSelText(QString());
    QCOMPARE(box.Text(), expected);
    box.SetSelStart(5);
    box.SetSelLength(3);
    // Bolding changes formats, not characters, so the text read afterwards must be unchanged.
    box.SetSelBold(true);
    QCOMPARE(box.Text(), expected);
    // New content replaces the old text outright.
    box.SetText(QStringLiteral("short"));
    QCOMPARE(box.Text(), QStringLiteral("short"));

    // Typed into while it still loads: the text is the document's, then and once loaded.
    RichTextBox typed;
    typed.SetText(text);
    QVERIFY(typed.Loading());
    // Writing straight into the document during the load must show up in Text at once and survive
    // the rest of the load.
    QTextCursor(typed.document()).insertText(QStringLiteral("typed "));
    QCOMPARE(typed.Text(), QStringLiteral("typed ") + expected);
    QTRY_VERIFY_WITH_TIMEOUT(!typed.Loading(), 20000);
    QCOMPARE(typed.Text(), QStringLiteral("typed ") + expected);
}

void TestRichTextBox::longRtfLoadsInTheBackground() {
    // Bulleted paragraphs, more than is built before the box shows.
    const SmallLoadSizes sizes;
    const int paragraphs = 100;
    RichTextBox source;
    QStringList lines;
    for (int i = 0; i < paragraphs; ++i)
        lines << QStringLiteral("paragraph %1 ").arg(i) + QString(300, u'x');
    const QString text = lines.join(QStringLiteral("\r\n"));
    source.SetText(text);
    QVERIFY(source.Loading());
    // Text is answered from the string given, while the document is still loading.
    QCOMPARE(source.Text(), text);
    QVERIFY(source.Loading()); // the text is known before the load ends
    source.SetSelStart(0);
    source.SetSelLength(source.TextLength());
    source.SetSelBullet(true);
    const QString rtf = source.TextRTF();

    RichTextBox box;
    QSignalSpy change(&box, &RichTextBox::Change);
    box.SetTextRTF(rtf);
    QVERIFY(box.Loading());
    // Only the first part has been built, so fewer blocks than paragraphs exist yet.
    QVERIFY(box.document()->blockCount() < paragraphs);
    // Setting the content raises one Change; the background steps must add none.
    QCOMPARE(change.count(), 1);
    // The rest arrives between events, without announcing itself as edits.
    QTRY_VERIFY_WITH_TIMEOUT(!box.Loading(), 20000);
    QCOMPARE(change.count(), 1);
    QCOMPARE(box.document()->blockCount(), paragraphs);
    QCOMPARE(box.Text(), source.Text());
    // One list across the steps the load was made in.
    QVERIFY(box.document()->lastBlock().textList() != nullptr);
    // The steps must join one list, or the RTF saved after the load would differ.
    QCOMPARE(box.document()->lastBlock().textList(), box.document()->firstBlock().textList());
    QCOMPARE(box.TextRTF(), rtf);

    // Whatever reads the whole text waits for the rest; a new content drops the old load.
    RichTextBox reader;
    reader.SetTextRTF(rtf);
    QVERIFY(reader.Loading());
    // Reading the whole text or its length finishes the load on the spot, so Loading is false
    // right after.
    QCOMPARE(reader.Text(), source.Text());
    QCOMPARE(reader.TextLength(), source.TextLength());
    QVERIFY(!reader.Loading());
    QCOMPARE(reader.Text(), source.Text());
    reader.SetTextRTF(rtf);
    QVERIFY(reader.Loading());
    // New content cancels the pending load at once.
    reader.SetText(QStringLiteral("short"));
    QVERIFY(!reader.Loading());
    // The dropped load's steps, had any been left, would have come by the time another
    // load has run to its end.
    RichTextBox other;
    other.SetTextRTF(rtf);
    QTRY_VERIFY_WITH_TIMEOUT(!other.Loading(), 20000);
    // Had the cancelled load's steps run, they would have replaced "short" by now.
    QCOMPARE(reader.Text(), QStringLiteral("short"));
}

void TestRichTextBox::otherWritersDocumentsKeepTheirWords_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("linked");
    QTest::addColumn<QString>("href");
    QTest::newRow("AbiWord") << QStringLiteral("abiword-fields-lists.rtf")
                             << QStringList{QStringLiteral("Next: Multiple ABIs, Previous: Simple "
                                                           "Example, Up: Using libfoo [Index]"),
                                            QStringLiteral("1.\tFirst item\r\n2.\tSecond item"),
                                            QStringLiteral("Link item")}
                             << QStringLiteral("Multiple ABIs") << QStringLiteral("multiple.html");
    QTest::newRow("pandoc") << QStringLiteral("pandoc-notes-table.rtf")
                            << QStringList{QStringLiteral("here.1"), QStringLiteral("A\tB"),
                                           QStringLiteral("1\u00a0The note text.")}
                            << QStringLiteral("link to the site")
                            << QStringLiteral("https://example.org/a?b=1");
    QTest::newRow("office suite")
        << QStringLiteral("writer-lists-notes.rtf")
        << QStringList{QStringLiteral("Quarterly notes\r\nPage 1"),
                       QStringLiteral(
                           "1.\tOpen the form.\r\na)\tFill in the name.\r\n2.\tSend it1."),
                       QStringLiteral("Text in a frame"),
                       QStringLiteral("1 By the end of the month.")}
        << QStringLiteral("form") << QStringLiteral("https://example.org/form");
}

// A document loaded the way the Editor and Reader pages load one: every word in its text,
// links as links, and saving and loading it again keeps them.
void TestRichTextBox::otherWritersDocumentsKeepTheirWords() {
    QFETCH(QString, file);
    QFETCH(QStringList, words);
    QFETCH(QString, linked);
    QFETCH(QString, href);
    RichTextBox box;
    // RICHTEXT_FIXTURES names the folder the sample RTF files are read from.
    box.LoadFile(QStringLiteral(RICHTEXT_FIXTURES "/") + file);
    // The box hands out no-break spaces as spaces.
    for (QString w : words)
        QVERIFY2(box.Text().contains(w.replace(QChar(0xA0), u' ')), qPrintable(w));

    auto hrefAt = [](const RichTextBox& b, const QString& text) {
        const QTextCursor found = b.document()->find(text);
        // QTextDocument::find gives a null cursor on no match; the marker string then makes the
        // comparison fail with a readable value.
        return found.isNull() ? QStringLiteral("(not found)") : found.charFormat().anchorHref();
    };
    QCOMPARE(hrefAt(box, linked), href);

    RichTextBox again;
    // Saving and loading again must keep text, link and the RTF itself.
    again.SetTextRTF(box.TextRTF());
    QCOMPARE(again.Text(), box.Text());
    QCOMPARE(hrefAt(again, linked), href);
    QCOMPARE(again.TextRTF(), box.TextRTF());
}

// Creates the application object the widgets need and runs the slots of TestRichTextBox.
QTEST_MAIN(TestRichTextBox)
#include "tst_richtextbox.moc"
