/*
 * Shows the current colour on a button that, when clicked, drops down a menu holding an Automatic
 * button, a clrPalette and a More Colors button that opens the standard colour dialog. Every
 * choice goes through Pick, which stores the colour, redraws the swatch and emits ColorPicked;
 * SetColor alone changes the colour without the signal.
 */
#include "platform/colorpicker/clrPicker.h"

#include "platform/colorpicker/clrPalette.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace platform::colorpicker {

clrPicker::clrPicker(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    button_ = new QToolButton(this);
    button_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button_->setAccessibleName(QStringLiteral("Colour"));
    layout->addWidget(button_);
    connect(button_, &QToolButton::clicked, this, &clrPicker::DropDown);
    UpdateButton();
}

void clrPicker::SetColor(const QColor& color) {
    color_ = color;
    UpdateButton();
}

void clrPicker::UpdateButton() {
    // The swatch is the widget's size less some padding, never smaller than 16 by 10 pixels, with
    // a grey border.
    const QSize size(std::max(16, width() - 12), std::max(10, height() - 10));
    QPixmap swatch(size);
    swatch.fill(color_);
    QPainter p(&swatch);
    p.setPen(Qt::gray);
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    p.end();
    button_->setIcon(QIcon(swatch));
    button_->setIconSize(size);
    button_->setToolTip(color_.name().toUpper());
}

void clrPicker::DropDown() {
    // The menu and its widgets live in this call; the lambdas capture locals by reference, which
    // holds because exec blocks until the menu closes.
    QMenu menu(this);
    auto* holder = new QWidget(&menu);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(4, 4, 4, 4);
    auto* automatic = new QPushButton(QStringLiteral("Automatic"), holder);
    auto* grid = new clrPalette(holder);
    grid->setMinimumSize(grid->sizeHint());
    auto* more = new QPushButton(QStringLiteral("More Colors..."), holder);
    column->addWidget(automatic);
    column->addWidget(grid);
    column->addWidget(more);
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(holder);
    menu.addAction(action);

    // Stays invalid when the menu is dismissed with no choice, and then nothing is picked.
    QColor chosen;
    connect(automatic, &QPushButton::clicked, &menu, [&] {
        chosen = default_;
        menu.close();
    });
    connect(grid, &clrPalette::Click, &menu, [&] {
        chosen = grid->Color(grid->SelectedIndex());
        menu.close();
    });
    bool wantsDialog = false;
    // The dialog opens only after the menu has closed, so the two never stack.
    connect(more, &QPushButton::clicked, &menu, [&] {
        wantsDialog = true;
        menu.close();
    });
    menu.exec(mapToGlobal(QPoint(0, height())));
    if (wantsDialog) {
        const QColor c = QColorDialog::getColor(color_, this, QStringLiteral("Color"));
        // A cancelled dialog returns an invalid colour, which leaves chosen as it was.
        if (c.isValid())
            chosen = c;
    }
    if (chosen.isValid())
        Pick(chosen);
}

void clrPicker::Pick(const QColor& color) {
    SetColor(color);
    emit ColorPicked();
}

} // namespace platform::colorpicker
