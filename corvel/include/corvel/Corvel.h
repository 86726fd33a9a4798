#pragma once

// Corvel, the style button: a push button (or a two-state button) that draws itself in
// one of thirteen looks and four colour schemes, with an optional picture beside, above,
// below or behind its caption. Registered class name "CorvelLib.Corvel".
//
// Typical use on a window:
//
//   auto* b = new corvel::Corvel(parentWidget);            // plain parent: run mode
//   b->RestoreFromBagText(bagText, folderOfPictures);      // stored properties, one call
//   b->SetCaption("Trans&late");                           // Alt+L clicks it
//   b->SetPictureNormal(QStringLiteral("icons/0.ico"));    // or a QImage / QPixmap
//   b->SetMaskColor(corvel::RGB(255, 0, 255));             // magenta pixels stay unpainted
//   b->SetButtonType(corvel::Corvel::OfficeXP);
//   b->SetPicturePosition(corvel::Corvel::cbTop);
//   b->SetCheckBoxBehaviour(true); b->SetValue(true);      // stays down while Value is True
//   b->SetToolTipText("Translate the text");
//   b->setGeometry(10, 10, 120, 32);
//   QObject::connect(b, &corvel::Corvel::Click, [] { ... });
//   QObject::connect(b, &corvel::Corvel::MouseMove,
//                    [](short& Button, short& Shift, float& X, float& Y) { ... });
//   b->About();                                            // the library's About window
//
// Events carry their arguments by reference: a handler connected directly (the default
// for a receiver on the same thread) may change them, and the control reads them back,
// e.g. a KeyDown handler that sets KeyCode to 0 cancels the space look and the arrow-key
// focus move. Queued connections cannot carry these events.
//
// Colours are corvel::CorvelColor values (see CorvelColor.h). Properties that the window
// design stores are read and written through a PropertyBag (ReadProperties /
// WriteProperties); TextPropertyBag is its one-KEY=value-per-line text form.

#include "corvel/CorvelColor.h"
#include "corvel/CorvelExport.h"
#include "corvel/CorvelPicture.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTimer;

namespace corvel {

class CorvelHost;
class PropertyBag;
class TextPropertyBag;

// The eleven colours a button draws with, as RGB values, derived from its colour scheme.
struct CorvelPalette {
    CorvelColor FaceColor = 0;
    CorvelColor LightColor = 0;
    CorvelColor HighlightColor = 0;
    CorvelColor ShadowColor = 0;
    CorvelColor DarkShadowColor = 0;
    CorvelColor TextColor = 0;
    CorvelColor TextOverColor = 0;
    CorvelColor AccentColor = 0;
    CorvelColor AccentLightColor = 0;
    CorvelColor MaskRGB = 0;
    CorvelColor TintColor = 0;
};

class CORVEL_EXPORT Corvel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(quint32 BackOver READ BackOver WRITE SetBackOver)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(quint32 ForeOver READ ForeOver WRITE SetForeOver)
    Q_PROPERTY(quint32 MaskColor READ MaskColor WRITE SetMaskColor)
    Q_PROPERTY(int ButtonType READ ButtonType WRITE SetButtonType)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption USER true)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(bool FontBold READ FontBold WRITE SetFontBold DESIGNABLE false)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE SetFontItalic DESIGNABLE false)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE SetFontUnderline DESIGNABLE false)
    Q_PROPERTY(short FontSize READ FontSize WRITE SetFontSize DESIGNABLE false)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName DESIGNABLE false)
    Q_PROPERTY(int ColorScheme READ ColorScheme WRITE SetColorScheme)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE SetShowFocusRect)
    Q_PROPERTY(short MousePointer READ MousePointer WRITE SetMousePointer)
    Q_PROPERTY(corvel::CorvelPicture MouseIcon READ MouseIcon WRITE SetMouseIcon)
    Q_PROPERTY(bool HandPointer READ HandPointer WRITE SetHandPointer)
    Q_PROPERTY(qulonglong hwnd READ hwnd)
    Q_PROPERTY(bool SoftBevel READ SoftBevel WRITE SetSoftBevel)
    Q_PROPERTY(corvel::CorvelPicture PictureNormal READ PictureNormal WRITE SetPictureNormal)
    Q_PROPERTY(corvel::CorvelPicture PictureOver READ PictureOver WRITE SetPictureOver)
    Q_PROPERTY(int PicturePosition READ PicturePosition WRITE SetPicturePosition)
    Q_PROPERTY(bool UseMaskColor READ UseMaskColor WRITE SetUseMaskColor)
    Q_PROPERTY(bool UseGreyscale READ UseGreyscale WRITE SetUseGreyscale)
    Q_PROPERTY(int SpecialEffect READ SpecialEffect WRITE SetSpecialEffect)
    Q_PROPERTY(bool CheckBoxBehaviour READ CheckBoxBehaviour WRITE SetCheckBoxBehaviour)
    Q_PROPERTY(bool Value READ Value WRITE SetValue)
    Q_PROPERTY(QString Version READ Version)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE SetToolTipText)

