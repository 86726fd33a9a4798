#pragma once

#include <QPlainTextEdit>

// A multi-line text box whose text uses CR LF line breaks, as the program's rules (word
// counting, appending translations) expect. Change fires on every change of the text,
// including changes made by the program.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    void SetSelText(const QString& text);

signals:
    void Change();
    void GotFocus();

protected:
    void focusInEvent(QFocusEvent* event) override;
};
