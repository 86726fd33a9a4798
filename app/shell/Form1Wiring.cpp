// Connects the controls of Form1 to their handlers, passing the index of array members.
#include "shell/Form1.h"
#include "widgets/TextBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <corvel/Corvel.h>

namespace {

// Each connection captures its own index i, so button i calls the handler with i. Null entries are
// skipped, but they still use up their index.
template <typename Handler>
void ConnectArray(Form1* form, const QVector<corvel::Corvel*>& array, Handler handler) {
    for (int i = 0; i < array.size(); ++i) {
        if (array[i])
            QObject::connect(array[i], &corvel::Corvel::Click, form,
                             [form, handler, i] { (form->*handler)(i); });
    }
}

template <typename Handler>
void ConnectMenu(Form1* form, const QVector<QAction*>& items, Handler handler) {
    for (int i = 0; i < items.size(); ++i) {
        // Separators and submenu actions get no connection, but i stays the position in the
        // vector. About in the Help menu is therefore reported as 8.
        if (!items[i]->isSeparator() && !items[i]->menu())
            QObject::connect(items[i], &QAction::triggered, form,
                             [form, handler, i] { (form->*handler)(i); });
    }
}

} // namespace

void Form1::ConnectHandlers() {
    Translator->ConnectHandlers();
    Editor->ConnectHandlers();
    Dictionary->ConnectHandlers();
    ConnectArray(this, Corvel7, &Form1::Corvel7_Click);
    ConnectArray(this, Corvel8, &Form1::Corvel8_Click);
    Save->ConnectHandlers();

    // Hovering over any navigation button stops the pane's scrolling.
    for (int i = 0; i < Corvel7.size(); ++i)
        connect(Corvel7[i], &corvel::Corvel::MouseMove, this,
                [this](short&, short&, float&, float&) { StopScrolling(); });
    // Hovering over a scroll arrow acts as clicking it, so scrolling starts without a click.
    for (int i = 0; i < Corvel8.size(); ++i)
        connect(Corvel8[i], &corvel::Corvel::MouseMove, this,
                [this, i](short&, short&, float&, float&) { Corvel8_MouseMove(i); });

    connect(Timer3, &QTimer::timeout, this, &Form1::Timer3_Timer);
    connect(Timer4, &QTimer::timeout, this, &Form1::Timer4_Timer);
    connect(Timer5, &QTimer::timeout, this, &Form1::Timer5_Timer);

    ConnectMenu(this, MnuFile, &Form1::MnuFile_Click);
    ConnectMenu(this, MnuViewSub, &Form1::MnuViewSub_Click);
    ConnectMenu(this, MnuTools, &Form1::MnuTools_Click);
    ConnectMenu(this, MnuHelp, &Form1::MnuHelp_Click);
    ConnectMenu(this, MnuHelpConItems, &Form1::MnuHelpCon_Click);
    ConnectMenu(this, MnuHelpResItems, &Form1::MnuHelpRes_Click);

    Translator->ConnectBoxHandlers();
    Dictionary->ConnectBoxHandlers();

    Reader->ConnectHandlers();
    Options->ConnectHandlers();
}
