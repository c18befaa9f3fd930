/*
 * Runs the window services against real widgets, with the program started on a temporary directory
 * for each test function. The message box tests arm a timer first and then call the presenter,
 * which blocks until the timer has recorded the box and pressed a button. The geometry test saves
 * a child window's place, edits the stored numbers and restores them into new children. The
 * remaining tests call the unit conversion and the edit target lookup directly and compare what
 * they return.
 */
#include "core/base/messageservice.h"
#include "core/session/inifile.h"
#include "core/session/languageswitch.h"
#include "core/session/startup.h"
#include "support/testmain.h"
#include "widgets/services/dialogunits.h"
#include "widgets/services/editcommands.h"
#include "widgets/services/messageboxpresenter.h"
#include "widgets/services/windowpositions.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace t4e;

// The window services the frame and the later windows share: message boxes,
// window positions, dialog units and the target of the Edit menu.
class TestWindowServices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void messageBoxShowsTheRequest();
    void messageBoxButtonsFollowTheRegionalSettings();
    void questionAnswersTheButtonPressed();
    void everyStandardMessageShowsInBothLanguages();
    void aWorkerThreadsMessageShowsOnTheGuiThread();
    void childPositionsComeBackInsideTheArea();
    void nothingSavedKeepsTheFirstSize();
    void dialogUnits();
    void editTargets();

private:
    // Held by pointer so that each test function gets a new directory and cleanup() can remove it
    // at a chosen moment.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Answers the next message box with `button` and hands over what it showed.
    struct Seen
    {
        // These stay empty when no box was met, so a comparison with an expected title or text
        // then fails.
        QString title, text, defaultText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
    };
    static void answerNextBox(QMessageBox::StandardButton button, Seen *seen);
};

// Runs before each test function. The config directory is created first, then the program is
// started on the paths inside the temporary directory.
void TestWindowServices::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(m_dir->filePath(u"config"_s)));
    QVERIFY(startProgram({m_dir->filePath(u"work"_s), m_dir->filePath(u"config"_s), {}}).ok);
}

// The working directory is moved away before the removal, because some systems, Windows among
// them, refuse to delete a directory that is a process's current one.
void TestWindowServices::cleanup()
{
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

// Call this before present(): the zero timer fires only when an event loop runs, which is the one
// the modal box starts. It fires once, so each box needs its own call, and the Seen object must
// live until present() returns.
void TestWindowServices::answerNextBox(QMessageBox::StandardButton button, Seen *seen)
{
    QTimer::singleShot(0, [button, seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen->buttons.append(b->text());
        // Everything is read before the click, since the click closes the box.
        seen->defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        // The button asked for must be one the box has, as button() returns null for any other.
        box->button(button)->click();
    });
}

void TestWindowServices::messageBoxShowsTheRequest()
{
    MessageBoxPresenter presenter;
    MessageRequest request;
    request.title = u"Payer Required"_s;
    request.text = u"Before you can proceed,|you must select a payer.|See the menu item  Browse -- Payer."_s;
    request.icon = MessageIcon::Warning;
    Seen seen;
    answerNextBox(QMessageBox::Ok, &seen);
    QCOMPARE(presenter.present(request), MessageButton::Ok);
    QCOMPARE(seen.title, u"Payer Required"_s);
    // Each "|" in the request becomes a line break, while the double spaces around "Browse --
    // Payer" are kept.
    QCOMPARE(seen.text,
             u"Before you can proceed,\nyou must select a payer.\nSee the menu item  Browse -- Payer."_s);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons, QStringList{u"OK"_s});
}

void TestWindowServices::messageBoxButtonsFollowTheRegionalSettings()
{
    MessageBoxPresenter presenter;
    MessageRequest question = MessageService::instance().compose(MessageId::ConfirmDelete);
    Seen english;
    // No is pressed although Yes is the default, so the result has to come from the click and not
    // from the default button.
    answerNextBox(QMessageBox::No, &english);
    QCOMPARE(presenter.present(question), MessageButton::No);
    QCOMPARE(english.buttons.size(), 2);
    // Looked up by content and not by index, so the test does not depend on the order of the
    // buttons.
    QVERIFY(english.buttons.contains(u"&Yes"_s) && english.buttons.contains(u"&No"_s));
    QCOMPARE(english.defaultText, u"&Yes"_s);
    QCOMPARE(english.icon, QMessageBox::Question);

    switchLanguage();
    // The request carries its finished text, so it is composed again after the switch; the earlier
    // one would still hold the English words.
    question = MessageService::instance().compose(MessageId::ConfirmDelete);
    Seen french;
    answerNextBox(QMessageBox::Yes, &french);
    QCOMPARE(presenter.present(question), MessageButton::Yes);
    QCOMPARE(french.title, u"Confirmer suppression"_s);
    QVERIFY(french.buttons.contains(u"&Oui"_s) && french.buttons.contains(u"&Non"_s));
    QCOMPARE(french.defaultText, u"&Oui"_s);
}

