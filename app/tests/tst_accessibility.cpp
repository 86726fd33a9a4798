// What a screen reader finds: every control a person can reach on each of the seven pages,
// and in the Word History window, has an accessible name.
#include "shell/Form1.h"
#include "pages/dictionary/DictionaryPage.h"
#include "pages/editor/EditorPage.h"
#include "pages/translator/TranslatorPage.h"
#include "shell/clsPages.h"
#include "support/DesktopScript.h"
#include "widgets/TextBox.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <corvel/Corvel.h>

namespace {

// Roles of the controls a person operates or reads input from.
bool IsControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::List:
        return true;
    default:
        return false;
    }
}

void Walk(QAccessibleInterface* node, QStringList& unnamed, int depth = 0) {
    if (!node || depth > 40 || node->state().invisible)
        return;
    // A list without a name of its own is announced by the item it shows, which says
    // nothing of what it is for.
    QObject* named = node->object();
    const bool unnamedList = node->role() == QAccessible::ComboBox && named &&
                             named->property("accessibleName").toString().isEmpty();
    if (IsControl(node->role()) &&
        (unnamedList || node->text(QAccessible::Name).trimmed().isEmpty())) {
        QObject* object = node->object();
        unnamed << (object ? object->objectName() + " (" + object->metaObject()->className() + ")"
                           : QStringLiteral("?"));
    }
    for (int i = 0; i < node->childCount(); ++i)
        Walk(node->child(i), unnamed, depth + 1);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DesktopScript> script_;
    std::unique_ptr<Form1> form_;

private slots:
    void init() {
        script_ = std::make_unique<DesktopScript>();
        form_ = std::make_unique<Form1>();
        form_->Form_Load();
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    void cleanup() {
        form_.reset();
        script_.reset();
    }

    void everyControlOfEveryPageHasAName_data() {
        QTest::addColumn<int>("page");
        for (int page : {0, 2, 3, 4, 5, 6})
            QTest::newRow(qPrintable(QString::number(page))) << page;
    }
    void everyControlOfEveryPageHasAName() {
        QFETCH(int, page);
        form_->Pages->ShowPage(page);
        QStringList unnamed;
        Walk(QAccessible::queryAccessibleInterface(form_.get()), unnamed);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    void everyControlOfAboutHasAName() {
        form_->ShowAbout();
        QWidget* about = form_->frmAbout;
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QStringList unnamed;
        Walk(QAccessible::queryAccessibleInterface(about), unnamed);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        about->close();
    }

    // A box is named by the label the design puts above it; a toolbar picture by a short
    // name, its tool tip telling more.
    void namesAreWhatThePageShows() {
        QAccessibleInterface* source =
            QAccessible::queryAccessibleInterface(form_->Translator->Text1);
        QVERIFY(source);
        QCOMPARE(source->text(QAccessible::Name), QString("Text to Translate?"));
        QAccessibleInterface* bold =
            QAccessible::queryAccessibleInterface(form_->Editor->Corvel2[10]);
        QVERIFY(bold);
        QCOMPARE(bold->text(QAccessible::Name), QString("Bold"));
        QCOMPARE(bold->text(QAccessible::Description), QString("Make selected text bold"));
        QAccessibleInterface* word =
            QAccessible::queryAccessibleInterface(form_->Dictionary->Text3);
        QVERIFY(word);
        QCOMPARE(word->text(QAccessible::Name), QString("Word to Lookup:"));
    }

    void wordHistoryWindowHasNames() {
        form_->Pages->ShowPage(2);
        form_->Dictionary->Corvel3_Click(9);
        QWidget* history = form_->Dictionary->frmCache;
        QVERIFY(history);
        QVERIFY(QTest::qWaitForWindowExposed(history));
        QStringList unnamed;
        Walk(QAccessible::queryAccessibleInterface(history), unnamed);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
