/*
 * A status panel holds a 16×16 picture label, hidden until a picture is set, followed by a text
 * label that takes the remaining width.
 */
#include "shell/StatusPanel.h"

#include <QHBoxLayout>
#include <QLabel>

StatusPanel::StatusPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 1, 3, 1);
    layout->setSpacing(4);
    pictureLabel_ = new QLabel(this);
    pictureLabel_->setFixedSize(16, 16);
    pictureLabel_->hide();
    textLabel_ = new QLabel(this);
    layout->addWidget(pictureLabel_);
    layout->addWidget(textLabel_, 1);
}

QString StatusPanel::Text() const {
    return textLabel_->text();
}

void StatusPanel::SetText(const QString& text) {
    textLabel_->setText(text);
}

// The icon is kept for Picture(). A null icon hides the picture label, which gives the text the
// space.
void StatusPanel::SetPicture(const QIcon& picture) {
    picture_ = picture;
    pictureLabel_->setPixmap(picture.pixmap(16, 16));
    pictureLabel_->setVisible(!picture.isNull());
}
