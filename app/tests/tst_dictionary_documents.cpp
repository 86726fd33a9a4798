// Definition documents: fetching a word's page, cutting its blocks out, stripping scripts,
// and storing the document, against a dictionary played on 127.0.0.1.
#include "core/Err.h"
#include "core/WritableDataFolder.h"
#include "pages/dictionary/DefinitionStore.h"
#include "pages/dictionary/clsDiction.h"
#include "pages/dictionary/clsStripScript.h"
#include "platform/NumberedError.h"
#include "platform/browser/InetControl.h"
#include "platform/desktop/MessageBox.h"
#include "support/DesktopScript.h"
#include "support/LocalHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using platform::desktop::MessageBox;

namespace {

// Start and End are the markers ExtractBlocks cuts between. Page wraps each block in them, and
// several expected strings below are spelled with these same constants, so changing a marker here
// changes those cases too.
const QByteArray Start = "<h2 style=\"margin-bottom: 2em;\">";
const QByteArray End = "<td width=\"120\" align=\"center\">";

// A dictionary page in the online layout: each block runs from the heading that starts it
// to the cell that ends it.
QByteArray Page(const QList<QByteArray>& blocks) {
    // A script in the head and a menu in the body come before the first Start, so extraction has
    // to skip text. Every line of the page ends in CR LF.
    QByteArray page = "<html><head><script>var x = 1;</script></head><body>\r\n<div>menu</div>\r\n";
    for (const QByteArray& block : blocks)
        page += Start + block + End + "\r\n<p>between</p>\r\n";
    return page + "</body></html>\r\n";
}

// Read returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare alike. Tests that care about the difference check QFileInfo::exists as well.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate makes an existing longer file shrink to the new bytes. A failed open marks the test
// failed and returns from Write only, not from the caller.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Each test function and each data row gets a fresh DesktopScript, temporary definitions folder,
// local server and network control from init, and cleanup removes them again.
class DictionaryDocumentsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<LocalHttpServer> site_;
    std::unique_ptr<platform::browser::InetControl> inet_;
    QList<QByteArray> pages_; // served for any word, in turn; the last one stays

    // A new clsDiction is built for each call, pointed at the local server's host and port. The
    // tests below show it returning the stored document's path, an empty string on failure, or
    // clsDiction::NoResults.
    QString lookup(const QString& word) {
        return clsDiction(*inet_, site_->hostAndPort()).OpenDefinition(word);
    }
    // The expected paths join the temporary folder and the name with '/'. Comparisons with
    // OpenDefinition's result hold only while the store builds its paths in the same form.
    QString stored(const QString& name) const { return folder_->path() + "/" + name; }
    // Title and prompt are joined with '|', in the order MessageBox::shown() lists them, to match
    // the rows of failedFetchesKeepTheStoredDocument_data.
    QStringList messages() const {
        QStringList prompts;
        for (const auto& m : MessageBox::shown())
            prompts << m.title + "|" + m.prompt;
        return prompts;
    }

private slots:
    void init() {
        script_ = std::make_unique<DesktopScript>();
        folder_ = std::make_unique<QTemporaryDir>();
        // The store's folder is set before any lookup, so documents and default.css land in the
        // temporary directory. cleanup clears it before the directory is deleted.
        DefinitionStore::SetFolder(folder_->path());
        site_ = std::make_unique<LocalHttpServer>();
        pages_ = {Page({"run <b>verb</b>"})};
        site_->on("/search", [this](const LocalHttpServer::Request&) {
            // With pages_ {A, B}, the first request takes A and leaves {B}, and every later
            // request gets B. The default single page is served for every request.
            const QByteArray page = pages_.size() > 1 ? pages_.takeFirst() : pages_.first();
            return LocalHttpServer::Answer{200, page};
        });
        inet_ = std::make_unique<platform::browser::InetControl>();
    }
    // Teardown runs in reverse of init: the network control goes before the server it talks to,
    // and the store's folder is cleared before its directory is removed.
    void cleanup() {
        inet_.reset();
        site_.reset();
        DefinitionStore::SetFolder({});
        folder_.reset();
        script_.reset();
    }

