#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Removes script blocks from a text file, line by line. A line ends at CR LF or at a lone
// CR (a lone LF stays inside its line); every line written ends with CR LF. The tags are
// found without regard to case. Lives for one fetch.
class clsStripScript {
public:
    // Writes sInputHTMLFile without its script blocks to sOutputHTMLFile (created or
    // replaced). Raises 53 when the input cannot be read, 75 when the output cannot be
    // written.
    void StripScript(const QString& sInputHTMLFile, const QString& sOutputHTMLFile);

    // The same on text in memory; between lines it calls pending (if set), which lets the
    // window handle its events.
    static QByteArray Strip(const QByteArray& input, const std::function<void()>& pending = {});
};
