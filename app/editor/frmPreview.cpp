/*
 * Builds and runs the print preview window. Along the top are three buttons, a zoom list and a
 * close button. Below them a grey viewport (picParent) holds the display image and two scroll
 * bars, and a page tab bar sits at the bottom. SizePreview, AddPage and Surface let a caller size
 * and add the page surfaces. Activation shows page 1, then PictureShow sizes the display image
 * from the first surface and the zoom, and ResizeScrollBars sets the panning range. Picking a zoom
 * item or tab redraws; the scroll bars move the image by a negative offset. Positions are in twips
 * through Twips.
 */
#include "editor/frmPreview.h"

#include "core/ErrorTrap.h"
#include "core/modMain.h"
#include "editor/modRTBPrint.h"
#include "platform/richtext/RichTextBox.h"
#include "widgets/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <algorithm>

namespace {

// This is the module name under which Guarded reports errors.
const QString Module = QStringLiteral("frmPreview");

// Scroll values, page numbers and the zoom are 16-bit in the window's design.
int Clamp16(int value) {
    // Example: a 20000-twip page at 200% is 40000, which is kept at 32767. A negative overflow
    // becomes 0.
    return std::clamp(value, 0, 32767);
}

template <typename Body> void Guarded(const char* procedure, Body&& body) {
    // Runs body under ErrorTrap::Guard with this module and the procedure's name.
    ErrorTrap::Guard(Module, QString::fromLatin1(procedure), std::forward<Body>(body));
}

} // namespace

frmPreview::frmPreview(QWidget* parent, platform::richtext::RichTextBox* source)
    : QWidget(parent, Qt::Window), source_(source) {
    // The newest preview replaces any earlier one as current.
    modRTB::SetCurrentPreview(this);
    setObjectName(QStringLiteral("frmPreview"));
    // Closing deletes the window, so each preview is built anew.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Print Preview"));
    // Escape closes it, like the program's dialogs.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &frmPreview::cmdClose_Click);
    QPixmap none(16, 16);
    none.fill(Qt::transparent);
    // A fully transparent 16-pixel icon leaves the title bar with no visible icon.
    setWindowIcon(QIcon(none));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);

    const struct {
        const char* caption;
        int left, width;
    } buttons[] = {{"&Print", 120, 795}, {"&Zoom In", 1020, 735}, {"Z&oom Out", 1860, 975}};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(buttons[i].caption), this);
        button->setObjectName(QStringLiteral("btnPreview(%1)").arg(i));
        Twips::Move(button, buttons[i].left, 120, buttons[i].width, 315);
        connect(button, &QPushButton::clicked, this, [this, i] { btnPreview_Click(i); });
        btnPreview.append(button);
    }
    cboPercent = new QComboBox(this);
    cboPercent->setObjectName(QStringLiteral("cboPercent"));
    Twips::Move(cboPercent, 2940, 120, 855, 315);
    connect(cboPercent, &QComboBox::currentIndexChanged, this, [this] { cboPercent_Click(); });
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    Twips::Move(cmdClose, 3840, 120, 855, 315);
    connect(cmdClose, &QPushButton::clicked, this, &frmPreview::cmdClose_Click);

    picParent = new QWidget(this);
    picParent->setObjectName(QStringLiteral("picParent"));
    picParent->setAutoFillBackground(true);
    QPalette grey = picParent->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    picParent->setPalette(grey);
    // Resizes of the viewport reach eventFilter, which lays out its scroll bars.
    picParent->installEventFilter(this);
    picChild = new PreviewImage(picParent);
    picChild->setObjectName(QStringLiteral("picChild"));
    // The bars and the corner are children of the viewport, laid over the image and raised above
    // it in ResizeScrollBars.
    vscPreview = new QScrollBar(Qt::Vertical, picParent);
    vscPreview->setObjectName(QStringLiteral("vscPreview"));
    Twips::SetWidth(vscPreview, 240);
    hscPreview = new QScrollBar(Qt::Horizontal, picParent);
    hscPreview->setObjectName(QStringLiteral("hscPreview"));
    Twips::SetHeight(hscPreview, 240);
    imgCorner = new QWidget(picParent);
    imgCorner->setObjectName(QStringLiteral("imgCorner"));
    imgCorner->setAutoFillBackground(true);
    Twips::Move(imgCorner, 0, 0, 240, 240);
    for (QScrollBar* bar : {vscPreview, hscPreview})
        bar->setRange(0, 0);
    connect(vscPreview, &QScrollBar::valueChanged, this, &frmPreview::vscPreview_Change);
    // Both signals are connected, so the image follows a drag as well as clicks and keys.
    connect(vscPreview, &QScrollBar::sliderMoved, this, &frmPreview::vscPreview_Change);
    connect(hscPreview, &QScrollBar::valueChanged, this, &frmPreview::hscPreview_Change);
    connect(hscPreview, &QScrollBar::sliderMoved, this, &frmPreview::hscPreview_Change);

    tabPreview = new QTabBar(this);
    tabPreview->setObjectName(QStringLiteral("tabPreview"));
    tabPreview->setExpanding(false);
    tabPreview->setUsesScrollButtons(true);
    // Tab i shows picPreview[i]. Page 1 exists from the start, matching the one surface pushed
    // below.
    tabPreview->addTab(QStringLiteral("Page 1"));
    connect(tabPreview, &QTabBar::currentChanged, this, &frmPreview::tabPreview_Click);

    picPreview.push_back(std::make_unique<PreviewPage>());
    resize(800, 600);
}

