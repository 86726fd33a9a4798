#include "Catalogue.h"

#include "Recipes.h"

#include <initializer_list>

namespace catalogue {

namespace {

using Draw = void (*)(QPainter&);

// A numbered series: folder/0.ext, folder/1.ext, ... in the order the program indexes them.
void addSeries(QList<PictureSpec>& out, const QString& folder, PictureSpec::Kind kind,
               std::initializer_list<Draw> drawings) {
    const QString ext =
        kind == PictureSpec::Kind::MenuBitmap ? QStringLiteral(".bmp") : QStringLiteral(".ico");
    int index = 0;
    for (Draw draw : drawings)
        out.append({folder + QLatin1Char('/') + QString::number(index++) + ext, kind, draw});
}

} // namespace

QList<PictureSpec> buttonIcons() {
    using namespace recipe;
    const auto icon = PictureSpec::Kind::Icon;
    QList<PictureSpec> out;
    // Navigation pane, one per page; 0 doubles as the product's icon in the About window.
    addSeries(out, QStringLiteral("icons/nav"), icon,
              {translator, dictionary, reader, editor, save, options, help});
    // Translator page: Translate, Stop, Clear, Read, Stop reading, Copy, Add to Editor,
    // Copy to Editor, KeyBoard, Font.
    addSeries(out, QStringLiteral("icons/trans"), icon,
              {translate, stop, clear, read, stopReading, copy, addToEditor, copyToEditor,
               specialCharacters, font});
    // Dictionary page: Find Meaning, Back, Stop, Forward, Read, Stop reading, Copy,
    // Add to Editor, Copy to Editor, History.
    addSeries(out, QStringLiteral("icons/dic"), icon,
              {findMeaning, back, stop, forward, read, stopReading, copy, addToEditor, copyToEditor,
               history});
    // Reader page: Open Document, Read, Stop Reading, Back, Forward.
    addSeries(out, QStringLiteral("icons/read"), icon,
              {openDocument, startReading, stopReading, back, forward});
    // Editor toolbar, in the order of its tooltips.
    addSeries(out, QStringLiteral("icons/toolbar"), icon,
              {save,       printPreview,  print,        wordWrap,    cut,       copy,
               paste,      outdent,       indent,       find,        bold,      italic,
               underline,  strikeThrough, startReading, stopReading, alignLeft, alignCentre,
               alignRight, setBullets,    fontColour});
    out.append({QStringLiteral("icons/toolbar/undo.ico"), icon, undo});
    out.append({QStringLiteral("icons/toolbar/redo.ico"), icon, redo});
    return out;
}

QList<PictureSpec> miscellaneous() {
    using namespace recipe;
    const auto icon = PictureSpec::Kind::Icon;
    QList<PictureSpec> out;
    // The navigation list's scroll arrows are misc/0 (towards the top) and misc/1.
    addSeries(out, QStringLiteral("icons/misc"), icon, {scrollUp, scrollDown});
    out.append({QStringLiteral("icons/misc/red.ico"), icon, redLight});
    out.append({QStringLiteral("icons/misc/green.ico"), icon, greenLight});
    out.append({QStringLiteral("icons/misc/grey.ico"), icon, greyLight});
    out.append({QStringLiteral("icons/misc/agent.ico"), icon, agent});
    out.append({QStringLiteral("icons/misc/default.ico"), icon, resetDefaults});
    out.append({QStringLiteral("icons/parlavox.ico"), PictureSpec::Kind::AppIcon, translator});
    out.append(
        {QStringLiteral("cursors/hand.cur"), PictureSpec::Kind::Cursor, handCursor, QPoint(10, 1)});
    return out;
}

QList<PictureSpec> menuPictures() {
    using namespace recipe;
    const auto bmp = PictureSpec::Kind::MenuBitmap;
    QList<PictureSpec> out;
    out.append({QStringLiteral("images/exit.bmp"), bmp, exitProgram});
    out.append({QStringLiteral("images/access.bmp"), bmp, accessibility});
    out.append({QStringLiteral("images/fire.bmp"), bmp, firewall});
    // View menu: the six pages.
    addSeries(out, QStringLiteral("images/view"), bmp,
              {translator, dictionary, reader, editor, save, options});
    // Editor menu by item index; separators (2, 7, 10, 14) keep their numbers.
    addSeries(out, QStringLiteral("images/edit"), bmp,
              {undo, redo, nothing, cut, copy, paste, remove, nothing, find, replace, nothing,
               selectAll, selectNone, timeDate, nothing, read, stopReading});
    // Help menu by item index; separators (1, 3, 6) keep their numbers.
    addSeries(
        out, QStringLiteral("images/help"), bmp,
        {help, nothing, checkUpdates, nothing, contact, resources, nothing, tellFriend, about});
    // Contact: Report a Problem, Send Feedback, Technical Support.
    addSeries(out, QStringLiteral("images/cont"), bmp, {reportProblem, feedback, support});
    // Resources: maker's home page, More Characters, More TTS Engines, product list,
    // product home page.
    addSeries(out, QStringLiteral("images/res"), bmp,
              {makerHome, moreCharacters, moreVoices, productList, productHome});
    return out;
}

QList<PictureSpec> all() {
    return buttonIcons() + miscellaneous() + menuPictures();
}

} // namespace catalogue
