/*
 * Builds and runs an About dialog. The constructor creates every label, link label and button,
 * fills them from fixed texts, and lays the notice over the contact grid so that hiding the notice
 * reveals the contacts. Button clicks go through one handler chosen by index. Link labels send
 * their mouse moves, entries and releases through the event filter, which recolours the links and
 * opens addresses through the replaceable OpenAddress pointer. A mouse move over the dialog's own
 * background sets every link back to blue with no underline, so the filter swallows moves over
 * links to keep that reset from firing.
 */
#include "frmAbout.h"

#include "HandCursor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace corvel {

namespace {

const char* const kProductName = "Corvel";
const char* const kLegalRights = "Copyright \u00A9 Quillmere. All rights reserved.";
const char* const kNotice =
    "This control library is part of Parlavox. It may be copied and used with the program "
    "it came with; it is provided as it is, without any warranty.";
// Captions and links are paired by index and each array needs exactly five entries, because the
// constructor's loops and lblLink assume five. Index 4 is opened as a web address and the others
// as mail.
const char* const kContactCaptions[] = {
    "Technical Support: ", "Suggestions: ", "Sales: ", "General Information: ", "Website: "};
const char* const kLinks[] = {"support@quillmere.com", "suggestions@quillmere.com",
                              "sales@quillmere.com", "info@quillmere.com",
                              "http://www.quillmere.com"};
constexpr int kMajor = 2;
constexpr int kMinor = 0;
constexpr int kRevision = 6;

void OpenWithDesktop(const QString& address) {
    QDesktopServices::openUrl(QUrl(address));
}

} // namespace

// The default opener is held in a static function pointer, so a test can swap in one that records
// the address instead of launching the desktop handler.
void (*frmAbout::OpenAddress)(const QString& address) = &OpenWithDesktop;

QString frmAbout::SystemInfoPath() {
    // Joins the application directory with a fixed file name; nothing here checks that the file
    // exists.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Diagwell"));
}

