#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "support/demoprogram.h"
#include "support/desktopjob.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "widgets/frame/commandtable.h"
#include "widgets/frame/mainframe.h"
#include "widgets/labels/labeljob.h"
#include "widgets/printsettings/labelalignmentdialog.h"
#include "widgets/printsettings/labelprintsettingsdialog.h"
#include "widgets/selection/payerselectionwindow.h"
#include "widgets/selection/recipientselectionwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace t4e;
using t4e::test::visibleWindow;

namespace {

// A run as the printer got it.
struct PrintedRun
{
    std::vector<ReportPage> pages;
    PrintOrder order;
};

// The texts of a run's pages with their top left corners, in placing order.
QList<std::pair<QString, QPoint>> textsOf(const PrintedRun &run)
{
    QList<std::pair<QString, QPoint>> texts;
    for (const ReportPage &page : run.pages) {
        for (const PageItem &item : page.items) {
            if (item.kind == PageItem::Kind::Text)
                texts.append({item.text, item.rect.topLeft()});
        }
    }
    return texts;
}

} // namespace

// The label jobs of the Forms menu with their windows: the selection
// answered as a user would, the label settings, the alignment loop, and a
// printer that keeps what it was sent.
class TestLabelJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void testRowsThenLabels();
    void cancelAfterATestRowKeepsTheOffsets();
    void menuItemsOpenTheJob_data();
    void menuItemsOpenTheJob();

private:
    std::shared_ptr<const QString> continueSelection();
    ReportRequest::Printer recordingPrinter();
    // The label window of the job, with `extras` labels a payer, confirmed.
    void continueSettings(int extras, int skip);
    // The alignment window's answer: a change and a button.
    void answerAlignment(double right, double down, bool test);
    qint64 labelKey(QStringView key) const;

    QTemporaryDir m_noPrintServer;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    std::unique_ptr<test::SelectionAnswer> m_selection;
    QList<PrintedRun> m_printed;
};

void TestLabelJob::initTestCase()
{
    // No print server: the system's own queues play no part.
    QVERIFY(m_noPrintServer.isValid());
    qputenv("CUPS_SERVER", QFile::encodeName(m_noPrintServer.filePath(u"cups.sock"_s)));
}

void TestLabelJob::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_presenter = std::make_unique<test::RecordingPresenter>();
    QVERIFY(test::startProgramWithDemoData(m_dir->path(), {2, 3, 7}) > 0);
    m_printed.clear();
}

void TestLabelJob::cleanup()
{
    m_selection.reset();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            widget->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_presenter.reset();
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

std::shared_ptr<const QString> TestLabelJob::continueSelection()
{
    m_selection = std::make_unique<test::SelectionAnswer>();
    return m_selection->seen();
}

ReportRequest::Printer TestLabelJob::recordingPrinter()
{
    return test::recordingPrinter([this](const std::vector<ReportPage> &pages, const PrintOrder &order) {
        m_printed.append({pages, order});
    });
}

void TestLabelJob::continueSettings(int extras, int skip)
{
    auto *window = visibleWindow<LabelPrintSettingsDialog>();
    QVERIFY(window);
    window->extrasEntry()->setValue(extras);
    window->skipEntry()->setValue(skip);
    window->continueButton()->click();
}

void TestLabelJob::answerAlignment(double right, double down, bool test)
{
    auto *window = visibleWindow<LabelAlignmentDialog>();
    QVERIFY(window);
    // It opens with no change: the user types a change, not a total.
    QCOMPARE(window->rightEntry()->value(), 0.0);
    QCOMPARE(window->downEntry()->value(), 0.0);
    window->rightEntry()->setValue(right);
    window->downEntry()->setValue(down);
    (test ? window->testButton() : window->dataButton())->click();
    QCoreApplication::processEvents();
}

qint64 TestLabelJob::labelKey(QStringView key) const
{
    return IniFile(programSettingsPath()).intValue(u"Labels", key, -9999);
}

void TestLabelJob::testRowsThenLabels()
{
    QVERIFY(IniFile(programSettingsPath()).setValue(u"Labels", u"Printer", u"Label Laser"_s));
    QVERIFY(IniFile(programSettingsPath()).setValue(u"Labels", u"PaperTray", u"4"_s));
    const auto selection = continueSelection();
    runLabelJob(LabelCode::PayerLabels, 0, nullptr, recordingPrinter());
    QCOMPARE(*selection, u"t4e::PayerSelectionWindow"_s);
    continueSettings(3, 0);

    // Two test rows: an inch right, a third of an inch up; then another inch right.
    answerAlignment(1.0, -0.30, true);
    QCOMPARE(m_printed.size(), 1);
    answerAlignment(1.0, 0.0, true);
    QCOMPARE(m_printed.size(), 2);
    // Nothing saved before "Print Data"; each test row took a row of the sheet.
    QCOMPARE(labelKey(u"LaserXpos"), -9999);
    QCOMPARE(labelKey(u"SkipQty"), 4);
    answerAlignment(0.0, 0.0, false);
    QCOMPARE(m_printed.size(), 3);
    QVERIFY(!visibleWindow<LabelAlignmentDialog>());
    QCOMPARE(labelKey(u"LaserXpos"), 1000);
    QCOMPARE(labelKey(u"LaserYpos"), -198);

    // The test rows: two X labels from the sheet's first place, the second row after them.
    const auto firstTest = textsOf(m_printed[0]);
    QCOMPARE(firstTest.size(), 12);
    QCOMPARE(firstTest[0].first, QString(firstTest[0].first.size(), u'X'));
    QCOMPARE(firstTest[0].second, QPoint(150 + 1000 + 500, 500 - 198 + 50));
    QCOMPARE(firstTest[6].second, QPoint(150 + 1000 + 4200 + 500, 500 - 198 + 50));
    QCOMPARE(textsOf(m_printed[1])[0].second, QPoint(150 + 1000 + 500, 500 - 198 + 1000 + 50));
    // The labels: from the third row, at the clamped offsets, three for the first payer.
    const auto labels = textsOf(m_printed[2]);
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels[0].second.x(), 150 + 1000 + 500);
    QVERIFY(labels[0].second.y() >= 500 - 198 + 2000 && labels[0].second.y() < 500 - 198 + 3000);
    for (const PrintedRun &run : m_printed) {
        QCOMPARE(run.order.printerName, u"Label Laser"_s);
        QCOMPARE(run.order.paperBin, 4);
        QCOMPARE(run.order.documentName, u"Mailing Labels - Payer"_s);
    }
    // The current payer, tagged in advance: its three labels after the four places of the test rows.
    QCOMPARE(labelKey(u"SkipQty"), 7);
    QCOMPARE(m_presenter->shown.size(), 0);
}

