#pragma once

#include <QMessageBox>

namespace platform::desktop {

// The real message box. Ctrl+C copies the message text, so a user can paste an error
// report into a mail.
class MessageDialog : public QMessageBox {
    Q_OBJECT
public:
    MessageDialog(QWidget* owner, const QString& prompt, int code, const QString& title);

    // Maps the clicked button to the convention's result code.
    int resultCode() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace platform::desktop