frmPreview::~frmPreview() = default;

void frmPreview::Form_Load() {
    Guarded("Form_Load", [&] {
        // Filling the list moves its current index. loading_ keeps cboPercent_Click from acting on
        // it, so zoom_ is set here to match the 100% item.
        loading_ = true;
        FillCboPercent();
        zoom_ = 100;
        setWindowState(windowState() | Qt::WindowMaximized);
        loading_ = false;
    });
}

void frmPreview::FillCboPercent() {
    Guarded("FillCboPercent", [&] {
        cboPercent->clear();
        // This gives 18 items, from 200% at index 0 down to 30% at index 17, with 100% at index
        // 10.
        for (int percent = 200; percent >= 30; percent -= 10)
            cboPercent->addItem(QString::number(percent) + QLatin1Char('%'));
        for (int i = 0; i < cboPercent->count(); ++i) {
            if (cboPercent->itemText(i).startsWith(QLatin1String("100%"))) {
                cboPercent->setCurrentIndex(i);
                break;
            }
        }
    });
}

void frmPreview::SizePreview(int width, int height) {
    Guarded("SizePreview", [&] {
        // Every surface is resized, so pages added later by AddPage copy the first one's size.
        for (auto& surface : picPreview)
            surface->Resize(width, height);
        Twips::Move(picChild, 0, 0, width, height);
    });
}

void frmPreview::AddPage(short n) {
    Guarded("AddPage", [&] {
        // Page 1's surface exists from construction.
        if (n < 2)
            return;
        const PreviewPage& first = *picPreview.front();
        // One surface is appended whatever n is. Only calls for 2, 3, … in order keep tab i on
        // picPreview[i].
        picPreview.push_back(std::make_unique<PreviewPage>(first.Width(), first.Height()));
        const int tab = tabPreview->addTab(QStringLiteral("Page ") + QString::number(n));
        tabPreview->setTabData(tab, int(n));
    });
}

void frmPreview::ShowSurface(int index) {
    // at() throws for an index outside the surfaces.
    picChild->SetPicture(*picPreview.at(size_t(index)));
}

void frmPreview::Form_Activate() {
    Guarded("Form_Activate", [&] {
        const PreviewPage& first = *picPreview.front();
        // Every activation goes back to page 1 at the top-left corner.
        ShowSurface(0);
        Twips::Move(picChild, 0, 0, first.Width(), first.Height());
        // The image is back at the corner; so are the bars.
        const QSignalBlocker h(hscPreview), v(vscPreview);
        hscPreview->setValue(0);
        vscPreview->setValue(0);
        PictureShow();
    });
}

