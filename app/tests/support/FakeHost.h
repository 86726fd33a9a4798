#pragma once

#include "host/PageHost.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

// A host for one page alone: a plain window to build the page into, and a record of every
// call the page makes (no settings file, no character, no main window).
class FakeHost : public PageHost {
public:
    FakeHost();
    ~FakeHost() override;

    QWidget* Window() override { return window_.get(); }
    void SetBusy(bool busy) override;
    void SetPanelText(int panel, const QString& text) override { Panels[panel] = text; }
    void ShowStatus(const QString& text, bool busy) override;
    QProgressBar* ProgressBar(int panel) override;
    short ShowMsg(const QString& prompt, int code, const QString& title) override;
    void ShowFieldHint(QWidget* field, const QString& text, int left = 2215) override;
    void Speak(const QString& taggedText, QWidget* source = nullptr, int sourceFrom = 0) override {
        Spoken << taggedText;
        SpokenFrom << Source{source, sourceFrom};
    }
    void StopSpeaking() override { ++Stops; }
    platform::richtext::RichTextBox* EditorBox() override { return Editor; }
    bool Activated() override { return Started; }
    void ShowPage(int page) override { Pages << page; }

    // A page to build controls into, inside the window.
    QWidget* Page() { return page_; }

    // What the page did.
    bool Busy = false;
    int BusyCalls = 0;
    // The light ShowStatus last set in panel 1 (its text goes to Panels[1]).
    bool StatusBusy = false;
    QMap<int, QString> Panels;
    QStringList Messages, Hints, Spoken;
    // Where each spoken text was taken from: the box and the document position.
    struct Source {
        QWidget* box = nullptr;
        int from = 0;
    };
    QList<Source> SpokenFrom;
    QList<QWidget*> HintFields;
    QList<int> Pages;
    int Stops = 0;
    // What EditorBox and Activated answer (none and false unless a test sets them).
    platform::richtext::RichTextBox* Editor = nullptr;
    bool Started = false;

private:
    std::unique_ptr<QWidget> window_;
    QWidget* page_ = nullptr;
    QProgressBar* progress_ = nullptr;
};
