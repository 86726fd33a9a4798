// A person without a mouse: every key goes to the control that has the focus, as a
// keyboard sends it, and the test knows only the controls' names. One translation and one
// dictionary lookup from start to end; no box holds the keyboard captive; Escape closes
// the program's own windows.
#include "core/modMain.h"
#include "speech/modSettings.h"
#include "pages/dictionary/DefinitionStore.h"
#include "pages/dictionary/DictionaryPage.h"
#include "shell/Form1.h"
#include "editor/frmPreview.h"
#include "pages/translator/TranslationExchange.h"
#include "platform/browser/NetworkState.h"
#include "platform/browser/WebBrowser.h"
#include "platform/richtext/RichTextBox.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "support/DesktopScript.h"
#include "support/LocalHttpServer.h"
#include "translation/LanguagePairs.h"
#include "widgets/TextBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <corvel/Corvel.h>

namespace {

QString FormField(const QByteArray& body, const QString& name) {
    QByteArray plusDecoded = body;
    plusDecoded.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(plusDecoded)).queryItemValue(name, QUrl::FullyDecoded);
}

// The translation service's form and result, and the dictionary's word pages.
void Serve(LocalHttpServer& site) {
    QByteArray options;
    for (const auto& pair : LanguagePairs::All())
        options += QByteArray("<option value=") + pair.code + ">" + pair.display;
    const QByteArray home = "<html><body><form name=frmTrText method=post action=/result>"
                            "<select name=lp>" +
                            options + "</select><textarea name=trtext></textarea></form></body></html>";
    site.on("/", [home](const LocalHttpServer::Request&) { return LocalHttpServer::Answer{200, home}; });
    site.on("/result", [](const LocalHttpServer::Request& r) {
        const QString result = FormField(r.body, "lp") + ":" + FormField(r.body, "trtext");
        return LocalHttpServer::Answer{200, "<textarea name=p>first</textarea><textarea name=p>" +
                                                result.toHtmlEscaped().toUtf8() + "</textarea>"};
    });
    site.on("/search", [](const LocalHttpServer::Request& r) {
        const QByteArray w = r.queryValue("q").toHtmlEscaped().toUtf8();
        return LocalHttpServer::Answer{
            200, "<html><body><h2 style=\"margin-bottom: 2em;\"><b>" + w + "</b> the meaning of " +
                     w + "\r\n<td width=\"120\" align=\"center\">\n</body></html>"};
    });
}

} // namespace

class KeyboardOnlyTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<LocalHttpServer> site_;
    std::unique_ptr<Form1> form_;
    QTemporaryDir definitions_;

    QString status() const { return form_->StatusBar1->Panel(1)->Text(); }
    static QWidget* focused() { return QApplication::focusWidget(); }
    static QString focusedName() { return focused() ? focused()->objectName() : QString(); }

    // A key as the keyboard sends it: to whatever has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = focused();
        QVERIFY2(target, "nothing has the focus");
        QTest::keyClick(target, key, modifiers);
    }
    static void type(const QString& text) {
        QWidget* target = focused();
        QVERIFY2(target, "nothing has the focus");
        QTest::keyClicks(target, text);
    }
    // Tab until the named control has the focus; a box that keeps the Tab fails here.
    static void tabTo(const QString& name) {
        for (int i = 0; i < 80 && focusedName() != name; ++i) {
            press(Qt::Key_Tab);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(focusedName(), name);
    }

private slots:
    void initTestCase() {
        script_ = std::make_unique<DesktopScript>();
        modSettings::SetEndProgram([] {});
        platform::browser::SetOnlineOverride(true);
        DefinitionStore::SetFolder(definitions_.path());
        site_ = std::make_unique<LocalHttpServer>();
        Serve(*site_);
        form_ = std::make_unique<Form1>();
        form_->Form_Load();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->Form_Activate();
        form_->Translator->Exchange().SetHomePage(site_->url("/"));
        form_->Dictionary->SetDictionaryHost(site_->hostAndPort());
        // Messages appear as plain boxes, where the script answers them.
        modSettings::Settings().AgentOn = QStringLiteral("0");
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    void cleanupTestCase() {
        form_.reset();
        site_.reset();
        DefinitionStore::SetFolder({});
        platform::browser::SetOnlineOverride(std::nullopt);
        script_.reset();
    }

    void translationByKeyboardOnly() {
        form_->Corvel7.at(0)->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space); // the Translator page
        tabTo("Combo1");
        QComboBox* pairs = form_->Translator->Combo1;
        for (int i = 0; i < pairs->count() && pairs->currentText() != "English to French"; ++i)
            press(Qt::Key_Down);
        QCOMPARE(pairs->currentText(), QString("English to French"));
        tabTo("Text1");
        type("good morning");
        press(Qt::Key_Tab); // Tab leaves the box and types nothing into it
        QCOMPARE(form_->Translator->Text1->Text(), QString("good morning"));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), form_->Translator->Text1);
        // Tabbing in selects the text; the caret goes to its end.
        QTRY_VERIFY(form_->Translator->Text1->textCursor().hasSelection());
        press(Qt::Key_End);
        press(Qt::Key_L, Qt::AltModifier); // "Trans&late"
        QTRY_COMPARE(status(), QString("Translation Completed..."));
        QCOMPARE(form_->Translator->Text2->Text(), QString("en_fr:good morning"));
        // The box was disabled while the request ran; the focus is back in it, with its text
        // not selected (the next key would replace it).
        QCOMPARE(focused(), form_->Translator->Text1);
        QVERIFY(!form_->Translator->Text1->textCursor().hasSelection());
    }

    void lookupByKeyboardOnly() {
        tabTo("Corvel7(1)");
        press(Qt::Key_Space); // the Dictionary page
        QTRY_VERIFY(form_->Dictionary->Text3->isVisible());
        tabTo("Text3");
        type("harbour");
        press(Qt::Key_Return);
        QTRY_COMPARE(status(), QString("Lookup Completed..."));
        QCOMPARE(focusedName(), QString("Text3")); // back in the word box
        QTRY_VERIFY(form_->Dictionary->Browser().Document().body().innerText().contains(
            "the meaning of harbour"));
    }

    // Tab is text in the Editor; Ctrl+Tab and Ctrl+Shift+Tab leave it, typing nothing.
    void ctrlTabLeavesTheEditor() {
        form_->Corvel7.at(3)->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        tabTo("RichTextBox2");
        platform::richtext::RichTextBox* editor = form_->Editor->RichTextBox2;
        editor->clear();
        press(Qt::Key_Tab);
        QCOMPARE(editor->toPlainText(), QString("\t"));
        press(Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(focused() != editor);
        editor->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(focused() != editor);
        QCOMPARE(editor->toPlainText(), QString("\t"));
    }

    // A style button shows the focus (its focus rectangle) and loses it again.
    void theFocusShowsOnAButton() {
        form_->Corvel7.at(0)->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        corvel::Corvel* translate = form_->Translator->Corvel1.at(0);
        const QImage plain = translate->grab().toImage();
        tabTo("Corvel1(0)");
        const QImage focused = translate->grab().toImage();
        QVERIFY(focused != plain);
        press(Qt::Key_Tab);
        QCOMPARE(translate->grab().toImage(), plain);
    }

    void escapeClosesTheProgramsWindows_data() {
        QTest::addColumn<QString>("window");
        for (const char* name : {"frmAbout", "frmFind", "frmFont", "frmKeyBoard", "frmCache", "frmPreview"})
            QTest::newRow(name) << QString(name);
    }
    void escapeClosesTheProgramsWindows() {
        QFETCH(QString, window);
        if (window == "frmAbout")
            form_->ShowAbout();
        else if (window == "frmFind")
            form_->Editor->Corvel2_Click(9);
        else if (window == "frmFont")
            form_->Translator->Corvel1_Click(9);
        else if (window == "frmKeyBoard")
            form_->Translator->Corvel1_Click(8);
        else if (window == "frmCache")
            form_->Dictionary->Corvel3_Click(9);
        else // the preview needs a printer; the window alone is what Escape is about
            (new frmPreview(form_.get()))->show();
        QPointer<QWidget> shown;
        const auto find = [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == window && w->isVisible())
                    shown = w;
            return shown;
        };
        QTRY_VERIFY(find());
        shown->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), shown.data());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!shown || !shown->isVisible());
    }
};

QTEST_MAIN(KeyboardOnlyTest)
#include "tst_keyboard_only.moc"
