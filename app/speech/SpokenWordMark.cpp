/*
 * Highlights, in a text box, the word the character is speaking. SpokenWordMark attaches to an
 * owner, links to the box's document and to the character's WordSpoken and SpeakingFinished
 * signals, and for each spoken range asks SpokenTextMap where that range lies in the document.
 * SpokenTextMap walks the spoken text and the document side by side from where reading began. It
 * passes over spaces and the characters that the cleaning or the tags leave out, and when the two
 * disagree it looks a short way ahead. It only moves forward, so words must arrive in order. An
 * edit before the mapped position, or a search that fails, ends the mark and gives the box back
 * its own extra selections.
 */
#include "speech/SpokenWordMark.h"

#include "core/Preferences.h"
#include "platform/agent/AgentCharacter.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// How far past a mismatch a word is looked for (speech tags, a web page's extras).
constexpr int ResyncReach = 4096;
// The longest word looked for.
constexpr qsizetype ResyncWord = 64;

// A QTextDocument keeps its line and paragraph breaks as the Unicode separators, and the cleaning
// turns "|" into a space, so all of these count as space on either side.
bool IsGap(QChar c) {
    return c.isSpace() || c == u'|' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// What the cleaning or the speech tags take out, and what a document holds in place of
// a picture or a hidden part of a page.
bool IsDroppable(QChar c) {
    return c == u'*' || c == u'-' || c == u'=' || c == u'\\' ||
           c == QChar::ObjectReplacementCharacter || c == QChar(0xFEFF) || c == QChar(0x00AD);
}

// The highlighter's colours: a yellow fill under black text, an amber frame.
const QColor MarkFill(255, 226, 92);
const QColor FrameLine(230, 140, 0);

// A frame over the box's view, seen through, letting the mouse through to the box.
class WordFrame : public QWidget {
public:
    // Mouse events and focus pass through, so clicks and keys still reach the box beneath.
    explicit WordFrame(QWidget* view) : QWidget(view) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // The fill's alpha is 110 of 255, so the text beneath shows through; the rectangle is inset by
    // a pixel so the 2-pixel pen is not cut off at the widget's edge.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = MarkFill;
        fill.setAlpha(110);
        painter.setBrush(fill);
        painter.setPen(QPen(FrameLine, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
};

// Takes a QTextEdit itself or a widget that holds one; null gives null.
QTextEdit* TextEditIn(QWidget* box) {
    if (auto* edit = qobject_cast<QTextEdit*>(box))
        return edit;
    return box ? box->findChild<QTextEdit*>() : nullptr;
}

} // namespace

// d_ is the document position that matching starts from, where reading begins.
SpokenTextMap::SpokenTextMap(const QTextDocument* document, int documentFrom)
    : document_(document), d_(documentFrom) {}

void SpokenTextMap::SetSpoken(QString spoken, qsizetype spokenFrom) {
    spoken_ = std::move(spoken);
    // Held inside the text: -5 becomes 0, and a value past the end becomes the text's size.
    spokenFrom_ = std::clamp<qsizetype>(spokenFrom, 0, spoken_.size());
    hasSpoken_ = true;
}

// After any edit a mismatch fails at once (strict_) instead of searching ahead. An edit before d_
// moves text that has already been matched, so the map is lost. The block cache is dropped because
// the blocks may have moved.
void SpokenTextMap::Changed(int position) {
    if (position < d_)
        lost_ = true;
    strict_ = true;
    block_ = QTextBlock();
    blockStart_ = -1;
}

// characterCount() includes the document's final paragraph separator, so the last real position is
// the count minus 2. A position past it, or no document, gives a null QChar, which callers take as
// "not loaded yet, or the end".
QChar SpokenTextMap::DocumentAt(int position) {
    if (!document_ || position < 0 || position >= document_->characterCount() - 1)
        return {};
    // The cached block serves while the position lies within it or right at its end; the next
    // block is tried before a full search, since positions mostly advance one at a time.
    if (blockStart_ < 0 || position < blockStart_ || position > blockStart_ + blockText_.size()) {
        const QTextBlock next = block_.isValid() ? block_.next() : QTextBlock();
        block_ =
            next.isValid() && next.position() == position ? next : document_->findBlock(position);
        blockText_ = block_.text();
        blockStart_ = block_.position();
    }
    const int at = position - blockStart_;
    // The position just past a block's text is its break, returned as '\n', which IsGap counts as
    // space.
    return at < blockText_.size() ? blockText_.at(at) : QChar(u'\n');
}

// Moves v_ up to target. A spoken gap is skipped without moving in the document; a document
// character that does not match is skipped when it is a gap or droppable, and otherwise Resync
// searches ahead. Later means the document ran out, and the caller may try again.
SpokenTextMap::Step SpokenTextMap::AdvanceTo(qsizetype target) {
    while (v_ < target) {
        const QChar c = Spoken(v_);
        if (IsGap(c)) {
            ++v_;
            continue;
        }
        for (;;) {
            const QChar here = DocumentAt(d_);
            if (here.isNull())
                return Later; // not loaded yet, or the document ends
            if (here == c) {
                ++d_;
                ++v_;
                break;
            }
            // The spoken text's CR LF, cleaned characters and tags are not in it.
            if (IsGap(here) || IsDroppable(here)) {
                ++d_;
                continue;
            }
            // After a successful search d_ is at the word's start and the loop compares again.
            const Step found = Resync();
            if (found != Done)
                return found;
        }
    }
    return Done;
}

// The spoken word at v_ is not where the document stands: looked for a little further on.
SpokenTextMap::Step SpokenTextMap::Resync() {
    // Once the text has been edited there is no searching ahead: a mismatch is final.
    if (strict_)
        return Failed;
    // The word runs up to the next spoken gap, at most ResyncWord characters: spoken "hello world"
    // at v_ 0 gives 5. Resync is reached only on a character that is not a gap, so the length is
    // at least 1.
    qsizetype wordEnd = v_;
    while (wordEnd < SpokenSize() && wordEnd - v_ < ResyncWord && !IsGap(Spoken(wordEnd)))
        ++wordEnd;
    const qsizetype length = wordEnd - v_;
    // Each position from d_ + 1 up to ResyncReach further is tried for the whole word; the search
    // stops early where the document ends.
    for (int at = d_ + 1; at <= d_ + ResyncReach; ++at) {
        qsizetype i = 0;
        while (i < length && DocumentAt(at + int(i)) == Spoken(v_ + i))
            ++i;
        if (i == length) {
            d_ = at;
            return Done;
        }
        if (DocumentAt(at).isNull())
            break;
    }
    return Failed;
}

// A range that starts before v_ gives false, since the map never goes back. On success
// documentStart is the position of the first spoken character that is not a gap, and documentEnd
// is just past the last one matched. With spoken " hi" and a range from 0 to 3, v_ moves past the
// space to 1, "h" matches at document position p, and the result is p to p + 2.
bool SpokenTextMap::Map(int start, int end, int* documentStart, int* documentEnd) {
    if (lost_ || !hasSpoken_ || start < v_ || end < start || end > SpokenSize())
        return false;
    const qsizetype savedV = v_;
    const int savedD = d_;
    Step step = AdvanceTo(start);
    // The word starts where its first character is found.
    while (step == Done && v_ < end && IsGap(Spoken(v_)))
        ++v_;
    if (step == Done && v_ == end)
        return false; // white space only: nothing to mark
    if (step == Done) {
        // Advancing by one character and taking d_ - 1 puts the start on the matched character
        // itself, not on any droppable characters skipped before it.
        step = AdvanceTo(v_ + 1);
        *documentStart = d_ - 1;
    }
    if (step == Done)
        step = AdvanceTo(end);
    if (step == Done) {
        *documentEnd = d_;
        return true;
    }
    if (step == Later) {
        // Tried again with the next word, when more of the document may be there.
        v_ = savedV;
        d_ = savedD;
    } else {
        // A failed match cannot be tried again, as every later word would be measured from the
        // wrong place.
        lost_ = true;
    }
    return false;
}

SpokenWordMark::SpokenWordMark(QObject* parent) : QObject(parent) {}

SpokenWordMark::~SpokenWordMark() {
    End();
}

// One mark per owner: a direct child that is already there is reused, and a new one becomes the
// owner's child, deleted along with it.
SpokenWordMark& SpokenWordMark::Of(QObject* owner) {
    if (auto* mark = owner->findChild<SpokenWordMark*>(QString(), Qt::FindDirectChildrenOnly))
        return *mark;
    return *new SpokenWordMark(owner);
}

// Each Follow starts fresh by ending the mark before it. Nothing is followed while the preference
// is off, or when the box holds neither kind of text edit; a negative from is taken as 0.
void SpokenWordMark::Follow(QWidget* box, int from, platform::agent::AgentCharacter* character) {
    End();
    if (!box || !Preferences::MarkSpokenWord())
        return;
    QAbstractScrollArea* area = TextEditIn(box);
    QTextDocument* document = nullptr;
    if (auto* edit = qobject_cast<QTextEdit*>(area)) {
        document = edit->document();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        area = plain;
        document = plain->document();
    }
    if (!area || !document)
        return;
    box_ = area;
    document_ = document;
    map_ = SpokenTextMap(document, std::max(0, from));
    // The box's own extra selections are kept so that Show adds the mark to them and End puts them
    // back.
    others_ = Selections();
    // Content changes only: the mark's own extra selections are no change to the text.
    documentLink_ =
        connect(document, &QTextDocument::contentsChange, this, [this](int position, int, int) {
            map_.Changed(position);
            if (map_.Lost())
                End();
        });
    if (character)
        Listen(character);
}

void SpokenWordMark::Listen(platform::agent::AgentCharacter* character) {
    // Listening again to the same character does nothing, so no signal is connected twice; a
    // different character replaces the old links.
    if (character_ == character && !characterLinks_.isEmpty())
        return;
    for (const auto& link : characterLinks_)
        disconnect(link);
    characterLinks_.clear();
    character_ = character;
    characterLinks_ << connect(character, &platform::agent::AgentCharacter::WordSpoken, this,
                               [this](int start, int end) {
                                   if (!box_ || !character_)
                                       return;
                                   qsizetype from = 0;
                                   // The spoken text is fetched on every word, but Word keeps only
                                   // the first one that is not empty.
                                   const QString spoken = character_->SpokenText(&from);
                                   Word(spoken, from, start, end);
                               });
    characterLinks_ << connect(character, &platform::agent::AgentCharacter::SpeakingFinished, this,
                               &SpokenWordMark::End);
}

// Ends the document and view links and the frame. The box's selections are put back only if a mark
// was shown, so selections the box set in the meantime stay. The character links are left as they
// are.
void SpokenWordMark::End() {
    if (documentLink_)
        disconnect(documentLink_);
    for (const auto& link : viewLinks_)
        disconnect(link);
    viewLinks_.clear();
    delete frame_;
    if (box_ && marked_)
        SetSelections(others_);
    marked_ = false;
    others_.clear();
    box_ = nullptr;
    document_ = nullptr;
    map_ = SpokenTextMap();
}

void SpokenWordMark::Word(const QString& spoken, qsizetype spokenFrom, int start, int end) {
    if (!box_ || !document_ || map_.Lost())
        return;
    // The map takes the spoken text once, from the first word that brings one, since its positions
    // hold only while that text stays the same for the whole reading.
    if (!map_.HasSpoken()) {
        if (spoken.isEmpty())
            return;
        map_.SetSpoken(spoken, spokenFrom);
    }
    int documentStart = 0, documentEnd = 0;
    // A false result that has not lost the map (only white space, or more of the document still to
    // load) leaves the earlier mark showing.
    if (map_.Map(start, end, &documentStart, &documentEnd))
        Show(documentStart, documentEnd);
    else if (map_.Lost())
        End();
}

void SpokenWordMark::Show(int start, int end) {
    // An extra selection colours the word without changing the document or the person's own
    // selection.
    QTextCursor word(document_);
    word.setPosition(start);
    word.setPosition(end, QTextCursor::KeepAnchor);
    QTextEdit::ExtraSelection mark;
    mark.cursor = word;
    // A highlighter's yellow under black text, whatever the box's colours.
    mark.format.setBackground(MarkFill);
    mark.format.setForeground(QColor(0, 0, 0));
    // The mark is added after the box's own selections, last in the list.
    QList<QTextEdit::ExtraSelection> selections = others_;
    selections << mark;
    SetSelections(selections);
    marked_ = true;
    start_ = start;
    end_ = end;
    KeepInView(word);
    PlaceFrame();
    emit Marked(start, end);
}

// Scrolls only when the word is out of view. Across, when its start is left of the view or its end
// is right of it, the start is brought to a third of the view's width.
void SpokenWordMark::KeepInView(const QTextCursor& word) {
    QTextCursor start = word, end = word;
    start.setPosition(word.selectionStart());
    end.setPosition(word.selectionEnd());
    const QSize view = box_->viewport()->size();
    QRect first, last;
    auto* edit = qobject_cast<QTextEdit*>(box_);
    auto* plain = qobject_cast<QPlainTextEdit*>(box_);
    if (edit) {
        first = edit->cursorRect(start);
        last = edit->cursorRect(end);
    } else if (plain) {
        first = plain->cursorRect(start);
        last = plain->cursorRect(end);
    } else {
        return;
    }
    // Across: a long line without wrapping.
    if (first.left() < 0 || last.right() > view.width()) {
        QScrollBar* across = box_->horizontalScrollBar();
        // With a view 600 wide and the start at x 900, the bar moves by 700, which puts the start
        // at x 200.
        across->setValue(across->value() + first.left() - view.width() / 3);
    }
    if (first.top() >= 0 && first.bottom() <= view.height())
        return;
    // Down, the word a third of the view below the top.
    QScrollBar* down = box_->verticalScrollBar();
    if (edit) {
        down->setValue(down->value() + first.top() - view.height() / 3);
        return;
    }
    // A plain box's bar counts lines.
    const QTextBlock block = start.block();
    int line = block.firstLineNumber();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0)
        line += layout->lineForTextPosition(start.positionInBlock()).lineNumber();
    const int lines = std::max(1, view.height() / std::max(1, plain->fontMetrics().lineSpacing()));
    down->setValue(line - lines / 3);
}

QRect SpokenWordMark::CursorRect(int position) const {
    QTextCursor at(document_);
    at.setPosition(position);
    if (auto* edit = qobject_cast<QTextEdit*>(box_))
        return edit->cursorRect(at);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box_))
        return plain->cursorRect(at);
    return {};
}

