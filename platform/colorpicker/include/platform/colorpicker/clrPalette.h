#pragma once

#include <QColor>
#include <QWidget>

namespace platform::colorpicker {

// A grid of 40 swatches. A click (or Enter on the focused swatch) picks an entry and
// raises Click; SelectedIndex and Color(index) tell which colour it was.
class clrPalette : public QWidget {
    Q_OBJECT
public:
    explicit clrPalette(QWidget* parent = nullptr);

    static constexpr int Count = 40;
    int SelectedIndex() const { return selected_; }
    void SetSelectedIndex(int index);
    QColor Color(int index) const;
    QSize sizeHint() const override;

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect CellRect(int index) const;
    int IndexAt(const QPoint& p) const;

    int selected_ = 0;
    int hover_ = -1;
};

} // namespace platform::colorpicker
