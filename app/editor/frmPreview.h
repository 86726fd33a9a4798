#pragma once

#include "editor/PreviewPage.h"

#include <QPointer>
#include <QVector>
#include <QWidget>
#include <memory>
#include <vector>

class QComboBox;
class QPushButton;
class QScrollBar;
class QTabBar;

// The print preview: one page surface per page, shown one at a time through a display image
// that stretches the page to the zoom (18 steps, 200% to 30%), with scroll bars to pan and
// one tab per page. Modeless, beside the main window; closing it discards the pages.
namespace platform::richtext {
class RichTextBox;
}

class frmPreview : public QWidget {
    Q_OBJECT
public:
    // `source` is the box a print from the preview prints. The newest preview is the
    // current one (modRTB::CurrentPreview), which the main window unloads when it closes.
    explicit frmPreview(QWidget* parent = nullptr,
                        platform::richtext::RichTextBox* source = nullptr);
    ~frmPreview() override;

    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void SizePreview(int width, int height);
    void AddPage(short n);
    void FillCboPercent();
    void PictureShow();
    void PreviewZoomIn();
    void PreviewZoomOut();
    void ResizeScrollBars();
    void picParent_Resize();
    void btnPreview_Click(int Index);
    void cboPercent_Click();
    void cmdClose_Click();
    void tabPreview_Click();
    void hscPreview_Change();
    void vscPreview_Change();

    // The page surface of page n is picPreview[n - 1].
    PreviewPage& Surface(int index) { return *picPreview.at(size_t(index)); }
    int SurfaceCount() const { return int(picPreview.size()); }
    short Zoom() const { return zoom_; }

    // Controls of the design.
    QVector<QPushButton*> btnPreview;
    QComboBox* cboPercent = nullptr;
    QPushButton* cmdClose = nullptr;
    QWidget* picParent = nullptr;
    PreviewImage* picChild = nullptr;
    QScrollBar* vscPreview = nullptr;
    QScrollBar* hscPreview = nullptr;
    QWidget* imgCorner = nullptr;
    QTabBar* tabPreview = nullptr;

private:
    QPointer<platform::richtext::RichTextBox> source_;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowSurface(int index);

    std::vector<std::unique_ptr<PreviewPage>> picPreview;
    short zoom_ = 100;
    bool loading_ = false;
};