// The frame shows only while the marked word overlaps the box's own selection (touching ends do
// not count); otherwise it is hidden.
void SpokenWordMark::PlaceFrame() {
    if (!box_ || !document_ || !marked_)
        return;
    QTextCursor selection;
    if (auto* edit = qobject_cast<QTextEdit*>(box_))
        selection = edit->textCursor();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box_))
        selection = plain->textCursor();
    const bool inSelection = selection.hasSelection() && start_ < selection.selectionEnd() &&
                             end_ > selection.selectionStart();
    if (!inSelection) {
        if (frame_)
            frame_->hide();
        return;
    }
    // The links are made once, together with the frame, and End removes them.
    if (!frame_) {
        frame_ = new WordFrame(box_->viewport());
        // The frame follows the view as it scrolls and as the box changes its selection.
        auto place = [this] { PlaceFrame(); };
        viewLinks_ << connect(box_->verticalScrollBar(), &QScrollBar::valueChanged, this, place)
                   << connect(box_->horizontalScrollBar(), &QScrollBar::valueChanged, this, place);
        if (auto* edit = qobject_cast<QTextEdit*>(box_))
            viewLinks_ << connect(edit, &QTextEdit::selectionChanged, this, place);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(box_))
            viewLinks_ << connect(plain, &QPlainTextEdit::selectionChanged, this, place);
    }
    const QRect first = CursorRect(start_);
    const QRect last = CursorRect(end_);
    // A word on a single line is framed to its end; a word that wraps is framed to the view's
    // right edge, at its first line's height only.
    const int right = first.top() == last.top() ? last.left() : box_->viewport()->width();
    // Two pixels out at the sides and one above and below, so the frame sits around the word.
    frame_->setGeometry(
        QRect(QPoint(first.left() - 2, first.top() - 1), QPoint(right + 2, first.bottom() + 1)));
    frame_->show();
    frame_->raise();
}

// Each kind of edit keeps its own extra selections; any other box gives none.
QList<QTextEdit::ExtraSelection> SpokenWordMark::Selections() const {
    if (auto* edit = qobject_cast<QTextEdit*>(box_))
        return edit->extraSelections();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box_))
        return plain->extraSelections();
    return {};
}

// For a box of neither kind this does nothing.
void SpokenWordMark::SetSelections(const QList<QTextEdit::ExtraSelection>& selections) {
    if (auto* edit = qobject_cast<QTextEdit*>(box_))
        edit->setExtraSelections(selections);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box_))
        plain->setExtraSelections(selections);
}
