#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;

// One panel of the status bar: a small picture and a text.
class StatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    QIcon Picture() const { return picture_; }
    void SetPicture(const QIcon& picture);

private:
    QLabel* pictureLabel_;
    QLabel* textLabel_;
    QIcon picture_;
};
