#include "platform/richtext/RichTextBox.h"

#include "CodePage.h"
#include "DocumentModel.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "platform/NumberedError.h"
#include "platform/richtext/RtfConvert.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextList>
#include <QTimer>
#include <cmath>
#include <functional>
#include <sys/mman.h>

namespace platform::richtext {
namespace {

// A document with more text than the first pages and backgroundFrom after them shows the
// first pages at once and loads the rest in steps between events.
RichTextBox::LoadSizes& Sizes() {
    // One function-local static shared by every box, so SetBackgroundLoad changes the sizes for
    // all boxes at once.
    static RichTextBox::LoadSizes sizes;
    return sizes;
}

// Counts the size of each run's text plus one for the paragraph's break; ShowModel and LoadMore
// measure pages and steps with this count.
size_t TextBytes(const Paragraph& p) {
    size_t bytes = 1;
    for (const TextRun& r : p.runs)
        bytes += r.text.size();
    return bytes;
}

// Both RTF clipboard types are recognised on paste; text/rtf is preferred and is the only one
// written on copy.
const QString kRtfMime = QStringLiteral("text/rtf");
const QString kRtfMimeAlt = QStringLiteral("application/rtf");

// "\r\n", lone "\r" and "\n" all become one paragraph break.
QString NormaliseBreaks(QString text) {
    // Must run before the lone "\r" replacement, or each CR LF would become two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

bool IsBreak(char16_t c) {
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Counts every kind of break that CrLfWriter widens to two characters, so a piece's output size is
// its length plus this count.
qsizetype Breaks(QStringView text) {
    qsizetype n = 0;
    for (const QChar c : text)
        n += IsBreak(c.unicode()) ? 1 : 0;
    return n;
}

// Room for `chars` in memory the kernel maps in large pages: a buffer of megabytes filled
// at once is otherwise mapped 4 KB at a time, which on a virtual machine costs several
// times the copy.
void ReserveLarge(QString& text, qsizetype chars) {
    text.reserve(chars);
    constexpr quintptr Large = quintptr(2) << 20;
    // Rounds the buffer's start up and its end down to 2 MiB boundaries, so only whole large pages
    // inside the buffer are advised. Example: data at 1 MiB with a capacity of 2.5 Mi QChars (5
    // MiB of bytes) ends at 6 MiB; start becomes 2 MiB and the advised span is 4 MiB.
    const auto start = (reinterpret_cast<quintptr>(text.data()) + Large - 1) & ~(Large - 1);
    const auto end = reinterpret_cast<quintptr>(text.data() + text.capacity()) & ~(Large - 1);
    // A buffer too small to hold one aligned large page is left as it is.
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

// Paragraphs [from, to) of a model as the document holds their text, after `text`.
void AppendParagraphs(QString& text, const RtfDocument& model, size_t from, size_t to) {
    // Joins paragraphs with '\n' before every paragraph except the model's first, so text built
    // over several calls has exactly paragraphs-minus-one breaks.
    for (size_t i = from; i < to; ++i) {
        if (i > 0)
            text += u'\n';
        for (const TextRun& r : model.paragraphs[i].runs)
            text += RunText(r);
    }
}

// Appends text with every line break as CR LF and no-break spaces as spaces, as the box's
// text is given out, in one pass (replacing "\n" by the longer "\r\n" in place copies a
// long text again and again). Room is made once, for what is expected.
class CrLfWriter {
public:
    CrLfWriter(QString& out, qsizetype expected) : out_(out) { Reserve(out.size() + expected); }

    void Add(QStringView piece) { Add(piece, Breaks(piece)); }
    // `breaks`: how many line breaks the piece holds, when that is known.
    void Add(QStringView piece, qsizetype breaks) {
        // Each break takes two output characters, so the piece grows by exactly the break count; a
        // count that does not match the piece would leave the resized string the wrong length.
        const qsizetype size = piece.size() + breaks;
        const qsizetype at = out_.size();
        // Growth is at least half the current capacity, so repeated small Adds, as in the
        // block-by-block path of AppendText, do not reallocate each time.
        if (at + size > out_.capacity())
            Reserve(std::max(at + size, out_.capacity() + out_.capacity() / 2));
        // Sized first and then written through a raw pointer, so each character is copied once.
        out_.resize(at + size);
        QChar* to = out_.data() + at;
        for (const QChar c : piece) {
            if (IsBreak(c.unicode())) {
                *to++ = u'\r';
                *to++ = u'\n';
            } else {
                *to++ = c == QChar::Nbsp ? QChar(u' ') : c;
            }
        }
    }

private:
    void Reserve(qsizetype chars) { ReserveLarge(out_, chars); }

    QString& out_;
};

QString WithCrLf(QStringView text) {
    QString out;
    CrLfWriter(out, text.size()).Add(text);
    return out;
}

// Visits the fragments of [from, to), or the insertion format when the range is empty;
// `visit` returns false to stop early.
void ForEachFormat(const QTextEdit& box, int from, int to,
                   const std::function<bool(const QTextCharFormat&)>& visit) {
    // An empty selection has no fragments, so the format that typing would use stands for it.
    if (from >= to) {
        visit(box.currentCharFormat());
        return;
    }
    const QTextDocument& doc = *box.document();
    for (QTextBlock block = doc.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // Skips fragments wholly outside [from, to); a fragment that only partly overlaps the
            // range still counts with its whole format.
            if (frag.position() + frag.length() <= from || frag.position() >= to)
                continue;
            if (!visit(frag.charFormat()))
                return;
        }
    }
}

// Returns the value shared by every fragment of the selection, or nullopt as soon as two differ;
// `get` maps a format to the compared value, and only == is needed on T.
template <typename T, typename Get> std::optional<T> Common(const QTextEdit& box, Get get) {
    const QTextCursor c = box.textCursor();
    std::optional<T> value;
    bool mixed = false;
    ForEachFormat(box, c.selectionStart(), c.selectionEnd(), [&](const QTextCharFormat& f) {
        const T v = get(f);
        if (!value)
            value = v;
        else if (!(*value == v))
            mixed = true;
        return !mixed;
    });
    if (mixed)
        return std::nullopt;
    // No fragment was visited, so the insertion format gives the value.
    if (!value)
        value = get(box.currentCharFormat());
    return value;
}

template <typename T, typename Get> std::optional<T> CommonBlock(const QTextEdit& box, Get get) {
    const QTextCursor c = box.textCursor();
    const QTextDocument& doc = *box.document();
    // The last character position the selection covers, so a selection ending exactly at a block's
    // start leaves that block out. Example: blocks at 0 and 4, selection [0, 4): last is 3 and
    // only block 0 counts. An empty selection covers the cursor's own block.
    const int last = std::max(c.selectionStart(), c.selectionEnd() - 1);
    std::optional<T> value;
    for (QTextBlock block = doc.findBlock(c.selectionStart());
         block.isValid() && block.position() <= last; block = block.next()) {
        const T v = get(block);
        if (!value)
            value = v;
        else if (!(*value == v))
            return std::nullopt;
    }
    if (!value)
        value = get(c.block());
    return value;
}

// Applies `change` to each block the selection touches, as CommonBlock picks them, in one edit
// block; each format is read, changed and written back, so properties `change` leaves alone
// survive.
void MergeBlocks(QTextEdit& box, const std::function<void(QTextBlockFormat&)>& change) {
    QTextCursor c = box.textCursor();
    QTextDocument& doc = *box.document();
    const int last = std::max(c.selectionStart(), c.selectionEnd() - 1);
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    for (QTextBlock block = doc.findBlock(c.selectionStart());
         block.isValid() && block.position() <= last; block = block.next()) {
        edit.setPosition(block.position());
        QTextBlockFormat f = block.blockFormat();
        change(f);
        edit.setBlockFormat(f);
    }
    edit.endEditBlock();
}

} // namespace

// Maps Qt key codes to numeric key codes: letters and digits keep their value, F1 to F24 become
// 112 to 135 (F3 is 114), listed keys get fixed numbers, and any other key keeps only its low 16
// bits.
int KeyCodeOf(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return key & 0xFFFF;
    }
}

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    // Undo is off here and in every document FreshDocument makes.
    document()->setUndoRedoEnabled(false);
    QFont f = font();
    f.setPointSizeF(10);
    document()->setDefaultFont(f);
    connect(document(), &QTextDocument::contentsChanged, this, &RichTextBox::OnContentsChanged);
    loadTimer_ = new QTimer(this);
    loadTimer_->setSingleShot(true);
    // Each timeout loads one step; LoadMore restarts the timer while paragraphs or text remain, so
    // steps run between events until the load ends.
    connect(loadTimer_, &QTimer::timeout, this, [this] { LoadMore(Sizes().step); });
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::OnCursorMoved);
    // Both signals go to OnCursorMoved, which emits SelChange only when anchor or position really
    // changed, so one move is not reported twice.
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::OnCursorMoved);
}

