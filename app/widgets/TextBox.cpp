/*
 * Wraps a plain-text editor so that the program sees text, selection positions and selected text
 * with CR LF line breaks, while the document itself keeps single newlines. Text and SelText
 * convert outward with toCrLf; SetText and SetSelText convert inward with fromCrLf. The position
 * getters add one per preceding block, and the setters walk the plain text, counting each newline
 * as two. Change forwards textChanged, so it fires for SetText too.
 */
#include "widgets/TextBox.h"

#include <QTextBlock>
#include <QTextCursor>

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString toCrLf(QString text) {
    // Selected text from a cursor uses paragraph separators for block breaks, so these are turned
    // into newlines before CR LF is added.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), CRLF);
}

QString fromCrLf(QString text) {
    // Only CR LF pairs collapse; a lone CR stays in the text.
    return text.replace(CRLF, QStringLiteral("\n"));
}

// Positions count CR LF as two characters, as the text does.
int toCrLfPosition(const QPlainTextEdit* box, int position) {
    const QTextBlock block = box->document()->findBlock(position);
    // The block number equals the count of newlines before the position. For example, in "ab\ncd",
    // position 4 is in block 1 and gives 5, which is the same spot in "ab\r\ncd".
    return position + (block.isValid() ? block.blockNumber() : 0);
}

int fromCrLfPosition(const QPlainTextEdit* box, int position) {
    const QString text = box->toPlainText();
    int plain = 0;
    int crlf = 0;
    // A position between CR and LF lands after the newline: for "ab\ncd", 3 walks to plain 3. A
    // position past the end stops at the text size.
    while (plain < text.size() && crlf < position) {
        crlf += text.at(plain) == QLatin1Char('\n') ? 2 : 1;
        ++plain;
    }
    return plain;
}

} // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control, as in every box of a form: otherwise a person
    // without a mouse could never leave the box.
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &TextBox::Change);
}

QString TextBox::Text() const {
    return toCrLf(toPlainText());
}

void TextBox::SetText(const QString& text) {
    setPlainText(fromCrLf(text));
}

int TextBox::SelStart() const {
    return toCrLfPosition(this, textCursor().selectionStart());
}

void TextBox::SetSelStart(int start) {
    QTextCursor c = textCursor();
    c.setPosition(fromCrLfPosition(this, start));
    setTextCursor(c);
}

int TextBox::SelLength() const {
    const QTextCursor c = textCursor();
    // Both ends are converted, so a selected line break counts as 2.
    return toCrLfPosition(this, c.selectionEnd()) - toCrLfPosition(this, c.selectionStart());
}

void TextBox::SetSelLength(int length) {
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    const int end = fromCrLfPosition(this, toCrLfPosition(this, start) + length);
    // The anchor stays at the old start, so the selection always runs forward after this.
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TextBox::SelText() const {
    return toCrLf(textCursor().selectedText());
}

void TextBox::SetSelText(const QString& text) {
    // Replaces the current selection in the document, or inserts at the cursor when nothing is
    // selected.
    textCursor().insertText(fromCrLf(text));
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    emit GotFocus();
}