public:
    // The look. There is no 10: a button of type 10 (or any value not listed) paints its
    // face colour and its picture only.
    enum ButtonTypes {
        Windows16Bit = 1,
        Windows32Bit = 2,
        WindowsXP = 3,
        Mac = 4,
        JavaMetal = 5,
        Netscape6 = 6,
        SimpleFlat = 7,
        FlatHighlight = 8,
        OfficeXP = 9,
        Transparent = 11,
        Hover3D = 12,
        OvalFlat = 13,
        KDE2 = 14,
    };
    Q_ENUM(ButtonTypes)
    // Where the palette comes from.
    enum ColorTypes { UseWindows = 1, Custom = 2, ForceStandard = 3, UseContainer = 4 };
    Q_ENUM(ColorTypes)
    enum PicPositions { cbLeft = 0, cbRight = 1, cbTop = 2, cbBottom = 3, cbBackground = 4 };
    Q_ENUM(PicPositions)
    // Caption and picture effect.
    enum fx { cbNone = 0, cbEmbossed = 1, cbEngraved = 2, cbShadowed = 3 };
    Q_ENUM(fx)

    // The member names as users see them ("Windows 16-bit", "Use Windows", ...); empty
    // for a value that is not a member.
    static QString ButtonTypeName(int value);
    static QString ColorTypeName(int value);

    // A control on `parent`, initialised as a new control (InitProperties) from `host`,
    // or from the default host (run mode, the parent's font) when none is given. The
    // host must outlive the control.
    explicit Corvel(QWidget* parent = nullptr, CorvelHost* host = nullptr);
    ~Corvel() override;

    CorvelHost& Host() const { return *m_Host; }

    // The host's calls: a new control, restore from a bag, save to a bag, an ambient
    // value (font, default-button state, palette) changed.
    void InitProperties();
    void ReadProperties(PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    void AmbientChanged();

    // Restores from the text form of a bag (see TextPropertyBag.h) in one call; relative
    // picture paths are taken from `baseDir`. A host size entry (_extentx, _extenty, in
    // HIMETRIC) resizes the control. Returns false, and lists why in `problems`, when
    // part of the text could not be used; everything else is applied.
    bool RestoreFromBagText(const QString& text, const QString& baseDir = {},
                            QStringList* problems = nullptr);
    bool RestoreFromBagFile(const QString& path, QStringList* problems = nullptr);
    // The control's properties as bag text (with its size entries).
    QString SaveToBagText(const QString& baseDir = {}) const;

    // Properties.
    CorvelColor BackColor() const { return m_BackColor; }
    void SetBackColor(CorvelColor value);
    CorvelColor BackOver() const { return m_BackOver; }
    void SetBackOver(CorvelColor value);
    CorvelColor ForeColor() const { return m_ForeColor; }
    void SetForeColor(CorvelColor value);
    CorvelColor ForeOver() const { return m_ForeOver; }
    void SetForeOver(CorvelColor value);
    CorvelColor MaskColor() const { return m_MaskColor; }
    void SetMaskColor(CorvelColor value);
    int ButtonType() const { return m_ButtonType; }
    void SetButtonType(int value);
    QString Caption() const { return m_Caption; }
    void SetCaption(const QString& value);
    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool value);
    QFont Font() const;
    void SetFont(const QFont& value);
    bool FontBold() const;
    void SetFontBold(bool value);
    bool FontItalic() const;
    void SetFontItalic(bool value);
    bool FontUnderline() const;
    void SetFontUnderline(bool value);
    short FontSize() const;
    void SetFontSize(short points);
    QString FontName() const;
    void SetFontName(const QString& family);
    int ColorScheme() const { return m_ColorScheme; }
    void SetColorScheme(int value);
    bool ShowFocusRect() const { return m_ShowFocusRect; }
    void SetShowFocusRect(bool value);
    // 0 default, 1 arrow, 2 cross, 3 I-beam, 5 and 15 size all, 6 to 9 the four sizing
    // arrows, 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and hourglass, 14 arrow and
    // question mark, 99 the MouseIcon.
    short MousePointer() const { return m_MousePointer; }
    void SetMousePointer(short value);
    CorvelPicture MouseIcon() const { return m_MouseIcon; }
    void SetMouseIcon(const CorvelPicture& value);
    bool HandPointer() const { return m_HandPointer; }
    void SetHandPointer(bool value);
    qulonglong hwnd() const;
    bool SoftBevel() const { return m_SoftBevel; }
    void SetSoftBevel(bool value);
    CorvelPicture PictureNormal() const { return m_PictureNormal; }
    void SetPictureNormal(const CorvelPicture& value);
    void SetPictureNormal(const QImage& image) { SetPictureNormal(CorvelPicture(image)); }
    void SetPictureNormal(const QPixmap& pixmap) { SetPictureNormal(pixmap.toImage()); }
    // Loads the picture from a file; false (and the picture unchanged) if it cannot.
    bool SetPictureNormal(const QString& path, QString* error = nullptr);
    CorvelPicture PictureOver() const { return m_PictureOver; }
    void SetPictureOver(const CorvelPicture& value);
    void SetPictureOver(const QImage& image) { SetPictureOver(CorvelPicture(image)); }
    void SetPictureOver(const QPixmap& pixmap) { SetPictureOver(pixmap.toImage()); }
    bool SetPictureOver(const QString& path, QString* error = nullptr);
    int PicturePosition() const { return m_PicturePosition; }
    void SetPicturePosition(int value);
    bool UseMaskColor() const { return m_UseMaskColor; }
    void SetUseMaskColor(bool value);
    bool UseGreyscale() const { return m_UseGreyscale; }
    void SetUseGreyscale(bool value);
    int SpecialEffect() const { return m_SpecialEffect; }
    void SetSpecialEffect(int value);
    bool CheckBoxBehaviour() const { return m_CheckBoxBehaviour; }
    void SetCheckBoxBehaviour(bool value);
    bool Value() const { return m_Value; }
    void SetValue(bool value);
    QString Version() const { return QStringLiteral("2.0.6"); }
    // The tooltip the host shows over the control (an extender property: not in the bag).
    QString ToolTipText() const { return toolTip(); }
    void SetToolTipText(const QString& text) { setToolTip(text); }

    // Methods.
    void Refresh();
    void DisableRefresh();
    void About();

    // The pixels last painted (the whole client area) and the window shape.
    const QImage& Surface() const { return m_Surface; }
    QRegion Shape() const { return m_Region; }
    // The palette last computed (on show, on colour and scheme changes, on Refresh).
    CorvelPalette Palette() const;
    // Where the caption and the picture were laid out: the text rectangle of the up look
    // and the picture's rectangle.
    QRect TextRect() const { return m_TextRect; }
    QRect PictureRect() const { return QRect(m_PicX, m_PicY, m_PicWidth, m_PicHeight); }
    // The access key derived from the caption (lower case), or a null character.
    QChar AccessKey() const { return m_AccessKey; }
    // True while the mouse is over the control (hover look).
    bool IsOver() const { return m_Over; }

    QSize sizeHint() const override;

