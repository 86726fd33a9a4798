#pragma once

#include <QString>

class QComboBox;
class QWidget;

// Balloon tips on edit boxes and on the edit part of combo boxes.
class clsCtrlBallTip {
public:
    // Icons: 0 none, 1 information, 2 warning, 3 error; 15 uses the custom icon.
    void ShowTxtBoxBalloon(QWidget* editBox, const QString& title, const QString& text, int icon,
                           int customIcon = 0) const;
    void ShowComboBalloon(QComboBox* combo, const QString& title, const QString& text, int icon,
                          int customIcon = 0) const;
    // Balloons close by themselves; these do nothing.
    void HideTxtBoxBalloon() const {}
    void HideComboBalloon() const {}
};
