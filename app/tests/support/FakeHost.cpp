/*
 * Builds a plain window with a page area and a progress bar as its children, so deleting the
 * window also deletes them, and records each call a page makes in the public fields.
 */
#include "support/FakeHost.h"

#include <QProgressBar>

FakeHost::FakeHost() : window_(std::make_unique<QWidget>()) {
    window_->resize(560, 420);
    page_ = new QWidget(window_.get());
    page_->setGeometry(0, 0, 544, 399);
    progress_ = new QProgressBar(window_.get());
}

FakeHost::~FakeHost() = default;

void FakeHost::SetBusy(bool busy) {
    Busy = busy;
    ++BusyCalls;
}

void FakeHost::ShowStatus(const QString& text, bool busy) {
    Panels[1] = text;
    StatusBusy = busy;
}

QProgressBar* FakeHost::ProgressBar(int) {
    return progress_;
}

// Every message is answered with 1, whatever its code or title, and its prompt is recorded.
short FakeHost::ShowMsg(const QString& prompt, int, const QString&) {
    Messages << prompt;
    return 1;
}

void FakeHost::ShowFieldHint(QWidget* field, const QString& text, int) {
    HintFields << field;
    Hints << text;
}
