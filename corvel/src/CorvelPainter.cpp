/*
 * Draws one look of a Corvel button onto the control's m_Surface through a RasterCanvas, reading
 * the control's private palette, layout and flags directly. Repaint builds a painter after filling
 * the face and calls one of DrawUp, DrawDown or DrawDisabled. Each switches on the numeric button
 * type to draw background, bevel, caption and focus, then finishes with DrawPicture in mode 0, 1
 * or 2 respectively. DrawCaption records the look it used, so a picture placed over the background
 * can redraw the caption on top of itself. A few paths change the control's tint or font mid-draw
 * and put them back before returning.
 */
#include "CorvelPainter.h"

#include "ColorMath.h"
#include "corvel/CorvelHost.h"

namespace corvel {

namespace {

// The caption look of the "Java metal" down state: TextOver in the text rectangle, with
// no effect and no offset; recorded so that a background picture can redraw it.
constexpr int kPlainOverLook = 8;

} // namespace

// W and H are copied when the painter is built, so they have to match the surface size Repaint has
// just set up.
CorvelPainter::CorvelPainter(Corvel& control)
    : m_c(control), m_canvas(control.m_Surface), W(control.m_Width), H(control.m_Height) {}

// Every shade uses the control's soft-bevel setting, as ComputePalette does.
CorvelColor CorvelPainter::Shift(CorvelColor color, int amount, bool scaleBlue) const {
    return ShiftColor(color, amount, scaleBlue, m_c.m_SoftBevel);
}

// Whether the host wants this control drawn as the default button.
bool CorvelPainter::Default() const {
    return m_c.m_Host->DisplayAsDefault(m_c);
}

void CorvelPainter::DrawBevel(CorvelColor oL, CorvelColor oD, CorvelColor iL, CorvelColor iD,
                              int offset, bool single) {
    // offset shifts the bevel: -1 insets the outer ring by a pixel (a = 1, r = W - 2, b = H - 2),
    // leaving the border for a Frame drawn afterwards. Offset 0 puts it on the outermost pixels (a
    // = 0, r = W - 1, b = H - 1).
    const int a = offset < 0 ? -offset : offset;
    const int r = W + offset - 1;
    const int b = H + offset - 1;
    // The left and top edges take the light colour and the right and bottom edges the dark one.
    auto ring = [this](int a, int r, int b, CorvelColor light, CorvelColor dark) {
        Fill(a, a, 1, b - a + 1, light);
        Fill(a, a, r - a, 1, light);
        Fill(r, a, 1, b - a, dark);
        Fill(a, b, r - a + 1, 1, dark);
    };
    ring(a, r, b, oL, oD);
    // The inner ring sits one pixel inside the outer; single draws only the outer ring, and the
    // inner colours are then unused.
    if (!single) {
        ring(a + 1, r - 1, b - 1, iL, iD);
    }
}

void CorvelPainter::DrawFocus() {
    // Drawn around the content rectangle that ResizeHandler sets for the button type.
    if (m_c.m_ShowFocusRect && m_c.m_HasFocus) {
        m_canvas.DrawFocusRect(m_c.m_ContentRect);
    }
}

void CorvelPainter::DrawCaptionText(const QRect& rect, CorvelColor color) {
    m_canvas.DrawText(rect, m_c.m_Caption, m_c.font(), color);
}

void CorvelPainter::DrawCaptionEffect(const QRect& rect) {
    const int effect = m_c.m_SpecialEffect;
    if (effect <= 0) {
        return;
    }
    const int type = m_c.m_ButtonType;
    CorvelColor base = m_c.m_FaceColor;
    // The effect is based on the face colour, on the tint for types 3, 4 and 14, or on the light
    // accent for a hovered type 9 in the up state outside the Custom scheme.
    if (type == 3 || type == 4 || type == 14) {
        base = m_c.m_TintColor;
    } else if (type == 9 && m_c.m_State == 0 && m_c.m_Over && m_c.m_ColorScheme != Corvel::Custom) {
        base = m_c.m_AccentLightColor;
    }
    const bool engraved = effect == Corvel::cbEngraved;
    // A copy one pixel down-right is darker, or lighter when engraved. Embossed and engraved add
    // the opposite shade one pixel up-left, so any other positive effect gets only the one shadow
    // copy. The caller draws the real text over these copies.
    DrawCaptionText(rect.translated(1, 1), Shift(base, engraved ? 40 : -40));
    if (effect == Corvel::cbEmbossed || engraved) {
        DrawCaptionText(rect.translated(-1, -1), Shift(base, engraved ? -40 : 40));
    }
}

void CorvelPainter::DrawCaption(int look) {
    // The look is recorded even when it draws nothing, so DrawPicture can repeat it.
    m_c.m_CaptionLook = static_cast<quint8>(look);
    const QRect& text = m_c.m_TextRect;
    const QRect& pressed = m_c.m_PressedTextRect;
    // Looks 0 and 1 draw the text in place, in the normal or hover colour. Look 2 draws it
    // pressed, one pixel down-right. Looks 3, 6 and 7 draw two offset copies for an etched text,
    // looks 4 and 5 draw one muted colour, and unknown looks draw nothing.
    switch (look) {
    case 0:
        DrawCaptionEffect(text);
        DrawCaptionText(text, m_c.m_TextColor);
        break;
    case 1:
        DrawCaptionEffect(text);
        DrawCaptionText(text, m_c.m_TextOverColor);
        break;
    case 2:
        DrawCaptionEffect(pressed);
        DrawCaptionText(pressed,
                        m_c.m_ButtonType == Corvel::Mac ? m_c.m_LightColor : m_c.m_TextOverColor);
        break;
    case 3:
        DrawCaptionText(pressed, m_c.m_HighlightColor);
        DrawCaptionText(text, m_c.m_ShadowColor);
        break;
    case 4:
        DrawCaptionText(text, m_c.m_ShadowColor);
        break;
    case 5:
        DrawCaptionText(text, Shift(m_c.m_TintColor, -104, true));
        break;
    case 6:
        DrawCaptionText(pressed, m_c.m_HighlightColor);
        DrawCaptionText(text, m_c.m_FaceColor);
        break;
    case 7:
        DrawCaptionText(pressed, Shift(m_c.m_ShadowColor, -50));
        DrawCaptionText(text, m_c.m_HighlightColor);
        break;
    case kPlainOverLook:
        DrawCaptionText(text, m_c.m_TextOverColor);
        break;
    default:
        break;
    }
}

void CorvelPainter::Blit(int x, int y, const CorvelPicture& picture, BlitOptions options) {
    // Masking always follows the control's mask settings, whatever the caller put in options, and
    // the size always comes from the control's picture size.
    options.mask = m_c.m_MaskRGB;
    options.useMask = m_c.m_UseMaskColor;
    m_canvas.BlitPicture(x, y, m_c.m_PicWidth, m_c.m_PicHeight, picture, options);
}

void CorvelPainter::DrawPictureEffect(int offset, const CorvelPicture& picture) {
    const int effect = m_c.m_SpecialEffect;
    if (effect <= 0) {
        return;
    }
    // The light accent is used only for the lifted hover picture (offset -1) outside the Custom
    // scheme and only when the type is not 3. Type 3 uses the tint, and every other case uses the
    // face.
    CorvelColor base = m_c.m_AccentLightColor;
    if (m_c.m_ButtonType == 3) {
        base = m_c.m_TintColor;
    } else if (offset != -1 || m_c.m_ColorScheme == Corvel::Custom) {
        base = m_c.m_FaceColor;
    }
    const bool engraved = effect == Corvel::cbEngraved;
    const int x = m_c.m_PicX;
    const int y = m_c.m_PicY;
    BlitOptions dark;
    // Same pattern as the caption effect: a shadow copy at offset + 1, and, for embossed or
    // engraved, a second copy at offset - 1.
    dark.silhouette = Shift(base, engraved ? 40 : -40);
    Blit(x + offset + 1, y + offset + 1, picture, dark);
    if (effect == Corvel::cbEmbossed || engraved) {
        BlitOptions light;
        light.silhouette = Shift(base, engraved ? -40 : 40);
        Blit(x + offset - 1, y + offset - 1, picture, light);
    }
}

void CorvelPainter::DrawPicture(int mode) {
    const CorvelPicture& pn = m_c.m_PictureNormal;
    // Without a normal picture nothing is drawn, even when an over picture exists, and the caption
    // is not redrawn either.
    if (pn.IsNull()) {
        return;
    }
    const CorvelPicture& po = m_c.m_PictureOver;
    const int type = m_c.m_ButtonType;
    const int x = m_c.m_PicX;
    const int y = m_c.m_PicY;
    const bool over = m_c.m_Over;
    if (mode == 0) {
        // Mode 0 is the up look. A hovered type 9 lifts the picture: a shadow silhouette one pixel
        // down-right and the picture one pixel up-left.
        if (over && type == 9) {
            DrawPictureEffect(-1, pn);
            BlitOptions shadow;
            shadow.silhouette = m_c.m_ShadowColor;
            Blit(x + 1, y + 1, pn, shadow);
            Blit(x - 1, y - 1, pn, {});
        } else if (over && !po.IsNull()) {
            DrawPictureEffect(0, po);
            Blit(x, y, po, {});
        } else if (over) {
            DrawPictureEffect(0, pn);
            Blit(x, y, pn, {});
        } else {
            // The resting picture may be greyscale, and it is faded for type 9.
            DrawPictureEffect(0, pn);
            BlitOptions options;
            options.greyscale = m_c.m_UseGreyscale;
            options.fade = type == 9;
            Blit(x, y, pn, options);
        }
    } else if (mode == 1) {
        // Mode 1 is the down look. The over picture is used for every type but 9, shifted one
        // pixel except for type 5. Types 5 and 9 show the normal picture unshifted, and all others
        // shift it one pixel down-right.
        if (!po.IsNull() && type != 9) {
            const int d = type == 5 ? 0 : 1;
            Blit(x + d, y + d, po, {});
        } else if (type == 5 || type == 9) {
            DrawPictureEffect(0, pn);
            Blit(x, y, pn, {});
        } else {
            DrawPictureEffect(1, pn);
            Blit(x + 1, y + 1, pn, {});
        }
    } else {
        // Mode 2 is the disabled look. Type 3 shifts a greyscale copy, and types 5, 6 and 9 show
        // one dark-only silhouette in the shadow colour, slightly shifted for type 9. All others
        // etch it with a highlight copy one pixel down-right under a shadow copy.
        BlitOptions options;
        if (type == 3) {
            options.greyscale = true;
            Blit(x + 1, y + 1, pn, options);
        } else if (type == 5 || type == 6 || type == 9) {
            options.darkOnly = true;
            options.silhouette = type == 9 ? Shift(m_c.m_ShadowColor, 13) : m_c.m_ShadowColor;
            Blit(x, y, pn, options);
        } else {
            options.darkOnly = true;
            options.silhouette = m_c.m_HighlightColor;
            Blit(x + 1, y + 1, pn, options);
            options.silhouette = m_c.m_ShadowColor;
            Blit(x, y, pn, options);
        }
    }
    // A background picture is drawn over the caption, so the caption is drawn again on top in the
    // look last recorded.
    if (m_c.m_PicturePosition == Corvel::cbBackground) {
        DrawCaption(m_c.m_CaptionLook);
    }
}

void CorvelPainter::Gradient(CorvelColor base, double span, bool scaleBlue, bool bottomUp) {
    for (int i = 1; i <= H; ++i) {
        // Each row is shifted by -(span / H) * i, rounded half to even. With span 25 and H = 20,
        // row 2 gives -2.5, which becomes -2, and row 10 gives -12.5, which becomes -12. bottomUp
        // writes row i at H - i, so the darkest row lands at the top.
        const CorvelColor color = Shift(base, RoundHalfEven(-(span / H) * i), scaleBlue);
        Fill(0, bottomUp ? H - i : i, W, 1, color);
    }
}

void CorvelPainter::DrawBackground() {
    // Copies the parent background captured by CaptureBackground, which is what makes the button
    // look see-through.
    m_canvas.CopyFrom(m_c.m_BackBitmap, 0, 0);
}

void CorvelPainter::DrawXPUpEdges() {
    auto sides = [this](CorvelColor frame, CorvelColor bottom, CorvelColor top, CorvelColor second,
                        CorvelColor side) {
        Frame(1, 2, W - 2, H - 4, frame);
        Line(2, H - 2, W - 2, H - 2, bottom);
        Line(2, 1, W - 2, 1, top);
        Line(1, 2, W - 1, 2, second);
        Line(2, 3, 2, H - 3, side);
        Line(W - 3, 3, W - 3, H - 3, side);
    };
    // Hover has one fixed set of edge colours, and focus or default-button status with focus
    // rectangles on has another. Otherwise the edges are shades of the tint, darker at the bottom
    // and right and lighter at the top.
    if (m_c.m_Over) {
        sides(RGB(255, 178, 49), RGB(231, 150, 0), RGB(255, 243, 206), RGB(255, 219, 140),
              RGB(255, 203, 107));
    } else if ((m_c.m_HasFocus || Default()) && m_c.m_ShowFocusRect) {
        sides(RGB(140, 174, 231), RGB(107, 130, 239), RGB(206, 231, 255), RGB(189, 215, 247),
              RGB(181, 209, 240));
    } else {
        const CorvelColor tint = m_c.m_TintColor;
        Line(2, H - 2, W - 2, H - 2, Shift(tint, -48, true));
        Line(1, H - 3, W - 2, H - 3, Shift(tint, -32, true));
        Line(W - 2, 2, W - 2, H - 2, Shift(tint, -36, true));
        Line(W - 3, 3, W - 3, H - 3, Shift(tint, -24, true));
        Line(2, 1, W - 2, 1, Shift(tint, 16, true));
        Line(1, 2, W - 2, 2, Shift(tint, 10, true));
        Line(1, 2, 1, H - 2, Shift(tint, -5, true));
        Line(2, 3, 2, H - 3, Shift(tint, -10, true));
    }
}

// Fills the inside with the light colour and draws the caption, then frames the button in dark
// with dark corner dots, highlight on the upper-left inner edges and shadow on the lower-right
// ones. Type 4 uses it for the up look (hover look 1, else 0) and for the disabled look (look 3).
void CorvelPainter::DrawMacUp(int captionLook) {
    const CorvelColor face = m_c.m_FaceColor;
    const CorvelColor highlight = m_c.m_HighlightColor;
    const CorvelColor shadow = m_c.m_ShadowColor;
    const CorvelColor dark = m_c.m_DarkShadowColor;
    Fill(1, 1, W - 2, H - 2, m_c.m_LightColor);
    DrawCaption(captionLook);
    Frame(0, 0, W, H, dark);
    Dot(1, 1, dark);
    Dot(1, H - 2, dark);
    Dot(W - 2, 1, dark);
    Dot(W - 2, H - 2, dark);
    Line(1, 2, 2, 0, face);
    Line(3, 2, W - 3, 2, highlight);
    Line(2, 2, 2, H - 3, highlight);
    Dot(3, 3, highlight);
    Line(W - 3, 1, W - 3, H - 3, face);
    Line(1, H - 3, W - 3, H - 3, face);
    Dot(W - 4, H - 4, face);
    Line(W - 2, 2, W - 2, H - 2, shadow);
    Line(2, H - 2, W - 2, H - 2, shadow);
    Dot(W - 3, H - 3, shadow);
}

// A darkened shadow frame outside, a slightly darkened face frame inside it, and a 2-pixel
// highlight along the inner top and left edges.
void CorvelPainter::DrawKdeFrame() {
    Frame(0, 0, W, H, Shift(m_c.m_ShadowColor, -50));
    Frame(1, 1, W - 2, H - 2, Shift(m_c.m_FaceColor, -9));
    Fill(2, 2, W - 4, 2, m_c.m_HighlightColor);
    Fill(2, 4, 2, H - 6, m_c.m_HighlightColor);
}

void CorvelPainter::DrawUp() {
    const bool over = m_c.m_Over;
    const CorvelColor face = m_c.m_FaceColor;
    const CorvelColor light = m_c.m_LightColor;
    const CorvelColor highlight = m_c.m_HighlightColor;
    const CorvelColor shadow = m_c.m_ShadowColor;
    const CorvelColor dark = m_c.m_DarkShadowColor;
    switch (m_c.m_ButtonType) {
    case 1:
        DrawCaptionUp();
        DrawBevel(highlight, shadow, highlight, shadow, -1, false);
        Frame(0, 0, W, H, dark);
        DrawFocus();
        break;
    case 2:
        DrawCaptionUp();
        // For the default button with focus rectangles on, the bevel moves one pixel in and a dark
        // border frames it; otherwise it fills the edge.
        if (m_c.m_ShowFocusRect && Default()) {
            DrawBevel(highlight, dark, light, shadow, -1, false);
            DrawFocus();
            Frame(0, 0, W, H, dark);
        } else {
            DrawBevel(highlight, dark, light, shadow, 0, false);
        }
        break;
    case 3:
        Gradient(m_c.m_TintColor, 25, true, false);
        DrawCaptionUp();
        Frame(0, 0, W, H, RGB(0, 60, 115));
        Dot(1, 1, RGB(16, 77, 123));
        Dot(1, H - 2, RGB(16, 77, 123));
        Dot(W - 2, 1, RGB(16, 77, 123));
        Dot(W - 2, H - 2, RGB(16, 77, 123));
        DrawXPUpEdges();
        break;
    case 4:
        DrawMacUp(over ? 1 : 0);
        break;
    case 5:
        Fill(1, 1, W - 1, H - 1, Shift(face, 12));
        DrawCaptionUp();
        Frame(1, 1, W - 1, H - 1, highlight);
        Frame(0, 0, W - 1, H - 1, Shift(shadow, -26));
        Dot(1, H - 2, Shift(shadow, 26));
        Dot(W - 2, 1, Shift(shadow, 26));
        if (m_c.m_HasFocus && m_c.m_ShowFocusRect) {
            Frame(m_c.m_TextRect.left() - 2, m_c.m_TextRect.top() - 1, m_c.m_TextWidth + 4,
                  m_c.m_TextHeight + 2, RGB(153, 153, 204));
        }
        break;
    case 6:
        DrawCaptionUp();
        DrawBevel(Shift(light, 8), shadow, Shift(light, 8), shadow, 0, false);
        DrawFocus();
        break;
    case 7:
        DrawCaptionUp();
        DrawBevel(highlight, shadow, 0, 0, 0, true);
        DrawFocus();
        break;
    case 8:
        DrawCaptionUp();
        // Types 8 and 12 are flat until hovered, when the bevel appears.
        if (over) {
            DrawBevel(highlight, shadow, 0, 0, 0, true);
        }
        DrawFocus();
        break;
    case 12:
        DrawCaptionUp();
        if (over) {
            DrawBevel(highlight, dark, light, shadow, 0, false);
        }
        DrawFocus();
        break;
    case 9:
        // A hovered type 9 fills with the light accent and is framed in the accent colour.
        if (over) {
            Fill(1, 1, W, H, m_c.m_AccentLightColor);
        }
        DrawCaptionUp();
        if (over) {
            Frame(0, 0, W, H, m_c.m_AccentColor);
        }
        DrawFocus();
        break;
    case 11:
        DrawBackground();
        DrawCaptionUp();
        DrawFocus();
        break;
    case 13:
        // The oval's border turns to the shadow colour while hovered.
        m_canvas.DrawOval(0, 0, W, H, over ? shadow : face, face);
        DrawCaptionUp();
        break;
    case 14:
        if (over) {
            Fill(0, 0, W, H, light);
        } else {
            Gradient(highlight, 58, false, false);
        }
        if (Default()) {
            // The default button's caption is bold: lay it out for the bold font, draw it,
            // and put the font and layout back without painting in between.
            const bool shown = m_c.m_Shown;
            // QWidget::setFont sends a FontChange at once, and changeEvent then lays out the
            // caption and calls Repaint, which returns early while m_Shown is false. The qualified
            // call uses QWidget's setFont rather than any setFont the control declares.
            m_c.m_Shown = false;
            const QFont normal = m_c.font();
            QFont bold = normal;
            bold.setBold(true);
            m_c.QWidget::setFont(bold);
            m_c.LayoutCaption();
            DrawCaptionUp();
            m_c.QWidget::setFont(normal);
            m_c.LayoutCaption();
            m_c.m_Shown = shown;
        } else {
            DrawCaptionUp();
        }
        DrawKdeFrame();
        DrawFocus();
        break;
    default:
        break;
    }
    DrawPicture(0);
}

void CorvelPainter::DrawDown() {
    const CorvelColor face = m_c.m_FaceColor;
    const CorvelColor light = m_c.m_LightColor;
    const CorvelColor highlight = m_c.m_HighlightColor;
    const CorvelColor shadow = m_c.m_ShadowColor;
    const CorvelColor dark = m_c.m_DarkShadowColor;
    switch (m_c.m_ButtonType) {
    case 1:
        DrawCaption(2);
        DrawBevel(shadow, highlight, shadow, highlight, -1, false);
        Frame(0, 0, W, H, dark);
        DrawFocus();
        break;
    case 2:
        DrawCaption(2);
        if (m_c.m_ShowFocusRect && Default()) {
            Frame(0, 0, W, H, dark);
            Frame(1, 1, W - 2, H - 2, shadow);
            DrawFocus();
        } else {
            DrawBevel(dark, highlight, shadow, light, 0, false);
        }
        break;
    case 3: {
        const CorvelColor base = Shift(m_c.m_TintColor, -32, true);
        Gradient(base, 25, true, true);
        DrawCaption(2);
        Frame(0, 0, W, H, RGB(0, 60, 115));
        Dot(1, 1, RGB(16, 77, 123));
        Dot(1, H - 2, RGB(16, 77, 123));
        Dot(W - 2, 1, RGB(16, 77, 123));
        Dot(W - 2, H - 2, RGB(16, 77, 123));
        Line(2, H - 2, W - 2, H - 2, Shift(base, 16, true));
        Line(1, H - 3, W - 2, H - 3, Shift(base, 10, true));
        Line(W - 2, 2, W - 2, H - 2, Shift(base, 5, true));
        Line(W - 3, 3, W - 3, H - 3, m_c.m_TintColor);
        Line(2, 1, W - 2, 1, Shift(base, -32, true));
        Line(1, 2, W - 2, 2, Shift(base, -24, true));
        Line(1, 2, 1, H - 2, Shift(base, -32, true));
        Line(2, 2, 2, H - 2, Shift(base, -22, true));
        break;
    }
    case 4:
        Fill(1, 1, W - 2, H - 2, Shift(shadow, -16));
        // Types 3, 4 and 14 base the caption effect on the tint, so the tint briefly becomes the
        // pressed fill colour. It is then set to Shift(face, 48), the value ComputePalette stores
        // whenever the type is not WindowsXP.
        m_c.m_TintColor = Shift(shadow, -16);
        DrawCaption(2);
        m_c.m_TintColor = Shift(face, 48);
        Frame(0, 0, W, H, dark);
        Frame(1, 1, W - 2, H - 2, Shift(shadow, -64));
        Frame(2, 2, W - 4, H - 4, Shift(shadow, -32));
        Dot(2, 2, Shift(shadow, -64));
        Dot(3, 3, Shift(shadow, -32));
        Dot(1, 1, dark);
        Dot(1, H - 2, dark);
        Dot(W - 2, 1, dark);
        Dot(W - 2, H - 2, dark);
        Line(W - 3, 1, W - 3, H - 3, shadow);
        Line(1, H - 3, W - 2, H - 3, shadow);
        Dot(W - 4, H - 4, shadow);
        Line(W - 2, 3, W - 2, H - 2, Shift(shadow, -16));
        Line(3, H - 2, W - 2, H - 2, Shift(shadow, -16));
        Line(W - 2, H - 3, W - 4, H - 1, Shift(shadow, -32));
        Dot(2, H - 2, Shift(shadow, -32));
        Dot(W - 2, 2, Shift(shadow, -32));
        break;
    case 5:
        Fill(1, 1, W - 2, H - 2, Shift(shadow, 16));
        Frame(0, 0, W - 1, H - 1, Shift(shadow, -26));
        Line(W - 1, 1, W - 1, H, highlight);
        Line(1, H - 1, W - 1, H - 1, highlight);
        // The look recorded for a later redraw by a background picture.
        DrawCaption(kPlainOverLook);
        if (m_c.m_HasFocus && m_c.m_ShowFocusRect) {
            Frame(m_c.m_TextRect.left() - 2, m_c.m_TextRect.top() - 1, m_c.m_TextWidth + 4,
                  m_c.m_TextHeight + 2, RGB(153, 153, 204));
        }
        break;
    case 6:
        DrawCaption(2);
        DrawBevel(shadow, Shift(light, 8), shadow, Shift(light, 8), 0, false);
        DrawFocus();
        break;
    case 7:
    case 8:
        DrawCaption(2);
        DrawBevel(shadow, highlight, 0, 0, 0, true);
        DrawFocus();
        break;
    case 12:
        DrawCaption(2);
        DrawBevel(dark, highlight, shadow, light, 0, false);
        DrawFocus();
        break;
    case 9:
        if (m_c.m_Over) {
            // The pressed fill appears only while hovered: a darkened light accent for Custom,
            // otherwise the accent lightened by 128.
            Fill(0, 0, W, H,
                 m_c.m_ColorScheme == Corvel::Custom ? Shift(m_c.m_AccentLightColor, -32)
                                                     : LightenColor(m_c.m_AccentColor, 128));
        }
        DrawCaption(2);
        Frame(0, 0, W, H, m_c.m_AccentColor);
        DrawFocus();
        break;
    case 11:
        DrawBackground();
        DrawCaption(2);
        DrawFocus();
        break;
    case 13:
        m_canvas.DrawOval(0, 0, W, H, dark, Shift(face, -32));
        DrawCaption(2);
        break;
    case 14:
        Fill(1, 1, W, H, Shift(face, -9));
        Frame(0, 0, W, H, Shift(shadow, -48));
        Line(2, H - 2, W - 2, H - 2, highlight);
        Line(W - 2, 2, W - 2, H - 1, highlight);
        // Look 7 etches the pressed caption over the darkened face.
        DrawCaption(7);
        DrawFocus();
        break;
    default:
        break;
    }
    DrawPicture(1);
}

void CorvelPainter::DrawDisabled() {
    const CorvelColor light = m_c.m_LightColor;
    const CorvelColor highlight = m_c.m_HighlightColor;
    const CorvelColor shadow = m_c.m_ShadowColor;
    const CorvelColor dark = m_c.m_DarkShadowColor;
    const CorvelColor tint = m_c.m_TintColor;
    // Each type picks a disabled caption look, and no type draws a focus rectangle while disabled.
    switch (m_c.m_ButtonType) {
    case 1:
        DrawCaption(3);
        DrawBevel(highlight, shadow, highlight, shadow, -1, false);
        Frame(0, 0, W, H, dark);
        break;
    case 2:
        DrawCaption(3);
        DrawBevel(highlight, dark, light, shadow, 0, false);
        break;
    case 3:
        Fill(0, 0, W, H, Shift(tint, -24, true));
        DrawCaption(5);
        Frame(0, 0, W, H, Shift(tint, -84, true));
        Dot(1, 1, Shift(tint, -72, true));
        Dot(1, H - 2, Shift(tint, -72, true));
        Dot(W - 2, 1, Shift(tint, -72, true));
        Dot(W - 2, H - 2, Shift(tint, -72, true));
        break;
    case 4:
        DrawMacUp(3);
        break;
    case 5:
        DrawCaption(4);
        Frame(0, 0, W, H, shadow);
        break;
    case 6:
        DrawCaption(4);
        DrawBevel(Shift(light, 8), shadow, Shift(light, 8), shadow, 0, false);
        break;
    case 7:
        DrawCaption(3);
        DrawBevel(highlight, shadow, 0, 0, 0, true);
        break;
    case 8:
    case 12:
    case 13:
        DrawCaption(3);
        break;
    case 9:
        DrawCaption(4);
        break;
    case 11:
        DrawBackground();
        DrawCaption(3);
        break;
    case 14:
        Gradient(highlight, 58, false, false);
        DrawKdeFrame();
        // The etched caption comes after the frame, so it stays on top of the gradient and the
        // frame.
        DrawCaption(6);
        break;
    default:
        break;
    }
    // Disabled pictures are drawn as silhouettes or greyscale rather than in colour.
    DrawPicture(2);
}

} // namespace corvel
