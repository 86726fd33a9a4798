/*
 * Lays out the main window's controls in twips, starting from the central widget's size.
 * ResizeFrames sizes the page area (Frame3 item 0), the navigation pane (Frame3 item 1), Frame1,
 * Frame2 and every page container in Picture1. It then calls RunPageLayout for each container
 * whose size changed, and that method hands the container's index to one page method. Each page
 * method reads its container's width and height and stretches lines, text areas and button rows to
 * fit them. Later steps read sizes that earlier steps set, so the order of the steps matters.
 */
#include "shell/clsResize.h"

#include "core/ErrorTrap.h"
#include "shell/Form1.h"
#include "widgets/TextBox.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTextEdit>
#include <corvel/Corvel.h>

using namespace Twips;
using ErrorTrap::Skip;

namespace {

// The rules were drawn for a window whose outer size includes its border, title, menu
// and status bar; these allowances turn the client area into that size.
constexpr int kBorderAllowance = 240;
constexpr int kChromeAllowance = 1020;

int Right(const QWidget* w) {
    return Left(w) + Width(w);
}

int Bottom(const QWidget* w) {
    return Top(w) + Height(w);
}

// Moves the right end of a line to x2 and keeps its left edge. For example, a line at left 120
// with x2 = 5000 gets width 4880. A null line is passed over.
void LineEndsAt(QFrame* line, int x2) {
    if (line)
        SetWidth(line, x2 - Left(line));
}

} // namespace

int clsResize::WindowWidth() const {
    // Turns the central widget's pixel width into twips and adds the border allowance. A client
    // area of 8000 twips gives 8240.
    return FromPixels(&form_, form_.centralWidget()->width()) + kBorderAllowance;
}

int clsResize::WindowHeight() const {
    return FromPixels(&form_, form_.centralWidget()->height()) + kChromeAllowance;
}

void clsResize::ResizeFrames() {
    QGroupBox* pageArea = form_.Frame3.value(0);
    QGroupBox* pane = form_.Frame3.value(1);
    // The page area takes what is left beside the pane, less 465. For example, a window of 10000
    // with a 2000 pane gives 7535.
    Skip([&] { SetWidth(pageArea, WindowWidth() - Width(pane) - 465); });
    Skip([&] { SetHeight(pageArea, WindowHeight() - 1200); });
    Skip([&] { SetHeight(form_.Frame1, Height(pageArea) - 315); });
    // Frame2 must follow Frame1's new height, so this step comes after the one that sizes Frame1.
    Skip([&] { SetHeight(form_.Frame2, 2 * Height(form_.Frame1)); });
    const QWidget* first = form_.Picture1.at(0);
    // The first container's left and top offsets serve as margins for every container. With an
    // area of 7535 by 6000 and offsets 60 and 120, each container becomes 7415 by 5820 (6000 minus
    // 1.5 times 120).
    const int pageWidth = Width(pageArea) - 2 * Left(first);
    const int pageHeight = Height(pageArea) - (3 * Top(first)) / 2;
    for (int i = 0; i < form_.Picture1.size(); ++i) {
        QWidget* page = form_.Picture1[i];
        // The comparison is made before resizing. A container whose size stays the same keeps its
        // layout and is not laid out again.
        const bool changed = Width(page) != pageWidth || Height(page) != pageHeight;
        Skip([&] {
            SetWidth(page, pageWidth);
            SetHeight(page, pageHeight);
        });
        if (changed)
            RunPageLayout(i);
    }
    Skip([&] { SetHeight(pane, Height(pageArea)); });
    Skip([&] {
        // Keeps Corvel8 item 1 pinned 65 twips above the pane's bottom edge, after the pane's
        // height has been set.
        corvel::Corvel* down = form_.Corvel8.at(1);
        SetTop(down, Height(pane) - 65 - Height(down));
    });
}

// Maps a Picture1 index to its page method: 0 to Pic1, 1 to Pic5, 2 to Pic3, 3 to Pic4, 4 to Pic7
// and 5 to Pic6. Any other index does nothing.
void clsResize::RunPageLayout(int container) {
    switch (container) {
    case 0:
        Pic1Resize();
        break;
    case 1:
        Pic5Resize();
        break;
    case 2:
        Pic3Resize();
        break;
    case 3:
        Pic4Resize();
        break;
    case 4:
        Pic7Resize();
        break;
    case 5:
        Pic6Resize();
        break;
    default:
        break;
    }
}

