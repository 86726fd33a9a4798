#include "pages/dictionary/clsDiction.h"

#include "core/Err.h"
#include "core/ErrorTrap.h"
#include "core/ProgramFolder.h"
#include "core/modMain.h"
#include "pages/dictionary/DefinitionStore.h"
#include "pages/dictionary/clsStripScript.h"
#include "encoding/Windows1252.h"
#include "platform/NumberedError.h"
#include "platform/browser/InetControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <utility>

namespace {

constexpr long ErrorTimeout = 35761;
constexpr long ErrorStillExecuting = 35764;
constexpr long ErrorRetrieval = 35758;

const QString PageStart = QStringLiteral("<h2 style=\"margin-bottom: 2em;\">");
const QString PageEnd = QStringLiteral("<td width=\"120\" align=\"center\">");
const QString DicStart = QStringLiteral("<!-- DicStart -->");
const QString DicEnd = QStringLiteral("<!-- DicEnd -->");

// Every occurrence of before replaced by after, in one pass over the text (replacing in
// place moves the rest of a long page again for every batch of hits).
QString ReplaceAll(const QString& text, const QString& before, const QString& after) {
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(before, from)) >= 0; from = at + before.size()) {
        out += QStringView(text).mid(from, at - from);
        out += after;
    }
    out += QStringView(text).mid(from);
    return out;
}

QByteArray RemoveAll(const QByteArray& text, const QByteArray& word) {
    QByteArray out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(word, from)) >= 0; from = at + word.size())
        out.append(text.constData() + from, at - from);
    out.append(text.constData() + from, text.size() - from);
    return out;
}

} // namespace

clsDiction::clsDiction(platform::browser::InetControl& inet, QString dictionaryHost)
    : inet_(inet), host_(std::move(dictionaryHost)) {}

QString clsDiction::SearchAddress(const QString& host, const QString& word) {
    return QStringLiteral("http://") + host + QStringLiteral("/search?q=") +
           QString::fromLatin1(QUrl::toPercentEncoding(word));
}

QString clsDiction::ExtractBlocks(QString page, bool& found) {
    page = ReplaceAll(ReplaceAll(page, PageStart, DicStart), PageEnd, DicEnd);
    found = false;
    QString blocks;
    qsizetype rest = 0; // the page text still to read starts here
    qsizetype s = page.indexOf(DicStart, rest);
    while (s >= 0) {
        const qsizetype e = page.indexOf(DicEnd, rest);
        if (e < s)
            Err::Raise(5, QStringLiteral("Invalid procedure call or argument"),
                       QStringLiteral("clsDiction"));
        found = true;
        blocks += QStringView(page).mid(s, e - s);
        // The marker and the one character after it are dropped.
        rest = std::min(e + DicEnd.size() + 1, page.size());
        s = page.indexOf(DicStart, rest);
    }
    return blocks;
}

QString clsDiction::DocumentText(const QString& blocks) {
    return QStringLiteral("<HTML><link href=\"default.css\" type=\"text/css\" "
                          "rel=\"stylesheet\"><BODY>") +
           PageStart + blocks + QStringLiteral("</BODY>") + QLatin1String(DefinitionStore::Marker) +
           QStringLiteral("</HTML>");
}

QByteArray clsDiction::ToWindows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A C1 control gets no byte (the undefined bytes stand for no character): like any
        // character without one it is written as a numeric reference, so nothing is lost.
        if (const int byte = encoding::Windows1252::Encode(c); byte >= 0) {
            out.append(char(byte));
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            ++i;
        }
        out.append("&#" + QByteArray::number(quint32(code)) + ";");
    }
    return out;
}

void clsDiction::CheckDefinitionPath() {
    ErrorTrap::Guard(QStringLiteral("Module4"), QStringLiteral("CheckDefinitionPath"), [] {
        const QString folder = DefinitionStore::Folder();
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
            Err::Raise(75, QStringLiteral("Path/File access error"), QStringLiteral("Module4"));
        // A folder other than the shipped one gets the shipped style sheet, so its
        // documents look the same.
        const QString sheet = folder + QStringLiteral("default.css");
        const QString shipped = ProgramFolder::Resolve(QStringLiteral("\\data\\definitions\\default.css"));
        if (!QFileInfo::exists(sheet) && QFileInfo::exists(shipped))
            QFile::copy(shipped, sheet);
    });
}

QString clsDiction::OpenDefinition(const QString& sWord) {
    QString result;
    clsStripScript strip;
    QString raw, stripped, document, page, blocks;
    bool found = false;
    bool stop = false;

    // Each step runs under the error table: 35764 goes on with the next step; a time-out
    // and a retrieval error are reported; anything else ends quietly with the result so far.
    const auto step = [&](auto&& body) {
        if (stop)
            return;
        try {
            body();
        } catch (...) {
            Err::SetFromCurrentException();
            switch (Err::Number()) {
            case ErrorStillExecuting:
                return;
            case ErrorTimeout:
                modMain::ShowMsg(QStringLiteral("Time Out, Please try again later."), 64,
                                 QStringLiteral("Time Out"));
                break;
            case ErrorRetrieval:
                modMain::ShowMsg(QStringLiteral("There was an error retrieving the data, Please try again"),
                                 48, QStringLiteral("Error Retriving the data"));
                break;
            default:
                break;
            }
            stop = true;
        }
    };

    step([&] { CheckDefinitionPath(); });
    step([&] {
        const QString folder = DefinitionStore::Folder();
        const QString stem = DefinitionStore::FileStem(sWord);
        raw = folder + stem + QStringLiteral(".html");
        stripped = folder + stem + QStringLiteral(".tmp");
        document = folder + stem + QStringLiteral(".htm");
    });
    step([&] { page = inet_.OpenURL(SearchAddress(host_, sWord)); });
    step([&] { blocks = ExtractBlocks(page, found); });
    step([&] {
        if (found)
            return;
        result = NoResults;
        QFile::remove(raw);
        QFile::remove(stripped);
        stop = true;
    });
    step([&] {
        const QByteArray text = ToWindows1252(DocumentText(blocks)) + "\r\n";
        if (!DefinitionStore::WriteNewFile(raw, text))
            Err::Raise(75, QStringLiteral("Path/File access error"), QStringLiteral("clsDiction"));
    });
    step([&] { strip.StripScript(raw, stripped); });
    step([&] {
        QFile in(stripped);
        if (!in.open(QIODevice::ReadOnly))
            Err::Raise(53, QStringLiteral("File not found"), QStringLiteral("clsDiction"));
        const QByteArray text = RemoveAll(in.readAll(), "ADVERTISEMENT");
        in.close();
        // Written beside the stored document and moved into place, so a failure on the way
        // leaves the earlier document whole.
        if (!DefinitionStore::ReplaceFile(document, text + "\r\n"))
            Err::Raise(75, QStringLiteral("Path/File access error"), QStringLiteral("clsDiction"));
    });
    step([&] {
        result = document;
        QFile::remove(raw);
        QFile::remove(stripped);
    });
    return result;
}
