#pragma once

// What every About window owes its user, the library's and the program's alike: the
// contacts button switches between the notice and the contact list, only the link under
// the mouse is red, and a click opens the mail address or the web site. The checks drive
// the window with the mouse, so they also prove the events are wired. Header-only, for the
// test programs of both windows. A failed check returns at once with the test marked
// failed; a caller that goes on afterwards asks QTest::currentTestFailed() first.

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <functional>

namespace AboutWindowChecks {

inline QColor LinkColour(const QLabel* link) {
    return link->palette().color(QPalette::WindowText);
}

// The window is shown with its notice in view.
template <typename About> void ContactsButtonSwitchesBackAndForth(About& about) {
    QPushButton* contacts = about.Command1[2];
    QVERIFY(about.Label1[3]->isVisible());
    QCOMPARE(contacts->text(), QStringLiteral("&Contacts >>"));
    for (const bool noticeAfter : {false, true}) {
        QTest::mouseClick(contacts, Qt::LeftButton);
        QCOMPARE(about.Label1[3]->isVisible(), noticeAfter);
        QCOMPARE(contacts->text(),
                 noticeAfter ? QStringLiteral("&Contacts >>") : QStringLiteral("&Contacts <<"));
    }
}

// The window is shown with its contact list in view, links `left` and `hovered` visible.
template <typename About> void OnlyTheLinkUnderTheMouseIsRed(About& about, int left, int hovered) {
    const auto& links = about.lblLink;
    QTest::mouseMove(links[left]);
    QTest::mouseMove(links[hovered]);
    QCOMPARE(LinkColour(links[hovered]), QColor(255, 0, 0));
    QVERIFY(links[hovered]->font().underline());
    for (int i = 0; i < links.size(); ++i) {
        if (i != hovered)
            QCOMPARE(LinkColour(links[i]), QColor(0, 0, 255));
    }
    QVERIFY(links[left]->font().underline()); // the link left keeps its underline ...
    QTest::mouseMove(&about, QPoint(2, 2));   // ... until the mouse reaches the background
    for (int i = 0; i < links.size(); ++i) {
        QCOMPARE(LinkColour(links[i]), QColor(0, 0, 255));
        QVERIFY(!links[i]->font().underline());
    }
}

// The window is shown with its contact list in view, the first (mail) and last (web
// site) links visible. `opened` gives the addresses handed to the desktop so far.
template <typename About>
void LinksOpenMailAndTheWebSite(About& about, const std::function<QStringList()>& opened) {
    const auto& links = about.lblLink;
    QLabel* mail = links.front();
    QLabel* site = links.back();
    QVERIFY(!mail->text().isEmpty() && !site->text().isEmpty());
    QTest::mouseClick(mail, Qt::LeftButton);
    QTest::mouseClick(site, Qt::LeftButton);
    QCOMPARE(opened(), (QStringList{"mailto:" + mail->text(), site->text()}));
    QCOMPARE(LinkColour(site), QColor(255, 0, 0));
}

} // namespace AboutWindowChecks
