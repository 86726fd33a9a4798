// The checks every About window shares live with the library's tests.
#include "../../corvel/tests/AboutWindowChecks.h"
#include "core/ServiceAddresses.h"
#include "shell/frmAbout.h"
#include "platform/desktop/Shell.h"
#include "support/DesktopScript.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using platform::desktop::Shell;

// Each test gets a fresh DesktopScript from init. Message boxes, opened addresses and the
// configuration folder are therefore recorded per test and dropped in cleanup before the next
// test.
class AboutTest : public QObject {
    Q_OBJECT
private slots:
    void init() { script_ = std::make_unique<DesktopScript>(); }
    void cleanup() { script_.reset(); }
    void versionLine_data();
    void versionLine();
    void showsTheProgram();
    void contactsButtonSwitchesBackAndForth();
    void onlyTheLinkUnderTheMouseIsRed();
    void linksOpenMailAndTheWebSite();
    void linksAreReachedByKeyboardOnlyWhileShown();
    void mailRowsOnlyWhenTheMakerHasAnAddress_data();
    void mailRowsOnlyWhenTheMakerHasAnAddress();

private:
    // The addresses of a services file holding these lines.
    static ServiceAddresses Addresses(const QByteArray& lines) {
        // The folder is static, so every call rewrites the same file. Truncate keeps a shorter
        // file from ending in the rest of a longer earlier one.
        static QTemporaryDir folder;
        const QString path = folder.filePath("services.ini");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(lines) < 0)
            qFatal("cannot write %s", qPrintable(path));
        file.close();
        return ServiceAddresses(path);
    }

    std::unique_ptr<DesktopScript> script_;
};

void AboutTest::versionLine_data() {
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("line");
    // The rows fix the format: plain decimal numbers joined by dots, with a zero revision still
    // printed, so 1, 9, 0 gives "Version 1.9.0".
    QTest::newRow("1.9.2") << 1 << 9 << 2 << "Version 1.9.2";
    QTest::newRow("revision 0") << 1 << 9 << 0 << "Version 1.9.0";
    QTest::newRow("no leading zeros") << 2 << 10 << 7 << "Version 2.10.7";
}

void AboutTest::versionLine() {
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, line);
    QCOMPARE(frmAbout::VersionLine(major, minor, revision), line);
}

void AboutTest::showsTheProgram() {
    frmAbout about;
    QCOMPARE(about.windowTitle(), QString("About Parlavox"));
    QCOMPARE(about.Label1[0]->text(), QString("Parlavox"));
    // A window given no ShowContacts call shows version 1.9.0 and the product home of the default
    // ServiceAddresses.
    QCOMPARE(about.Label1[4]->text(), QString("Version 1.9.0"));
    QVERIFY(!about.Image1->pixmap().isNull());
    QVERIFY(!about.Image5->pixmap().isNull());
    QCOMPARE(about.Image5->toolTip(), QString("MS Agent Home Page"));
    QCOMPARE(about.Label1[5]->text(), QString("Technical Support: "));
    QCOMPARE(about.Label1[9]->text(), QString("Website: "));
    QCOMPARE(about.Label4->text(), QString("The Credits:"));
    QCOMPARE(about.lblLink[4]->text(), ServiceAddresses().ProductHome());
}

void AboutTest::contactsButtonSwitchesBackAndForth() {
    frmAbout about;
    about.show();
    // The shared checks need the window mapped, so the test waits until the display exposes it.
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    AboutWindowChecks::ContactsButtonSwitchesBackAndForth(about);
}

void AboutTest::onlyTheLinkUnderTheMouseIsRed() {
    frmAbout about;
    about.ShowContacts(Addresses("MakerMail=help@quillmere.example\n"));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // Command1[2] shows the contact list, so its links are visible before the shared check runs.
    about.Command1[2]->click();
    AboutWindowChecks::OnlyTheLinkUnderTheMouseIsRed(about, 1, 3);
}

