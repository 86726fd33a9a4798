#pragma once

#include <QTemporaryDir>

// Turns every desktop service that faces a person or leaves the machine into a recorder
// for one test: message boxes are answered by script, sounds, opened addresses and
// started programs are recorded, and the user's configuration folder is a fresh one.
class DesktopScript {
public:
    DesktopScript();
    ~DesktopScript();

    void clearRecords();
    QString configHome() const { return config_.path(); }

private:
    QTemporaryDir config_;
    QByteArray savedConfigHome_;
};
