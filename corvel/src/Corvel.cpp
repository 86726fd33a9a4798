// Properties, persistence and methods of the button. Painting is in CorvelPaint.cpp,
// input handling in CorvelInput.cpp.

#include "corvel/Corvel.h"

#include "AccessKey.h"
#include "ColorMath.h"
#include "CorvelAccessible.h"
#include "HandCursor.h"
#include "corvel/CorvelHost.h"
#include "corvel/TextPropertyBag.h"
#include "frmAbout.h"

#include <QAccessible>
#include <QCursor>
#include <QFileInfo>
#include <QTimer>
#include <cmath>

namespace corvel {

namespace {

// Mask colour of a new button and of a bag without MCOL.
constexpr CorvelColor kDefaultMask = 0xC0C0C0;
// Index 15 in TranslateColor's table, read from the palette's Button role; 18 below is read from
// ButtonText.
constexpr int kButtonFace = 15;
constexpr int kButtonText = 18;

// Twips-free host size entries: HIMETRIC (1/100 mm) at 96 pixels per inch.
int PixelsFromHimetric(int himetric) {
    // Rounds to the nearest pixel: 1984 HIMETRIC is 1984 * 96 / 2540 = 74.99, so 75 pixels, and
    // HimetricFromPixels(75) = 1984.375 rounds back to 1984.
    return static_cast<int>(std::lround(himetric * 96.0 / 2540.0));
}
int HimetricFromPixels(int pixels) {
    return static_cast<int>(std::lround(pixels * 2540.0 / 96.0));
}

} // namespace

// Value 10 and anything outside 1 to 14 give an empty string.
QString Corvel::ButtonTypeName(int value) {
    switch (value) {
    case 1:
        return QStringLiteral("Windows 16-bit");
    case 2:
        return QStringLiteral("Windows 32-bit");
    case 3:
        return QStringLiteral("Windows XP");
    case 4:
        return QStringLiteral("Mac");
    case 5:
        return QStringLiteral("Java metal");
    case 6:
        return QStringLiteral("Netscape 6");
    case 7:
        return QStringLiteral("Simple Flat");
    case 8:
        return QStringLiteral("Flat Highlight");
    case 9:
        return QStringLiteral("Office XP");
    case 11:
        return QStringLiteral("Transparent");
    case 12:
        return QStringLiteral("3D Hover");
    case 13:
        return QStringLiteral("Oval Flat");
    case 14:
        return QStringLiteral("KDE 2");
    default:
        return {};
    }
}

// Only 1 to 4 have names; any other value gives an empty string.
QString Corvel::ColorTypeName(int value) {
    switch (value) {
    case 1:
        return QStringLiteral("Use Windows");
    case 2:
        return QStringLiteral("Custom");
    case 3:
        return QStringLiteral("Force Standard");
    case 4:
        return QStringLiteral("Use Container");
    default:
        return {};
    }
}

Corvel::Corvel(QWidget* parent, CorvelHost* host)
    : QWidget(parent), m_Host(host ? host : &CorvelHost::Default()) {
    InstallCorvelAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    // Delivers mouse moves with no button held.
    setMouseTracking(true);
    // Tells Qt the paint covers the whole widget, so the background is not erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    OverTimer = new QTimer(this);
    OverTimer->setInterval(60);
    // A coarse timer may fire up to 5% early; the hover check keeps its fixed pace.
    OverTimer->setTimerType(Qt::PreciseTimer);
    connect(OverTimer, &QTimer::timeout, this, &Corvel::OnOverTimer);
    // Set before InitProperties; DisableRefresh clears it and Refresh sets it again.
    m_Shown = true;
    InitProperties();
}

Corvel::~Corvel() {
    // Id 0 means UpdateAccessKey grabbed nothing.
    if (m_ShortcutId != 0) {
        releaseShortcut(m_ShortcutId);
    }
}

void Corvel::Notify(const char* name) {
    // While ReadProperties runs, the host hears of no change, including those made through setters
    // such as SetHandPointer.
    if (!m_Restoring) {
        m_Host->PropertyChanged(*this, QString::fromLatin1(name));
    }
}

void Corvel::InitProperties() {
    m_Enabled = true;
    m_ShowFocusRect = true;
    m_UseMaskColor = true;
    // With the default host this is the object name; the next call grabs the shortcut for a '&' in
    // it.
    m_Caption = m_Host->DisplayName(*this);
    UpdateAccessKey();
    QWidget::setFont(m_Host->Font(*this));
    m_ButtonType = 2;
    m_ColorScheme = 1;
    // Runs with scheme 1 set just above; back, fore and hover colours then start from m_FaceColor
    // and m_TextColor.
    ComputePalette();
    m_BackColor = m_FaceColor;
    m_BackOver = m_FaceColor;
    m_ForeColor = m_TextColor;
    m_ForeOver = m_TextColor;
    m_MaskColor = kDefaultMask;
    LayoutCaption();
}

void Corvel::ReadProperties(PropertyBag& bag) {
    // Defaults mirror InitProperties except the caption, which is empty. The default's type tells
    // the bag how to read text: qint32 for signed numbers, quint32 for colours, so BCOL=0x8000000F
    // comes back unsigned.
    m_Restoring = true;
    auto readInt = [&bag](const char* key, int def) {
        return bag.ReadProperty(QString::fromLatin1(key), QVariant::fromValue<qint32>(def)).toInt();
    };
    auto readColor = [&bag](const char* key, CorvelColor def) {
        return static_cast<CorvelColor>(
            bag.ReadProperty(QString::fromLatin1(key), QVariant::fromValue<quint32>(def)).toUInt());
    };
    auto readFlag = [&bag](const char* key, bool def) {
        return bag.ReadProperty(QString::fromLatin1(key), QVariant(def)).toBool();
    };
    auto readPicture = [&bag](const char* key) {
        return bag.ReadProperty(QString::fromLatin1(key), QVariant::fromValue(CorvelPicture()))
            .value<CorvelPicture>();
    };
    m_ButtonType = readInt("BTYPE", 2);
    m_Caption = bag.ReadProperty(QStringLiteral("TX"), QVariant(QString())).toString();
    m_Enabled = readFlag("ENAB", true);
    QWidget::setFont(bag.ReadProperty(QStringLiteral("FONT"), QVariant(Font())).value<QFont>());
    m_ColorScheme = readInt("COLTYPE", 1);
    m_ShowFocusRect = readFlag("FOCUSR", true);
    // The default is the translated RGB face colour, not a system colour reference, so it does not
    // follow later palette changes.
    m_BackColor = readColor("BCOL", TranslateColor(SystemColor(kButtonFace)));
    // Read after BCOL so that a bag with BCOL but no BCOLO hovers in the same colour; FCOLO
    // follows FCOL the same way.
    m_BackOver = readColor("BCOLO", m_BackColor);
    m_ForeColor = readColor("FCOL", TranslateColor(SystemColor(kButtonText)));
    m_ForeOver = readColor("FCOLO", m_ForeColor);
    m_MaskColor = readColor("MCOL", kDefaultMask);
    m_MousePointer =
        bag.ReadProperty(QStringLiteral("MPTR"), QVariant::fromValue<short>(0)).value<short>();
    // Applied again after MICON, because pointer 99 takes its cursor from m_MouseIcon, which until
    // then holds the previous icon.
    ApplyMousePointer();
    m_MouseIcon = readPicture("MICON");
    ApplyMousePointer();
    m_PictureNormal = readPicture("PICN");
    m_PictureOver = readPicture("PICH");
    m_UseMaskColor = readFlag("UMCOL", true);
    m_SoftBevel = readFlag("SOFT", false);
    m_PicturePosition = readInt("PICPOS", 0);
    m_UseGreyscale = readFlag("NGREY", false);
    m_SpecialEffect = readInt("FX", 0);
    // HAND=True overwrites the MPTR and MICON just read with the hand cursor and pointer 99;
    // HAND=False keeps them as read.
    if (readFlag("HAND", false)) {
        SetHandPointer(true);
    } else {
        m_HandPointer = false;
    }
    m_CheckBoxBehaviour = readFlag("CHECK", false);
    m_Value = readFlag("VALUE", false);
    QWidget::setEnabled(m_Enabled);
    // Picture size, then caption layout, then the shortcut, the order SetPictureNormal and
    // SetCaption use; m_Restoring clears only after all of it.
    ComputePictureSize();
    LayoutCaption();
    UpdateAccessKey();
    m_Restoring = false;
}

// Writes every key ReadProperties reads, defaults included, with the same QVariant types, so
// reading the bag back gives these values.
void Corvel::WriteProperties(PropertyBag& bag) const {
    auto color = [](CorvelColor c) { return QVariant::fromValue<quint32>(c); };
    bag.WriteProperty(QStringLiteral("BTYPE"), QVariant::fromValue<qint32>(m_ButtonType));
    bag.WriteProperty(QStringLiteral("TX"), m_Caption);
    bag.WriteProperty(QStringLiteral("ENAB"), m_Enabled);
    bag.WriteProperty(QStringLiteral("FONT"), Font());
    bag.WriteProperty(QStringLiteral("COLTYPE"), QVariant::fromValue<qint32>(m_ColorScheme));
    bag.WriteProperty(QStringLiteral("FOCUSR"), m_ShowFocusRect);
    bag.WriteProperty(QStringLiteral("BCOL"), color(m_BackColor));
    bag.WriteProperty(QStringLiteral("BCOLO"), color(m_BackOver));
    bag.WriteProperty(QStringLiteral("FCOL"), color(m_ForeColor));
    bag.WriteProperty(QStringLiteral("FCOLO"), color(m_ForeOver));
    bag.WriteProperty(QStringLiteral("MCOL"), color(m_MaskColor));
    bag.WriteProperty(QStringLiteral("MPTR"), QVariant::fromValue<short>(m_MousePointer));
    bag.WriteProperty(QStringLiteral("MICON"), QVariant::fromValue(m_MouseIcon));
    bag.WriteProperty(QStringLiteral("PICN"), QVariant::fromValue(m_PictureNormal));
    bag.WriteProperty(QStringLiteral("PICH"), QVariant::fromValue(m_PictureOver));
    bag.WriteProperty(QStringLiteral("UMCOL"), m_UseMaskColor);
    bag.WriteProperty(QStringLiteral("SOFT"), m_SoftBevel);
    bag.WriteProperty(QStringLiteral("PICPOS"), QVariant::fromValue<qint32>(m_PicturePosition));
    bag.WriteProperty(QStringLiteral("NGREY"), m_UseGreyscale);
    bag.WriteProperty(QStringLiteral("FX"), QVariant::fromValue<qint32>(m_SpecialEffect));
    bag.WriteProperty(QStringLiteral("HAND"), m_HandPointer);
    bag.WriteProperty(QStringLiteral("CHECK"), m_CheckBoxBehaviour);
    bag.WriteProperty(QStringLiteral("VALUE"), m_Value);
}

bool Corvel::RestoreFromBagText(const QString& text, const QString& baseDir,
                                QStringList* problems) {
    // baseDir is where relative picture paths in the text are looked up.
    TextPropertyBag bag(text, baseDir);
    return RestoreFromTextBag(bag, problems);
}

bool Corvel::RestoreFromBagFile(const QString& path, QStringList* problems) {
    TextPropertyBag bag;
    QString error;
    // A file that cannot be read leaves the control untouched, and problems holds only the load
    // error.
    if (!bag.LoadFile(path, &error)) {
        if (problems) {
            *problems = QStringList{error};
        }
        return false;
    }
    return RestoreFromTextBag(bag, problems);
}

bool Corvel::RestoreFromTextBag(TextPropertyBag& bag, QStringList* problems) {
    ReadProperties(bag);
    // Extents are HIMETRIC; -1 stands for a missing key, and the size changes only when both are
    // present and not negative.
    const int ex =
        bag.ReadProperty(QStringLiteral("_extentx"), QVariant::fromValue<qint32>(-1)).toInt();
    const int ey =
        bag.ReadProperty(QStringLiteral("_extenty"), QVariant::fromValue<qint32>(-1)).toInt();
    if (ex >= 0 && ey >= 0) {
        resize(PixelsFromHimetric(ex), PixelsFromHimetric(ey));
    }
    if (isVisible()) {
        // Restoring a control already on screen: show the restored look at once.
        ShowHandler();
    }
    if (problems) {
        *problems = bag.Problems();
    }
    // Properties are applied even when problems exist, each bad value taking its default; true
    // only when the bag recorded none.
    return bag.Problems().isEmpty();
}

QString Corvel::SaveToBagText(const QString& baseDir) const {
    TextPropertyBag bag;
    bag.SetBaseDir(baseDir);
    // Written as HIMETRIC before the properties, the unit RestoreFromTextBag converts back to
    // pixels.
    bag.WriteProperty(QStringLiteral("_extentx"),
                      QVariant::fromValue<qint32>(HimetricFromPixels(width())));
    bag.WriteProperty(QStringLiteral("_extenty"),
                      QVariant::fromValue<qint32>(HimetricFromPixels(height())));
    WriteProperties(bag);
    return bag.ToText();
}

void Corvel::AmbientChanged() {
    // A custom scheme keeps its own colours; the others take the new ambient ones.
    if (m_ColorScheme != Custom) {
        ComputePalette();
        Repaint(m_State, true);
    }
}

void Corvel::SetBackColor(CorvelColor value) {
    m_BackColor = value;
    // UserMode is false in a designer, so there the hover colour follows BackColor; at run time
    // the hover colour stays.
    if (!m_Host->UserMode(*this)) {
        m_BackOver = value;
    }
    ComputePalette();
    Repaint(m_State, true);
    Notify("BCOL");
}

void Corvel::SetBackOver(CorvelColor value) {
    m_BackOver = value;
    ComputePalette();
    Repaint(m_State, true);
    Notify("BCOLO");
}

void Corvel::SetForeColor(CorvelColor value) {
    m_ForeColor = value;
    if (!m_Host->UserMode(*this)) {
        m_ForeOver = value;
    }
    ComputePalette();
    Repaint(m_State, true);
    Notify("FCOL");
}

void Corvel::SetForeOver(CorvelColor value) {
    m_ForeOver = value;
    ComputePalette();
    Repaint(m_State, true);
    Notify("FCOLO");
}

void Corvel::SetMaskColor(CorvelColor value) {
    m_MaskColor = value;
    ComputePalette();
    Repaint(m_State, true);
    Notify("MCOL");
}

void Corvel::SetButtonType(int value) {
    m_ButtonType = value;
    // Java metal turns the font bold at design time only, through SetFontBold, which sends no FONT
    // notice; Transparent captures a background only while shown.
    if (value == JavaMetal && !m_Host->UserMode(*this)) {
        SetFontBold(true);
    } else if (value == Transparent && m_Shown) {
        CaptureBackground();
    }
    ResizeHandler();
    Notify("BTYPE");
}

void Corvel::SetCaption(const QString& value) {
    m_Caption = value;
    UpdateAccessKey();
    LayoutCaption();
    Repaint(0, true);
    Notify("TX");
    // Accessibility clients are told the name may have changed with the caption.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void Corvel::SetEnabled(bool value) {
    // m_Enabled is kept alongside QWidget's own enabled state, which ReadProperties also sets from
    // it.
    m_Enabled = value;
    Repaint(0, true);
    QWidget::setEnabled(value);
    Notify("ENAB");
}

QFont Corvel::Font() const {
    return font();
}

void Corvel::SetFont(const QFont& value) {
    QWidget::setFont(value);
    LayoutCaption();
    Repaint(0, true);
    Notify("FONT");
}

bool Corvel::FontBold() const {
    return font().bold();
}
bool Corvel::FontItalic() const {
    return font().italic();
}
bool Corvel::FontUnderline() const {
    return font().underline();
}
short Corvel::FontSize() const {
    // lround takes halves away from zero: 8.5 points reads as 9.
    return static_cast<short>(std::lround(font().pointSizeF()));
}
QString Corvel::FontName() const {
    return font().family();
}

namespace {

// QWidget::font() is read-only, so the font arrives by value, is changed and set back whole. The
// five setters built on it relayout and repaint but send no Notify, unlike SetFont.
template <typename Change> void ChangeFont(Corvel& control, QFont font, Change change) {
    change(font);
    control.QWidget::setFont(font);
}

} // namespace

void Corvel::SetFontBold(bool value) {
    ChangeFont(*this, font(), [value](QFont& f) { f.setBold(value); });
    LayoutCaption();
    Repaint(0, true);
}

void Corvel::SetFontItalic(bool value) {
    ChangeFont(*this, font(), [value](QFont& f) { f.setItalic(value); });
    LayoutCaption();
    Repaint(0, true);
}

void Corvel::SetFontUnderline(bool value) {
    ChangeFont(*this, font(), [value](QFont& f) { f.setUnderline(value); });
    LayoutCaption();
    Repaint(0, true);
}

void Corvel::SetFontSize(short points) {
    // Zero and negative sizes are ignored.
    if (points <= 0) {
        return;
    }
    ChangeFont(*this, font(), [points](QFont& f) { f.setPointSize(points); });
    LayoutCaption();
    Repaint(0, true);
}

void Corvel::SetFontName(const QString& family) {
    ChangeFont(*this, font(), [&family](QFont& f) { f.setFamily(family); });
    LayoutCaption();
    Repaint(0, true);
}

void Corvel::SetColorScheme(int value) {
    m_ColorScheme = value;
    ComputePalette();
    Repaint(0, true);
    Notify("COLTYPE");
}

void Corvel::SetShowFocusRect(bool value) {
    m_ShowFocusRect = value;
    Repaint(m_State, true);
    Notify("FOCUSR");
}

void Corvel::ApplyMousePointer() {
    // 0 and any unlisted value restore the inherited cursor; 1 and 4 both give an arrow, 5 and 15
    // both size-all.
    switch (m_MousePointer) {
    case 0:
        unsetCursor();
        break;
    case 1:
        setCursor(Qt::ArrowCursor);
        break;
    case 2:
        setCursor(Qt::CrossCursor);
        break;
    case 3:
        setCursor(Qt::IBeamCursor);
        break;
    case 4:
        setCursor(Qt::ArrowCursor);
        break;
    case 5:
    case 15:
        setCursor(Qt::SizeAllCursor);
        break;
    case 6:
        setCursor(Qt::SizeBDiagCursor);
        break;
    case 7:
        setCursor(Qt::SizeVerCursor);
        break;
    case 8:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case 9:
        setCursor(Qt::SizeHorCursor);
        break;
    case 10:
        setCursor(Qt::UpArrowCursor);
        break;
    case 11:
        setCursor(Qt::WaitCursor);
        break;
    case 12:
        setCursor(Qt::ForbiddenCursor);
        break;
    case 13:
        setCursor(Qt::BusyCursor);
        break;
    case 14:
        setCursor(Qt::WhatsThisCursor);
        break;
    case 99:
        // Pointer 99 without an icon falls back to the inherited cursor.
        if (m_MouseIcon.IsNull()) {
            unsetCursor();
        } else {
            setCursor(CursorFromPicture(m_MouseIcon));
        }
        break;
    default:
        unsetCursor();
        break;
    }
}

void Corvel::SetMousePointer(short value) {
    m_MousePointer = value;
    ApplyMousePointer();
    Notify("MPTR");
}

void Corvel::SetMouseIcon(const CorvelPicture& value) {
    m_MouseIcon = value;
    ApplyMousePointer();
    Notify("MICON");
}

void Corvel::SetHandPointer(bool value) {
    m_HandPointer = value;
    // On, pointer and icon become the hand; off sets the arrow (1) and clears the icon, so an
    // earlier custom icon is lost. Only HAND is notified.
    if (value) {
        m_MouseIcon = HandCursorPicture();
        m_MousePointer = 99;
    } else {
        m_MouseIcon = CorvelPicture();
        m_MousePointer = 1;
    }
    ApplyMousePointer();
    Notify("HAND");
}

qulonglong Corvel::hwnd() const {
    // winId() makes the widget native if it is not already.
    return static_cast<qulonglong>(winId());
}

void Corvel::SetSoftBevel(bool value) {
    m_SoftBevel = value;
    ComputePalette();
    Repaint(m_State, true);
    Notify("SOFT");
}

void Corvel::SetPictureNormal(const CorvelPicture& value) {
    m_PictureNormal = value;
    ComputePictureSize();
    LayoutCaption();
    Repaint(m_State, true);
    Notify("PICN");
}

bool Corvel::SetPictureNormal(const QString& path, QString* error) {
    // On failure the picture stays as it was and error holds FromFile's message.
    const CorvelPicture picture = CorvelPicture::FromFile(path, error);
    if (picture.IsNull()) {
        return false;
    }
    SetPictureNormal(picture);
    return true;
}

void Corvel::SetPictureOver(const CorvelPicture& value) {
    m_PictureOver = value;
    // No size is recomputed, as m_PicWidth and m_PicHeight come from the normal picture; a repaint
    // is needed only while hovered.
    if (m_Over) {
        Repaint(m_State, true);
    }
    Notify("PICO");
}

bool Corvel::SetPictureOver(const QString& path, QString* error) {
    const CorvelPicture picture = CorvelPicture::FromFile(path, error);
    if (picture.IsNull()) {
        return false;
    }
    SetPictureOver(picture);
    return true;
}

void Corvel::SetPicturePosition(int value) {
    m_PicturePosition = value;
    Notify("PICPOS");
    LayoutCaption();
    Repaint(m_State, true);
}

void Corvel::SetUseMaskColor(bool value) {
    m_UseMaskColor = value;
    // Without a normal picture nothing is repainted.
    if (!m_PictureNormal.IsNull()) {
        Repaint(m_State, true);
    }
    Notify("UMCOL");
}

void Corvel::SetUseGreyscale(bool value) {
    m_UseGreyscale = value;
    if (!m_PictureNormal.IsNull()) {
        Repaint(m_State, true);
    }
    Notify("NGREY");
}

void Corvel::SetSpecialEffect(int value) {
    m_SpecialEffect = value;
    Repaint(m_State, true);
    Notify("FX");
}

void Corvel::SetCheckBoxBehaviour(bool value) {
    const bool heldByValue = m_CheckBoxBehaviour && m_Value;
    m_CheckBoxBehaviour = value;
    // A button that was down only because of its Value comes up when the behaviour ends.
    Repaint(heldByValue && !value ? 0 : m_State, true);
    Notify("CHECK");
    // Tells accessibility clients the checkable state changed.
    QAccessible::State changed;
    changed.checkable = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void Corvel::SetValue(bool value) {
    m_Value = value;
    // Value shows only with check-box behaviour; otherwise it is stored and notified without a
    // repaint.
    if (m_CheckBoxBehaviour) {
        Repaint(0, true);
    }
    Notify("VALUE");
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void Corvel::Refresh() {
    // Rebuilds the derived state, background capture for Transparent, palette and caption layout,
    // then re-enables drawing that DisableRefresh turned off.
    if (m_ButtonType == Transparent) {
        CaptureBackground();
    }
    ComputePalette();
    LayoutCaption();
    m_Shown = true;
    Repaint(m_State, true);
}

void Corvel::DisableRefresh() {
    // While false, SetButtonType skips the Transparent capture; Refresh sets it back.
    m_Shown = false;
}

void Corvel::About() {
    frmAbout about(window());
    about.exec();
}

void Corvel::UpdateAccessKey() {
    // The old shortcut is released first, so at most one stays grabbed across caption changes.
    if (m_ShortcutId != 0) {
        releaseShortcut(m_ShortcutId);
        m_ShortcutId = 0;
    }
    m_AccessKey = DeriveAccessKey(m_Caption);
    if (!m_AccessKey.isNull()) {
        // "Save &As" gives 'a', grabbed as Alt+A, since an upper-case letter's code equals its
        // Qt::Key value.
        const QKeySequence key(QKeyCombination(
            Qt::AltModifier, static_cast<Qt::Key>(m_AccessKey.toUpper().unicode())));
        m_ShortcutId = grabShortcut(key);
    }
}

void Corvel::ComputePictureSize() {
    m_PicWidth = m_PictureNormal.IsNull() ? 0 : m_PictureNormal.Width();
    m_PicHeight = m_PictureNormal.IsNull() ? 0 : m_PictureNormal.Height();
}

QSize Corvel::sizeHint() const {
    // At least 75 by 23: text 40 wide plus a 16-pixel picture plus 16 is 72, so 75; heights 13 and
    // 16 give 16 + 10 = 26.
    return QSize(std::max(75, m_TextWidth + m_PicWidth + 16),
                 std::max(23, std::max(m_TextHeight, m_PicHeight) + 10));
}

} // namespace corvel