signals:
    void Click();
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    void KeyPress(short& KeyAscii);
    void KeyDown(short& KeyCode, short& Shift);
    void KeyUp(short& KeyCode, short& Shift);
    void MouseOver();
    void MouseOut();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class CorvelPainter;
    friend class CorvelAccessible;

    // A press from an assistive tool: handled as an access-key press.
    void PressFromAssistiveTool();

    bool RestoreFromTextBag(TextPropertyBag& bag, QStringList* problems);

    // Property changes.
    void Notify(const char* name);
    void UpdateAccessKey();
    void ApplyMousePointer();
    void ComputePictureSize();

    // Painting.
    void ComputePalette();
    void Repaint(int state, bool force);
    void LayoutCaption();
    void PlacePicture();
    void BuildShape();
    void CaptureBackground();
    void ResizeHandler();
    void ShowHandler();
    bool IsMouseOver() const;

    // Input.
    void HandleMouseDown(short button, short shift, float x, float y);
    void HandleClick();
    void OnOverTimer();

    CorvelHost* m_Host = nullptr;

    int m_ButtonType = 2;
    int m_ColorScheme = 1;
    int m_PicturePosition = 0;
    int m_SpecialEffect = 0;
    int m_Height = 0;
    int m_Width = 0;
    CorvelColor m_BackColor = 0;
    CorvelColor m_BackOver = 0;
    CorvelColor m_ForeColor = 0;
    CorvelColor m_ForeOver = 0;
    CorvelColor m_MaskColor = 0xC0C0C0;
    bool m_UseMaskColor = true;
    bool m_UseGreyscale = false;
    bool m_HandPointer = false;
    CorvelPicture m_PictureNormal;
    CorvelPicture m_PictureOver;
    CorvelPicture m_MouseIcon;
    short m_MousePointer = 0;
    QString m_Caption;
    bool m_Enabled = true;
    bool m_SoftBevel = false;
    bool m_ShowFocusRect = true;
    bool m_CheckBoxBehaviour = false;
    bool m_Value = false;

    // Palette (eleven colours, RGB).
    CorvelColor m_FaceColor = 0;
    CorvelColor m_LightColor = 0;
    CorvelColor m_HighlightColor = 0;
    CorvelColor m_ShadowColor = 0;
    CorvelColor m_DarkShadowColor = 0;
    CorvelColor m_TextColor = 0;
    CorvelColor m_TextOverColor = 0;
    CorvelColor m_AccentColor = 0;
    CorvelColor m_AccentLightColor = 0;
    CorvelColor m_MaskRGB = 0;
    CorvelColor m_TintColor = 0;

    // Layout.
    QRect m_ContentRect;
    QRect m_TextRect;
    QRect m_PressedTextRect;
    int m_TextWidth = 0;
    int m_TextHeight = 0;
    int m_PicX = 0;
    int m_PicY = 0;
    int m_PicWidth = 0;
    int m_PicHeight = 0;

    QRegion m_Region;
    QImage m_BackBitmap;
    QImage m_Surface;
    QChar m_AccessKey;
    int m_ShortcutId = 0;

    quint8 m_State = 0;
    QString m_LastCaption;
    bool m_HasFocus = false;
    bool m_Over = false;
    bool m_Shown = false;
    bool m_Busy = false;
    bool m_AfterDoubleClick = false;
    bool m_Restoring = false;
    bool m_PressedInside = false;
    quint8 m_LastButton = 0;
    quint8 m_LastKey = 0;
    quint8 m_CaptionLook = 0;
    QTimer* OverTimer = nullptr;
};

} // namespace corvel
