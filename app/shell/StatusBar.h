#pragma once

#include <QStatusBar>
#include <QVector>

class StatusPanel;

// The main window's status bar with its numbered panels: 1 status text and light,
// 2 the place of the progress bar, 3 the editor's line and column, 7 connectivity.
// Panels 4 to 6 hold nothing and stay hidden.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int PanelCount = 7;

    explicit StatusBar(QWidget* parent = nullptr);

    // 1-based, as the program numbers them.
    StatusPanel* Panel(int index) const;

private:
    QVector<StatusPanel*> panels_;
};
