// Shows the main window with a letter in the editor and opens its print preview, for looking
// at the preview by hand (the Editor toolbar's commands reach the same procedures).
// Usage: print_demo [pages] [zoom percent]
#include "core/modMain.h"
#include "speech/modSettings.h"
#include "editor/modRTBPrint.h"
#include "shell/Form1.h"
#include "editor/frmPreview.h"
#include "platform/desktop/MessageBox.h"
#include "platform/richtext/RichTextBox.h"
#include "shell/clsPages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 3;
    const QString zoom = argc > 2 ? QString::fromLocal8Bit(argv[2]) + QLatin1Char('%') : QString();

    // Notices of a first start (no character installed) are answered, not waited for.
    platform::desktop::MessageBox::setScripted(true);
    // A fresh settings file of its own, as a new user starts with.
    modMain::SettingsPath = QDir::tempPath() + QStringLiteral("/print_demo_settings.ini");
    modSettings::WriteDefaultSettings();
    auto* form = new Form1;
    form->Form_Load();
    form->show();
    form->Pages->ShowPage(4);
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Serif;}}"
                                 "{\\colortbl ;\\red0\\green0\\blue160;}\\pard\\f0\\fs28\\b "
                                 "\\cf1 A letter to the reader\\cf0\\b0\\fs22\\par\\par ");
    for (int i = 1; i <= pages * 40; ++i)
        rtf += QStringLiteral("Line %1: the quick brown fox jumps over the \\i lazy\\i0  dog.\\par ")
                   .arg(i);
    rtf += QLatin1Char('}');
    form->Editor->RichTextBox2->SetTextRTF(rtf);

    QTimer::singleShot(500, form, [form, zoom] {
        modRTB::PreviewRTF(form->Editor->RichTextBox2, 1, 1, 1, 1, 1);
        frmPreview* preview = modRTB::CurrentPreview();
        if (!preview) {
            std::fprintf(stderr, "print_demo: no preview (is a printer installed?)\n");
            return;
        }
        std::fprintf(stderr, "print_demo: %d pages\n", preview->SurfaceCount());
        if (!zoom.isEmpty())
            preview->cboPercent->setCurrentIndex(preview->cboPercent->findText(zoom));
    });
    const int result = app.exec();
    delete form;
    return result;
}