// The part of a long content not yet in the document, with the text needed to hand out the whole
// content before it is all inserted.
struct RichTextBox::PendingLoad {
    RtfDocument model;
    // For RTF loads the index into model.paragraphs where LoadMore continues.
    size_t next = 0; // the first paragraph not in the document yet
    // Plain text instead: what is not in the document yet starts at textNext, at a break.
    // For RTF, the text of the paragraphs loaded so far.
    bool plain = false;
    // Plain loads: the whole normalised text, of which [0, textNext) is already in the document.
    // RTF loads: the loaded paragraphs joined by '\n'.
    QString text;
    bool intact = true; // no edit since the load began: the document is text's start
    qsizetype textNext = 0;
    qsizetype breaksAll = 0;  // line breaks in text, counted once
    qsizetype breaksLeft = 0; // those from textNext on
    // The character format every plain-text step is inserted with.
    QTextCharFormat format;
};

RichTextBox::~RichTextBox() = default;

void RichTextBox::OnContentsChanged() {
    // LoadMore sets appending_ around its own inserts, so background loading neither counts as an
    // edit nor emits Change.
    if (appending_)
        return;
    // Any real edit invalidates the kept copy of the text and marks a running load as no longer
    // matching its text.
    loadedText_ = {};
    loadedBreaks_ = -1;
    if (pending_)
        pending_->intact = false;
    emit Change();
}

void RichTextBox::OnCursorMoved() {
    const QTextCursor c = textCursor();
    // Filters out repeats, because both cursorPositionChanged and selectionChanged lead here for
    // the same move.
    if (c.anchor() == lastAnchor_ && c.position() == lastPosition_)
        return;
    lastAnchor_ = c.anchor();
    lastPosition_ = c.position();
    emit SelChange();
}

// ---- positions ----

int RichTextBox::FromDocumentPosition(int p) const {
    const QTextDocument* doc = document();
    // Adds one for every block before p, since each break counts twice outside. Example: blocks
    // "ab" and "cd"; document position 3 (the 'c') lies in block 1, giving 4, after a, b, CR, LF.
    p = std::clamp(p, 0, doc->characterCount() - 1);
    return p + doc->findBlock(p).blockNumber();
}