void frmPreview::PictureShow() {
    Guarded("PictureShow", [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const PreviewPage& first = *picPreview.front();
        // The size comes from the first surface whatever page is shown. Example: zoom 150 on a
        // 15840-twip page gives 23760.
        Twips::SetHeight(picChild, Clamp16(int(zoom_ / 100.0 * first.Height())));
        Twips::SetWidth(picChild, Clamp16(int(zoom_ / 100.0 * first.Width())));
        picChild->update();
        ResizeScrollBars();
        QApplication::restoreOverrideCursor();
    });
}

void frmPreview::cboPercent_Click() {
    if (loading_)
        return;
    Guarded("cboPercent_Click", [&] {
        QString item = cboPercent->currentText();
        // Drops the % sign, so "150%" gives 150. An empty text, as while the list is cleared,
        // fails to parse and is ignored.
        item.chop(1);
        bool ok = false;
        const int percent = item.toInt(&ok);
        if (!ok)
            return;
        zoom_ = short(percent);
        PictureShow();
    });
}

void frmPreview::PreviewZoomIn() {
    Guarded("PreviewZoomIn", [&] {
        const int index = cboPercent->currentIndex();
        if (index > 0) {
            // Index 0 is 200%, the top. The index change fires cboPercent_Click, which sets zoom_
            // from the new item and redraws.
            zoom_ = short(zoom_ + 10);
            cboPercent->setCurrentIndex(index - 1);
        }
    });
}

void frmPreview::PreviewZoomOut() {
    Guarded("PreviewZoomOut", [&] {
        const int index = cboPercent->currentIndex();
        // Index -1, when the list is empty, and the last item, 30%, do nothing.
        if (index >= 0 && index + 1 < cboPercent->count()) {
            zoom_ = short(zoom_ - 10);
            cboPercent->setCurrentIndex(index + 1);
        }
    });
}

void frmPreview::tabPreview_Click() {
    Guarded("tabPreview_Click", [&] {
        const int n = tabPreview->currentIndex() + 1;
        // With no tabs, currentIndex is -1, giving 0, which is rejected.
        if (n < 1 || n > SurfaceCount())
            return;
        ShowSurface(n - 1);
        PictureShow();
    });
}

void frmPreview::hscPreview_Change() {
    // The image moves left by the bar value, so value 0 puts its left edge at the viewport's left
    // edge.
    Guarded("hscPreview_Change", [&] { Twips::SetLeft(picChild, -hscPreview->value()); });
}

void frmPreview::vscPreview_Change() {
    Guarded("vscPreview_Change", [&] { Twips::SetTop(picChild, -vscPreview->value()); });
}

void frmPreview::ResizeScrollBars() {
    Guarded("ResizeScrollBars", [&] {
        const int imageH = Twips::Height(picChild);
        const int imageW = Twips::Width(picChild);
        const int viewH = Twips::Height(picParent);
        const int viewW = Twips::Width(picParent);
        // The range is the overflow. Example: a 23760-twip image in a 9000-twip view gives a
        // maximum and page step of 14760.
        if (imageH > viewH) {
            vscPreview->setVisible(true);
            vscPreview->setMaximum(Clamp16(imageH - viewH));
            vscPreview->setMinimum(0);
            vscPreview->setPageStep(Clamp16(imageH - viewH));
            imgCorner->setVisible(true);
        } else {
            vscPreview->setVisible(false);
            imgCorner->setVisible(false);
        }
        if (imageW > viewW) {
            hscPreview->setVisible(true);
            hscPreview->setMaximum(Clamp16(imageW - viewW));
            hscPreview->setMinimum(0);
            hscPreview->setPageStep(Clamp16(imageW - viewW));
            imgCorner->setVisible(true);
        } else {
            hscPreview->setVisible(false);
            imgCorner->setVisible(false);
        }
        // The bars are raised above picChild, which fills the same parent.
        vscPreview->raise();
        hscPreview->raise();
        imgCorner->raise();
    });
}

