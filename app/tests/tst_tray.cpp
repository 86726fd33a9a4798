// The tray icon and its menu: the menu driven directly, the icon's messages, and the main
// window hiding on minimise only where the icon can bring it back.
#include "core/ServiceAddresses.h"
#include "core/modMain.h"
#include "speech/modSettings.h"
#include "shell/Form1.h"
#include "shell/frmAbout.h"
#include "shell/frmSysTray.h"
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
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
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
        frmSysTray::SetAreaAvailable(std::nullopt);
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

    void noIconWhereThereIsNoNotificationArea() {
        // The offscreen desktop these tests run on has none; the tray session test shows the
        // icon in a real one.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("only the offscreen desktop is known to have no notification area");
        QVERIFY(!tray_->TrayIcon->isVisible());
        QVERIFY(!frmSysTray::IconShown());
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

    // About is modal to the main window only: the icon and its menu stay usable, and its
    // right click closes About before the menu opens.
    void aboutBlocksOnlyTheMainWindowAndTheIconClosesIt() {
        tray_->MnuPop[10]->trigger();
        QPointer<QWidget> about = form_->frmAbout;
        QVERIFY(about && about->isVisible());
        QCOMPARE(about->windowModality(), Qt::WindowModal);
        QCOMPARE(about->parentWidget(), form_.get());
        QCOMPARE(QApplication::activeModalWidget(), about.data());
        // (The offscreen desktop deactivates the program when About goes, which closes the
        // menu again; the tray session test sees it stay open on a real desktop.)
        int menuShown = 0;
        bool aboutOpenWithMenu = false;
        const auto watch = connect(tray_->MnuPopMain, &QMenu::aboutToShow, this, [&] {
            ++menuShown;
            aboutOpenWithMenu = about && about->isVisible();
        });
        tray_->Form_MouseMove(frmSysTray::RightButtonUp);
        disconnect(watch);
        QCOMPARE(menuShown, 1);
        QVERIFY(!aboutOpenWithMenu);
        QTRY_VERIFY(about.isNull());
        tray_->MnuPopMain->hide();
        // Opened again, it starts afresh.
        form_->ShowAbout();
        QVERIFY(form_->frmAbout && form_->frmAbout != about);
        form_->frmAbout->close();
        QTRY_VERIFY(form_->frmAbout.isNull());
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

    void minimisingHidesOnlyWhenTheIconCanBringItBack_data() {
        QTest::addColumn<bool>("area");
        QTest::addColumn<bool>("hideWhenMinimized");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("icon shown, hiding chosen") << true << true << true;
        QTest::newRow("icon shown, hiding not chosen") << true << false << false;
        QTest::newRow("no notification area") << false << true << false;
    }
    void minimisingHidesOnlyWhenTheIconCanBringItBack() {
        QFETCH(bool, area);
        QFETCH(bool, hideWhenMinimized);
        QFETCH(bool, hidden);
        frmSysTray::SetAreaAvailable(area);
        form_->HideWhenMinimized = hideWhenMinimized;
        // As the desktop minimises it: the state changes, nothing shows the window again.
        form_->setWindowState(form_->windowState() | Qt::WindowMinimized);
        QTRY_VERIFY(form_->isMinimized());
        QTRY_COMPARE(form_->isVisible(), !hidden);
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
        QVERIFY(form_->Reader->Option1.value(0)->isChecked());
        QCOMPARE(filter, QString("Text Files (*.txt)"));
        QCOMPARE(form_->Reader->RTB1->Text(), QString("Notes to read later."));

        // The clipboard's text goes into the preview; the open button does nothing.
        Clipboard::SetText("From the clipboard");
        OpenDialog::SetAnswerer([&](const QString&) -> QString {
            QTest::qFail("no dialog for the clipboard", __FILE__, __LINE__);
            return {};
        });
        tray_->MnuPopReadItems[3]->trigger();
        QVERIFY(form_->Reader->Option1.value(3)->isChecked());
        QCOMPARE(form_->Reader->RTB1->Text(), QString("From the clipboard"));
        QVERIFY(form_->Reader->RTB1->isVisible());
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // Last: closing the main window ends the program's event loop. Exit is clicked in the
    // open menu, which is still delivering the click while the close unloads it.
    void helpAndExit() {
        tray_->MnuPop[13]->trigger();
        QCOMPARE(ProgramRunner::started().size() + Shell::opened().size(), 1);
        QPointer<frmSysTray> tray(tray_);
        QPointer<QMenu> menu(tray_->MnuPopMain);
        menu->popup(QPoint(20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(tray_->MnuPop[15]).center());
        // Not while the menu is still delivering the click: its own code goes on using it.
        QVERIFY(!menu.isNull());
        // Closing the main window unloads the tray window with its icon and menu.
        QTRY_VERIFY(!form_->isVisible());
        QTRY_VERIFY(tray.isNull());
        QVERIFY(menu.isNull());
    }
};

QTEST_MAIN(TrayTest)
#include "tst_tray.moc"