int RichTextBox::ToDocumentPosition(int e) const {
    // A position may lie in what is still loading.
    Complete();
    const QTextDocument* doc = document();
    if (e <= 0)
        return 0;
    // The last block whose start (counted with CR LF) lies at or before e.
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= e)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(lo);
    // Clamping sends a position that falls between CR and LF to the end of the block. Example:
    // blocks "ab" and "cd", e = 3: block 1 starts outside at 4, so lo = 0 and the result is min(3,
    // 2) = 2, the end of "ab".
    return std::min(e - lo, block.position() + block.length() - 1);
}

int RichTextBox::TextLength() const {
    Complete();
    const QTextDocument* doc = document();
    // characterCount includes one closing paragraph separator, hence the first minus one; each of
    // the blockCount - 1 breaks counts once more outside.
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

// ---- whole document ----

QString RichTextBox::Text() const {
    QString text;
    AppendText(text);
    return text;
}

void RichTextBox::AppendText(QString& out) const {
    // What is still loading is appended at the end as it stands, so the text is known
    // without waiting for it (reading a long document aloud starts at once). A long text
    // nobody has changed since it was loaded is given out from its loaded string in one
    // pass; otherwise block by block, since the document's own copy of a long text would
    // be one more to map.
    const bool plainIntact = pending_ && pending_->plain && pending_->intact;
    // loadedBreaks_ is 0 or above only after an unedited load has finished and left its whole text
    // in loadedText_; an unedited plain load in progress already holds its whole text in
    // pending_->text.
    if (loadedBreaks_ >= 0 || plainIntact) {
        const QString& whole = plainIntact ? pending_->text : loadedText_;
        const qsizetype breaks = plainIntact ? pending_->breaksAll : loadedBreaks_;
        CrLfWriter(out, whole.size() + breaks).Add(whole, breaks);
        return;
    }
    const QTextDocument* doc = document();
    // An unedited RTF load in progress has its loaded paragraphs joined in pending_->text, which
    // then replaces walking the document's blocks.
    const bool gathered = pending_ && !pending_->plain && pending_->intact;
    qsizetype expected = doc->characterCount() + doc->blockCount();
    if (pending_ && pending_->plain)
        expected += pending_->text.size() - pending_->textNext + pending_->breaksLeft;
    if (gathered)
        expected = pending_->text.capacity() + qsizetype(pending_->model.paragraphs.size());
    CrLfWriter writer(out, expected);
    if (gathered) {
        // The loaded paragraphs joined with '\n' hold next - 1 breaks, so the count is given
        // rather than recounted.
        writer.Add(pending_->text, qsizetype(pending_->next) - 1);
    } else {
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            if (block != doc->begin())
                writer.Add(u"\n");
            writer.Add(block.text());
        }
    }
    if (pending_ && pending_->plain) {
        // The plain text not yet inserted begins at a break, so it joins the document's last block
        // correctly.
        writer.Add(QStringView(pending_->text).mid(pending_->textNext), pending_->breaksLeft);
    } else if (pending_) {
        const std::vector<Paragraph>& paragraphs = pending_->model.paragraphs;
        for (size_t i = pending_->next; i < paragraphs.size(); ++i) {
            // Each paragraph still queued starts with its break; its runs hold no break, so their
            // break count is 0.
            writer.Add(u"\n", 1);
            for (const TextRun& r : paragraphs[i].runs)
                writer.Add(RunText(r), 0);
        }
    }
}

RichTextBox::LoadSizes RichTextBox::BackgroundLoad() {
    return Sizes();
}

void RichTextBox::SetBackgroundLoad(const LoadSizes& sizes) {
    Sizes() = sizes;
}

void RichTextBox::SetText(const QString& text) {
    // The text keeps the look the document starts with.
    const QTextCharFormat format = QTextCursor(document()).charFormat();
    QString all = NormaliseBreaks(text);
    qsizetype first = all.size();
    // Only a text longer than firstPages plus backgroundFrom is split; shorter texts go in whole.
    if (all.size() > qsizetype(Sizes().firstPages + Sizes().backgroundFrom)) {
        // The cut is the first break at or after firstPages, so the document ends with a whole
        // line and the rest starts with its break. Example: firstPages 1000, backgroundFrom 5000
        // and a 10000-character text cut at a break found at 1012 insert [0, 1012) now.
        first = all.indexOf(u'\n', qsizetype(Sizes().firstPages));
        if (first < 0)
            first = all.size();
    }
    QTextDocument* fresh = FreshDocument();
    // The text goes into a fresh, unshown document, before any layout happens.
    QTextCursor(fresh).insertText(first == all.size() ? all : all.left(first), format);
    ShowDocument(fresh);
    if (first < all.size()) {
        pending_ = std::make_unique<PendingLoad>();
        pending_->plain = true;
        pending_->text = std::move(all);
        pending_->textNext = first;
        // breaksAll counts the whole text once; breaksLeft subtracts the breaks already inserted,
        // and it includes the break at `first` itself.
        pending_->breaksAll = Breaks(pending_->text);
        pending_->breaksLeft =
            pending_->breaksAll - Breaks(QStringView(pending_->text).first(first));
        pending_->format = format;
        loadTimer_->start(0);
    }
}

