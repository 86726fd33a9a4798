#pragma once

#include <QApplication>

// The program's application object: every event is delivered inside ErrorTrap::Deliver, so
// a failure that escapes its handler (out of memory above all) is reported and the
// program goes on.
class ParlavoxApplication : public QApplication {
    Q_OBJECT
public:
    ParlavoxApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};
