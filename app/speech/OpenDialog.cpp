/*
 * Asks the person for a file to open on the Reader page, turning the page's "Description|patterns"
 * filter into the desktop dialog's form first. When a test answerer is set it answers instead of
 * the dialog and gets the converted filter. An empty answer from either one raises CancelError, so
 * ShowOpen never returns an empty path.
 */
#include "speech/OpenDialog.h"

#include "core/Err.h"

#include <QFileDialog>
#include <QStringList>

namespace OpenDialog {

namespace {

Answerer& answerer() {
    static Answerer a;
    return a;
}

} // namespace

// Works on pairs, and an odd last part is dropped. "HTML Document (*.htm)|*.htm;*.html" gives
// "HTML Document (*.htm *.html)"; several pairs are joined by ";;", and an empty filter gives an
// empty text, which the dialog takes as every file.
QString DesktopFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // The patterns shown in the description may be fewer than those that apply.
        if (const qsizetype open = description.lastIndexOf(u'('); open > 0)
            description = description.left(open).trimmed();
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        out << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

QString ShowOpen(QWidget* owner, const QString& filter) {
    const QString desktopFilter = DesktopFilter(filter);
    QString path;
    if (answerer()) {
        path = answerer()(desktopFilter);
    } else {
        path = QFileDialog::getOpenFileName(owner, QStringLiteral("Open"), QString(),
                                            desktopFilter);
    }
    if (path.isEmpty())
        Err::Raise(CancelError, QStringLiteral("Cancel was selected."),
                   QStringLiteral("CommonDialog"));
    return path;
}

void SetAnswerer(Answerer a) {
    answerer() = std::move(a);
}

} // namespace OpenDialog