// A whole new content is built in a document of its own and then shown: Qt lays out a
// document it is handed a screenful at a time in the background, while replacing the
// content of the shown one lays all of it out at once (seconds for a long file).
QTextDocument* RichTextBox::FreshDocument() {
    // The fresh document copies the shown one's font, text options, margin and metrics, so
    // swapping it in does not change the look; the box is its parent.
    const QTextDocument* shown = document();
    auto* fresh = new QTextDocument(this);
    fresh->setUndoRedoEnabled(false);
    fresh->setDefaultFont(shown->defaultFont());
    fresh->setDefaultTextOption(shown->defaultTextOption());
    fresh->setDocumentMargin(shown->documentMargin());
    fresh->setUseDesignMetrics(shown->useDesignMetrics());
    return fresh;
}

void RichTextBox::ShowDocument(QTextDocument* fresh) {
    // The pending state and kept text describe the old document, so they go before it is replaced.
    pending_.reset();
    loadedText_ = {};
    loadedBreaks_ = -1;
    loadTimer_->stop();
    setDocument(fresh); // the box deletes the old one, its child
    // This connection is made again for each new document, so user edits in it reach
    // OnContentsChanged.
    connect(fresh, &QTextDocument::contentsChanged, this, &RichTextBox::OnContentsChanged);
    // The cursor starts at the document's top and the view is scrolled to the top.
    setTextCursor(QTextCursor(fresh));
    verticalScrollBar()->setValue(0);
    emit Change();
}

QString RichTextBox::TextRTF() const {
    Complete();
    return DocumentToRtf(*document());
}

void RichTextBox::SetTextRTF(const QString& rtf) {
    // Only the first 64 characters are checked; anything that does not look like RTF is treated as
    // plain text.
    if (!LooksLikeRtf(rtf.left(64).toStdString())) {
        SetText(rtf);
        return;
    }
    ShowModel(ReadRtf(RtfBytesOf(rtf)));
}

void RichTextBox::ShowModel(RtfDocument model) {
    QTextDocument* fresh = FreshDocument();
    QTextCursor c(fresh);
    // The first pages, or all of a document that is not long.
    size_t first = 0;
    size_t bytes = 0;
    // Takes whole paragraphs until their bytes reach firstPages, so the first part can run one
    // paragraph past that size.
    while (first < model.paragraphs.size() && bytes < Sizes().firstPages)
        bytes += TextBytes(model.paragraphs[first++]);
    size_t rest = 0;
    // Measures the rest only up to backgroundFrom; a shorter rest is inserted now as well.
    // Example: firstPages 1000 and backgroundFrom 5000 with 3000 bytes after the first pages load
    // everything at once.
    for (size_t i = first; i < model.paragraphs.size() && rest < Sizes().backgroundFrom; ++i)
        rest += TextBytes(model.paragraphs[i]);
    if (rest < Sizes().backgroundFrom)
        first = model.paragraphs.size();
    InsertModel(c, model, true, 0, first);
    ShowDocument(fresh);
    if (first < model.paragraphs.size()) {
        pending_ = std::make_unique<PendingLoad>();
        pending_->model = std::move(model);
        pending_->next = first;
        // Its text is gathered as it loads, so that once loaded it is given out in one pass.
        size_t all = bytes;
        for (size_t i = first; i < pending_->model.paragraphs.size(); ++i)
            all += TextBytes(pending_->model.paragraphs[i]);
        ReserveLarge(pending_->text, qsizetype(all));
        // Joins the paragraphs already inserted, so pending_->text always matches paragraphs [0,
        // next).
        AppendParagraphs(pending_->text, pending_->model, 0, first);
        loadTimer_->start(0);
    }
}

void RichTextBox::LoadMore(size_t textBytes) {
    if (!pending_)
        return;
    if (pending_->plain) {
        const QString& all = pending_->text;
        const qsizetype from = pending_->textNext;
        qsizetype to = all.size();
        // A step ends at the first break at or after from + textBytes, or at the end of the text,
        // so each step but the last stops before a break. SIZE_MAX always takes everything left.
        if (textBytes < size_t(all.size() - from)) {
            to = all.indexOf(u'\n', from + qsizetype(textBytes));
            if (to < 0)
                to = all.size();
        }
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        appending_ = true;
        // appending_ keeps this insert from clearing the kept text or marking the load as edited.
        end.insertText(all.mid(from, to - from), pending_->format);
        appending_ = false;
        pending_->textNext = to;
        // Breaks that are now in the document no longer count toward breaksLeft.
        pending_->breaksLeft -= Breaks(QStringView(all).sliced(from, to - from));
        if (to >= all.size()) {
            // Kept while the document stays as loaded: its text is then given out in one
            // pass rather than gathered a paragraph at a time.
            if (pending_->intact) {
                loadedText_ = std::move(pending_->text);
                loadedBreaks_ = pending_->breaksAll;
            }
            pending_.reset();
        } else
            loadTimer_->start(0);
        return;
    }
    const std::vector<Paragraph>& paragraphs = pending_->model.paragraphs;
    size_t last = pending_->next;
    size_t bytes = 0;
    // Takes whole paragraphs until the step's bytes reach textBytes, so each step inserts at least
    // one paragraph while any remain.
    while (last < paragraphs.size() && bytes < textBytes)
        bytes += TextBytes(paragraphs[last++]);
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    appending_ = true;
    InsertModel(end, pending_->model, true, pending_->next, last);
    appending_ = false;
    // The same paragraphs are added to the gathered text, so pending_->text keeps matching
    // paragraphs [0, next).
    AppendParagraphs(pending_->text, pending_->model, pending_->next, last);
    pending_->next = last;
    if (last >= paragraphs.size()) {
        // A run's text holds no line break: the paragraphs' joins are all of them.
        if (pending_->intact) {
            loadedText_ = std::move(pending_->text);
            loadedBreaks_ = qsizetype(paragraphs.size()) - 1;
        }
        pending_.reset();
    } else
        loadTimer_->start(0);
}

