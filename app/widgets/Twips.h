#pragma once

class QWidget;

// Window lengths in twips, as the layout rules are written: 15 twips per pixel at 96 dpi,
// scaled with the screen's real dpi. A length set in twips reads back exactly, so rules
// such as "stop at -865" hold however the pixels round.
namespace Twips {

int ToPixels(const QWidget* w, int twips);
int FromPixels(const QWidget* w, int pixels);

int Left(const QWidget* w);
int Top(const QWidget* w);
int Width(const QWidget* w);
int Height(const QWidget* w);
void SetLeft(QWidget* w, int twips);
void SetTop(QWidget* w, int twips);
void SetWidth(QWidget* w, int twips);
void SetHeight(QWidget* w, int twips);
void Move(QWidget* w, int left, int top, int width, int height);

} // namespace Twips
