// Palette, layout, window shape and the repaint cycle of the button.

#include "ColorMath.h"
#include "CorvelPainter.h"
#include "RasterCanvas.h"
#include "corvel/Corvel.h"
#include "corvel/CorvelHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <exception>
#include <new>

namespace corvel {

namespace {

// Indices passed to SystemColor for the default colour scheme.
constexpr int kButtonFace = 15;
constexpr int kButtonShadow = 16;
constexpr int kHighlight = 13;
constexpr int kButtonText = 18;
constexpr int kButtonHighlight = 20;
constexpr int kDarkShadow = 21;
constexpr int kLight3D = 22;

CorvelColor System(int index) {
    return TranslateColor(SystemColor(index));
}

} // namespace

// Fills every palette colour from the colour scheme. For Custom and UseContainer the bevel shades
// are derived from the face colour with fixed ShiftColor amounts, so any change to the face needs
// this call again.
void Corvel::ComputePalette() {
    const bool soft = m_SoftBevel;
    auto shift = [soft](CorvelColor c, int amount) { return ShiftColor(c, amount, false, soft); };
    switch (m_ColorScheme) {
    case Custom:
        m_FaceColor = TranslateColor(m_BackColor);
        m_TextColor = TranslateColor(m_ForeColor);
        m_TextOverColor = TranslateColor(m_ForeOver);
        m_ShadowColor = shift(m_FaceColor, -64);
        m_LightColor = shift(m_FaceColor, 31);
        m_HighlightColor = shift(m_FaceColor, 47);
        m_DarkShadowColor = shift(m_FaceColor, -192);
        m_AccentColor = shift(m_FaceColor, -128);
        m_AccentLightColor = m_FaceColor;
        break;
    case ForceStandard:
        m_FaceColor = RGB(192, 192, 192);
        m_TextColor = 0;
        m_TextOverColor = 0;
        m_ShadowColor = RGB(128, 128, 128);
        m_LightColor = RGB(223, 223, 223);
        m_HighlightColor = RGB(255, 255, 255);
        m_DarkShadowColor = 0;
        m_AccentColor = RGB(0, 0, 128);
        m_AccentLightColor = RGB(173, 173, 209);
        break;
    case UseContainer: {
        // The parent's drawing colours: its background and text roles.
        const QWidget* parent = parentWidget();
        const QPalette palette = parent ? parent->palette() : QGuiApplication::palette();
        m_FaceColor =
            FromQColor(palette.color(parent ? parent->backgroundRole() : QPalette::Window));
        m_TextColor =
            FromQColor(palette.color(parent ? parent->foregroundRole() : QPalette::WindowText));
        m_TextOverColor = m_TextColor;
        m_ShadowColor = shift(m_FaceColor, -64);
        m_LightColor = shift(m_FaceColor, 31);
        m_HighlightColor = shift(m_FaceColor, 47);
        m_DarkShadowColor = shift(m_FaceColor, -192);
        m_AccentColor = System(kHighlight);
        m_AccentLightColor = LightenColor(m_AccentColor, 176);
        break;
    }
    default:
        m_FaceColor = System(kButtonFace);
        m_TextColor = System(kButtonText);
        m_TextOverColor = System(kButtonText);
        m_ShadowColor = System(kButtonShadow);
        m_LightColor = System(kLight3D);
        m_HighlightColor = System(kButtonHighlight);
        m_DarkShadowColor = System(kDarkShadow);
        m_AccentColor = System(kHighlight);
        m_AccentLightColor = LightenColor(m_AccentColor, 176);
        break;
    }
    // The tint always comes from the face colour just chosen, and scales blue only for WindowsXP.
    m_MaskRGB = TranslateColor(m_MaskColor);
    m_TintColor = ShiftColor(m_FaceColor, 48, m_ButtonType == WindowsXP, soft);
}

// Aggregate initialization is positional, so this order has to follow the field order of
// CorvelPalette.
CorvelPalette Corvel::Palette() const {
    return {m_FaceColor,        m_LightColor, m_HighlightColor, m_ShadowColor,
            m_DarkShadowColor,  m_TextColor,  m_TextOverColor,  m_AccentColor,
            m_AccentLightColor, m_MaskRGB,    m_TintColor};
}

void Corvel::Repaint(int state, bool force) {
    // A check-box in the on state is always drawn down, whatever state was asked for.
    if (m_CheckBoxBehaviour && m_Value) {
        state = 2;
    }
    // Unforced calls are skipped when neither the caption nor the state changed.
    if (!force && m_Caption == m_LastCaption && state == m_State) {
        return;
    }
    // Nothing is drawn while hidden or with zero height, and the state is not recorded either, so
    // a later call with the same state still paints.
    if (m_Height == 0 || !m_Shown) {
        return;
    }
    m_State = static_cast<quint8>(state);
    m_LastCaption = m_Caption;
    // The surface is reallocated only when the size changed; otherwise it is reused and cleared.
    if (m_Surface.size() != QSize(m_Width, m_Height)) {
        m_Surface = QImage(m_Width, m_Height, QImage::Format_RGB32);
    }
    m_Surface.fill(Qt::black);
    // For a hovered Custom button, BackOver temporarily becomes the back colour, so the whole
    // derived palette follows the hover colour.
    const bool swapped = m_Over && m_ColorScheme == Custom;
    const CorvelColor back = m_BackColor;
    try {
        if (swapped) {
            m_BackColor = m_BackOver;
            ComputePalette();
        }
        RasterCanvas(m_Surface).FillOrFrame(0, 0, m_Width, m_Height, m_FaceColor, false);
        CorvelPainter painter(*this);
        if (!m_Enabled) {
            painter.DrawDisabled();
        } else if (state == 2) {
            painter.DrawDown();
        } else {
            painter.DrawUp();
        }
    } catch (const std::exception& e) {
        // Allocation failures are reported as number 7 and every other standard exception as 5.
        // Drawing stops at the failure, but the surface is still shown.
        const int number = dynamic_cast<const std::bad_alloc*>(&e) ? 7 : 5;
        QMessageBox::critical(this, QString(),
                              QStringLiteral("Err No. %1Err Description: %2")
                                  .arg(number)
                                  .arg(QString::fromLocal8Bit(e.what())));
    }
    // Runs after the catch, so the real back colour and its palette come back even when drawing
    // threw.
    if (swapped) {
        m_BackColor = back;
        ComputePalette();
    }
    // Only schedules paintEvent, which copies the surface to the screen.
    update();
}

void Corvel::LayoutCaption() {
    const int W = m_Width;
    const int H = m_Height;
    const int pw = m_PicWidth;
    const int ph = m_PicHeight;
    // The text box starts inset 1 pixel on the left and top and 2 on the right and bottom, and the
    // picture's side is then pushed in by its size.
    int l = 1;
    int t = 1;
    int r = W - 2;
    int b = H - 2;
    switch (m_PicturePosition) {
    case cbLeft:
        l = pw + 1;
        break;
    case cbRight:
        r = W - pw - 2;
        break;
    case cbTop:
        t = ph + 1;
        break;
    case cbBottom:
        b = H - ph - 2;
        break;
    case cbBackground:
        break;
    default:
        // An unknown position leaves the text where it was.
        PlacePicture();
        return;
    }
    const QRect measured = RasterCanvas::MeasureText(QRect(l, t, r - l, b - t), m_Caption, font());
    m_TextWidth = measured.width();
    m_TextHeight = measured.height();
    const int R = l + m_TextWidth;
    const int B = t + m_TextHeight;
    // The text is centred in what is left. For example, with W = 100, a left picture 16 wide and
    // text 40 wide: l = 17, R = 57, dx = 21, so the text starts at 38 and PlacePicture puts the
    // picture at 38 - 16 - 4 = 18.
    int dx = (W - R) / 2;
    int dy = (H - B) / 2;
    // A right or bottom picture also takes its size plus 4 pixels out of the centring room.
    if (m_PicturePosition == cbRight) {
        dx = (W - pw - R - 4) / 2;
    } else if (m_PicturePosition == cbBottom) {
        dy = (H - ph - B - 4) / 2;
    }
    m_TextRect = QRect(l + dx, t + dy, m_TextWidth, m_TextHeight);
    // The pressed caption is drawn one pixel right and down.
    m_PressedTextRect = m_TextRect.translated(1, 1);
    PlacePicture();
}

void Corvel::PlacePicture() {
    // With neither picture set, the picture position is left as it was.
    if (m_PictureNormal.IsNull() && m_PictureOver.IsNull()) {
        return;
    }
    const int W = m_Width;
    const int H = m_Height;
    const int pw = m_PicWidth;
    const int ph = m_PicHeight;
    const int textRight = m_TextRect.left() + m_TextRect.width();
    const int textBottom = m_TextRect.top() + m_TextRect.height();
    // A blank caption or a background position centres the picture in the whole control.
    const bool beside = !m_Caption.trimmed().isEmpty() && m_PicturePosition >= cbLeft &&
                        m_PicturePosition <= cbBottom;
    if (!beside) {
        m_PicX = (W - pw) / 2;
        m_PicY = (H - ph) / 2;
        return;
    }
    switch (m_PicturePosition) {
    case cbLeft:
        // Pictures sit 4 pixels from the text on the sides and 2 pixels above or below it.
        m_PicX = m_TextRect.left() - pw - 4;
        m_PicY = (H - ph) / 2;
        break;
    case cbRight:
        m_PicX = textRight + 4;
        m_PicY = (H - ph) / 2;
        break;
    case cbTop:
        m_PicX = (W - pw) / 2;
        m_PicY = m_TextRect.top() - ph - 2;
        break;
    default:
        m_PicX = (W - pw) / 2;
        m_PicY = textBottom + 2;
        break;
    }
}

// Builds the window shape that setMask applies and that mouseReleaseEvent uses for hit-testing.
// Most styles cut single corner pixels: four for Windows16Bit and KDE2, two for JavaMetal, and
// three at each corner for WindowsXP and Mac. OvalFlat becomes an ellipse, and any other type
// keeps the full rectangle.
void Corvel::BuildShape() {
    const int W = m_Width;
    const int H = m_Height;
    QRegion shape(0, 0, W, H);
    auto cut = [&shape](int x, int y) { shape -= QRegion(x, y, 1, 1); };
    switch (m_ButtonType) {
    case Windows16Bit:
    case KDE2:
        cut(0, H - 1);
        cut(W - 1, 0);
        cut(0, 0);
        cut(W - 1, H - 1);
        break;
    case JavaMetal:
        cut(0, H - 1);
        cut(W - 1, 0);
        break;
    case WindowsXP:
    case Mac:
        for (const QPoint p :
             {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(0, H - 1), QPoint(1, H - 1),
              QPoint(0, H - 2), QPoint(W - 2, 0), QPoint(W - 1, 0), QPoint(W - 1, 1),
              QPoint(W - 2, H - 1), QPoint(W - 1, H - 1), QPoint(W - 1, H - 2)}) {
            cut(p.x(), p.y());
        }
        break;
    case OvalFlat:
        shape = QRegion(0, 0, W, H, QRegion::Ellipse);
        break;
    default:
        break;
    }
    m_Region = shape;
}

void Corvel::CaptureBackground() {
    QWidget* parent = parentWidget();
    if (!parent || m_Width <= 0 || m_Height <= 0) {
        return;
    }
    // m_Busy makes ResizeHandler ignore the two resizes below, so layout, shape and painting stay
    // for the real size.
    m_Busy = true;
    const int W = m_Width;
    const int H = m_Height;
    // With no height the control drops out of the parent's rendering, which then shows
    // what lies behind it. Rendering is synchronous, so no events need to run between.
    resize(W, 0);
    // The host's Left and Top give the control's place in the parent's coordinates.
    const QRect area(m_Host->Left(*this), m_Host->Top(*this), W, H);
    const QImage captured = parent->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    resize(W, H);
    // A failed grab keeps the previously captured background.
    if (!captured.isNull()) {
        m_BackBitmap = captured;
    }
    m_Busy = false;
}

void Corvel::ResizeHandler() {
    if (m_Busy) {
        return;
    }
    m_Width = width();
    m_Height = height();
    const int W = m_Width;
    const int H = m_Height;
    // The content rectangle, used for the focus rectangle, is inset 3 pixels for types 7 to 13, 6
    // from the top-left for KDE2, and 4 otherwise.
    if (m_ButtonType >= 7 && m_ButtonType <= 13) {
        m_ContentRect = QRect(3, 3, W - 6, H - 6);
    } else if (m_ButtonType == KDE2) {
        m_ContentRect = QRect(6, 6, W - 10, H - 10);
    } else {
        m_ContentRect = QRect(4, 4, W - 8, H - 8);
    }
    // The order matters: the caption layout feeds picture placement, and the shape has to exist
    // before it is applied as the mask.
    LayoutCaption();
    BuildShape();
    setMask(m_Region);
    if (m_Height != 0) {
        Repaint(0, true);
    }
}

void Corvel::ShowHandler() {
    // The full resize handling runs only when the size changed since it last ran; otherwise only
    // the shape is rebuilt and applied.
    if (width() != m_Width || height() != m_Height) {
        ResizeHandler();
    } else {
        BuildShape();
        setMask(m_Region);
    }
    // A Transparent button captures what lies behind it before it is first drawn.
    if (m_ButtonType == Transparent) {
        CaptureBackground();
    }
    // Set before the palette and the forced repaint, since Repaint draws nothing while m_Shown is
    // false.
    m_Shown = true;
    ComputePalette();
    Repaint(0, true);
}

void Corvel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Source mode copies the surface pixels as they are, with no blending.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // When the surface matches the widget size, only the exposed area is copied. A surface of
    // another size is drawn at the origin over a face-coloured fill.
    if (m_Surface.size() == size()) {
        painter.drawImage(event->rect(), m_Surface, event->rect());
    } else {
        painter.fillRect(event->rect(), ToQColor(m_FaceColor));
        painter.drawImage(0, 0, m_Surface);
    }
}

void Corvel::resizeEvent(QResizeEvent*) {
    ResizeHandler();
}

void Corvel::showEvent(QShowEvent*) {
    ShowHandler();
}

void Corvel::hideEvent(QHideEvent*) {
    // Stops Repaint from drawing while hidden. ShowHandler sets the flag again and repaints.
    m_Shown = false;
}

void Corvel::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::FontChange:
        // A font inherited from the parent changed the caption's size.
        LayoutCaption();
        Repaint(m_State, true);
        break;
    case QEvent::EnabledChange:
        // A host that calls QWidget::setEnabled on the button itself means the property;
        // a disabled parent alone does not change it.
        if (m_Enabled == testAttribute(Qt::WA_ForceDisabled)) {
            m_Enabled = !m_Enabled;
            Repaint(0, true);
            Notify("ENAB");
        }
        break;
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
        // Palette changes can alter colours taken from the system or the parent.
        AmbientChanged();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

} // namespace corvel
