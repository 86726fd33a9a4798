/*
 * Builds the About dialog in code with twips positions and fills in its texts and pictures in
 * Form_Load, which the constructor calls last, once every label and link exists. One event filter,
 * installed on the dialog, on each contact link and on Image5, turns mouse moves, focus changes,
 * key presses and button releases into the handlers. These handlers are lblLink_MouseMove,
 * lblLink_Click, Image5_Click and Form_MouseMove, and they recolour the links through SetLinkLook.
 * The Contacts button shows or hides the notice Label1[3], which covers the contact rows, and
 * SetLinksReachable keeps the links' keyboard focus in step with it.
 */
#include "shell/frmAbout.h"

#include "core/ErrorTrap.h"
#include "core/ProgramFolder.h"
#include "core/ServiceAddresses.h"
#include "core/modMain.h"
#include "widgets/Twips.h"
#include "shell/clsLoadImg.h"

#include <QEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// The page that Image5_Click opens.
const char* const kAgentHome = "https://github.com/espeak-ng/espeak-ng";

// The default height of 255 twips fits the 300-twip row spacing of the contact list with a small
// gap.
QLabel* NewLabel(QWidget* parent, const QString& text, int left, int top, int width,
                 int height = 255) {
    auto* label = new QLabel(text, parent);
    Twips::Move(label, left, top, width, height);
    return label;
}

} // namespace

frmAbout::frmAbout(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Form1"));
    setFont(QFont(QStringLiteral("Tahoma")));
    setMouseTracking(true);
    // The dialog filters its own events, so a pointer moving over empty dialog space reaches
    // Form_MouseMove.
    installEventFilter(this);
    Twips::SetWidth(this, 6600);
    Twips::SetHeight(this, 5580);
    // Fixes the size reached through the twips setters, so the dialog cannot be resized.
    setFixedSize(size());

    Image1 = new QLabel(this);
    Twips::Move(Image1, 240, 240, 720, 720);
    Label1[0] = NewLabel(this, QString(), 1200, 240, 5000, 360);
    QFont big = Label1[0]->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    Label1[0]->setFont(big);
    Label1[4] = NewLabel(this, QString(), 1200, 630, 5000);
    Label1[1] = NewLabel(this, QString(), 1200, 900, 5000);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    Twips::Move(rule, 240, 1230, 6120, 30);

    // The contact list lies under the notice, which hides it while visible.
    const QStringList captions = {QStringLiteral("Technical Support: "),
                                  QStringLiteral("Suggestions: "), QStringLiteral("Sales: "),
                                  QStringLiteral("General Information: "),
                                  QStringLiteral("Website: ")};
    // Rows start at 1380 and sit 300 apart, so the website row (i = 4) lies at 2580. Mouse
    // tracking lets moves arrive with no button held.
    for (int i = 0; i < 5; ++i) {
        Label1[5 + i] = NewLabel(this, captions[i], 240, 1380 + i * 300, 2000);
        auto* link = NewLabel(this, QString(), 2280, 1380 + i * 300, 4000);
        link->setObjectName(QStringLiteral("lblLink(%1)").arg(i));
        link->setMouseTracking(true);
        link->installEventFilter(this);
        lblLink.append(link);
    }
    // The notice is created after the rows, so it stacks above them. Its filled background covers
    // the rows from 1380 to 2835.
    Label1[3] = NewLabel(this, QString(), 240, 1350, 6120, 1560);
    Label1[3]->setWordWrap(true);
    Label1[3]->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    Label1[3]->setAutoFillBackground(true);

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::StyledPanel);
    Twips::Move(Frame1, 240, 3000, 6120, 900);
    Image5 = new QLabel(Frame1);
    Twips::Move(Image5, 120, 120, 480, 480);
    Image5->setToolTip(QStringLiteral("MS Agent Home Page"));
    Image5->installEventFilter(this);
    Image5->setFocusPolicy(Qt::TabFocus);
    Image5->setAccessibleName(Image5->toolTip());
    Label2.append(NewLabel(Frame1, QStringLiteral("Speech by eSpeak NG, open-source synthesis."),
                           720, 120, 5280));
    Label2.append(NewLabel(Frame1, QStringLiteral("Characters drawn for Parlavox by Quillmere."),
                           720, 450, 5280));

    Label4 = NewLabel(this, QStringLiteral("The Credits:"), 240, 4020, 1400);
    Label3 =
        NewLabel(this, QStringLiteral("Built with Qt, libxml2 and eSpeak NG."), 1680, 4020, 4680);

    const QStringList buttons = {QStringLiteral("&OK"), QStringLiteral("&System Info..."),
                                 QStringLiteral("&Contacts >>")};
    // OK stands at the right, System Info in the middle and 120 twips wider, and Contacts at the
    // left. Each click passes its index to Command1_Click.
    const int lefts[3] = {5040, 3480, 240};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(buttons[i], this);
        Twips::Move(b, lefts[i], 4620, 1320 + (i == 1 ? 120 : 0), 405);
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        Command1.append(b);
    }
    Command1[0]->setDefault(true);
    // Enter and Escape keep their meaning when the window opens: the focus starts on OK.
    Command1[0]->setFocus();
    // The notice is showing at the start, so the links hidden under it take no focus.
    SetLinksReachable(false);
    Form_Load();
}