void TestWindowServices::everyStandardMessageShowsInBothLanguages()
{
    MessageBoxPresenter presenter;
    // One set of values serves every message; the same set fills the expected text below, so both
    // sides carry identical insertions.
    const MessageValues values{.file = u"T4EC080.TPS"_s,
                               .errorText = u"disk I/O error (10)"_s,
                               .field = u"EMP:SIN_1"_s,
                               .message = u"0 .. 100"_s,
                               .key = u"EMP:KeyAutoInc"_s};
    for (Language language : {Language::English, Language::French}) {
        // compose() reads the installed table, whereas standardMessage() is given the language, so
        // the two have to be kept in step here.
        MessageService::instance().installTable(language);
        for (MessageId id : standardMessageIds()) {
            const MessageRequest request = MessageService::instance().compose(id, values);
            const auto definition = standardMessage(id, language);
            Seen seen;
            // A question has two buttons and is answered No; every other kind has a single OK to
            // press.
            answerNextBox(request.kind == MessageKind::Question ? QMessageBox::No : QMessageBox::Ok, &seen);
            presenter.present(request);
            const QString where = u"message %1"_s.arg(int(id));
            QVERIFY2(seen.title == definition->title, qPrintable(where));
            // Every "|" of the table's text is a line break in the box.
            QVERIFY2(seen.text == fillPlaceholders(definition->text, values).replace(u'|', u'\n'),
                     qPrintable(where));
            QVERIFY2(!seen.text.contains(u'|'), qPrintable(where));
            QVERIFY2(seen.buttons.size() == (request.kind == MessageKind::Question ? 2 : 1),
                     qPrintable(where));
        }
    }
    // The message service is a shared instance that outlives this function, so English is put back
    // after the French pass.
    MessageService::instance().installTable(Language::English);
}

void TestWindowServices::aWorkerThreadsMessageShowsOnTheGuiThread()
{
    MessageBoxPresenter presenter;
    const MessageRequest question = MessageService::instance().compose(MessageId::ConfirmDelete);
    QString title;
    QThread *shownOn = nullptr;
    // Answers the box as soon as one is up, whenever the worker's call arrives.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            shownOn = QThread::currentThread();
            box->button(QMessageBox::No)->click();
        }
    });
    answer.start(10);
    // Starts as a value the test does not expect, so No can only have come from the worker's call.
    MessageButton pressed = MessageButton::Ok;
    std::unique_ptr<QThread> worker(QThread::create([&] { pressed = presenter.present(question); }));
    worker->start();
    // The wait keeps the GUI thread's events running, without which the box could not appear and
    // the worker would never return. Reading the result is sound only after the worker has
    // finished.
    QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 20000);
    QCOMPARE(pressed, MessageButton::No);
    QCOMPARE(title, u"Confirm Delete"_s);
    QCOMPARE(shownOn, QCoreApplication::instance()->thread());
}

void TestWindowServices::questionAnswersTheButtonPressed()
{
    MessageBoxPresenter presenter;
    MessageRequest request;
    request.title = u"Question"_s;
    request.text = u"Go on?"_s;
    request.buttons = {MessageButton::Yes, MessageButton::No, MessageButton::Cancel};
    // Default and pressed button differ on purpose: No must be marked as default while Cancel is
    // what comes back.
    request.defaultButton = MessageButton::No;
    Seen seen;
    answerNextBox(QMessageBox::Cancel, &seen);
    QCOMPARE(presenter.present(request), MessageButton::Cancel);
    QCOMPARE(seen.buttons.size(), 3);
    QCOMPARE(seen.defaultText, u"&No"_s);
}