void AboutTest::linksOpenMailAndTheWebSite() {
    frmAbout about;
    about.ShowContacts(Addresses("MakerMail=help@quillmere.example\n"));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    about.Command1[2]->click();
    AboutWindowChecks::LinksOpenMailAndTheWebSite(about, [] { return Shell::opened(); });
}

// The focus starts on OK; Tab reaches the links only while the contact list shows, and
// Enter opens the focused one.
void AboutTest::linksAreReachedByKeyboardOnlyWhileShown() {
    frmAbout about;
    about.ShowContacts(Addresses("MakerMail=help@quillmere.example\n"));
    about.show();
    about.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QCOMPARE(QApplication::focusWidget(), about.Command1[0]);
    // Twelve Tab presses go round the window from the focused widget, recording each object name.
    // None may name a link while the contacts are hidden.
    const auto tabbedTo = [&] {
        QStringList names;
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << QApplication::focusWidget()->objectName();
        }
        return names;
    };
    QVERIFY(!tabbedTo().join(' ').contains("lblLink"));
    about.Command1_Click(2);
    // keyClick needs a focused widget to send Tab to, so the test waits until one holds focus.
    QTRY_VERIFY(QApplication::focusWidget());
    // Tabbing stops at the web-site link or after twelve presses, so a link outside the Tab chain
    // fails the comparison below instead of looping.
    for (int i = 0; i < 12 && QApplication::focusWidget() != about.lblLink[4]; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), about.lblLink[4]);
    // The focused link is drawn red, the same colour checked for the link under the mouse.
    QCOMPARE(about.lblLink[4]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QTest::keyClick(about.lblLink[4], Qt::Key_Return);
    QCOMPARE(Shell::opened(), QStringList{about.lblLink[4]->text()});
    // Opening a link leaves the About window showing.
    QVERIFY(about.isVisible());
}

void AboutTest::mailRowsOnlyWhenTheMakerHasAnAddress_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("mail");
    QTest::newRow("an address") << QByteArray("MakerSite=http://127.0.0.1:8731\n"
                                              "MakerMail=help@quillmere.example\n")
                                << "help@quillmere.example";
    // The maker's site on this machine gives no mail address of its own.
    QTest::newRow("none") << QByteArray("MakerSite=http://127.0.0.1:8731\nMakerMail=\n")
                          << QString();
    // An absent MakerMail key behaves like an empty one.
    QTest::newRow("key absent") << QByteArray("MakerSite=http://127.0.0.1:8731\n") << QString();
}

void AboutTest::mailRowsOnlyWhenTheMakerHasAnAddress() {
    QFETCH(QByteArray, file);
    QFETCH(QString, mail);
    frmAbout about;
    about.ShowContacts(Addresses(file));
    about.show();
    about.Command1_Click(2); // the contact list
    // Rows 0 to 3 are the mail links, with their captions in Label1 5 to 8. Each link shows the
    // same address, and all are hidden with empty text when there is none.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(about.lblLink[i]->isVisible(), !mail.isEmpty());
        QCOMPARE(about.Label1[5 + i]->isVisible(), !mail.isEmpty());
        QCOMPARE(about.lblLink[i]->text(), mail);
    }
    QVERIFY(about.lblLink[4]->isVisible());
    // The web-site row is the maker's site with /parlavox appended, and it shows in every case.
    QCOMPARE(about.lblLink[4]->text(), QString("http://127.0.0.1:8731/parlavox"));
    // Without mail rows the web site is the first row, not below a gap.
    if (mail.isEmpty())
        QCOMPARE(about.lblLink[4]->y(), about.Label1[5]->y());
    else
        QVERIFY(about.lblLink[4]->y() > about.lblLink[3]->y());
    // Clicking the first mail link opens a mailto address only when there is a mail; the hidden,
    // empty link opens nothing.
    about.lblLink_Click(0);
    const QStringList opened = Shell::opened();
    QCOMPARE(opened, mail.isEmpty() ? QStringList() : QStringList{"mailto:" + mail});
}

// QTEST_MAIN creates the QApplication and runs each private slot as a test, with init and cleanup
// around it.
QTEST_MAIN(AboutTest)
#include "tst_About.moc"