frmAbout::frmAbout(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Form1"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    setMouseTracking(true);

    // Ten labels are made: index 2 is created but hidden further down, and indices 5 to 9 receive
    // the contact captions.
    for (int i = 0; i < 10; ++i) {
        auto* label = new QLabel(this);
        label->setMouseTracking(true);
        Label1.append(label);
    }
    for (int i = 0; i < 5; ++i) {
        auto* link = new QLabel(this);
        link->setMouseTracking(true);
        // The dialog filters each link label's events, so its eventFilter sees the label's mouse
        // moves, entry and button release.
        link->installEventFilter(this);
        lblLink.append(link);
    }
    // Creation order fixes the indices Command1_Click switches on: 0 is OK, 1 starts the system
    // tool, 2 toggles the contacts.
    for (const char* caption : {"&OK", "&System Info...", "&Contacts >>"}) {
        Command1.append(new QPushButton(QString::fromUtf8(caption), this));
    }
    Image1 = new QLabel(this);

    // Load.
    const QCursor hand = CursorFromPicture(HandCursorPicture());
    for (int i = 0; i < 5; ++i) {
        lblLink[i]->setCursor(hand);
        lblLink[i]->setText(QString::fromUtf8(kLinks[i]));
        // Links start blue and not underlined, which is the same look Form_MouseMove restores.
        SetLinkLook(i, QColor(0, 0, 255), false);
        Label1[5 + i]->setText(QString::fromUtf8(kContactCaptions[i]));
    }
    Label1[0]->setText(QString::fromUtf8(kProductName));
    QFont big = Label1[0]->font();
    big.setBold(true);
    big.setPointSize(12);
    Label1[0]->setFont(big);
    Label1[1]->setText(QString::fromUtf8(kLegalRights));
    Label1[3]->setText(QString::fromUtf8(kNotice));
    Label1[3]->setWordWrap(true);
    Label1[4]->setText(QStringLiteral("Version %1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision));
    setWindowTitle(QStringLiteral("About ") + QString::fromUtf8(kProductName));
    // The picture is the window's own icon, taken before the title bar loses it.
    const QIcon own = windowIcon();
    Image1->setPixmap(own.pixmap(32, 32));
    Image1->setFixedSize(32, 32);
    setWindowIcon(QIcon());
    Label1[2]->hide();

    // Layout: the notice lies over the contact list, which shows when it is hidden.
    auto* contacts = new QWidget(this);
    contacts->setMouseTracking(true);
    auto* grid = new QGridLayout(contacts);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(Label1[5 + i], i, 0);
        grid->addWidget(lblLink[i], i, 1);
    }
    auto* stack = new QStackedLayout;
    // StackAll shows every page at once, so the stack's current index plays no part. The notice
    // covers the grid only because it is raised and fills its own background.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(Label1[3]);
    stack->addWidget(contacts);
    Label1[3]->setAutoFillBackground(true);
    Label1[3]->raise();

    auto* head = new QHBoxLayout;
    head->addWidget(Image1, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->addWidget(Label1[0]);
    titles->addWidget(Label1[4]);
    titles->addWidget(Label1[1]);
    head->addLayout(titles, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1[2]);
    buttons->addStretch(1);
    buttons->addWidget(Command1[1]);
    buttons->addWidget(Command1[0]);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(stack, 1);
    layout->addLayout(buttons);
    setMinimumSize(420, 240);

    for (int i = 0; i < Command1.size(); ++i) {
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    // As the default button, OK is pressed when Enter is hit in the dialog.
    Command1[0]->setDefault(true);
}

void frmAbout::Command1_Click(int index) {
    switch (index) {
    case 0:
        accept();
        break;
    case 1:
        // Whether the tool starts is not this window's concern.
        QProcess::startDetached(SystemInfoPath(), {});
        break;
    case 2:
        // The notice's visibility is the only state of the toggle. The caption reads ">>" while
        // the contacts are covered and "<<" while they show.
        if (Label1[3]->isVisible()) {
            Label1[3]->hide();
            Command1[2]->setText(QStringLiteral("&Contacts <<"));
        } else {
            Label1[3]->show();
            // The notice is raised again so that, once shown, it sits above the grid once more.
            Label1[3]->raise();
            Command1[2]->setText(QStringLiteral("&Contacts >>"));
        }
        break;
    default:
        break;
    }
}

// Changes only the label's WindowText colour and underline. The index is not bounds-checked and
// must lie in 0 to 4.
void frmAbout::SetLinkLook(int index, const QColor& color, bool underline) {
    QLabel* link = lblLink[index];
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, color);
    link->setPalette(palette);
    QFont font = link->font();
    font.setUnderline(underline);
    link->setFont(font);
}

void frmAbout::lblLink_Click(int index) {
    const QString caption = lblLink[index]->text();
    // Link 4 is opened as written, while any other link gets a mailto: prefix, so a caption "x" at
    // index 0 is opened as "mailto:x".
    OpenAddress(index == 4 ? caption : QStringLiteral("mailto:") + caption);
    // The clicked link turns red and keeps whatever underline it had.
    SetLinkLook(index, QColor(255, 0, 0), lblLink[index]->font().underline());
}

void frmAbout::lblLink_MouseMove(int index) {
    // Every link goes back to blue but keeps its underline, then the hovered one becomes red and
    // underlined. A link the mouse has just left therefore stays underlined until a move over the
    // background clears it.
    for (int i = 0; i < lblLink.size(); ++i) {
        SetLinkLook(i, QColor(0, 0, 255), lblLink[i]->font().underline());
    }
    SetLinkLook(index, QColor(255, 0, 0), true);
}

void frmAbout::Form_MouseMove() {
    for (int i = 0; i < lblLink.size(); ++i) {
        SetLinkLook(i, QColor(0, 0, 255), false);
    }
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    // A watched object that is not a QLabel casts to null, is not found, gives -1, and is passed
    // on unchanged.
    const int index = lblLink.indexOf(qobject_cast<QLabel*>(watched));
    if (index >= 0) {
        // Entering a link recolours it just as a move does, but the return value lets the Enter
        // event still reach the label.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
            lblLink_MouseMove(index);
            // Handled here: passed on, it would reach the window as a move over its
            // background, which resets every link.
            return event->type() == QEvent::MouseMove;
        }
        // The click is taken on release rather than on press, and it is consumed.
        if (event->type() == QEvent::MouseButtonRelease) {
            lblLink_Click(index);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::mouseMoveEvent(QMouseEvent* event) {
    // Only moves that reach the dialog itself land here. Mouse tracking on the dialog and its
    // labels lets those moves arrive with no button held.
    Form_MouseMove();
    QDialog::mouseMoveEvent(event);
}

} // namespace corvel
