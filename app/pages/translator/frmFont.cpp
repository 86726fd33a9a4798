/*
 * A modeless font dialog that previews a font on a label and applies it to a set of text boxes.
 * Form_Load fills the lists and reads the starting font and colour from the source box. Each
 * change to a list, a check box or the colour rebuilds the preview label's font or colour and
 * enables Apply. Apply copies family, style, size, effects and colour to every target and disables
 * Apply again. OK applies and closes, while Reset only resets the controls; the preview label's
 * font and text colour carry the choice from a change to Apply.
 */
#include "pages/translator/frmFont.h"

#include "core/ErrorTrap.h"
#include "widgets/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>
#include <platform/colorpicker/clrPicker.h>

namespace {

// Places a widget through Twips::Move and hands it back, so creation and placement fit in one
// expression.
template <typename W> W* At(W* w, int left, int top, int width, int height) {
    Twips::Move(w, left, top, width, height);
    return w;
}

QColor WindowTextColor() { return QApplication::palette().color(QPalette::WindowText); }

} // namespace

frmFont::frmFont(QPlainTextEdit* source, QVector<QPlainTextEdit*> targets, QWidget* owner)
    : QDialog(owner), source_(source), targets_(std::move(targets)) {
    setObjectName(QStringLiteral("frmFont"));
    setWindowTitle(QStringLiteral("Font Options"));
    // Closing deletes the dialog, which the page's QPointer then sees as null.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    const QStringList captions = {QStringLiteral("Font:"),        QStringLiteral("Font Style:"),
                                  QStringLiteral("Size:"),        QStringLiteral("Font Color:"),
                                  QStringLiteral("Style:"),       QStringLiteral("Preview:")};
    const int places[6][2] = {{120, 120}, {3000, 120}, {4700, 120}, {3000, 900}, {120, 900}, {120, 1950}};
    for (int i = 0; i < 6; ++i)
        Label1[i] = At(new QLabel(captions[i], this), places[i][0], places[i][1], 1600, 255);
    Combo1.append(At(new QComboBox(this), 120, 390, 2750, 315));
    Combo1[0]->setEditable(true);   // shows a font this desktop lacks, such as after Reset
    Combo1.append(At(new QComboBox(this), 3000, 390, 1570, 315));
    Combo1.append(At(new QComboBox(this), 4700, 390, 900, 315));
    Check1.append(At(new QCheckBox(QStringLiteral("Underline"), this), 120, 1170, 2500, 255));
    Check1.append(At(new QCheckBox(QStringLiteral("Strikethrough"), this), 120, 1470, 2500, 255));
    clrPicker1 = At(new platform::colorpicker::clrPicker(this), 3000, 1170, 1570, 375);
    Picture1 = At(new QFrame(this), 120, 2220, 5480, 1080);
    Picture1->setAutoFillBackground(true);
    Picture1->setBackgroundRole(QPalette::Base);
    Label2 = new QLabel(Picture1);
    Label2->setAlignment(Qt::AlignCenter);
    // Sized once to the frame, after the frame has been placed.
    Label2->setGeometry(0, 0, Picture1->width(), Picture1->height());
    const QStringList buttons = {QStringLiteral("&OK"), QStringLiteral("&Cancel"),
                                 QStringLiteral("&Apply"), QStringLiteral("&Reset")};
    for (int i = 0; i < 4; ++i) {
        Command1.append(At(new QPushButton(buttons[i], this), 5820, 390 + i * 450, 1200, 375));
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    Command1[0]->setDefault(true);
    setFixedSize(Twips::ToPixels(this, 7200), Twips::ToPixels(this, 3500));

    Form_Load();
    for (int i = 0; i < 3; ++i)
        connect(Combo1[i], qOverload<int>(&QComboBox::activated), this, [this, i] { Combo1_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(Check1[i], &QCheckBox::clicked, this, [this, i] { Check1_Click(i); });
    connect(clrPicker1, &platform::colorpicker::clrPicker::ColorPicked, this,
            &frmFont::clrPicker1_ColorPicked);
}

void frmFont::SetPreviewColor(const QColor& color) {
    QPalette p = Label2->palette();
    p.setColor(QPalette::WindowText, color);
    Label2->setPalette(p);
}

QColor frmFont::PreviewColor() const { return Label2->palette().color(QPalette::WindowText); }

void frmFont::Form_Load() {
    Combo1[0]->addItems(QFontDatabase::families());
    Combo1[1]->addItems({QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Bold"),
                         QStringLiteral("Bold Italic")});
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        Combo1[2]->addItem(QString::number(size));
    clrPicker1->SetDefaultColor(WindowTextColor());
    // The dialog's top-left corner is moved to the owner's centre, in screen coordinates.
    if (QWidget* owner = parentWidget()) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre);
    }
    // Without a source box, the dialog's own font is the starting font.
    const QFont f = source_ ? source_->font() : font();
    Combo1[0]->setCurrentText(f.family());
    // The size is rounded and looked up in the list: 10.5 points gives 11, which is found. A size
    // the list lacks, such as 13, gives -1 and leaves no size chosen.
    const int sizeIndex = Combo1[2]->findText(QString::number(std::lround(f.pointSizeF())));
    Combo1[2]->setCurrentIndex(sizeIndex);
    clrPicker1->SetColor(source_ ? source_->palette().color(QPalette::Text) : WindowTextColor());
    SetPreviewColor(clrPicker1->Color());
    Check1[0]->setChecked(f.underline());
    Check1[1]->setChecked(f.strikeOut());
    // The index follows the order of the style list: bold and italic give 3, bold 2, italic 1,
    // otherwise 0.
    Combo1[1]->setCurrentIndex(f.bold() && f.italic() ? 3 : f.bold() ? 2 : f.italic() ? 1 : 0);
    QFont preview = f;
    Label2->setText(f.family());
    Label2->setFont(preview);
    // The dialog opens with nothing to apply until something changes.
    Command1[2]->setEnabled(false);
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setFrameShadow(QFrame::Plain);
}

