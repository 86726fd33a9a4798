#include "forms/frmAbout.h"
#include "platform/desktop/Shell.h"
#include "support/DesktopScript.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using platform::desktop::Shell;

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

private:
    std::unique_ptr<DesktopScript> script_;
};

void AboutTest::versionLine_data() {
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("line");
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
    QCOMPARE(about.Label1[4]->text(), QString("Version 1.9.0"));
    QVERIFY(!about.Image1->pixmap().isNull());
    QVERIFY(!about.Image5->pixmap().isNull());
    QCOMPARE(about.Image5->toolTip(), QString("MS Agent Home Page"));
    QCOMPARE(about.Label1[5]->text(), QString("Technical Support: "));
    QCOMPARE(about.Label1[9]->text(), QString("Website: "));
    QCOMPARE(about.Label4->text(), QString("The Credits:"));
    for (QLabel* link : about.lblLink)
        QVERIFY(!link->text().isEmpty());
}

void AboutTest::contactsButtonSwitchesBackAndForth() {
    frmAbout about;
    about.show();
    QVERIFY(about.Label1[3]->isVisible());
    QCOMPARE(about.Command1[2]->text(), QString("&Contacts >>"));
    QTest::mouseClick(about.Command1[2], Qt::LeftButton);
    QVERIFY(!about.Label1[3]->isVisible());
    QCOMPARE(about.Command1[2]->text(), QString("&Contacts <<"));
    QTest::mouseClick(about.Command1[2], Qt::LeftButton);
    QVERIFY(about.Label1[3]->isVisible());
    QCOMPARE(about.Command1[2]->text(), QString("&Contacts >>"));
}

void AboutTest::onlyTheLinkUnderTheMouseIsRed() {
    frmAbout about;
    const auto colour = [&](int i) {
        return about.lblLink[i]->palette().color(QPalette::WindowText);
    };
    const auto underlined = [&](int i) { return about.lblLink[i]->font().underline(); };
    about.lblLink_MouseMove(1);
    about.lblLink_MouseMove(3);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(colour(i), i == 3 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    QVERIFY(underlined(3));
    QVERIFY(underlined(1)); // the link left keeps its underline ...
    about.Form_MouseMove(); // ... until the mouse passes over the background
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(colour(i), QColor(0, 0, 255));
        QVERIFY(!underlined(i));
    }
}

void AboutTest::linksOpenMailAndTheWebSite() {
    frmAbout about;
    about.lblLink_Click(0);
    about.lblLink_Click(4);
    const QStringList opened = Shell::opened();
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[0], "mailto:" + about.lblLink[0]->text());
    QCOMPARE(opened[1], about.lblLink[4]->text());
    QCOMPARE(about.lblLink[4]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

QTEST_MAIN(AboutTest)
#include "tst_About.moc"
