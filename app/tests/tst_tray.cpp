// The tray icon and its menu: the menu driven directly, the icon's messages, and the main
// window hiding on minimise only where the icon can bring it back.
#include "core/ServiceAddresses.h"
#include "core/modMain.h"
#include "core/modSettings.h"
#include "forms/Form1.h"
#include "forms/frmAbout.h"
#include "forms/frmSysTray.h"
#include "shell/clsPages.h"
#include "platform/desktop/Clipboard.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/ProgramRunner.h"
#include "platform/desktop/Shell.h"
#include "speech/AgentHost.h"
#include "speech/OpenDialog.h"
#include "support/DesktopScript.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrlQuery>
#include <corvel/Corvel.h>

using namespace platform::desktop;

class TrayTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<Form1> form_;
    QPointer<frmSysTray> tray_;
    QTemporaryDir dataHome_;

    QString pageTitle() const { return form_->Frame3.value(0)->title(); }

    void minimiseAndHide() {
        form_->showMinimized();
        form_->hide();
        QVERIFY(!form_->isVisible());
    }

private slots:
    void initTestCase() {
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
        const QString chars = dataHome_.path() + "/speaking-agent/chars/";
        QDir().mkpath(chars);
        QFile::copy(QCoreApplication::applicationDirPath() + "/data/updates/rodovo.acs",
                    chars + "rodovo.acs");
        // A repair that would restart the program must not end the test's event loop.
        modSettings::SetEndProgram([] { QFAIL("the program was ended"); });
    }
    void init() {
        script_ = std::make_unique<DesktopScript>();
        const QString folder = script_->configHome() + "/Quillmere/Parlavox/";
        QDir().mkpath(folder);
        modMain::SettingsPath = folder + "settings.ini";
        modSettings::WriteDefaultSettings();
        form_ = std::make_unique<Form1>();
        form_->Form_Load();
        modMain::SetAgentMessenger({[] { return QStringLiteral("0"); }, {}});
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        tray_ = frmSysTray::Create();
        script_->clearRecords();
    }
    void cleanup() {
        OpenDialog::SetAnswerer({});
        delete tray_.data();
        form_.reset();
        AgentHost::DestroyAgent1();
        script_.reset();
    }

    void menuItemsInOrder() {
        QStringList captions;
        for (QAction* item : tray_->MnuPop)
            captions << (item->isSeparator() ? QString("-") : item->text());
        QCOMPARE(captions, (QStringList{"Translator", "-", "Dictionary", "-", "Read", "-",
                                        "Editor", "Save", "-", "Tell a Friend", "About", "-",
                                        "&Options", "Help", "-", "Exit"}));
        QCOMPARE(tray_->MnuPopMain->defaultAction(), tray_->MnuPop[0]);
        QCOMPARE(tray_->MnuPop[4]->menu(), tray_->MnuPopRead);
        QStringList read;
        for (QAction* item : tray_->MnuPopReadItems)
            read << item->text();
        QCOMPARE(read, (QStringList{"Text File", "RichTextFile", "Web Page", "Clipboard"}));
        QCOMPARE(tray_->TrayIcon->contextMenu(), tray_->MnuPopMain);
        QCOMPARE(tray_->TrayIcon->toolTip(), QString("Parlavox"));
    }

    void iconOnlyWhereThereIsANotificationArea() {
        QCOMPARE(tray_->TrayIcon->isVisible(), QSystemTrayIcon::isSystemTrayAvailable());
        QCOMPARE(frmSysTray::IconShown(), QSystemTrayIcon::isSystemTrayAvailable());
        QVERIFY(MessageBox::shown().isEmpty());
    }

    void pageItemsRestoreTheWindowOnTheirPage_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("focus");
        QTest::newRow("Translator") << 0 << "Translator"
                                    << "";
        QTest::newRow("Dictionary") << 2 << "English Dictionary"
                                    << "Text3";
        QTest::newRow("Editor") << 6 << "Editor"
                                << "RichTextBox2";
        QTest::newRow("Save") << 7 << "Save"
                              << "Text4(0)";
        QTest::newRow("Options") << 12 << "Program Settings"
                                 << "";
    }
    void pageItemsRestoreTheWindowOnTheirPage() {
        QFETCH(int, item);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        form_->Pages->ShowPage(3);
        minimiseAndHide();
        tray_->MnuPop[item]->trigger();
        QVERIFY(form_->isVisible());
        QVERIFY(!form_->isMinimized());
        QCOMPARE(pageTitle(), title);
        if (!focus.isEmpty())
            QCOMPARE(form_->focusWidget()->objectName(), focus);
    }

    void tellAFriendWritesAMail() {
        tray_->MnuPop[9]->trigger();
        const QStringList opened = Shell::opened();
        QCOMPARE(opened.size(), 1);
        const QUrl mail(opened.first());
        QCOMPARE(mail.scheme(), QString("mailto"));
        QCOMPARE(mail.path(), QString());
        const QUrlQuery query(mail);
        QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), QString("Parlavox"));
        QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded),
                 "Parlavox. " + ServiceAddresses().ProductHome());
    }

    void aboutOpensModalAndTheMenuClosesIt() {
        QPointer<QWidget> about;
        bool wasModal = false;
        QTimer closer;
        closer.setSingleShot(true);
        connect(&closer, &QTimer::timeout, this, [&] {
            about = form_->frmAbout;
            wasModal = about && about->isVisible() && about->isModal();
            // The icon's right button closes it before the menu opens.
            tray_->Form_MouseMove(frmSysTray::RightButtonUp);
        });
        closer.start(0);
        tray_->MnuPop[10]->trigger();
        QVERIFY(wasModal);
        QVERIFY(about.isNull() || !about->isVisible());
        QTRY_VERIFY(tray_->MnuPopMain->isVisible());
        tray_->MnuPopMain->hide();
    }

    void doubleClickRestoresASingleClickDoesNothing() {
        minimiseAndHide();
        emit tray_->TrayIcon->activated(QSystemTrayIcon::Trigger);
        tray_->Form_MouseMove(0x201);
        QVERIFY(!form_->isVisible());
        QVERIFY(!tray_->MnuPopMain->isVisible());
        emit tray_->TrayIcon->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(form_->isVisible());
        QVERIFY(!form_->isMinimized());
    }

    void minimisingHidesOnlyWhenTheIconCanBringItBack() {
        form_->HideWhenMinimized = true;
        form_->showMinimized();
        QTRY_VERIFY(form_->isMinimized());
        QCOMPARE(form_->isVisible(), !frmSysTray::IconShown());
        form_->showNormal();
        form_->HideWhenMinimized = false;
        form_->showMinimized();
        QTRY_VERIFY(form_->isMinimized());
        QVERIFY(form_->isVisible());
    }

    void readItemsPrepareTheReaderWithoutReading() {
        QTemporaryDir dir;
        const QString path = dir.filePath("notes.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Notes to read later.");
        file.close();
        QString filter;
        OpenDialog::SetAnswerer([&](const QString& f) {
            filter = f;
            return path;
        });
        minimiseAndHide();
        tray_->MnuPopReadItems[0]->trigger();
        QVERIFY(form_->isVisible());
        QCOMPARE(pageTitle(), QString("Clipboard && Files Reader"));
        QVERIFY(form_->Option1.value(0)->isChecked());
        QCOMPARE(filter, QString("Text Files (*.txt)"));
        QCOMPARE(form_->RTB1->Text(), QString("Notes to read later."));

        // The clipboard's text goes into the preview; the open button does nothing.
        Clipboard::SetText("From the clipboard");
        OpenDialog::SetAnswerer([&](const QString&) -> QString {
            QTest::qFail("no dialog for the clipboard", __FILE__, __LINE__);
            return {};
        });
        tray_->MnuPopReadItems[3]->trigger();
        QVERIFY(form_->Option1.value(3)->isChecked());
        QCOMPARE(form_->RTB1->Text(), QString("From the clipboard"));
        QVERIFY(form_->RTB1->isVisible());
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Last: closing the main window ends the program's event loop.
    void helpAndExit() {
        tray_->MnuPop[13]->trigger();
        QCOMPARE(ProgramRunner::started().size() + Shell::opened().size(), 1);
        QPointer<frmSysTray> tray(tray_);
        tray_->MnuPop[15]->trigger();
        // Closing the main window unloads the tray window with its icon.
        QVERIFY(!form_->isVisible());
        QTRY_VERIFY(tray.isNull());
    }
};

QTEST_MAIN(TrayTest)
#include "tst_tray.moc"
