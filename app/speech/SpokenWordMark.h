#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextBlock>
#include <QTextEdit>

class QAbstractScrollArea;
class QTextDocument;
class QWidget;
namespace platform::agent {
class AgentCharacter;
}

// Where the words of a spoken text stand in the document the text was taken from. The
// spoken text differs from the document: its line breaks may be CR LF, the Reader's
// cleaning removed "**", "--", "==" and double spaces and made "|" a space, speech tags
// inside it are gone, a web page's text is laid out apart from its view. So the two are
// aligned as the words come: equal characters advance both, any run of white space
// (line breaks, "|") matches any other, document characters the spoken text lacks are
// passed over, and where a word is not found that way it is looked for a little further
// on. The alignment goes only as far as the latest word, so a long document costs
// nothing before the first word.
class SpokenTextMap {
public:
    SpokenTextMap() = default;
    // A text taken from `document` starting at position `documentFrom`.
    SpokenTextMap(const QTextDocument* document, int documentFrom);
    // The text as spoken: `spoken` from `spokenFrom` on (given once the speech has it).
    void SetSpoken(QString spoken, qsizetype spokenFrom);
    bool HasSpoken() const { return hasSpoken_; }

    // The document span of the spoken text's [start, end) (UTF-16 indices), for words
    // that come in order. False when the word is not (or not yet) in the document, or
    // when the alignment has been lost; once lost, it stays lost.
    bool Map(int start, int end, int* documentStart, int* documentEnd);
    // How far into the document the alignment has gone.
    int Reached() const { return document_ ? d_ : 0; }
    bool Lost() const { return lost_; }
    // The document changed at `position`. Before the text aligned so far, the alignment
    // is lost; after it, the rest is read as it now stands, and must then match without
    // looking further on.
    void Changed(int position);

private:
    enum Step { Done, Later, Failed };
    Step AdvanceTo(qsizetype target);
    Step Resync();
    QChar Spoken(qsizetype i) const { return spoken_.at(spokenFrom_ + i); }
    qsizetype SpokenSize() const { return spoken_.size() - spokenFrom_; }
    // The document's character at `position` (a paragraph break is '\n'); null at its end.
    QChar DocumentAt(int position);

    QString spoken_;
    qsizetype spokenFrom_ = 0;
    const QTextDocument* document_ = nullptr;
    qsizetype v_ = 0; // spoken text aligned so far ...
    int d_ = 0;       // ... with the document up to here
    bool lost_ = false;
    bool hasSpoken_ = false;
    bool strict_ = false;
    QTextBlock block_;
    QString blockText_;
    int blockStart_ = -1;
};

// Marks the word being spoken in the box it was taken from, and keeps it in view. The
// mark is an extra selection: the box's selection, document, undo history and modified
// state stay as they are, and typing or clicking goes on as usual. The box paints its own
// selection over extra selections, so a word inside the selection (Read Selection) is
// also framed by a see-through widget over the box's view. Any change to the
// document before the words reached so far ends the marking, so that no wrong word is
// ever marked. The mark ends with the speech (SpeakingFinished), on End and on the next
// Follow. Off when the user has turned it off (Preferences::MarkSpokenWord).
class SpokenWordMark : public QObject {
    Q_OBJECT
public:
    explicit SpokenWordMark(QObject* parent = nullptr);
    ~SpokenWordMark() override;

    // The mark of a window: its one child mark, made on first use.
    static SpokenWordMark& Of(QObject* owner);

    // Follow the next speech of `character` in `box`: a QTextEdit, a QPlainTextEdit or a
    // widget holding one (a web preview's place). The spoken text begins at the document's
    // position `from` (a selection's start). A null box ends the mark and follows nothing.
    void Follow(QWidget* box, int from = 0, platform::agent::AgentCharacter* character = nullptr);
    // Removes the mark and follows nothing.
    void End();
    // A word spoken: [start, end) of `spoken` from `spokenFrom` on (the character's
    // SpokenText).
    void Word(const QString& spoken, qsizetype spokenFrom, int start, int end);

    // The box followed (the text box itself), if any.
    QAbstractScrollArea* Box() const { return box_; }

signals:
    // A word was marked: its span in the box's document.
    void Marked(int start, int end);

private:
    void Listen(platform::agent::AgentCharacter* character);
    void Show(int start, int end);
    void KeepInView(const QTextCursor& word);
    // Frames the marked word while it lies in the box's selection; hides the frame else.
    void PlaceFrame();
    QRect CursorRect(int position) const;
    QList<QTextEdit::ExtraSelection> Selections() const;
    void SetSelections(const QList<QTextEdit::ExtraSelection>& selections);

    QPointer<QAbstractScrollArea> box_;
    QPointer<QTextDocument> document_;
    bool marked_ = false;
    SpokenTextMap map_;
    QList<QTextEdit::ExtraSelection> others_; // the box's own extra selections
    int start_ = 0, end_ = 0;                 // the word marked
    QPointer<QWidget> frame_;
    QList<QMetaObject::Connection> viewLinks_;
    QPointer<platform::agent::AgentCharacter> character_;
    QList<QMetaObject::Connection> characterLinks_;
    QMetaObject::Connection documentLink_;
};
