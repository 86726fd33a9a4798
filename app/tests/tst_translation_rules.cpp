/*
 * Tests translation rules without a GUI: word counting and its status texts against the 200-word
 * limit, the fixed list of language pairs with the lookup from display name to code, and reading
 * the update check's reply. Each _data function supplies rows that its matching slot checks with
 * one call and one QCOMPARE.
 */
#include "translation/LanguagePairs.h"
#include "translation/WordCount.h"
#include "translation/clsUpdate.h"

#include <QTest>

class TranslationRulesTest : public QObject {
    Q_OBJECT
private slots:
    void wordCount_data();
    void wordCount();
    void statusTexts_data();
    void statusTexts();
    void limitHint();
    void pairs();
    void versionAnswers_data();
    void versionAnswers();
};

void TranslationRulesTest::wordCount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("words");
    // Only CR LF separates lines. A lone CR, a lone LF or a tab stays inside a word.
    const QString crlf = QStringLiteral("\r\n");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("spaces only") << QStringLiteral("   ") << 0;
    QTest::newRow("one word") << QStringLiteral("one") << 1;
    // A hyphen directly before CR LF joins the two pieces, so "one-" CR LF "two" counts 1. A space
    // after the hyphen stops the join. In "a--" CR LF CR LF "b" only one break is joined, and the
    // remaining one still separates, giving 2.
    QTest::newRow("hyphen at line end joins") << "one-" + crlf + "two" << 1;
    QTest::newRow("line break separates") << "one" + crlf + "two" << 2;
    QTest::newRow("double space") << QStringLiteral("one  two") << 2;
    QTest::newRow("tab is part of a word") << QStringLiteral("one\ttwo") << 1;
    QTest::newRow("lone LF is part of a word") << QStringLiteral("one\ntwo") << 1;
    QTest::newRow("lone CR is part of a word") << QStringLiteral("one\rtwo") << 1;
    QTest::newRow("spaces around") << QStringLiteral("  a b  ") << 2;
    QTest::newRow("blank lines") << crlf + crlf + "a" + crlf + crlf + crlf + "b" + crlf << 2;
    QTest::newRow("space then line break") << "a " + crlf + " b" << 2;
    QTest::newRow("only line breaks") << crlf + " " + crlf << 0;
    QTest::newRow("hyphen then space") << "a- " + crlf + "b" << 2;
    QTest::newRow("joined pieces rescanned once") << "a--" + crlf + crlf + "b" << 2;
    QTest::newRow("long run of spaces") << "a" + QString(1000, QLatin1Char(' ')) + "b" << 2;
    QTest::newRow("non-ASCII") << QString::fromUtf8("caf\u00e9 na\u00efve \u65e5\u672c") << 3;
}

void TranslationRulesTest::wordCount() {
    QFETCH(QString, text);
    QFETCH(int, words);
    QCOMPARE(WordCounting::WordCount(text), words);
}

void TranslationRulesTest::statusTexts_data() {
    QTest::addColumn<int>("words");
    QTest::addColumn<QString>("status");
    // The limit is 200. Below it the text shows 200 minus the count, at exactly 200 it shows the
    // count, and above it it shows the count minus 200 (250 gives 50).
    QTest::newRow("empty") << 0 << "You can type 200 More Word(s).";
    QTest::newRow("199") << 199 << "You can type 1 More Word(s).";
    QTest::newRow("200") << 200 << "There are 200 words in the textbox.";
    QTest::newRow("201") << 201 << "Please Remove 1 word(s) from the textbox.";
    QTest::newRow("250") << 250 << "Please Remove 50 word(s) from the textbox.";
}

void TranslationRulesTest::statusTexts() {
    QFETCH(int, words);
    QFETCH(QString, status);
    QCOMPARE(WordCounting::StatusText(words), status);
}

void TranslationRulesTest::limitHint() {
    // The second argument only decides whether the hint ends with a period.
    QCOMPARE(WordCounting::LimitHint(201, true),
             QStringLiteral("You can only translate upto 200 words, please remove 1 word(s) from "
                            "the textbox"));
    QCOMPARE(WordCounting::LimitHint(203, false),
             QStringLiteral("You can only translate upto 200 words, please remove 3 word(s) from "
                            "the textbox."));
}

void TranslationRulesTest::pairs() {
    // There are 23 pairs, and the first and last entries are fixed. CodeFor matches the display
    // text exactly as listed and is case-sensitive. So "English to Portugese" gives en_pt while
    // "English to Portuguese" gives an empty code.
    QCOMPARE(int(LanguagePairs::All().size()), 23);
    QCOMPARE(QString::fromLatin1(LanguagePairs::All().front().display),
             QStringLiteral("Dutch to English"));
    QCOMPARE(QString::fromLatin1(LanguagePairs::All().back().code), QStringLiteral("es_fr"));
    QCOMPARE(LanguagePairs::CodeFor(QStringLiteral("English to Portugese")),
             QStringLiteral("en_pt"));
    QCOMPARE(LanguagePairs::CodeFor(QStringLiteral("French to Portuguese")),
             QStringLiteral("fr_pt"));
    QCOMPARE(LanguagePairs::CodeFor(QStringLiteral("English to French")), QStringLiteral("en_fr"));
    QCOMPARE(LanguagePairs::CodeFor(QStringLiteral("english to french")), QString());
    QCOMPARE(LanguagePairs::CodeFor(QStringLiteral("English to Portuguese")), QString());
}

void TranslationRulesTest::versionAnswers_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("answer");
    const int newer = int(clsUpdate::Answer::NewVersion);
    const int none = int(clsUpdate::Answer::NoUpdate);
    const int failed = int(clsUpdate::Answer::Failed);
    // Only the exact replies "1" and "0" count. A trailing CR LF, a leading space, an empty reply
    // or an HTML page all give Failed.
    QTest::newRow("1") << "1" << newer;
    QTest::newRow("0") << "0" << none;
    QTest::newRow("1 CR LF") << "1\r\n" << failed;
    QTest::newRow("space 0") << " 0" << failed;
    QTest::newRow("empty") << "" << failed;
    QTest::newRow("error page") << "<html>Not Found</html>" << failed;
}

void TranslationRulesTest::versionAnswers() {
    QFETCH(QString, content);
    QFETCH(int, answer);
    QCOMPARE(int(clsUpdate::Evaluate(content)), answer);
}

QTEST_GUILESS_MAIN(TranslationRulesTest)
#include "tst_translation_rules.moc"
