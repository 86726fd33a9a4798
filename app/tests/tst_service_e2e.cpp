// The program against the real parlavox-service: nothing in between is played by the test.
// The service is started here on a free port of 127.0.0.1 and ended at the close.

#include "speech/modSettings.h"
#include "pages/dictionary/DefinitionStore.h"
#include "pages/dictionary/DictionaryPage.h"
#include "shell/Form1.h"
#include "platform/browser/NetworkState.h"
#include "platform/browser/WebBrowser.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "widgets/TextBox.h"
#include "support/DesktopScript.h"
#include "translation/LanguagePairs.h"
#include "pages/translator/TranslationExchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// One service process and one form are shared by every test case. They are set up once in
// initTestCase and ended in cleanupTestCase, so state the cases leave behind, such as the chosen
// language pair, carries into the cases that follow.
class ServiceEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void homePageIsTheFormTheProgramFills();
    void englishToFrench();
    void lookUpAWordAndStoreItsMeaning();

private:
    TranslationExchange& exchange() { return form_->Translator->Exchange(); }
    QString status() const { return form_->StatusBar1->Panel(1)->Text(); }

    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<Form1> form_;
    QProcess service_;
    QString home_;
    QTemporaryDir definitions_;
};

// Port 0 lets the system choose a free port. The address is learned from the service's first line
// of output, and only after that is the form built and pointed at it.
void ServiceEndToEndTest::initTestCase() {
    const QString program = QCoreApplication::applicationDirPath() + "/parlavox-service";
    QVERIFY2(QFileInfo(program).isExecutable(), "parlavox-service is built beside the tests");
    service_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    service_.start(program, {"--listen", "127.0.0.1:0"});
    QVERIFY(service_.waitForStarted());
    // It names its address once it listens.
    QTRY_VERIFY_WITH_TIMEOUT(service_.canReadLine(), 60000);
    const QString line = QString::fromUtf8(service_.readLine()).trimmed();
    QVERIFY2(line.startsWith("listening on http://127.0.0.1:"), qPrintable(line));
    home_ = line.mid(line.indexOf("http://"));

    script_ = std::make_unique<DesktopScript>();
    modSettings::SetEndProgram([] {});
    form_ = std::make_unique<Form1>();
    form_->Form_Load();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->Form_Activate();
    modSettings::Settings().AgentOn = QStringLiteral("0");
    // Whether this machine has a route to the internet is not what is tested here.
    platform::browser::SetOnlineOverride(true);
    exchange().SetHomePage(home_);
    DefinitionStore::SetFolder(definitions_.path());
    form_->Dictionary->SetDictionaryHost(QUrl(home_).authority());
}

// The form goes first so nothing talks to the service while it stops. On terminate the service
// must end normally with exit code 0.
void ServiceEndToEndTest::cleanupTestCase() {
    form_.reset();
    script_.reset();
    platform::browser::SetOnlineOverride(std::nullopt);
    service_.terminate();
    QVERIFY(service_.waitForFinished(60000));
    QCOMPARE(service_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(service_.exitCode(), 0);
}

// The page must contain the form, the text area and the language list the program fills in, with
// options equal to the program's pair codes in the same order, and no paragraph elements.
void ServiceEndToEndTest::homePageIsTheFormTheProgramFills() {
    auto& browser = exchange().WB2();
    QSignalSpy complete(&browser, &platform::browser::WebBrowser::DocumentComplete);
    browser.Navigate(home_);
    QTRY_VERIFY_WITH_TIMEOUT(!complete.isEmpty(), 30000);
    const auto document = browser.Document();
    QCOMPARE(document.all("frmTrText").item(0).tagName(), QStringLiteral("FORM"));
    QCOMPARE(document.all("trtext").item(0).tagName(), QStringLiteral("TEXTAREA"));
    const auto lp = document.all("lp").item(0);
    QCOMPARE(lp.tagName(), QStringLiteral("SELECT"));
    QStringList offered;
    for (const auto& option : lp.getElementsByTagName("option"))
        offered << option.value();
    QStringList codes;
    for (const auto& pair : LanguagePairs::All())
        codes << pair.code;
    QCOMPARE(offered, codes);
    QCOMPARE(document.all("p").length(), 0);
}

// The pair is chosen through the same click handler the list uses. The status text marks the end
// of the asynchronous translation. The two CR LF separated input lines must come back as two
// lines, each carrying its own key words, with the input controls enabled again.
void ServiceEndToEndTest::englishToFrench() {
    form_->Translator->Combo1->setCurrentIndex(form_->Translator->Combo1->findText("English to French"));
    form_->Translator->Combo1_Click();
    QCOMPARE(exchange().PairCode, QStringLiteral("en_fr"));
    form_->Translator->Text1->SetText("The house is big.\r\nThe cat sleeps in the garden.");
    form_->Translator->Corvel1_Click(0);
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Translation Completed..."), 60000);
    // The right words on the right lines; how the engine phrases them is its own.
    const QString french = form_->Translator->Text2->Text();
    const QStringList lines = french.split("\r\n");
    QVERIFY2(lines.size() == 2, qPrintable(french));
    QVERIFY2(lines[0].contains("maison", Qt::CaseInsensitive) && lines[0].contains("grand"),
             qPrintable(french));
    QVERIFY2(lines[1].contains("chat", Qt::CaseInsensitive) && lines[1].contains("jardin"),
             qPrintable(french));
    QVERIFY(form_->Translator->Text1->isEnabled() && form_->Translator->Combo1->isEnabled());
}

// The lookup stores the meaning as a definition document with exactly one marker line. The browser
// must then be idle and showing that stored file, and the marker itself must not appear in the
// visible text.
void ServiceEndToEndTest::lookUpAWordAndStoreItsMeaning() {
    form_->Dictionary->Text3->setText("house");
    form_->Dictionary->Corvel3_Click(0);
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("Lookup Completed..."), 30000);
    const QString stored = DefinitionStore::StoredDocument("house");
    QVERIFY2(!stored.isEmpty(), "the meaning is stored as a definition document");
    QCOMPARE(DefinitionStore::MarkerLines(stored), 1);
    auto& browser = form_->Dictionary->Browser();
    QTRY_VERIFY_WITH_TIMEOUT(!browser.Busy() && browser.LocationURL() == QUrl::fromLocalFile(stored).toString(), 10000);
    const QString shown = browser.Document().body().innerText();
    QVERIFY2(shown.contains("dwelling", Qt::CaseInsensitive) || shown.contains("building", Qt::CaseInsensitive),
             qPrintable(shown.left(400)));
    QVERIFY(!shown.contains("ISDEFINITION"));
}

QTEST_MAIN(ServiceEndToEndTest)
#include "tst_service_e2e.moc"