void frmPreview::btnPreview_Click(int Index) {
    Guarded("btnPreview_Click", [&] {
        switch (Index) {
        case 0:
            // Prints the source with 720-twip (half-inch) margins on every side, then closes.
            // source_ is null once that box is deleted.
            if (source_)
                modRTB::PrintRTF(source_, 720, 720, 720, 720);
            close();
            break;
        case 1:
            PreviewZoomIn();
            break;
        case 2:
            PreviewZoomOut();
            break;
        default:
            break;
        }
    });
}

void frmPreview::cmdClose_Click() {
    Guarded("cmdClose_Click", [&] { close(); });
}

void frmPreview::Form_Resize() {
    // Nothing is laid out while the window is minimized.
    if (isMinimized())
        return;
    const int innerW = Twips::FromPixels(this, width());
    const int innerH = Twips::FromPixels(this, height());
    const int outerW = Twips::FromPixels(this, frameGeometry().width());
    const int outerH = Twips::FromPixels(this, frameGeometry().height());
    const int tabH = Twips::FromPixels(this, tabPreview->sizeHint().height());
    // The tab bar sits 100 twips in from the left and the bottom, and is 200 twips narrower than
    // the window.
    ErrorTrap::Skip([&] { Twips::SetLeft(tabPreview, 100); });
    ErrorTrap::Skip([&] { Twips::SetHeight(tabPreview, tabH); });
    ErrorTrap::Skip([&] { Twips::SetTop(tabPreview, innerH - tabH - 100); });
    ErrorTrap::Skip([&] { Twips::SetWidth(tabPreview, innerW - 200); });
    // The top is read before it is moved, so the height below uses the top from the previous
    // layout.
    const int oldTop = Twips::Top(picParent);
    ErrorTrap::Skip([&] { Twips::SetLeft(picParent, 0); });
    // The viewport sits below the buttons: 1.6 × a 315-twip button gives 504.
    ErrorTrap::Skip([&] { Twips::SetTop(picParent, int(1.6 * Twips::Height(btnPreview[0]))); });
    ErrorTrap::Skip([&] { Twips::SetWidth(picParent, outerW - 115); });
    ErrorTrap::Skip([&] { Twips::SetHeight(picParent, outerH - oldTop - 3 * tabH); });
}

void frmPreview::picParent_Resize() {
    const int innerW = Twips::Width(picParent);
    const int innerH = Twips::Height(picParent);
    // The vertical bar goes on the right edge and the horizontal bar on the bottom, each shortened
    // by the other's thickness. The corner square fills the spot where they meet.
    ErrorTrap::Skip([&] { Twips::SetLeft(vscPreview, innerW - Twips::Width(vscPreview)); });
    ErrorTrap::Skip([&] { Twips::SetTop(vscPreview, 0); });
    ErrorTrap::Skip(
        [&] { Twips::SetHeight(vscPreview, innerH - Twips::Height(hscPreview)); });
    ErrorTrap::Skip([&] { Twips::SetLeft(hscPreview, 0); });
    ErrorTrap::Skip([&] { Twips::SetTop(hscPreview, innerH - Twips::Height(hscPreview)); });
    ErrorTrap::Skip([&] { Twips::SetWidth(hscPreview, innerW - Twips::Width(vscPreview)); });
    ErrorTrap::Skip([&] { Twips::SetLeft(imgCorner, Twips::Left(vscPreview)); });
    ErrorTrap::Skip([&] { Twips::SetTop(imgCorner, Twips::Top(hscPreview)); });
    ResizeScrollBars();
}

void frmPreview::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Each time the window becomes active, page 1 is shown afresh.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

bool frmPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picParent && event->type() == QEvent::Resize)
        picParent_Resize();
    // The event is passed on, never consumed here.
    return QWidget::eventFilter(watched, event);
}

void frmPreview::closeEvent(QCloseEvent* event) {
    // The next preview starts afresh: only the first surface and its tab remain.
    picPreview.resize(1);
    while (tabPreview->count() > 1)
        tabPreview->removeTab(tabPreview->count() - 1);
    QWidget::closeEvent(event);
}
