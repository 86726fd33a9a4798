/*
 * Records the slices drawn on a page whose size is given in twips, and replays them when painted,
 * stretching the page to fit any target rectangle. PreviewImage holds a copy of one page and
 * repaints it at the widget's own size each time a new page is set.
 */
#include "editor/PreviewPage.h"

#include <QPainter>

PreviewPage::PreviewPage(int widthTwips, int heightTwips)
    : width_(widthTwips), height_(heightTwips) {}

void PreviewPage::Resize(int widthTwips, int heightTwips) {
    width_ = widthTwips;
    height_ = heightTwips;
}

void PreviewPage::DrawSlice(const platform::printing::PageSlice& slice) {
    slices_.push_back(slice);
}

void PreviewPage::SetCharacters(int first, int end) {
    first_ = first;
    end_ = end;
}

void PreviewPage::Paint(QPainter& painter, const QRectF& target) const {
    painter.fillRect(target, Qt::white);
    // A page with zero or negative size has no usable scale factor, so only the white sheet is
    // drawn.
    if (width_ <= 0 || height_ <= 0)
        return;
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    // Stretched like a picture: each direction on its own.
    painter.scale(target.width() / width_, target.height() / height_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const auto& slice : slices_)
        slice.Draw(painter, 1.0);
    painter.restore();
}

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent) {
    // Opaque painting holds because Paint always fills the whole rectangle white first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewImage::SetPicture(const PreviewPage& page) {
    picture_ = page;
    update();
}

void PreviewImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    picture_.Paint(painter, QRectF(rect()));
}