QString frmAbout::VersionLine(int major, int minor, int revision) {
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

void frmAbout::Form_Load() {
    const QPixmap hand(ProgramFolder::Resolve(QStringLiteral("data/cursors/hand.cur")));
    // If the cursor file does not load, the pixmap is null and the standard pointing-hand cursor
    // is used instead.
    const QCursor pointer = hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand);
    for (int i = 0; i < lblLink.size(); ++i) {
        lblLink[i]->setCursor(pointer);
        SetLinkLook(i, false, false);
    }
    ShowContacts(ServiceAddresses());
    Label1[0]->setText(modMain::ProductName);
    Label1[1]->setText(QStringLiteral("Copyright © 2026 Quillmere. All rights reserved."));
    Label1[3]->setText(QStringLiteral(
        "Warning: this computer program is protected by copyright law and international "
        "treaties. Unauthorised reproduction or distribution of this program, or any portion "
        "of it, may result in civil and criminal penalties, and will be prosecuted to the "
        "maximum extent possible under the law."));
    Label1[4]->setText(
        VersionLine(PARLAVOX_VERSION_MAJOR, PARLAVOX_VERSION_MINOR, PARLAVOX_VERSION_PATCH));
    setWindowTitle(QStringLiteral("About ") + modMain::ProductName);
    // Each picture loads in its own Skip, so a failure with one picture does not stop the other.
    // The picture is scaled to the label's size and keeps its aspect ratio.
    ErrorTrap::Skip([&] {
        Image1->setPixmap(
            clsLoadImg::LoadPicture(QStringLiteral("data/icons/nav/0.ico"))
                .scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    });
    ErrorTrap::Skip([&] {
        Image5->setPixmap(
            clsLoadImg::LoadPicture(QStringLiteral("data/icons/misc/agent.ico"))
                .scaled(Image5->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    });
    Image5->setCursor(pointer);
    // No title-bar icon of its own.
    setWindowIcon(QIcon());
}

// All four mail rows show the same address. An empty address hides both the caption and the link
// of each row, while the website link stays visible.
void frmAbout::ShowContacts(const ServiceAddresses& addresses) {
    const QString mail = addresses.MakerMail();
    for (int i = 0; i < 4; ++i) {
        lblLink[i]->setText(mail);
        lblLink[i]->setVisible(!mail.isEmpty());
        Label1[5 + i]->setVisible(!mail.isEmpty());
    }
    lblLink[4]->setText(addresses.ProductHome());
    // Without the mail rows the web site stands first.
    const int top = mail.isEmpty() ? 1380 : 1380 + 4 * 300;
    Twips::Move(Label1[9], 240, top, 2000, 255);
    Twips::Move(lblLink[4], 2280, top, 4000, 255);
}

// Index 0 closes the dialog, 1 starts the system-information program from the program folder, and
// 2 toggles the notice. Hiding the notice reveals the contacts, makes them reachable and flips the
// arrow on the button.
void frmAbout::Command1_Click(int Index) {
    switch (Index) {
    case 0:
        close();
        break;
    case 1:
        modMain::StartProgram(ProgramFolder::Path() + QStringLiteral("/Diagwell.exe"));
        break;
    case 2:
        if (Label1[3]->isVisible()) {
            Label1[3]->hide();
            Command1[2]->setText(QStringLiteral("&Contacts <<"));
            SetLinksReachable(true);
        } else {
            Label1[3]->show();
            Command1[2]->setText(QStringLiteral("&Contacts >>"));
            SetLinksReachable(false);
        }
        break;
    default:
        break;
    }
}

// An empty link does nothing. Link 4 opens as it is, and the others open with "mailto:" in front.
// The clicked link turns red and keeps its underline.
void frmAbout::lblLink_Click(int Index) {
    const QString address = lblLink[Index]->text();
    if (address.isEmpty())
        return;
    modMain::ShellOpen(Index == 4 ? address : QStringLiteral("mailto:") + address, this);
    SetLinkLook(Index, true, lblLink[Index]->font().underline());
}

// Every link turns blue but keeps its underline, so a link stays underlined until Form_MouseMove
// clears it. The hovered link then turns red and underlined.
void frmAbout::lblLink_MouseMove(int Index) {
    for (int i = 0; i < lblLink.size(); ++i)
        SetLinkLook(i, false, lblLink[i]->font().underline());
    SetLinkLook(Index, true, true);
}

void frmAbout::Form_MouseMove() {
    for (int i = 0; i < lblLink.size(); ++i)
        SetLinkLook(i, false, false);
}

void frmAbout::Image5_Click() {
    modMain::ShellOpen(QString::fromLatin1(kAgentHome), this);
}

void frmAbout::SetLinksReachable(bool reachable) {
    for (int i = 0; i < lblLink.size(); ++i) {
        lblLink[i]->setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
        // The trimmed caption drops the trailing space, so "Technical Support: " gives the
        // description "Technical Support:".
        lblLink[i]->setAccessibleDescription(Label1[5 + i]->text().trimmed());
    }
}

void frmAbout::SetLinkLook(int index, bool red, bool underline) {
    QLabel* link = lblLink[index];
    QPalette palette = link->palette();
    // Colours the text through the WindowText role: pure red when red is true and pure blue
    // otherwise.
    palette.setColor(QPalette::WindowText, red ? QColor(255, 0, 0) : QColor(0, 0, 255));
    link->setPalette(palette);
    QFont font = link->font();
    font.setUnderline(underline);
    link->setFont(font);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    // Finds which link, if any, received the event. The value stays −1 for the dialog and for
    // Image5.
    int link = -1;
    for (int i = 0; i < lblLink.size(); ++i) {
        if (lblLink[i] == watched)
            link = i;
    }
    // Entering a link counts as a move. Only the move itself is consumed, and the Enter event
    // still goes on to the base class.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (link >= 0) {
            lblLink_MouseMove(link);
            // A label passes the move on to the window, whose own handler would turn
            // every link back to blue at once.
            if (event->type() == QEvent::MouseMove)
                return true;
        } else if (watched == this)
            Form_MouseMove();
    } else if (event->type() == QEvent::KeyPress && (link >= 0 || watched == Image5)) {
        // A focused link opens with Enter or Space, as a click opens it.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            if (link >= 0)
                lblLink_Click(link);
            else
                Image5_Click();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && link >= 0) {
        lblLink_MouseMove(link); // the look a pointer over it gives
    } else if (event->type() == QEvent::FocusOut && link >= 0) {
        SetLinkLook(link, false, false);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // Any released button over a link or Image5 counts as a click, and the release still goes
        // on to the base class.
        if (link >= 0)
            lblLink_Click(link);
        else if (watched == Image5)
            Image5_Click();
    }
    return QDialog::eventFilter(watched, event);
}
