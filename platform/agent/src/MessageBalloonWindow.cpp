/*
 * Builds a frameless, translucent, always-on-top bubble with a title, an icon, a wrapped prompt
 * and a row of buttons, all chosen from bits of `code`. Run sizes the bubble and decides whether
 * it sits above or below the character's rectangle. It then places the bubble and blocks in a
 * nested event loop until Answer records a result and quits that loop. paintEvent draws the
 * rounded body and a tail whose side and position Run and Place have set. Escape and closing the
 * window both give escapeResult_.
 */
#include "MessageBalloonWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace platform::agent {

namespace {

// Height in pixels of the tail, kept free in the layout margin on the side where paintEvent draws
// it.
constexpr int Tail = 16;
constexpr int MinTextWidth = 240;
constexpr int MaxTextWidth = 360;
constexpr int Margin = 12;

QStyle::StandardPixmap IconFor(int code) {
    // Only bits 0x70 choose the icon; e.g. code 36 & 0x70 = 32 gives the question icon, and any
    // value not listed gives information.
    switch (code & 0x70) {
    case 16:
        return QStyle::SP_MessageBoxCritical;
    case 32:
        return QStyle::SP_MessageBoxQuestion;
    case 48:
        return QStyle::SP_MessageBoxWarning;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

struct ButtonSpec {
    const char* caption;
    int result;
};

std::vector<ButtonSpec> ButtonsFor(int code) {
    // Only the low three bits choose the buttons; e.g. code 36 & 0x7 = 4 gives Yes and No with
    // results 6 and 7, and any other value gives a single OK.
    switch (code & 0x7) {
    case 1:
        return {{"OK", 1}, {"Cancel", 2}};
    case 4:
        return {{"&Yes", 6}, {"&No", 7}};
    default:
        return {{"OK", 1}};
    }
}

} // namespace

MessageBalloonWindow::MessageBalloonWindow(const QString& prompt, int code, const QString& title)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                           Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("MessageBalloon"));
    setWindowTitle(title);

    auto* outer = new QVBoxLayout(this);
    // These first margins put the tail room at the bottom; Run sets them again once it knows which
    // side the tail is on.
    outer->setContentsMargins(Margin + 2, Margin, Margin + 2, Margin + Tail);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("title"));
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    outer->addWidget(titleLabel);

    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(IconFor(code)).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
    auto* text = new QLabel(prompt, this);
    text->setObjectName(QStringLiteral("prompt"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setMinimumWidth(MinTextWidth);
    text->setMaximumWidth(MaxTextWidth);
    row->addWidget(text, 1);
    outer->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto choices = ButtonsFor(code);
    // Escape and close give the only button's result, otherwise the last button's: 2 for
    // OK/Cancel, 7 for Yes/No.
    escapeResult_ = choices.size() == 1 ? choices[0].result : choices.back().result;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        auto* b = new QPushButton(tr(choices[i].caption), this);
        b->setObjectName(QStringLiteral("button%1").arg(choices[i].result));
        const int result = choices[i].result;
        connect(b, &QPushButton::clicked, this, [this, result] { Answer(result); });
        // The first button is the default, so Enter picks OK or Yes.
        if (i == 0) {
            b->setDefault(true);
            b->setFocus();
        }
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);
}

int MessageBalloonWindow::Run(const QRect& character) {
    // This first size gives the height used to test whether the balloon fits above the character.
    adjustSize();
    // The tail takes room on the side that faces the character.
    const QScreen* screen = QGuiApplication::screenAt(character.center());
    // The tail points down (balloon above) unless the balloon is taller than the room between the
    // character's top and the screen's available top. A null rectangle or a centre on no screen
    // also gives down. E.g. top 100, height 150: 100 - 150 < 0, so the balloon goes below.
    tailDown_ = character.isNull() || screen == nullptr ||
                character.top() - height() >= screen->availableGeometry().top();
    layout()->setContentsMargins(Margin + 2, tailDown_ ? Margin : Margin + Tail, Margin + 2,
                                 tailDown_ ? Margin + Tail : Margin);
    // A second size picks up the moved margins before Place reads width and height.
    adjustSize();
    Place(character);
    show();
    raise();
    activateWindow();
    // Events, button clicks included, are still processed here; Answer quits this loop.
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
    hide();
    return result_;
}

void MessageBalloonWindow::Place(const QRect& character) {
    const QScreen* screen = QGuiApplication::screenAt(character.center());
    // With a null rectangle or one on no screen, the balloon is centred on the primary screen, or
    // in an 800x600 area if there is none. tailX_ -1 then tells paintEvent to draw no tail.
    const bool onScreen = screen != nullptr && !character.isNull();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    if (!onScreen) {
        tailX_ = -1;
        move(area.center() - rect().center());
        return;
    }
    // Centred over the character and kept inside the area; the max stops the upper bound falling
    // below the left edge when the balloon is wider than the area. E.g. area 0..1919, width 400,
    // centre 1900: 1700 is clamped to 1519.
    int x = std::clamp(character.center().x() - width() / 2, area.left(),
                       std::max(area.left(), area.right() - width()));
    // Above, the bottom edge meets the character's top; below, the top edge meets its bottom.
    const int y = tailDown_ ? character.top() - height() : character.bottom();
    // Tail tip under the character's centre, kept 24 px inside each side, clear of the rounded
    // corners; e.g. 1900 - 1519 = 381 is clamped to 376.
    tailX_ = std::clamp(character.center().x() - x, 24, width() - 24);
    move(x, y);
}

void MessageBalloonWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The body leaves a Tail-high strip on the tail's side and is inset 1 px for the pen.
    const QRectF body = tailDown_ ? QRectF(1, 1, width() - 2, height() - Tail - 2)
                                  : QRectF(1, Tail + 1, width() - 2, height() - Tail - 2);
    QPainterPath path;
    path.addRoundedRect(body, 12, 12);
    // An 18 px triangle whose base overlaps the body edge by a pixel. It is united with the body
    // so the outline does not cross the join.
    if (tailX_ >= 0) {
        QPainterPath tail;
        if (tailDown_) {
            tail.moveTo(tailX_ - 9, body.bottom() - 1);
            tail.lineTo(tailX_, height() - 1);
            tail.lineTo(tailX_ + 9, body.bottom() - 1);
        } else {
            tail.moveTo(tailX_ - 9, body.top() + 1);
            tail.lineTo(tailX_, 1);
            tail.lineTo(tailX_ + 9, body.top() + 1);
        }
        tail.closeSubpath();
        path = path.united(tail);
    }
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(255, 255, 225));
    p.drawPath(path);
}

void MessageBalloonWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Answer(escapeResult_);
        return;
    }
    QWidget::keyPressEvent(event);
}

void MessageBalloonWindow::closeEvent(QCloseEvent* event) {
    // A result already given is kept. A close with no answer yet (result_ 0, which no button
    // gives) counts as Escape.
    if (result_ == 0)
        Answer(escapeResult_);
    event->accept();
}

void MessageBalloonWindow::Answer(int result) {
    result_ = result;
    // Before Run's loop starts, Answer only records the result.
    if (loop_)
        loop_->quit();
}

} // namespace platform::agent