    // The rows pin down Strip's line rules: every output line ends in CR LF, a trailing line break
    // adds no empty line, and script blocks are cut whether they lie inside one line or span
    // several.
    void stripScriptLineRules_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("plain line gets CR LF") << QByteArray("plain") << QByteArray("plain\r\n");
        QTest::newRow("empty input") << QByteArray() << QByteArray();
        QTest::newRow("last line break makes no extra line")
            << QByteArray("a\r\n\r\n") << QByteArray("a\r\n\r\n");
        // An inline block is replaced by a line break, so "first " and " final" end up on separate
        // lines. Tag case and attributes do not matter.
        QTest::newRow("inline block, tags in any case")
            << QByteArray("first <SCRIPT type=\"text/javascript\">go()</ScRiPt> final")
            << QByteArray("first \r\n final\r\n");
        QTest::newRow("block over four lines")
            << QByteArray("keep<script>\r\ndrop\r\ndrop too\r\nx</script>after\r\nnext")
            << QByteArray("keep\r\nafter\r\nnext\r\n");
        // A lone CR ends a line just as CR LF does, so the block spanning "\rb\r" is dropped
        // whole. A lone LF, in the next row, is ordinary text.
        QTest::newRow("lone CR ends a line")
            << QByteArray("a<script>\rb\r</script>c") << QByteArray("a\r\nc\r\n");
        QTest::newRow("lone LF stays inside the line")
            << QByteArray("p\nq<script>\nr</script>s") << QByteArray("p\nq\r\ns\r\n");
        // A closing tag with no open block is plain text and stays. Only the later whole block is
        // cut.
        QTest::newRow("closing tag first, then a whole block")
            << QByteArray("x</script>y<script>z</script>w") << QByteArray("x</script>y\r\nw\r\n");
        QTest::newRow("two inline blocks")
            << QByteArray("a<script>1</script>b<script src=2></script>c")
            << QByteArray("a\r\nb\r\nc\r\n");
        QTest::newRow("unclosed tag after a whole block")
            << QByteArray("a<script>1</script>b<script") << QByteArray("a\r\nb\r\n\r\n");
        // The line that closes a multi-line block is cut up to its last closing tag, so "2" goes
        // and "tail" stays. The leading CR LF is the empty text before the opening tag.
        QTest::newRow("opened block ends after its last closing tag")
            << QByteArray("<script>\r\n1</script>2</script>tail") << QByteArray("\r\ntail\r\n");
        QTest::newRow("whole block inside an open one is still written")
            << QByteArray("<script>\r\nk<script>1</script>m\r\ngone\r\n</script>z")
            << QByteArray("\r\nk\r\nm\r\nz\r\n");
        // Strip works on raw bytes without decoding, so high bytes are copied unchanged.
        QTest::newRow("8-bit bytes pass through")
            << QByteArray("caf\xe9 \x80<script>\xff</script>") << QByteArray("caf\xe9 \x80\r\n\r\n");
    }
    void stripScriptLineRules() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, output);
        QCOMPARE(clsStripScript::Strip(input), output);

        // The file form writes the same, replacing an older file.
        Write(stored("in.html"), input);
        // Filling out.tmp with longer content first shows that StripScript replaces the file. For
        // the empty-input row, the file must end up empty.
        Write(stored("out.tmp"), "older and longer content");
        clsStripScript().StripScript(stored("in.html"), stored("out.tmp"));
        QCOMPARE(Read(stored("out.tmp")), output);
    }

    void extractionCutsBlocksInPageOrder() {
        bool found = false;
        // Each block gets the prefix "<!-- DicStart -->" and runs from just after Start up to End.
        // found tells whether any block was cut.
        QCOMPARE(clsDiction::ExtractBlocks(QString::fromUtf8(Page({"one"})), found),
                 QString("<!-- DicStart -->one"));
        QVERIFY(found);
        // The character after each end marker is dropped with it.
        const QString three = clsDiction::ExtractBlocks(
            QString::fromUtf8(Start + "a" + End + "Xb" + Start + "c" + End + "Y" + Start + "d\r\n" +
                              End + "Z"),
            found);
        // X, Y and Z each come right after an End and are dropped. The CR LF in block d comes
        // before its End and is kept.
        QCOMPARE(three, QString("<!-- DicStart -->a<!-- DicStart -->c<!-- DicStart -->d\r\n"));
        // A page with no Start gives an empty string and no error. found was true from the call
        // above, so this also shows that it is reset.
        QCOMPARE(clsDiction::ExtractBlocks("<html>nothing here</html>", found), QString());
        QVERIFY(!found);
    }

    // In each row a Start has no End after it. In the second row an End comes before the first
    // Start.
    void extractionFailsOnMisplacedEndMarkers_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("no end marker") << (Start + "a");
        QTest::newRow("end marker first") << (End + "x" + Start + "a" + End);
        QTest::newRow("second block without end") << (Start + "a" + End + "x" + Start + "b");
    }
    void extractionFailsOnMisplacedEndMarkers() {
        QFETCH(QByteArray, page);
        bool found = false;
        try {
            clsDiction::ExtractBlocks(QString::fromUtf8(page), found);
            QFAIL("no error");
        } catch (const platform::NumberedError& e) {
            // These layouts throw NumberedError number 5, compared as a long.
            QCOMPARE(e.Number(), 5L);
        }
        // Through a lookup, the failure stores nothing and says nothing.
        pages_ = {page};
        QCOMPARE(lookup("word"), QString());
        QVERIFY(MessageBox::shown().isEmpty());
        QVERIFY(!QFileInfo::exists(stored("word.htm")));
    }

    void documentIsStoredByteForByte() {
        // The first block mixes a Latin-1 letter, the euro sign, a CJK character, a script and
        // "ADVERTISEMENT" in capitals. "second" gives a second block.
        pages_ = {Page({QString::fromUtf8("run \u00e9 \u20ac \u65e5 <b>verb</b>\r\n"
                                          "<script>x()</script>ADVERTISEMENT move Advertisement\r\n")
                            .toUtf8(),
                        "second"})};
        const QString path = lookup("run");
        QCOMPARE(path, stored("run.htm"));
        // The blocks are wrapped in a header linking default.css and a trailer carrying
        // <!ISDEFINITION=TRUE>. The script becomes a bare line break. The capitalised
        // "ADVERTISEMENT" is removed while "Advertisement" stays. The CJK character becomes the
        // reference &#26085;.
        const QByteArray expected =
            "<HTML><link href=\"default.css\" type=\"text/css\" rel=\"stylesheet\"><BODY>"
            "<h2 style=\"margin-bottom: 2em;\"><!-- DicStart -->run \xe9 \x80 &#26085; <b>verb</b>\r\n"
            "\r\n move Advertisement\r\n"
            "<!-- DicStart -->second</BODY><!ISDEFINITION=TRUE></HTML>\r\n\r\n";
        QCOMPARE(Read(path), expected);
        // The temporary companions are gone; the folder has its style sheet.
        QVERIFY(!QFileInfo::exists(stored("run.html")));
        QVERIFY(!QFileInfo::exists(stored("run.tmp")));
        QVERIFY(QFileInfo::exists(stored("default.css")));
        // One lookup makes exactly one request, with the word in q.
        QCOMPARE(site_->requests.size(), 1);
        QCOMPARE(site_->requests[0].target, QByteArray("/search?q=run"));
    }

    // The stored page is Windows-1252; a character without a byte there, the C1 controls
    // at the five undefined bytes included, is kept as a numeric reference.
    void storedTextIsWindows1252WithReferences_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("latin-1") << QString::fromUtf8("caf\u00e9 \u00a0x")
                                 << QByteArray("caf\xe9 \xa0x");
        QTest::newRow("high range") << QString::fromUtf8("\u20ac \u201cq\u201d \u0178")
                                    << QByteArray("\x80 \x93q\x94 \x9f");
        QTest::newRow("undefined bytes' controls")
            << QString::fromUtf8("\u0081\u008d\u008f\u0090\u009d")
            << QByteArray("&#129;&#141;&#143;&#144;&#157;");
        // U+0080 and U+009F get references too, because bytes 0x80 and 0x9F already carry the euro
        // sign and U+0178, as the high range row shows.
        QTest::newRow("other controls of the range")
            << QString::fromUtf8("\u0080\u009f") << QByteArray("&#128;&#159;");
        // A character beyond the Basic Multilingual Plane becomes one reference for its whole code
        // point, 128512, not two for its surrogate halves.
        QTest::newRow("outside the code page")
            << QString::fromUtf8("\u65e5 \U0001F600") << QByteArray("&#26085; &#128512;");
    }
    void storedTextIsWindows1252WithReferences() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(clsDiction::ToWindows1252(text), bytes);
    }

    void pageWithoutBlocksGivesNoResults() {
        pages_ = {"<html><body><h2>Did you mean runn?</h2></body></html>"};
        // Even with no results, default.css is written to the folder, but nothing is written for
        // the word.
        QCOMPARE(lookup("runnn"), clsDiction::NoResults);
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"default.css"});
    }

    void wordIsSentPercentEncoded_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QByteArray>("target");
        // A space is sent as %20, never '+', and a literal '+' is encoded, so the server's
        // decoding gets back exactly the typed word, as the check of queryValue confirms.
        QTest::newRow("ampersand") << "rock & roll" << QByteArray("/search?q=rock%20%26%20roll");
        QTest::newRow("hash") << "C#" << QByteArray("/search?q=C%23");
        QTest::newRow("percent") << "100%" << QByteArray("/search?q=100%25");
        QTest::newRow("plus") << "a+b" << QByteArray("/search?q=a%2Bb");
        QTest::newRow("query marks") << "x?q=y" << QByteArray("/search?q=x%3Fq%3Dy");
        QTest::newRow("non-ASCII as UTF-8") << QString::fromUtf8("na\u00efve \u65e5")
                                            << QByteArray("/search?q=na%C3%AFve%20%E6%97%A5");
        QTest::newRow("dots kept") << "e.g." << QByteArray("/search?q=e.g.");
    }
    void wordIsSentPercentEncoded() {
        QFETCH(QString, word);
        QFETCH(QByteArray, target);
        QVERIFY(!lookup(word).isEmpty());
        QCOMPARE(site_->requests.size(), 1);
        QCOMPARE(site_->requests[0].target, target);
        QCOMPARE(site_->requests[0].queryValue("q"), word);
    }

    void fileStemDropsSeparatorsAndDots_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("file");
        // Dots, '/' and '\' are removed from the stem, so "../../../tmp/evil" becomes
        // "tmpevil.htm". A word made only of these gives the bare ".htm". Case, spaces, '*' and
        // '?' stay.
        QTest::newRow("dots") << "e.g." << "eg.htm";
        QTest::newRow("only removed characters") << "./\\." << ".htm";
        QTest::newRow("climbing out") << "../../../tmp/evil" << "tmpevil.htm";
        QTest::newRow("backslashes") << "..\\..\\x" << "x.htm";
        QTest::newRow("spaces and case stay") << "Ice Cream" << "Ice Cream.htm";
        QTest::newRow("pattern characters stay") << "a*?" << "a*?.htm";
    }
    void fileStemDropsSeparatorsAndDots() {
        QFETCH(QString, word);
        QFETCH(QString, file);
        QCOMPARE(lookup(word), stored(file));
        QVERIFY(QFileInfo(stored(file)).isFile());
        // Nothing lands anywhere else.
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void failedFetchesKeepTheStoredDocument_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("retrieval error")
            << 0
            << QStringList{"Error Retriving the data|There was an error retrieving the data, "
                           "Please try again"};
        // Kind 0 answers 500, kind 1 never answers and hits the short time-out, kind 2 is
        // cancelled, and kind 3 serves an End before the first Start.
        QTest::newRow("time-out") << 1 << QStringList{"Time Out|Time Out, Please try again later."};
        QTest::newRow("cancelled") << 2 << QStringList{};
        QTest::newRow("end marker first") << 3 << QStringList{};
    }
    void failedFetchesKeepTheStoredDocument() {
        QFETCH(int, kind);
        QFETCH(QStringList, shown);
        // The first lookup uses init's handler and stores the default page, which is the baseline
        // that every failure must leave intact.
        const QString path = lookup("run");
        const QByteArray before = Read(path);
        QVERIFY(before.contains("run <b>verb</b>"));

        site_->on("/search", [this, kind](const LocalHttpServer::Request&) {
            if (kind == 0)
                return LocalHttpServer::Answer{500, "<html>down</html>"};
            if (kind == 3)
                return LocalHttpServer::Answer{200, End + "x" + Start + "new" + End};
            // Cancelled once the request has arrived, and only then.
            if (kind == 2)
                QTimer::singleShot(0, inet_.get(), [this] { inet_->Cancel(); });
            LocalHttpServer::Answer hang;
            hang.silent = true;
            return hang;
        });
        // The cancelled request would otherwise end by its time-out, which gives a message.
        inet_->setRequestTimeout(kind == 2 ? 600 : 1);
        QCOMPARE(lookup("run"), QString());
        QCOMPARE(messages(), shown);
        // Whatever the failure, run.htm stays byte for byte the same and no temporary file is
        // left.
        QCOMPARE(Read(path), before);
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"default.css", "run.htm"}));
    }

    void linksInTheFolderAreReplacedNotFollowed() {
        // Whatever the folder holds, a lookup writes only inside it: links planted under
        // the document's and the temporary files' names are replaced, their targets kept.
        QTemporaryDir outside;
        const QString victim = outside.path() + "/victim.txt";
        Write(victim, "precious");
        // Symbolic links under all three names point to one file outside the folder.
        for (const QString name : {"run.htm", "run.html", "run.tmp"})
            QVERIFY(QFile::link(victim, stored(name)));
        QCOMPARE(lookup("run"), stored("run.htm"));
        QCOMPARE(Read(victim), QByteArray("precious"));
        QVERIFY(!QFileInfo(stored("run.htm")).isSymLink());
        QVERIFY(Read(stored("run.htm")).contains("run <b>verb</b>"));
        // exists() follows a link, and its target still exists, so isSymLink is also checked to
        // show that run.html did not stay behind as a link.
        QVERIFY(!QFileInfo::exists(stored("run.html")) && !QFileInfo(stored("run.html")).isSymLink());
    }

    // StoredDocument matches a stored name regardless of case but never as a pattern. It refuses
    // paths, links, folders and a NUL character.
    void storedDocumentsAreMatchedLiterally_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("exact") << "run" << "run.htm";
        QTest::newRow("other case") << "RUN" << "run.htm";
        QTest::newRow("star is no pattern") << "*" << "";
        QTest::newRow("question marks are no pattern") << "r?n" << "";
        QTest::newRow("a stored star") << "a*" << "a*.htm";
        QTest::newRow("path out of the folder") << "../outside/secret" << "";
        // FOLDER is replaced below by the folder's own name, so this path leads back to run.htm,
        // and it is still refused.
        QTest::newRow("path back into the folder") << "../FOLDER/run" << "";
        QTest::newRow("link in the folder") << "linked" << "";
        QTest::newRow("a folder") << "sub" << "";
        QTest::newRow("NUL") << QString("run") + QChar(0) << "";
    }
    void storedDocumentsAreMatchedLiterally() {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        QTemporaryDir outside;
        QDir(outside.path()).mkpath("outside");
        Write(outside.path() + "/outside/secret.htm", "<!ISDEFINITION=TRUE>");
        Write(stored("run.htm"), "<!ISDEFINITION=TRUE>");
        Write(stored("a*.htm"), "<!ISDEFINITION=TRUE>");
        // linked.htm is a link inside the folder to a file outside it, and it must not be found.
        QVERIFY(QFile::link(outside.path() + "/outside/secret.htm", stored("linked.htm")));
        // sub.htm is a folder carrying the document suffix.
        QDir(folder_->path()).mkdir("sub.htm");
        typed.replace("FOLDER", QFileInfo(folder_->path()).fileName());
        QCOMPARE(DefinitionStore::StoredDocument(typed), found.isEmpty() ? QString() : stored(found));
    }

    void writableFolderFallsBackToThePerUserFolder() {
        QTemporaryDir program, dataHome;
        // Pointing XDG_DATA_HOME at a temporary folder keeps the fallback out of the real per-user
        // data folder.
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        QDir(program.path()).mkpath("DATA/Definitions");
        // An existing DATA/Definitions is returned for "definitions" with its on-disk case. Each
        // result ends in '/'.
        QCOMPARE(WritableDataFolder::FolderIn(program.path(), "definitions"),
                 program.path() + "/DATA/Definitions/");
        QCOMPARE(WritableDataFolder::FolderIn(program.path(), "temp"), program.path() + "/DATA/temp/");
        // Where the tree cannot take the folder, the per-user data folder does.
        QTemporaryDir blocked;
        // A plain file named "data" stands where the data folder would go, so FolderIn turns to
        // XDG_DATA_HOME plus fixed subfolders.
        Write(blocked.path() + "/data", "not a folder");
        QCOMPARE(WritableDataFolder::FolderIn(blocked.path(), "definitions"),
                 dataHome.path() + "/Quillmere/Parlavox/definitions/");
        qunsetenv("XDG_DATA_HOME");
    }
};

// QTEST_MAIN creates the application and runs each private slot, with init before and cleanup
// after every test function and every data row.
QTEST_MAIN(DictionaryDocumentsTest)
#include "tst_dictionary_documents.moc"