void frmFont::Combo1_Click(int) {
    using ErrorTrap::Skip;
    // Starts from the preview's font so that the underline and strikeout set by the check boxes
    // are kept. The style is read from its caption, so "Bold Italic" turns on both.
    QFont f = Label2->font();
    const QString name = Combo1[0]->currentText();
    Skip([&] { Label2->setText(name); });
    Skip([&] { f.setFamily(name); });
    Skip([&] {
        const QString style = Combo1[1]->currentText();
        f.setBold(style.contains(QLatin1String("Bold")));
        f.setItalic(style.contains(QLatin1String("Italic")));
    });
    Skip([&] {
        // A size that is empty or not a number reads as 0 and keeps the current size.
        const double size = Combo1[2]->currentText().toDouble();
        if (size > 0)
            f.setPointSizeF(size);
    });
    Label2->setFont(f);
    Picture1->update();
    Command1[2]->setEnabled(true);
}

void frmFont::Check1_Click(int) {
    QFont f = Label2->font();
    f.setUnderline(Check1[0]->isChecked());
    f.setStrikeOut(Check1[1]->isChecked());
    Label2->setFont(f);
    Command1[2]->setEnabled(true);
}

void frmFont::clrPicker1_ColorPicked() {
    SetPreviewColor(clrPicker1->Color());
    Command1[2]->setEnabled(true);
}

void frmFont::Apply() {
    const QFont preview = Label2->font();
    for (QPlainTextEdit* box : targets_) {
        if (!box)
            continue;
        // Each box keeps the rest of its own font. The size comes from the size list, not from the
        // preview, and is left alone when the list reads as 0.
        QFont f = box->font();
        f.setFamily(preview.family());
        f.setBold(preview.bold());
        f.setItalic(preview.italic());
        const double size = Combo1[2]->currentText().toDouble();
        if (size > 0)
            f.setPointSizeF(size);
        f.setStrikeOut(preview.strikeOut());
        f.setUnderline(preview.underline());
        box->setFont(f);
        QPalette p = box->palette();
        // The text colour is the preview label's colour, which the picker and Reset set.
        p.setColor(QPalette::Text, PreviewColor());
        box->setPalette(p);
    }
    Command1[2]->setEnabled(false);
}

void frmFont::Command1_Click(int Index) {
    switch (Index) {
    case 0:
        Apply();
        close();
        break;
    case 1: close(); break;
    case 2: Apply(); break;
    case 3:
        // Reset sets the controls to a fixed default: Regular, the second size (9), the window
        // text colour and no effects, plus the preview's colour. The preview font stays as it was
        // until the next list change.
        Combo1[0]->setCurrentText(QStringLiteral("Trebuchet MS"));
        Combo1[1]->setCurrentIndex(0);
        Combo1[2]->setCurrentIndex(1);
        clrPicker1->SetColor(WindowTextColor());
        Check1[0]->setChecked(false);
        Check1[1]->setChecked(Check1[0]->isChecked());
        SetPreviewColor(WindowTextColor());
        break;
    default: break;
    }
}