void RichTextBox::FinishLoading() {
    if (!pending_)
        return;
    // Stopping the timer first keeps a queued step from running after the load has ended.
    loadTimer_->stop();
    // SIZE_MAX makes LoadMore insert everything left in one step and end the load.
    LoadMore(SIZE_MAX);
}

std::string RichTextBox::TextRTFBytes() const {
    Complete();
    // Serialised through the document model by WriteRtf, unlike TextRTF, which goes through
    // DocumentToRtf.
    return WriteRtf(ModelOf(*document()));
}

void RichTextBox::SetTextRTFBytes(std::string_view rtf) {
    if (!LooksLikeRtf(rtf.substr(0, 64))) {
        // Non-RTF bytes are read as UTF-8.
        SetText(QString::fromUtf8(rtf.data(), static_cast<qsizetype>(rtf.size())));
        return;
    }
    ReplaceSelectionWithRtf(rtf, true);
}

void RichTextBox::ReplaceSelectionWithRtf(std::string_view rtf, bool wholeDocument) {
    if (wholeDocument) {
        // A whole RTF document goes through ShowModel, so a long one loads in the background.
        ShowModel(ReadRtf(rtf));
        return;
    }
    QTextCursor c = textCursor();
    InsertModel(c, ReadRtf(rtf), false);
    // The cursor moved past the inserted content, so the box's cursor is set to follow it.
    setTextCursor(c);
}

// ---- selection ----

int RichTextBox::SelStart() const {
    return FromDocumentPosition(textCursor().selectionStart());
}

void RichTextBox::SetSelStart(int start) {
    QTextCursor c = textCursor();
    c.setPosition(ToDocumentPosition(start));
    setTextCursor(c);
}

int RichTextBox::SelLength() const {
    const QTextCursor c = textCursor();
    // Both ends are converted to outside positions, so breaks inside the selection count twice in
    // the length.
    return FromDocumentPosition(c.selectionEnd()) - FromDocumentPosition(c.selectionStart());
}

