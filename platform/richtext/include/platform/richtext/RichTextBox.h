#pragma once

#include <QColor>
#include <QString>
#include <QTextCursor>
#include <QTextEdit>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QTimer;

namespace platform::richtext {

struct RtfDocument;

// Options of Find, as the program passes them (they add up).
enum FindOption { rtfWholeWord = 2, rtfMatchCase = 4, rtfNoHighlight = 8 };
// File formats of LoadFile and SaveFile.
enum FileType { rtfRTF = 0, rtfText = 1 };
// Paragraph alignment as the program counts it.
enum SelAlignmentValue { rtfLeft = 0, rtfRight = 1, rtfCenter = 2 };

// The rich-text box (RichTextBox2, RTB1, RTBTemp): a QTextEdit whose operations carry the
// names the program uses. Texts it hands out break lines with CR LF, and every position
// (SelStart, Find, line starts) counts that break as two characters, as the program's
// rules count them. Selection properties read as std::nullopt ("no single value") when the
// selection mixes values. The box's own undo is off: the program keeps its own history.
// Its QTextDocument (document()) is the one to lay out for printing; loading a whole new
// content (SetText, SetTextRTF, LoadFile) gives the box a new one, so ask for it each time.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);
    ~RichTextBox() override;

    // The whole document.
    QString Text() const;
    // Text() appended to `out`: a caller putting something before a long text copies it once.
    void AppendText(QString& out) const;
    void SetText(const QString& text);
    QString TextRTF() const;
    void SetTextRTF(const QString& rtf); // text that is not RTF is taken as plain text
    int TextLength() const;              // length of Text()
    // TextRTF as the bytes it is (what the box writes is 7-bit), with no trip through
    // QString: the undo history snapshots and restores whole documents this way.
    std::string TextRTFBytes() const;
    void SetTextRTFBytes(std::string_view rtf);

    // The selection.
    int SelStart() const;
    void SetSelStart(int start); // collapses the selection there
    int SelLength() const;
    void SetSelLength(int length); // extends from SelStart
    QString SelText() const;
    void SetSelText(const QString& text); // replaces the selection; caret after the text
    QString SelRTF() const;
    void SetSelRTF(const QString& rtf);

    // Character formatting of the selection (of the insertion point when it is empty).
    std::optional<QString> SelFontName() const;
    void SetSelFontName(const QString& name);  // "A,B" gives A with B as fallback
    std::optional<double> SelFontSize() const; // points
    void SetSelFontSize(double points);
    std::optional<bool> SelBold() const;
    void SetSelBold(bool on);
    std::optional<bool> SelItalic() const;
    void SetSelItalic(bool on);
    std::optional<bool> SelUnderline() const;
    void SetSelUnderline(bool on);
    std::optional<bool> SelStrikeThru() const;
    void SetSelStrikeThru(bool on);
    std::optional<QColor>
    SelColor() const; // the automatic colour reads as the palette's text colour
    void SetSelColor(const QColor& color);

    // Paragraph formatting of the paragraphs the selection touches. Lengths in twips.
    std::optional<int> SelAlignment() const; // SelAlignmentValue
    void SetSelAlignment(int alignment);
    std::optional<bool> SelBullet() const;
    void SetSelBullet(bool on);
    std::optional<int> SelIndent() const;
    void SetSelIndent(int twips);
    std::optional<int> SelHangingIndent() const;
    void SetSelHangingIndent(int twips);
    std::optional<int> SelRightIndent() const;
    void SetSelRightIndent(int twips);

    // Edits made while one of these lives are one change: the document is laid out and
    // Change is signalled once, when the last one ends (Replace All on a long document).
    class EditGroup {
    public:
        explicit EditGroup(RichTextBox& box);
        ~EditGroup();
        EditGroup(const EditGroup&) = delete;
        EditGroup& operator=(const EditGroup&) = delete;

    private:
        QTextCursor cursor_;
    };

    // Finds `text` from `start` (to `end`, -1: the end of the text); selects the match
    // unless rtfNoHighlight is given. Returns its position, or -1.
    int Find(const QString& text, int start = 0, int end = -1, int options = 0);

    // RTF or plain text. A file that is not RTF loads as plain text (UTF-8, or Windows
    // Latin-1 when it is not valid UTF-8). Errors: 53 no such file, 75 access error.
    void LoadFile(const QString& path, int fileType = rtfRTF);
    void SaveFile(const QString& path, int fileType = rtfRTF) const;

    // Lines as shown (wrapped lines count one each), 0-based.
    int GetFirstVisibleLine() const;
    void LineScroll(int lines);
    int GetLineFromChar(int position) const;
    int GetLineIndex(int line) const; // position of the line's first character
    int GetLineCount() const;

    bool WordWrap() const;
    void SetWordWrap(bool on);

    // Between the program's positions (CR LF counts two) and the document's.
    int ToDocumentPosition(int position) const;

    int FromDocumentPosition(int documentPosition) const;

    // A long document (text or RTF) shows its first pages at once and the rest follows in the
    // background; whatever reads the whole text (TextRTF, Find, SaveFile, ...) first
    // waits for it (Text adds what is still to come without waiting). Call this before
    // using document() as a whole (printing).
    void FinishLoading();
    bool Loading() const { return pending_ != nullptr; }
    // What makes a document long, in bytes of text: more than the first pages and
    // backgroundFrom after them; each step between events adds about `step`. Every box in
    // the process uses them; tests make them small so that a short document shows the load.
    struct LoadSizes {
        size_t firstPages = 32 * 1024;
        size_t backgroundFrom = 2 * 1024 * 1024;
        size_t step = 32 * 1024;
    };
    static LoadSizes BackgroundLoad();
    static void SetBackgroundLoad(const LoadSizes& sizes);

signals:
    void Change();
    void SelChange();
    // Key codes and shift state as the program knows them (65 'A', 13 Enter, 37 left arrow;
    // shift 1, ctrl 2, alt 4). A handler that sets KeyCode to 0 cancels the key.
    void KeyDown(int& KeyCode, int Shift);
    // Button 1 left, 2 right, 4 middle; x and y in pixels within the box.
    void MouseDown(int Button, int Shift, int X, int Y);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    void OnCursorMoved();
    void OnContentsChanged();
    void ReplaceSelectionWithRtf(std::string_view rtf, bool wholeDocument);
    QTextDocument* FreshDocument();
    void ShowDocument(QTextDocument* fresh);
    int LineCountOf(const class QTextBlock& block) const;
    void LayOutTo(qreal y) const;
    void ShowModel(RtfDocument model);
    void LoadMore(size_t textBytes);
    // The const readers of the whole text complete a load first.
    void Complete() const { const_cast<RichTextBox*>(this)->FinishLoading(); }

    int lastAnchor_ = -1;
    int lastPosition_ = -1;
    struct PendingLoad;
    std::unique_ptr<PendingLoad> pending_;
    QTimer* loadTimer_ = nullptr;
    bool appending_ = false; // the background load's own changes are not the user's
    // A long plain text as loaded, while the document is unchanged (-1: none kept).
    QString loadedText_;
    qsizetype loadedBreaks_ = -1;
};

// Key code of a Qt key, as KeyDown reports it.
int KeyCodeOf(int qtKey);

} // namespace platform::richtext
