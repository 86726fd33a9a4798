// Following a reading in the box it comes from: where the spoken words stand in the box's
// document (through CR LF, the Reader's cleaning, speech tags, a selection's start and a
// web page's text laid out apart from its view), a real reading of the Editor page marking its
// words as they are heard without touching the box (framed inside its selection), an edit that
// stops the marking, and the preference that turns it off.
#include "core/Preferences.h"
#include "core/modMain.h"
#include "editor/clsUndo.h"
#include "pages/editor/EditorPage.h"
#include "pages/reader/ReaderPage.h"
#include "pages/translator/TranslatorPage.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/agent/AgentCharacters.h"
#include "platform/richtext/RichTextBox.h"
#include "speech/ReaderText.h"
#include "speech/SpokenWordMark.h"
#include "support/DesktopScript.h"
#include "support/FakeHost.h"
#include "widgets/TextBox.h"

#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <platform/browser/WebBrowser.h>

using platform::richtext::RichTextBox;

namespace {

// The document's text in [start, end), paragraph breaks as "\n".
QString Slice(const QTextDocument& document, int start, int end) {
    QTextCursor span(const_cast<QTextDocument*>(&document));
    span.setPosition(start);
    span.setPosition(end, QTextCursor::KeepAnchor);
    return span.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

// Whether a word's start is framed over the box's view (the box paints its selection over
// the mark).
bool Framed(RichTextBox& box, int start) {
    QTextCursor at(box.document());
    at.setPosition(start);
    const QPoint point = box.cursorRect(at).center();
    const auto children = box.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return std::any_of(children.begin(), children.end(), [&](QWidget* child) {
        return child->isVisible() && child->geometry().contains(point);
    });
}

// The one word the box marks, or nothing.
QString MarkedIn(QWidget* box) {
    QList<QTextEdit::ExtraSelection> marks;
    if (auto* edit = qobject_cast<QTextEdit*>(box))
        marks = edit->extraSelections();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        marks = plain->extraSelections();
    if (marks.size() != 1)
        return marks.isEmpty() ? QString() : QStringLiteral("<%1 marks>").arg(marks.size());
    return marks.first().cursor.selectedText();
}

const QString Tags = QStringLiteral("\\Spd=250\\\\Pit=100\\");

} // namespace

class FollowAlongTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<FakeHost> host_;

private slots:
    void init() {
        script_ = std::make_unique<DesktopScript>();
        modMain::SettingsPath = script_->configHome() + "/Parlavox/settings.ini";
        host_ = std::make_unique<FakeHost>();
    }
    void cleanup() {
        host_.reset();
        script_.reset();
    }

