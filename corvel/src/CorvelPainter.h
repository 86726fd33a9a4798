/*
 * Declares the painter behind a button's up, down and disabled looks. The three public Draw
 * methods are the entry points, and the private helpers (bevel, focus, caption, picture, gradient,
 * background and edge styles) build each look from Fill, Frame, Line and Dot. Those four forward
 * to a RasterCanvas member.
 */
#pragma once

// Draws one look of a button onto its surface: the three state looks of every button
// type, the caption looks and effects, and the picture modes.

#include "RasterCanvas.h"
#include "corvel/Corvel.h"

namespace corvel {

class CorvelPainter {
public:
    explicit CorvelPainter(Corvel& control);

    void DrawUp();
    void DrawDown();
    void DrawDisabled();

private:
    CorvelColor Shift(CorvelColor color, int amount, bool scaleBlue = false) const;
    bool Default() const;
    // Fill and Frame share FillOrFrame and differ only in whether just the 1-pixel border is
    // painted.
    void Fill(int x, int y, int w, int h, CorvelColor color) {
        m_canvas.FillOrFrame(x, y, w, h, color, false);
    }
    void Frame(int x, int y, int w, int h, CorvelColor color) {
        m_canvas.FillOrFrame(x, y, w, h, color, true);
    }
    // Like RasterCanvas::DrawLine, this leaves the end point (x2, y2) unpainted.
    void Line(int x1, int y1, int x2, int y2, CorvelColor color) {
        m_canvas.DrawLine(x1, y1, x2, y2, color);
    }
    void Dot(int x, int y, CorvelColor color) { m_canvas.SetDot(x, y, color); }
    void DrawBevel(CorvelColor oL, CorvelColor oD, CorvelColor iL, CorvelColor iD, int offset,
                   bool single);
    void DrawFocus();
    void DrawCaption(int look);
    void DrawCaptionText(const QRect& rect, CorvelColor color);
    void DrawCaptionEffect(const QRect& rect);
    void DrawCaptionUp() { DrawCaption(m_c.m_Over ? 1 : 0); }
    void DrawPicture(int mode);
    void DrawPictureEffect(int offset, const CorvelPicture& picture);
    void Blit(int x, int y, const CorvelPicture& picture, BlitOptions options);
    void Gradient(CorvelColor base, double span, bool scaleBlue, bool bottomUp);
    void DrawBackground();
    void DrawXPUpEdges();
    void DrawMacUp(int captionLook);
    void DrawKdeFrame();

    // Held by reference, so the control must outlive the painter.
    Corvel& m_c;
    // The canvas refers to an image rather than owning one, so that image must also outlive the
    // painter.
    RasterCanvas m_canvas;
    int W;
    int H;
};

} // namespace corvel
