/*
 * Drives the file-name window through its own widgets: clicks its buttons, types into its entries,
 * then compares the texts, the entries' background and the outcome. The window takes its language
 * from the shared globals, so a test that wants French sets them before it constructs its window.
 * Every test function and data row builds a new window, so no drawn or typed number carries over.
 */
#include "core/session/globals.h"
#include "support/testmain.h"
#include "widgets/filing/submissionnamedialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// The file-name window: the name rule, the draw, the checks on OK.
class TestSubmissionNameDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void okAtOnceMarksTheRandomNumber();
    void submissionNumbers_data();
    void submissionNumbers();
    void drawShowsTheNumberAtOnce();
    void frenchTexts();
    void wholeNameShows_data();
    void wholeNameShows();

private:
    static bool isYellow(const QLineEdit *entry)
    {
        // A fault shows only as the base colour of the entry's palette, so it is compared with the
        // colour the window class itself gives out.
        return entry->palette().color(QPalette::Base) == SubmissionNameDialog::faultColour();
    }
    static void typeSubmission(SubmissionNameDialog &window, const QString &digits)
    {
        // Key clicks insert at the cursor, and the entry opens with 001 in it; without clearing it
        // first, the typed digits would be added to those already there.
        window.submissionEntry()->selectAll();
        window.submissionEntry()->clear();
        QTest::keyClicks(window.submissionEntry(), digits);
    }
};

void TestSubmissionNameDialog::init()
{
    // Runs before each test function and each data row. The globals outlive a window, so French
    // set by one test would otherwise still hold in the next.
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = false; });
}

void TestSubmissionNameDialog::okAtOnceMarksTheRandomNumber()
{
    SubmissionNameDialog window;
    window.show();
    // Before a draw the name holds 12345678, which the random entry shows as two groups of four
    // digits.
    QCOMPARE(window.fileNameEntry()->text(), u"T4E-2008-12345678-001.xml"_s);
    QCOMPARE(window.randomEntry()->text(), u"1234 5678"_s);
    QCOMPARE(window.submissionEntry()->text(), u"001"_s);
    // Nothing has been drawn yet, so OK refuses: it marks the random number, leaves the window
    // open and the outcome at Cancelled, the value it has until the window completes.
    window.okButton()->click();
    QVERIFY(isYellow(window.randomEntry()));
    QVERIFY(!isYellow(window.submissionEntry()));
    QVERIFY(window.isVisible());
    QCOMPARE(window.outcome(), FormOutcome::Cancelled);
    // Cancel ends it cancelled as well.
    window.cancelButton()->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.outcome(), FormOutcome::Cancelled);
}

void TestSubmissionNameDialog::submissionNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("accepted");
    // The accepted numbers end at 255, though three digits can be typed; shorter ones are filled
    // with zeros to three, refused or not.
    QTest::newRow("0 refused") << u"0"_s << u"000"_s << false;
    QTest::newRow("7") << u"7"_s << u"007"_s << true;
    QTest::newRow("42") << u"42"_s << u"042"_s << true;
    QTest::newRow("255") << u"255"_s << u"255"_s << true;
    QTest::newRow("256 does not fit the number") << u"256"_s << u"256"_s << false;
}

void TestSubmissionNameDialog::submissionNumbers()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, accepted);
    SubmissionNameDialog window;
    window.show();
    // OK also refuses a random number that was not drawn, so the draw comes first and leaves the
    // submission number as the only possible fault.
    window.drawButton()->click();
    typeSubmission(window, typed);
    window.okButton()->click();
    QCOMPARE(window.submissionEntry()->text(), shown);
    QCOMPARE(isYellow(window.submissionEntry()), !accepted);
    QVERIFY(!isYellow(window.randomEntry()));
    QCOMPARE(window.outcome(), accepted ? FormOutcome::Completed : FormOutcome::Cancelled);
    QVERIFY(window.fileNameEntry()->text().endsWith(u'-' + shown + u".xml"_s));
    if (accepted) {
        // The choice holds the plain number: 7 where the entry shows 007.
        QCOMPARE(window.choice().submissionNumber, typed.toInt());
    } else {
        // Put right, the yellow goes and OK completes.
        typeSubmission(window, u"3"_s);
        window.okButton()->click();
        QVERIFY(!isYellow(window.submissionEntry()));
        QCOMPARE(window.outcome(), FormOutcome::Completed);
    }
}

void TestSubmissionNameDialog::drawShowsTheNumberAtOnce()
{
    SubmissionNameDialog window;
    window.show();
    // The focus check at the end asks the application for its focus widget, which needs an active
    // window.
    QApplication::setActiveWindow(&window);
    QSet<qint32> drawn;
    for (int i = 0; i < 5; ++i) {
        window.drawButton()->click();
        const qint32 number = window.choice().randomNumber;
        // No leading zero is possible in this range, so the number gives exactly eight digits
        // without padding.
        QVERIFY(number >= 10000000 && number <= 99999999);
        drawn.insert(number);
        const QString digits = QString::number(number);
        QCOMPARE(window.randomEntry()->text(), digits.left(4) + u' ' + digits.mid(4));
        // "T4E-2008-" fills positions 0 to 8, so the digits start at 9; with "-001.xml" after them
        // the name has 25 characters.
        QCOMPARE(window.fileNameEntry()->text().mid(9, 8), digits);
        QCOMPARE(window.fileNameEntry()->text().size(), 25);
    }
    // Out of 90 million possible numbers, five equal draws would mean that the draw does not vary;
    // a single repeat is tolerated.
    QVERIFY(drawn.size() > 1);
    QCOMPARE(QApplication::focusWidget(), window.submissionEntry());
}

void TestSubmissionNameDialog::frenchTexts()
{
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = true; });
    SubmissionNameDialog window;
    QCOMPARE(window.windowTitle(), u"Nom du fichier de supports magnétiques"_s);
    QCOMPARE(window.drawButton()->text(), u"Cliquer ici"_s);
    QCOMPARE(window.cancelButton()->text(), u"&Annuler"_s);
    QStringList groups;
    for (const QGroupBox *group : window.findChildren<QGroupBox *>())
        groups << group->title();
    QCOMPARE(groups, (QStringList{u"Constant"_s, u"Variable"_s, u"XML"_s}));
}

void TestSubmissionNameDialog::wholeNameShows_data()
{
    QTest::addColumn<bool>("french");
    QTest::newRow("English") << false;
    QTest::newRow("French") << true;
}

void TestSubmissionNameDialog::wholeNameShows()
{
    QFETCH(bool, french);
    SharedGlobals::instance().update([french](Globals &g) { g.languageIsFrench = french; });
    SubmissionNameDialog window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QLineEdit *name = window.fileNameEntry();
    // The room for the text inside the entry's frame and its own margins.
    constexpr int kLineEditMargin = 2; // each side of the text, as a line edit keeps it
    const QMargins margins = name->textMargins();
    const int room = name->contentsRect().width() - margins.left() - margins.right() - 2 * kLineEditMargin;
    // The first pass measures the name as the window opens with it, the second the name after a
    // draw.
    for (int draw = 0; draw < 2; ++draw) {
        // A text that fits is shown from its first letter, however the entry was scrolled.
        const int used = name->fontMetrics().horizontalAdvance(name->text()) + 1;
        QVERIFY2(used <= room, qPrintable(u"%1 of %2 pixels"_s.arg(used).arg(room)));
        QCOMPARE(name->cursorPosition(), 0);
        window.drawButton()->click();
    }
}

T4E_TEST_MAIN(TestSubmissionNameDialog)
#include "tst_submissionnamedialog.moc"