    // Each word, found in the spoken text in turn, maps to its place in the document. The
    // spoken text starts with speech tags that the mapping skips by its start.
    void wordsMapToTheDocument_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QList<int>>("starts");
        QTest::addColumn<QStringList>("marked");
        const QString cleaned = "a **bold** word --and two==x |pipe end";
        QTest::newRow("plain") << "One two three" << 0 << "One two three"
                               << QStringList{"One", "two", "three"} << QList<int>{0, 4, 8}
                               << QStringList{"One", "two", "three"};
        QTest::newRow("CR LF against paragraph breaks")
            << "first line\n\nsecond line" << 0 << "first line\r\n\r\nsecond line"
            << QStringList{"line", "second", "line"} << QList<int>{6, 12, 19}
            << QStringList{"line", "second", "line"};
        // Cleaned: "a bold word and twoxpipe end".
        QTest::newRow("the Reader's cleaning")
            << cleaned << 0 << ReaderText::Clean(cleaned)
            << QStringList{"bold", "word", "and", "twoxpipe", "end"}
            << QList<int>{4, 11, 18, 22, 35}
            << QStringList{"bold", "word", "and", "two==x |pipe", "end"};
        QTest::newRow("a selection's start")
            << "read this. read this part" << 11 << "read this part"
            << QStringList{"read", "this", "part"} << QList<int>{11, 16, 21}
            << QStringList{"read", "this", "part"};
        QTest::newRow("surrogate pairs")
            << QString::fromUtf8("smile \xF0\x9F\x98\x80 then \xF0\x9D\x90\x81old end") << 0
            << QString::fromUtf8("smile \xF0\x9F\x98\x80 then \xF0\x9D\x90\x81old end")
            << QStringList{QString::fromUtf8("\xF0\x9F\x98\x80"), "then",
                           QString::fromUtf8("\xF0\x9D\x90\x81old"), "end"}
            << QList<int>{6, 9, 14, 20}
            << QStringList{QString::fromUtf8("\xF0\x9F\x98\x80"), "then",
                           QString::fromUtf8("\xF0\x9D\x90\x81old"), "end"};
        QTest::newRow("a speech tag inside the text")
            << "Wait \\Pau=300\\ then go" << 0 << "Wait  then go"
            << QStringList{"Wait", "then", "go"} << QList<int>{0, 15, 20}
            << QStringList{"Wait", "then", "go"};
        // A word the document does not hold loses the way: nothing after it is marked.
        QTest::newRow("a word not in the document")
            << "alpha beta gamma" << 0 << "alpha delta beta gamma"
            << QStringList{"alpha", "delta", "beta"} << QList<int>{0, -1, -1}
            << QStringList{"alpha", "", ""};
    }
    void wordsMapToTheDocument() {
        QFETCH(QString, document);
        QFETCH(int, from);
        QFETCH(QString, spoken);
        QFETCH(QStringList, words);
        QFETCH(QList<int>, starts);
        QFETCH(QStringList, marked);
        QTextDocument doc;
        doc.setPlainText(document);
        SpokenTextMap map(&doc, from);
        map.SetSpoken(Tags + spoken, Tags.size());
        qsizetype at = 0;
        for (int i = 0; i < words.size(); ++i) {
            at = spoken.indexOf(words[i], at);
            QVERIFY(at >= 0);
            const int end = int(at + words[i].size());
            int start = -1, stop = -1;
            const bool found = map.Map(int(at), end, &start, &stop);
            at = end;
            QCOMPARE(found, starts[i] >= 0);
            if (!found)
                continue;
            QCOMPARE(start, starts[i]);
            QCOMPARE(Slice(doc, start, stop), marked[i]);
        }
    }

    // The Translator page reads its translation box, whose text has CR LF line breaks: the
    // words the character reports are marked in the box, one at a time.
    void translationBoxMarksTheSpokenWords() {
        TranslatorPage page(*host_, host_->Page());
        page.Text2->SetText("Bonjour\r\nle monde");
        page.ReadTranslation();
        QCOMPARE(host_->SpokenFrom.size(), 1);
        QCOMPARE(host_->SpokenFrom[0].box, page.Text2);
        SpokenWordMark mark;
        mark.Follow(host_->SpokenFrom[0].box, host_->SpokenFrom[0].from);
        const QString spoken = host_->Spoken[0];
        const qsizetype tags = spoken.indexOf("Bonjour");
        mark.Word(spoken, tags, 0, 7);
        QCOMPARE(MarkedIn(page.Text2), QString("Bonjour"));
        mark.Word(spoken, tags, 12, 17);
        QCOMPARE(MarkedIn(page.Text2), QString("monde"));
        mark.End();
        QCOMPARE(MarkedIn(page.Text2), QString());
    }

    // The Reader's web preview reads the page's text, laid out apart from its view: its
    // words are marked in the view all the same, through headings, lists and tables.
    void webPreviewMarksTheSpokenWords() {
        ReaderPage page(*host_, host_->Page());
        host_->Window()->show();
        QTemporaryDir dir;
        const QString file = dir.filePath("page.html");
        QFile html(file);
        QVERIFY(html.open(QIODevice::WriteOnly));
        html.write("<html><body><h1>Title here</h1><p>First <b>bold</b> -- paragraph.</p>"
                   "<ul><li>One item</li><li>Two items</li></ul><table><tr><td>Cell A</td>"
                   "<td>Cell B</td></tr></table><p>Last words.</p></body></html>");
        html.close();
        auto* browser = platform::browser::WebBrowser::In(page.WB3);
        QSignalSpy complete(browser, &platform::browser::WebBrowser::DocumentComplete);
        page.Option1_Click(2);
        browser->Navigate2(file);
        QVERIFY(complete.wait(5000));
        page.Corvel6_Click(1);
        QCOMPARE(host_->SpokenFrom.size(), 1);
        QCOMPARE(host_->SpokenFrom[0].box, page.WB3);
        auto* view = page.WB3->findChild<QTextEdit*>();
        QVERIFY(view);
        SpokenWordMark mark;
        mark.Follow(host_->SpokenFrom[0].box, host_->SpokenFrom[0].from);
        const QString spoken = host_->Spoken[0];
        const qsizetype tags = spoken.indexOf("Title");
        qsizetype at = tags;
        for (const QString word :
             {"Title", "bold", "paragraph", "item", "Two", "Cell", "B", "Last", "words"}) {
            at = spoken.indexOf(QRegularExpression("\\b" + word + "\\b"), at);
            QVERIFY(at >= 0);
            mark.Word(spoken, tags, int(at - tags), int(at - tags + word.size()));
            QCOMPARE(MarkedIn(view), word);
            at += word.size();
        }
    }

    // A real reading of an Editor selection: the words are marked in order from the
    // selection on, the box keeps its selection, undo history and modified state, and
    // the mark goes when the reading ends or is stopped.
    void editorReadingMarksWordsInOrder() {
        EditorPage page(*host_, host_->Page());
        page.BuildMenu(new QMenuBar(host_->Window()));
        page.ConnectHandlers();
        page.BindUndoEngine();
        host_->Window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(host_->Window()));
        RichTextBox& box = *page.RichTextBox2;
        box.SetText("Not this. Read these five short words.\r\nNor this.");
        box.SetSelStart(10);
        box.SetSelLength(28);
        QTRY_VERIFY(!page.Undo->Timer()->isActive());
        const int undoSteps = page.Undo->UndoCount();
        box.document()->setModified(false);
        page.MnuRead_Click(0);
        QCOMPARE(host_->SpokenFrom.size(), 1);
        QCOMPARE(host_->SpokenFrom[0].box, &box);
        QCOMPARE(host_->SpokenFrom[0].from, 10);

        platform::agent::AgentCharacters characters;
        characters.Load("reader",
                        QCoreApplication::applicationDirPath() + "/data/updates/rodovo.acs");
        const auto character = characters.Character("reader");
        SpokenWordMark mark;
        QStringList words;
        connect(&mark, &SpokenWordMark::Marked, this, [&](int start, int end) {
            QCOMPARE(MarkedIn(&box), Slice(*box.document(), start, end));
            QCOMPARE(box.SelStart(), 10);
            QCOMPARE(box.SelLength(), 28);
            QVERIFY(Framed(box, start));
            words << MarkedIn(&box);
        });
        QSignalSpy finished(character.get(), &platform::agent::AgentCharacter::SpeakingFinished);
        mark.Follow(host_->SpokenFrom[0].box, host_->SpokenFrom[0].from, character.get());
        character->Speak(host_->Spoken[0]);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY2(words.size() >= 3, qPrintable(words.join(',')));
        const QStringList all = {"Read", "these", "five", "short", "words"};
        qsizetype next = 0;
        for (const QString& word : words) {
            const qsizetype at = all.indexOf(QString(word).remove(u'.'), next);
            QVERIFY2(at >= next, qPrintable(words.join(',')));
            next = at + 1;
        }
        QCOMPARE(MarkedIn(&box), QString());
        QVERIFY(box.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
        QCOMPARE(box.SelStart(), 10);
        QCOMPARE(box.SelLength(), 28);
        QVERIFY(!page.Undo->Timer()->isActive());
        QCOMPARE(page.Undo->UndoCount(), undoSteps);
        QVERIFY(!box.document()->isModified());

        // Stopped at its first word, the mark goes at once.
        QSignalSpy marked(&mark, &SpokenWordMark::Marked);
        mark.Follow(&box, 10, character.get());
        character->Speak(host_->Spoken[0]);
        QTRY_VERIFY_WITH_TIMEOUT(!marked.isEmpty(), 20000);
        QVERIFY(!MarkedIn(&box).isEmpty());
        character->StopAll();
        QCOMPARE(MarkedIn(&box), QString());
    }

    // Typing into the box while it is read stops the marking: no word after it is marked,
    // however the text moved.
    void anEditStopsTheMarking() {
        RichTextBox box;
        box.SetText("one two three four");
        SpokenWordMark mark;
        mark.Follow(&box);
        const QString spoken = Tags + box.Text();
        mark.Word(spoken, Tags.size(), 0, 3);
        QCOMPARE(MarkedIn(&box), QString("one"));
        QTextCursor typing(box.document());
        typing.insertText("zero ");
        QCOMPARE(MarkedIn(&box), QString());
        mark.Word(spoken, Tags.size(), 4, 7);
        QCOMPARE(MarkedIn(&box), QString());
        QCOMPARE(box.Text(), QString("zero one two three four"));
    }

    // Turned off (and kept apart from the settings file), nothing is marked; a missing
    // preference means on.
    void thePreferenceTurnsItOff() {
        QVERIFY(Preferences::MarkSpokenWord());
        Preferences::SetMarkSpokenWord(false);
        QVERIFY(!Preferences::MarkSpokenWord());
        QVERIFY(!QFile::exists(modMain::SettingsPath));
        RichTextBox box;
        box.SetText("one two");
        SpokenWordMark mark;
        mark.Follow(&box);
        mark.Word(Tags + "one two", Tags.size(), 0, 3);
        QCOMPARE(MarkedIn(&box), QString());
        Preferences::SetMarkSpokenWord(true);
        mark.Follow(&box);
        mark.Word(Tags + "one two", Tags.size(), 0, 3);
        QCOMPARE(MarkedIn(&box), QString("one"));
    }
};

QTEST_MAIN(FollowAlongTest)
#include "tst_follow_along.moc"
