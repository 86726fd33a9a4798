#pragma once

#include <QString>

class QWidget;

// Asks the maker's site whether a version newer than 1.9 exists and tells the user. The
// answer is a one-character file; its name carries the running version.
class clsUpdate {
public:
    enum class Answer { NewVersion, NoUpdate, Failed };

    // The site's address without a trailing slash; owner parents the message boxes.
    clsUpdate(QString makerSite, QWidget* owner);

    // Called from the Help menu. A failure (for example an unreadable scratch file) is
    // raised to the caller.
    void Check4Update();

    // The version file's content, lower-cased and never trimmed: "1", "0", else failed.
    static Answer Evaluate(const QString& content);
    QString VersionFileAddress() const;
    QString ProductHome() const;

private:
    QString makerSite_;
    QWidget* owner_;
    QString content_;
};
