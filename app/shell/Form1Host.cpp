// The main window as the pages' host: each call is the window's own procedure for it.
#include "core/modMain.h"
#include "shell/Form1.h"
#include "shell/StatusBar.h"
#include "shell/StatusPanel.h"
#include "widgets/Twips.h"
#include "shell/clsPages.h"
#include "speech/modMainSpeech.h"

#include <QLineEdit>
#include <QProgressBar>

QWidget* Form1::Window() {
    return this;
}

void Form1::SetBusy(bool busy) {
    modMain::SetBusy(busy);
}

void Form1::SetPanelText(int panel, const QString& text) {
    StatusBar1->Panel(panel)->SetText(text);
}

QProgressBar* Form1::ProgressBar(int panel) {
    if (panel != 0)
        FitProgressBar(panel);
    return ProgressBar1;
}

short Form1::ShowMsg(const QString& prompt, int code, const QString& title) {
    return modMain::ShowMsg(prompt, code, title);
}

void Form1::ShowFieldHint(QWidget* field, const QString& text, int left) {
    if (!modMain::IsXPPlus) {
        modMain::ShowMsg(text, 64, modMain::ProductName);
        return;
    }
    // The balloon points from txtBall, moved below the field's top.
    QWidget* container = txtBall->parentWidget();
    const QPoint at = container->mapFromGlobal(field->mapToGlobal(QPoint(0, 0)));
    Twips::SetLeft(txtBall, left);
    Twips::SetTop(txtBall, Twips::FromPixels(container, at.y()) + 240);
    modMain::ShowBalloonTip(txtBall, modMain::ProductName, text);
}

void Form1::Speak(const QString& taggedText, QWidget* source, int sourceFrom) {
    // Stopping the last speech ends its mark first; this one is followed once it is queued.
    if (!speech::SpeakText(taggedText, Options->txtTTS)) {
        speech::FollowReading(this, nullptr);
        NoTTS();
        return;
    }
    speech::FollowReading(this, source, sourceFrom);
}

void Form1::NoTTS() {
    Corvel7_Click(5);
}

void Form1::StopSpeaking() {
    speech::StopReading();
    speech::FollowReading(this, nullptr);
}

platform::richtext::RichTextBox* Form1::EditorBox() {
    return Editor->RichTextBox2;
}

bool Form1::Activated() {
    return ListFilled;
}

void Form1::ShowPage(int page) {
    Pages->ShowPage(page);
}