void clsResize::Pic5Resize() {
    Form1& f = form_;
    TranslatorPage& t = *f.Translator;
    QWidget* page = t.Page;
    const int W = Width(page);
    const int H = Height(page);
    // lineY starts at 0, so if the step that sets it fails, Text2 is placed at 115.
    int lineY = 0;
    // The top text box takes 33% of the page height when the window is maximised and 30%
    // otherwise. On a page 6000 high that is 1980 or 1800.
    Skip([&] { SetHeight(t.Text1, (f.isMaximized() ? 33 : 30) * H / 100); });
    Skip([&] {
        QLabel* label = t.Label1.value(7);
        // Label 7 sits one label height below Text1, and both check boxes sit 45 twips above the
        // label's top.
        SetTop(label, Bottom(t.Text1) + Height(label));
        SetTop(t.Check1.value(0), Top(label) - 45);
        SetTop(t.Check1.value(1), Top(label) - 45);
    });
    Skip([&] {
        QLabel* label = t.Label1.value(7);
        lineY = Bottom(label) + 45;
        SetTop(t.Line1.value(5), lineY);
    });
    Skip([&] {
        SetHeight(t.Text2, Height(t.Text1));
        SetTop(t.Text2, lineY + 115);
    });
    Skip([&] {
        // The button row sits a third of a button's height below Text2.
        const int top = Bottom(t.Text2) + Height(t.Corvel1.at(3)) / 3;
        for (int i : {3, 4, 5, 6, 7, 9})
            SetTop(t.Corvel1.at(i), top);
    });
    Skip([&] {
        SetWidth(t.Text1, W - Left(t.Text1));
        SetWidth(t.Text2, W - Left(t.Text2));
    });
    Skip([&] {
        // Combo1 takes the width the four buttons leave, less 600. The loop then chains each
        // button 95 twips to the right of the control before it, starting from Combo1.
        SetWidth(t.Combo1, W - Width(t.Corvel1.at(0)) - Width(t.Corvel1.at(1)) -
                               Width(t.Corvel1.at(2)) - Width(t.Corvel1.at(8)) - 480 - 120);
        QWidget* before = t.Combo1;
        for (int i : {0, 1, 2, 8}) {
            SetLeft(t.Corvel1.at(i), Right(before) + 95);
            before = t.Corvel1.at(i);
        }
    });
    Skip([&] {
        QCheckBox* clear = t.Check1.value(0);
        QCheckBox* autoRead = t.Check1.value(1);
        // Right-aligns the check boxes: "clear" ends 45 twips from the page edge, and the other
        // box ends 115 twips left of it.
        SetLeft(clear, W - Width(clear) - 45);
        SetLeft(autoRead, Left(clear) - Width(autoRead) - 115);
    });
    Skip([&] {
        for (int i : {3, 4, 5})
            LineEndsAt(t.Line1.value(i), W);
    });
}

void clsResize::Pic3Resize() {
    DictionaryPage& f = *form_.Dictionary;
    QWidget* page = f.Page;
    const int W = Width(page);
    const int H = Height(page);
    Skip([&] {
        LineEndsAt(f.Line1.value(7), W);
        LineEndsAt(f.Line1.value(8), W);
    });
    Skip([&] { SetWidth(f.WB1, W - Left(f.WB1)); });
    Skip([&] {
        int buttons = 0;
        for (int i = 0; i <= 3; ++i)
            buttons += Width(f.Corvel3.at(i));
        // Text3 shrinks by the total width of buttons 0 to 3. The first button starts 65 twips
        // after Text3, and the rest follow 95 twips apart.
        SetWidth(f.Text3, W - 485 - buttons);
        SetLeft(f.Corvel3.at(0), Right(f.Text3) + 65);
        for (int i = 1; i <= 3; ++i)
            SetLeft(f.Corvel3.at(i), Right(f.Corvel3.at(i - 1)) + 95);
    });
    // Leaves 1.5 button heights under WB1 for the lower row. For example, with buttons 360 high,
    // WB1 ends at H−540, the row's top is H−420 and its bottom is H−60.
    Skip([&] { SetHeight(f.WB1, H - Top(f.WB1) - (3 * Height(f.Corvel3.at(4))) / 2); });
    Skip([&] {
        const int top = Bottom(f.WB1) + Height(f.Corvel3.at(4)) / 3;
        for (int i = 4; i <= 9; ++i)
            SetTop(f.Corvel3.at(i), top);
    });
}

