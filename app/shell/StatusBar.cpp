/*
 * Builds the seven numbered status panels. Panel 1 stretches over the free width, and the others
 * are permanent panels with a fixed width. A zero width hides a panel, which leaves panels 4 to 6
 * hidden. Panel() reads the panels by 1-based number.
 */
#include "shell/StatusBar.h"

#include "shell/StatusPanel.h"

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
    const int widths[PanelCount] = {0, 160, 150, 0, 0, 0, 90};
    for (int i = 0; i < PanelCount; ++i) {
        auto* panel = new StatusPanel(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        if (i == 0) {
            addWidget(panel, 1);
        } else {
            panel->setFixedWidth(widths[i]);
            addPermanentWidget(panel);
        }
        panel->setVisible(widths[i] > 0 || i == 0);
        panels_.append(panel);
    }
}

StatusPanel* StatusBar::Panel(int index) const {
    // Panel(7) returns panels_[6]. Panel 0 or any number past 7 gives nullptr.
    return index >= 1 && index <= panels_.size() ? panels_.at(index - 1) : nullptr;
}