void TestLabelJob::cancelAfterATestRowKeepsTheOffsets()
{
    QVERIFY(IniFile(programSettingsPath()).setIntValue(u"Labels", u"LaserXpos", 100));
    QVERIFY(IniFile(programSettingsPath()).setIntValue(u"Labels", u"FormType", 2));
    const auto selection = continueSelection();
    runLabelJob(LabelCode::RecipientLabels, 2, nullptr, recordingPrinter());
    QCOMPARE(*selection, u"t4e::PayerSelectionWindow"_s);
    auto *settings = visibleWindow<LabelPrintSettingsDialog>();
    QVERIFY(settings);
    settings->onFileBox()->setChecked(true);
    settings->skipEntry()->setValue(29);
    settings->continueButton()->click();

    answerAlignment(0.5, 0.0, true);
    QCOMPARE(m_printed.size(), 1);
    auto *alignment = visibleWindow<LabelAlignmentDialog>();
    QVERIFY(alignment);
    alignment->cancelButton()->click();
    QCoreApplication::processEvents();
    QCOMPARE(m_printed.size(), 1);
    QCOMPARE(labelKey(u"LaserXpos"), 100);
    // Stock 2: the test row of three from the last place of a sheet.
    QCOMPARE(labelKey(u"SkipQty"), 2);
    QCOMPARE(m_printed[0].order.documentName, u"Mailing Labels - Recipient"_s);
}

void TestLabelJob::menuItemsOpenTheJob_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("selectionWindow");
    QTest::addColumn<int>("code");
    QTest::newRow("Payer Address") << u"actionPayerLabels"_s << u"t4e::PayerSelectionWindow"_s << 17;
    QTest::newRow("Recipients - Select Payers")
        << u"actionRecipientLabelsSelectPayers"_s << u"t4e::PayerSelectionWindow"_s << 504;
    QTest::newRow("Recipients - Select Individuals")
        << u"actionRecipientLabelsSelectIndividuals"_s << u"t4e::RecipientSelectionWindow"_s << 504;
}

void TestLabelJob::menuItemsOpenTheJob()
{
    QFETCH(QString, item);
    QFETCH(QString, selectionWindow);
    QFETCH(int, code);
    MainFrame frame(defaultCommandTable());
    frame.show();
    const auto selection = continueSelection();
    QAction *action = frame.findChild<QAction *>(item);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(*selection, selectionWindow);
    auto *window = visibleWindow<LabelPrintSettingsDialog>();
    QVERIFY(window);
    QCOMPARE(int(window->kind().code), code);
    QCOMPARE(window->parentWidget(), &frame);
    window->cancelButton()->click();
    QCoreApplication::processEvents();
    QVERIFY(!visibleWindow<LabelAlignmentDialog>());
    QCOMPARE(m_presenter->shown.size(), 0); // no "not available yet" notice
}

T4E_TEST_MAIN(TestLabelJob)
#include "tst_labeljob.moc"