void TestWindowServices::childPositionsComeBackInsideTheArea()
{
    QMdiArea area;
    area.resize(600, 400);
    area.show();
    // The area has to be really on screen before child windows are placed and measured in it.
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    QMdiSubWindow *child = area.addSubWindow(new QLabel(u"list"_s));
    child->show();
    child->setGeometry(40, 30, 300, 200);
    saveWindowGeometry(child, u"BrowsePayers");
    // The fallback of -1 differs from the numbers expected, so a missing key cannot pass for a
    // saved one.
    const IniFile positions(windowPositionsPath());
    QCOMPARE(positions.intValue(u"BrowsePayers", u"X", -1), 40);
    QCOMPARE(positions.intValue(u"BrowsePayers", u"Width", -1), 300);

    QMdiSubWindow *again = area.addSubWindow(new QLabel(u"list"_s));
    QVERIFY(restoreWindowGeometry(again, u"BrowsePayers"));
    QCOMPARE(again->geometry(), QRect(40, 30, 300, 200));

    // Saved where the area no longer reaches: brought back inside it.
    IniFile writable(windowPositionsPath());
    // Only the position is overwritten. The area is 600 by 400, so a child at 5000, 3000 would be
    // out of reach, while the stored size of 300 by 200 still fits and must come back unchanged.
    QVERIFY(writable.setIntValue(u"BrowsePayers", u"X", 5000));
    QVERIFY(writable.setIntValue(u"BrowsePayers", u"Y", 3000));
    QMdiSubWindow *lost = area.addSubWindow(new QLabel(u"list"_s));
    QVERIFY(restoreWindowGeometry(lost, u"BrowsePayers"));
    // A child's geometry is relative to the viewport, so the two rectangles can be compared
    // without mapping.
    QVERIFY(area.viewport()->rect().contains(lost->geometry()));
    QCOMPARE(lost->size(), QSize(300, 200));
}

void TestWindowServices::nothingSavedKeepsTheFirstSize()
{
    QWidget window;
    window.resize(320, 240);
    // False means nothing was restored, and the window must then keep the size it already had.
    QVERIFY(!restoreWindowGeometry(&window, u"Preferences"));
    QCOMPARE(window.size(), QSize(320, 240));
    QVERIFY(!restoreWindowGeometry(&window, u""));
}

void TestWindowServices::dialogUnits()
{
    QFont font(u"Liberation Sans"_s);
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    // A horizontal unit is a quarter of the average character width and a vertical one an eighth
    // of the font height. With a width of 6 and a height of 15, 528 by 309 units would give 792 by
    // 579 pixels, the height rounded from 579.375.
    const QSize pixels = dialogUnitsToPixels(QSize(528, 309), metrics);
    QCOMPARE(pixels.width(), qRound(528 * metrics.averageCharWidth() / 4.0));
    QCOMPARE(pixels.height(), qRound(309 * metrics.height() / 8.0));
    QCOMPARE(dialogUnitsToPixels(QSize(0, 0), metrics), QSize(0, 0));
}

void TestWindowServices::editTargets()
{
    QLineEdit line;
    QTextEdit text;
    QPlainTextEdit plain;
    QSpinBox spin;
    QComboBox editable;
    editable.setEditable(true);
    QComboBox fixed;
    QLabel label;
    QCOMPARE(editTarget(&line), &line);
    QCOMPARE(editTarget(&text), &text);
    // The viewport is a child widget of the text edit, and the lookup has to climb from it to the
    // editor itself.
    QCOMPARE(editTarget(text.viewport()), &text);
    QCOMPARE(editTarget(&plain), &plain);
    // Only the type is checked, because a spin box keeps its inner line edit behind a protected
    // accessor.
    QVERIFY(qobject_cast<QLineEdit *>(editTarget(&spin)));
    QCOMPARE(editTarget(&editable), editable.lineEdit());
    // A combo box that is not editable has no line edit, so it gives null, as a label does.
    QCOMPARE(editTarget(&fixed), nullptr);
    QCOMPARE(editTarget(&label), nullptr);
    QCOMPARE(editTarget(nullptr), nullptr);

    // No window has the focus: there is no field to act on.
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QVERIFY(!runEditCommand(EditCommand::Copy));
}

T4E_TEST_MAIN(TestWindowServices)
#include "tst_windowservices.moc"