void clsResize::Pic1Resize() {
    Form1& f = form_;
    QWidget* page = f.Picture1.at(0);
    const int W = Width(page);
    const int H = Height(page);
    ReaderPage& reader = *f.Reader;
    Skip([&] {
        for (int i = 0; i <= 2; ++i)
            LineEndsAt(reader.Line1.value(i), W);
    });
    Skip([&] {
        // Both views take RTB1's top and fill to the container's right and bottom edges, so they
        // cover the same area.
        const int top = Top(reader.RTB1);
        for (QWidget* view : {static_cast<QWidget*>(reader.RTB1), reader.WB3}) {
            SetWidth(view, W - Left(view));
            SetHeight(view, H - top);
        }
    });
}

void clsResize::Pic4Resize() {
    Form1& f = form_;
    QWidget* page = f.Picture1.at(3);
    const int W = Width(page);
    const int H = Height(page);
    EditorPage& editor = *f.Editor;
    Skip([&] { LineEndsAt(editor.Line1.value(6), W); });
    Skip([&] {
        SetWidth(editor.RichTextBox2, W - Left(editor.RichTextBox2));
        SetHeight(editor.RichTextBox2, H - Top(editor.RichTextBox2));
    });
}

void clsResize::Pic7Resize() {
    Form1& f = form_;
    QWidget* page = f.Picture1.at(4);
    const int W = Width(page);
    SavePage& save = *f.Save;
    Skip([&] {
        for (int i = 9; i <= 11; ++i)
            LineEndsAt(save.Line1.value(i), W);
    });
    Skip([&] {
        // Text4 item 0 leaves a right margin equal to the container's own left offset. Each later
        // Text4 and cmbPDF copies the width of the one before it, so all eight end up the same
        // width.
        SetWidth(save.Text4.at(0), W - Left(save.Text4.at(0)) - Left(page));
        for (int i = 1; i <= 3; ++i)
            SetWidth(save.Text4.at(i), Width(save.Text4.at(i - 1)));
        SetWidth(save.cmbPDF.at(0), Width(save.Text4.at(3)));
        for (int i = 1; i <= 3; ++i)
            SetWidth(save.cmbPDF.at(i), Width(save.cmbPDF.at(i - 1)));
    });
}

void clsResize::Pic6Resize() {
    Form1& f = form_;
    QWidget* page = f.Picture1.at(5);
    OptionsPage& o = *f.Options;
    const int W = Width(page);
    Skip([&] {
        for (int i = 12; i <= 18; ++i)
            LineEndsAt(o.Line1.value(i), W);
    });
    Skip([&] {
        // Combo2 gets equal margins on both sides, and txtTTS copies its width.
        SetWidth(o.Combo2, W - 2 * Left(o.Combo2));
        SetWidth(o.txtTTS, Width(o.Combo2));
    });
    Skip([&] {
        QLabel* value = o.Label1.value(17);
        // Every slider gets the width left after two widths of value label 17. Labels 17, 19 and
        // 20 start half a label width past the first slider's end.
        const int width = W - Left(o.Slider1.at(0)) - 2 * Width(value);
        for (QSlider* slider : o.Slider1)
            SetWidth(slider, width);
        const int left = Left(o.Slider1.at(0)) + Width(o.Slider1.at(0)) + Width(value) / 2;
        for (int i : {17, 19, 20})
            SetLeft(o.Label1.value(i), left);
    });
    Skip([&] {
        QLabel* engines = o.Label2.value(0);
        QLabel* characters = o.Label2.value(1);
        // Places each label so its right edge lands 115 twips past the width of txtTTS or Combo2.
        SetLeft(engines, Width(o.txtTTS) - Width(engines) + 115);
        SetLeft(characters, Width(o.Combo2) - Width(characters) + 115);
    });
}
