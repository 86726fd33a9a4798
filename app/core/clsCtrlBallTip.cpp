/*
 * Shows balloon tips over edit boxes and combo boxes through the desktop balloon tip.
 */
#include "core/clsCtrlBallTip.h"

#include "platform/desktop/BalloonTip.h"

#include <QComboBox>
#include <QLineEdit>

void clsCtrlBallTip::ShowTxtBoxBalloon(QWidget* editBox, const QString& title, const QString& text,
                                       int icon, int customIcon) const {
    // When icon is 15, customIcon is passed on in its place; any other icon is passed unchanged.
    platform::desktop::BalloonTip::ShowAt(editBox, title, text, icon == 15 ? customIcon : icon);
}

void clsCtrlBallTip::ShowComboBalloon(QComboBox* combo, const QString& title, const QString& text,
                                      int icon, int customIcon) const {
    // An editable combo points at its line edit; a combo without one uses the combo itself.
    QWidget* edit = combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo;
    ShowTxtBoxBalloon(edit, title, text, icon, customIcon);
}