void RichTextBox::SetSelLength(int length) {
    QTextCursor c = textCursor();
    const int start = FromDocumentPosition(c.selectionStart());
    // Anchors at the current start, then extends to start + length in outside positions; a
    // negative length collapses the selection.
    c.setPosition(c.selectionStart());
    c.setPosition(ToDocumentPosition(start + std::max(0, length)), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::SelText() const {
    // selectedText gives paragraph separators for breaks; WithCrLf turns them into CR LF and
    // no-break spaces into spaces.
    return WithCrLf(textCursor().selectedText());
}

void RichTextBox::SetSelText(const QString& text) {
    QTextCursor c = textCursor();
    // Breaks of any kind become plain '\n', which insertText turns into new paragraphs.
    c.insertText(NormaliseBreaks(text));
    setTextCursor(c);
}

QString RichTextBox::SelRTF() const {
    const QTextCursor c = textCursor();
    return DocumentToRtf(*document(), c.selectionStart(), c.selectionEnd());
}

void RichTextBox::SetSelRTF(const QString& rtf) {
    QTextCursor c = textCursor();
    // Replaces the selection through InsertRtf, and the box's cursor then follows the moved
    // cursor.
    InsertRtf(c, rtf, false);
    setTextCursor(c);
}

// ---- character formatting ----

std::optional<QString> RichTextBox::SelFontName() const {
    const QString def = document()->defaultFont().family();
    return Common<QString>(*this, [&def](const QTextCharFormat& f) {
        const QStringList families = f.fontFamilies().toStringList();
        // A format without a family, or whose first family is empty, reports the document's
        // default family.
        return families.isEmpty() || families.first().isEmpty() ? def : families.first();
    });
}

void RichTextBox::SetSelFontName(const QString& name) {
    QStringList families;
    // The name may list several families separated by commas; each is trimmed and empty parts are
    // dropped. If nothing remains, the format is left as it is.
    for (const QString& part : name.split(u','))
        if (!part.trimmed().isEmpty())
            families << part.trimmed();
    if (families.isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies(families);
    // mergeCurrentCharFormat applies to the selection, or to the insertion format when nothing is
    // selected.
    mergeCurrentCharFormat(f);
}

std::optional<double> RichTextBox::SelFontSize() const {
    const double def = document()->defaultFont().pointSizeF();
    return Common<double>(*this, [def](const QTextCharFormat& f) {
        // A missing or non-positive point size means the document's default size.
        return f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0
                   ? f.fontPointSize()
                   : def;
    });
}

void RichTextBox::SetSelFontSize(double points) {
    // The negated test also rejects NaN; sizes above 1638 are ignored.
    if (!(points > 0) || points > 1638)
        return;
    QTextCharFormat f;
    // Rounds to the nearest half point: 10.3 becomes 10.5 and 10.2 becomes 10.
    f.setFontPointSize(std::round(points * 2) / 2);
    mergeCurrentCharFormat(f);
}

std::optional<bool> RichTextBox::SelBold() const {
    // Any weight from DemiBold up reports as bold, though SetSelBold writes only Bold or Normal.
    return Common<bool>(*this,
                        [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::DemiBold; });
}
void RichTextBox::SetSelBold(bool on) {
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeCurrentCharFormat(f);
}
std::optional<bool> RichTextBox::SelItalic() const {
    return Common<bool>(*this, [](const QTextCharFormat& f) { return f.fontItalic(); });
}
void RichTextBox::SetSelItalic(bool on) {
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeCurrentCharFormat(f);
}
std::optional<bool> RichTextBox::SelUnderline() const {
    return Common<bool>(*this, [](const QTextCharFormat& f) { return f.fontUnderline(); });
}
void RichTextBox::SetSelUnderline(bool on) {
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeCurrentCharFormat(f);
}
std::optional<bool> RichTextBox::SelStrikeThru() const {
    return Common<bool>(*this, [](const QTextCharFormat& f) { return f.fontStrikeOut(); });
}
void RichTextBox::SetSelStrikeThru(bool on) {
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeCurrentCharFormat(f);
}

std::optional<QColor> RichTextBox::SelColor() const {
    const QRgb text = palette().color(QPalette::Text).rgb();
    const auto rgb = Common<QRgb>(*this, [text](const QTextCharFormat& f) {
        // A format with no foreground, or a NoBrush foreground, reports the palette's text color;
        // colors are compared as QRgb values.
        return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
                   ? f.foreground().color().rgb()
                   : text;
    });
    if (!rgb)
        return std::nullopt;
    return QColor(*rgb);
}

void RichTextBox::SetSelColor(const QColor& color) {
    QTextCharFormat f;
    // Converting through rgb() drops the alpha, so the color set is always opaque.
    f.setForeground(QColor(color.rgb()));
    mergeCurrentCharFormat(f);
}

// ---- paragraph formatting ----

std::optional<int> RichTextBox::SelAlignment() const {
    return CommonBlock<int>(*this, [](const QTextBlock& b) {
        const Qt::Alignment a = b.blockFormat().alignment();
        // Centre is checked before right; any other alignment, justified included, reports as
        // left.
        if (a & Qt::AlignHCenter)
            return int(rtfCenter);
        if (a & Qt::AlignRight)
            return int(rtfRight);
        return int(rtfLeft);
    });
}

void RichTextBox::SetSelAlignment(int alignment) {
    const Qt::Alignment a = alignment == rtfCenter  ? Qt::AlignHCenter
                            : alignment == rtfRight ? Qt::AlignRight
                                                    : Qt::AlignLeft;
    MergeBlocks(*this, [a](QTextBlockFormat& f) { f.setAlignment(a); });
}

std::optional<bool> RichTextBox::SelBullet() const {
    return CommonBlock<bool>(*this, [](const QTextBlock& b) { return b.textList() != nullptr; });
}

void RichTextBox::SetSelBullet(bool on) {
    QTextCursor c = textCursor();
    QTextDocument& doc = *document();
    const int first = c.selectionStart();
    const int last = std::max(c.selectionStart(), c.selectionEnd() - 1);
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    QTextList* list = nullptr;
    // Joining the list of the paragraph just above keeps one list for neighbouring bullets.
    if (on) {
        // Only a disc-style list directly above is joined, so bulleting next to a numbered list
        // starts a new list.
        const QTextBlock above = doc.findBlock(first).previous();
        if (above.isValid() && above.textList() &&
            above.textList()->format().style() == QTextListFormat::ListDisc)
            list = above.textList();
    }
    for (QTextBlock block = doc.findBlock(first); block.isValid() && block.position() <= last;
         block = block.next()) {
        edit.setPosition(block.position());
        if (on) {
            // Blocks already in the joined list stay as they are.
            if (block.textList() && block.textList() == list)
                continue;
            // A block in another list leaves it before joining the bullet list.
            if (block.textList())
                block.textList()->remove(block);
            if (list)
                list->add(block);
            else
                list = edit.createList(QTextListFormat::ListDisc);
        } else if (QTextList* l = block.textList()) {
            l->remove(block);
            QTextBlockFormat f = block.blockFormat();
            // Indent 0 and object index -1 clear what list membership left in the block format, so
            // the paragraph returns to the margin.
            f.setIndent(0);
            f.setObjectIndex(-1);
            edit.setBlockFormat(f);
        }
    }
    edit.endEditBlock();
}

std::optional<int> RichTextBox::SelIndent() const {
    return CommonBlock<int>(*this, [](const QTextBlock& b) {
        // Margins are stored in document units and reported in twips: a left margin of 48 gives 48
        // * 15 = 720.
        return static_cast<int>(std::lround(b.blockFormat().leftMargin() * kTwipsPerUnit));
    });
}

void RichTextBox::SetSelIndent(int twips) {
    // kTwipsPerUnit is a double, so the division keeps fractions: 720 twips become a 48-unit
    // margin, and 100 twips become about 6.67.
    MergeBlocks(*this, [twips](QTextBlockFormat& f) { f.setLeftMargin(twips / kTwipsPerUnit); });
}

std::optional<int> RichTextBox::SelHangingIndent() const {
    return CommonBlock<int>(*this, [](const QTextBlock& b) {
        // The hanging indent is the negated first-line text indent: a textIndent of -24 reports as
        // 360 twips.
        return static_cast<int>(std::lround(-b.blockFormat().textIndent() * kTwipsPerUnit));
    });
}

void RichTextBox::SetSelHangingIndent(int twips) {
    // A positive hanging indent becomes a negative first-line indent, so the first line starts
    // left of the rest.
    MergeBlocks(*this, [twips](QTextBlockFormat& f) { f.setTextIndent(-twips / kTwipsPerUnit); });
}

std::optional<int> RichTextBox::SelRightIndent() const {
    return CommonBlock<int>(*this, [](const QTextBlock& b) {
        return static_cast<int>(std::lround(b.blockFormat().rightMargin() * kTwipsPerUnit));
    });
}

void RichTextBox::SetSelRightIndent(int twips) {
    MergeBlocks(*this, [twips](QTextBlockFormat& f) { f.setRightMargin(twips / kTwipsPerUnit); });
}

// ---- find ----

RichTextBox::EditGroup::EditGroup(RichTextBox& box) : cursor_(box.document()) {
    // Edits made while an EditGroup lives form one edit block, which ends when it is destroyed.
    cursor_.beginEditBlock();
}

RichTextBox::EditGroup::~EditGroup() {
    cursor_.endEditBlock();
}

int RichTextBox::Find(const QString& text, int start, int end, int options) {
    if (text.isEmpty())
        return -1;
    const QTextDocument* doc = document();
    // A start from 0 up to TextLength, the end itself included, is accepted; anything else finds
    // nothing.
    if (start < 0 || start > TextLength())
        return -1;
    QTextDocument::FindFlags flags;
    if (options & rtfMatchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (options & rtfWholeWord)
        flags |= QTextDocument::FindWholeWords;
    // The search starts at start converted to a document position and runs forward from there.
    const QTextCursor found = doc->find(text, ToDocumentPosition(start), flags);
    if (found.isNull())
        return -1;
    // A negative end, or one at or past the text's length, sets no limit; otherwise the match must
    // end by end.
    if (end >= 0 && end < TextLength() && found.selectionEnd() > ToDocumentPosition(end))
        return -1;
    if (!(options & rtfNoHighlight))
        setTextCursor(found);
    // The result is the match's start as an outside position, counting breaks as CR LF.
    return FromDocumentPosition(found.selectionStart());
}

// ---- files ----

void RichTextBox::LoadFile(const QString& path, int fileType) {
    QFile file(path);
    // A missing path and a directory give error 53; a file that cannot be opened gives 75.
    if (!QFileInfo::exists(path) || QFileInfo(path).isDir())
        throw NumberedError(53, "File not found", "RichTextBox");
    if (!file.open(QIODevice::ReadOnly))
        throw NumberedError(75, "Path/File access error", "RichTextBox");
    const QByteArray bytes = file.readAll();
    const std::string_view view(bytes.constData(), static_cast<size_t>(bytes.size()));
    // RTF is parsed only when both the caller asked for RTF and the bytes look like RTF;
    // everything else is read as text.
    if (fileType == rtfRTF && LooksLikeRtf(view)) {
        ReplaceSelectionWithRtf(view, true);
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Any UTF-8 decoding error switches the whole file to DecodeCodePage with code page 1252.
    if (utf8.hasError())
        text = QString::fromStdString(DecodeCodePage(1252, view));
    SetText(text);
}

void RichTextBox::SaveFile(const QString& path, int fileType) const {
    Complete();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw NumberedError(75, "Path/File access error", "RichTextBox");
    // Text files are UTF-8 with CR LF breaks; RTF is written as Latin-1 bytes.
    const QByteArray bytes = fileType == rtfText ? Text().toUtf8() : TextRTF().toLatin1();
    // A short write or a failed flush gives error 75.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw NumberedError(75, "Path/File access error", "RichTextBox");
}

// ---- lines ----

int RichTextBox::LineCountOf(const QTextBlock& block) const {
    if (!WordWrap())
        return 1;
    // Asking for the block's rectangle makes the layout lay the block out, so lineCount below is
    // current.
    document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    // A block whose layout has no lines, such as an empty paragraph, still counts as one line.
    return layout ? std::max(1, layout->lineCount()) : 1;
}

int RichTextBox::GetLineFromChar(int position) const {
    const int p = ToDocumentPosition(position);
    const QTextBlock block = document()->findBlock(p);
    // Without wrapping, each block is one line, so the block number is the line.
    if (!WordWrap())
        return block.blockNumber();
    int line = 0;
    // Adds up the lines of all blocks above, which lays each of them out.
    for (QTextBlock b = document()->firstBlock(); b.isValid() && b != block; b = b.next())
        line += LineCountOf(b);
    LineCountOf(block);
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        // The line within the block that holds p is added to the lines above.
        const QTextLine l = layout->lineForTextPosition(p - block.position());
        if (l.isValid())
            line += l.lineNumber();
    }
    return line;
}

int RichTextBox::GetLineIndex(int line) const {
    if (line < 0)
        return -1;
    if (!WordWrap()) {
        const QTextBlock b = document()->findBlockByNumber(line);
        // Unwrapped line numbers are block numbers; a number past the last block gives -1.
        return b.isValid() ? FromDocumentPosition(b.position()) : -1;
    }
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next()) {
        const int n = LineCountOf(b);
        // `line` is counted down block by block until it falls inside one; its offset there is
        // that line's first character.
        if (line < n) {
            const QTextLayout* layout = b.layout();
            const int offset =
                layout && layout->lineCount() > line ? layout->lineAt(line).textStart() : 0;
            return FromDocumentPosition(b.position() + offset);
        }
        line -= n;
    }
    return -1;
}

int RichTextBox::GetLineCount() const {
    Complete();
    if (!WordWrap())
        return document()->blockCount();
    int lines = 0;
    for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next())
        lines += LineCountOf(b);
    return lines;
}

void RichTextBox::LayOutTo(qreal y) const {
    // A hit test only sees what is laid out, and a new document is laid out lazily: lay
    // out blocks 1, 2, 4, ... until one reaches y, so no more than about twice as far.
    const QTextDocument* doc = document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const int last = doc->blockCount() - 1;
    // n runs 0, 1, 2, 4, 8, ... and is capped at the last block, where the loop always stops.
    // Example: with y in block 5 of 20, blocks 0, 1, 2, 4 and 8 are laid out, and the search stops
    // at 8.
    for (int n = 0;; n = std::min(last, std::max(1, n * 2))) {
        if (layout->blockBoundingRect(doc->findBlockByNumber(n)).bottom() > y || n == last)
            return;
    }
}

int RichTextBox::GetFirstVisibleLine() const {
    // Below the document's top margin, which no line is in.
    const QPointF top(
        1, std::max<qreal>(verticalScrollBar()->value(), document()->documentMargin()) + 1);
    LayOutTo(top.y());
    // Fuzzy hit testing returns the nearest position; a -1 is clamped to 0 below.
    const int p = document()->documentLayout()->hitTest(top, Qt::FuzzyHit);
    return GetLineFromChar(FromDocumentPosition(std::max(0, p)));
}

void RichTextBox::LineScroll(int lines) {
    const int target =
        std::clamp(GetFirstVisibleLine() + lines, 0, std::max(0, GetLineCount() - 1));
    const int p = ToDocumentPosition(GetLineIndex(target));
    const QTextBlock block = document()->findBlock(p);
    const QRectF rect = document()->documentLayout()->blockBoundingRect(block);
    // The line's top is its block's top plus its y within the block's layout; the scroll bar is
    // then set to that y.
    double y = rect.top();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine l = layout->lineForTextPosition(p - block.position());
        if (l.isValid())
            y += l.y();
    }
    verticalScrollBar()->setValue(static_cast<int>(std::lround(y)));
}

// ---- wrap ----

bool RichTextBox::WordWrap() const {
    // Any wrap mode but NoWrap counts as word wrap.
    return wordWrapMode() != QTextOption::NoWrap;
}

// Lines stay laid out to the window's width either way, so centred and right-aligned
// paragraphs keep their place when lines do not wrap; long lines then run past the edge.
void RichTextBox::SetWordWrap(bool on) {
    setLineWrapMode(WidgetWidth);
    // Wrapping on breaks at word boundaries, or anywhere inside a word too long for the line.
    setWordWrapMode(on ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
}

// ---- input ----

void RichTextBox::keyPressEvent(QKeyEvent* event) {
    // Shift, Ctrl and Alt become bits 1, 2 and 4 of the shift value sent with KeyDown and
    // MouseDown.
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (event->modifiers() & Qt::AltModifier)
        shift |= 4;
    int code = KeyCodeOf(event->key());
    // KeyDown is emitted before the key is handled; a code of 0 is consumed and never reaches the
    // editor.
    emit KeyDown(code, shift);
    if (code == 0) {
        event->accept();
        return;
    }
    // Tab is text here; Ctrl+Tab (with Shift, backwards) leaves the box, so that it never
    // holds the keyboard captive.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier) && !tabChangesFocus()) {
        const bool forward =
            event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(forward);
        event->accept();
        return;
    }
    // A line break within a paragraph would count differently in the text handed out:
    // Shift+Enter starts a new paragraph like Enter.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ShiftModifier)) {
        // QTextEdit turns Shift+Enter into a line separator inside the paragraph, so the event is
        // re-sent without Shift and with "\r" as its text.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        QStringLiteral("\r"));
        QTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextBox::mousePressEvent(QMouseEvent* event) {
    int button = 0;
    if (event->button() == Qt::LeftButton)
        button = 1;
    else if (event->button() == Qt::RightButton)
        button = 2;
    else if (event->button() == Qt::MiddleButton)
        button = 4;
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (event->modifiers() & Qt::AltModifier)
        shift |= 4;
    // The base handler runs first, so the cursor has already moved when MouseDown is emitted.
    QTextEdit::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    emit MouseDown(button, shift, at.x(), at.y());
}

bool RichTextBox::canInsertFromMimeData(const QMimeData* source) const {
    // RTF data is accepted even when the base class would refuse it.
    return source->hasFormat(kRtfMime) || source->hasFormat(kRtfMimeAlt) ||
           QTextEdit::canInsertFromMimeData(source);
}

void RichTextBox::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source)
        return;
    QTextCursor c = textCursor();
    // RTF is preferred over HTML and HTML over plain text; text/rtf is preferred over
    // application/rtf.
    if (source->hasFormat(kRtfMime) || source->hasFormat(kRtfMimeAlt)) {
        const QByteArray rtf = source->data(source->hasFormat(kRtfMime) ? kRtfMime : kRtfMimeAlt);
        InsertModel(c, ReadRtf(std::string_view(rtf.constData(), static_cast<size_t>(rtf.size()))),
                    false);
    } else if (source->hasHtml() && acceptRichText()) {
        // Through the document model: pictures, tables and line breaks inside
        // paragraphs become what the box itself can hold.
        QTextDocument scratch;
        // The scratch document takes the box's default font, so HTML without fonts reads as the
        // box's own text.
        scratch.setDefaultFont(document()->defaultFont());
        QTextCursor(&scratch).insertFragment(
            QTextDocumentFragment::fromHtml(source->html(), &scratch));
        RtfDocument model = ModelOf(scratch);
        model.lastOpen = true;
        InsertModel(c, model, false);
    } else if (source->hasText()) {
        // Plain text has its breaks normalised, so each becomes a paragraph break.
        c.insertText(NormaliseBreaks(source->text()));
    }
    setTextCursor(c);
    ensureCursorVisible();
}

QMimeData* RichTextBox::createMimeDataFromSelection() const {
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    // Replaces the base class's plain text with CR LF text and adds the selection as Latin-1 RTF
    // bytes.
    data->setText(SelText());
    data->setData(kRtfMime, SelRTF().toLatin1());
    return data;
}

} // namespace platform::richtext
