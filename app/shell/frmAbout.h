#pragma once

#include <QDialog>
#include <QMap>
#include <QVector>

class QFrame;
class QLabel;
class QPushButton;
class ServiceAddresses;

// The About window of the program: product, version, the maker's addresses as links, a
// legal notice, the system-information button, and the speech attribution and credits.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner = nullptr);

    // "Version " and the three numbers joined by ".".
    static QString VersionLine(int major, int minor, int revision);

    void Form_Load();
    // The maker's addresses as links: the mail address on the four contact rows (the rows
    // are left out when the services file names no MakerMail), the product page last.
    void ShowContacts(const ServiceAddresses& addresses);
    void Command1_Click(int Index);
    void lblLink_Click(int Index);
    void lblLink_MouseMove(int Index);
    void Form_MouseMove();
    void Image5_Click();

    QVector<QPushButton*> Command1;
    QMap<int, QLabel*> Label1;
    QVector<QLabel*> lblLink;
    QLabel* Image1 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* Image5 = nullptr;
    QVector<QLabel*> Label2;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetLinkLook(int index, bool red, bool underline);
    // The contact links take the keyboard focus only while the list is shown.
    void SetLinksReachable(bool reachable);
};
