#pragma once

#include <QColor>
#include <QWidget>

class QToolButton;

namespace platform::colorpicker {

class clrPalette;

// A colour button: shows the current colour; pressing it drops down the palette with an
// "Automatic" entry (the default colour) and "More Colors..." (the desktop's colour
// dialog). A pick sets Color and raises ColorPicked.
class clrPicker : public QWidget {
    Q_OBJECT
public:
    explicit clrPicker(QWidget* parent = nullptr);

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    QColor DefaultColor() const { return default_; }
    void SetDefaultColor(const QColor& color) { default_ = color; }

    // Opens the drop-down (what a click on the button does).
    void DropDown();

signals:
    void ColorPicked();

private:
    void Pick(const QColor& color);
    void UpdateButton();

    QToolButton* button_ = nullptr;
    QColor color_ = Qt::black;
    QColor default_ = Qt::black;
};

} // namespace platform::colorpicker
