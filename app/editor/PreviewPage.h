#pragma once

#include "platform/printing/PageSlice.h"

#include <QWidget>
#include <vector>

// A page surface of the print preview: a white sheet of paper, its size in twips, that
// keeps what is drawn on it. What it keeps is the laid-out text itself, so its picture is
// drawn on demand at any zoom instead of being held as a full-size bitmap.
class PreviewPage : public platform::printing::DrawingSurface {
public:
    PreviewPage(int widthTwips = 0, int heightTwips = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    void Resize(int widthTwips, int heightTwips);
    void DrawSlice(const platform::printing::PageSlice& slice) override;
    // The first character on the page and the one after its last (-1 while blank).
    int FirstCharacter() const { return first_; }
    void SetCharacters(int first, int end);
    int EndCharacter() const { return end_; }
    bool IsBlank() const { return slices_.empty(); }
    // Paints the sheet stretched to the target rectangle.
    void Paint(QPainter& painter, const QRectF& target) const;

private:
    int width_;
    int height_;
    int first_ = -1;
    int end_ = -1;
    std::vector<platform::printing::PageSlice> slices_;
};

// The preview's display image: shows a page's picture stretched to its own size.
class PreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit PreviewImage(QWidget* parent = nullptr);
    void SetPicture(const PreviewPage& page);
    const PreviewPage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PreviewPage picture_;
};
