#pragma once

// The library's About window: product name, version, the maker's contacts and web site
// as links, a legal notice, and a button that starts the maker's system-information tool.

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

namespace corvel {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner = nullptr);

    // Controls by their names and indices in the window.
    QList<QPushButton*> Command1;
    QList<QLabel*> Label1; // (0) product, (1) rights, (3) notice, (4) version, (5)-(9) captions
    QList<QLabel*> lblLink;
    QLabel* Image1 = nullptr;

    // Where "&System Info..." looks for the tool: the program's folder.
    static QString SystemInfoPath();
    // Opens an address with the desktop's open action; tests replace it.
    static void (*OpenAddress)(const QString& address);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Command1_Click(int index);
    void lblLink_Click(int index);
    void lblLink_MouseMove(int index);
    void Form_MouseMove();
    void SetLinkLook(int index, const QColor& color, bool underline);
};

} // namespace corvel
