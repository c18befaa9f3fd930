#include "app/commandtable.h"
#include "app/globals.h"
#include "app/operators.h"
#include "app/startup.h"
#include "app/storelocations.h"
#include "data/recordstore.h"
#include "filing/filingdesktop.h"
#include "filing/revcanfilename.h"
#include "maint/demodata.h"
#include "support/recordingpresenter.h"
#include "tags/jobnumbers.h"
#include "tags/selection.h"
#include "tags/tagstore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace t4e;

// The menu's filing job with its windows: the file-name window answered as a
// user would, the selection, the progress windows and the notice.
class TestFilingDesktop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void currentPayerFiledWithTheDrawnNumber();
    void selectionWindowChoosesThePayers();
    void cancelledFileNameEndsTheJob();
    void menuItemRunsTheJob();

private:
    // Answers the file-name window once it shows: draws a number and presses
    // OK (or Cancel); the number drawn is kept.
    void answerFileName(bool ok);
    QByteArray xmlFile() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
    qint64 m_firstPayer = 0;
    qint32 m_drawn = 0;
};

void TestFilingDesktop::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir(m_dir->path()).mkpath(u"config"_s);
    QDir(m_dir->path()).mkpath(u"data"_s);
    QVERIFY(
        startProgram({m_dir->filePath(u"work"_s), m_dir->filePath(u"config"_s), m_dir->filePath(u"data"_s)})
            .ok);
    m_presenter = std::make_unique<test::RecordingPresenter>();
    RecordStore store(currentStoreLocations());
    const DemoResult demo = makeDemoData(store, {2, 3, 7}, u"2008"_s);
    QVERIFY(demo.ok);
    m_firstPayer = demo.firstPayer;
    const qint32 user = onlyOperator(store);
    QVERIFY(user > 0);
    SharedGlobals::instance().update([&](Globals &g) {
        g.user = user;
        g.currentPayer = qint32(m_firstPayer);
    });
    m_drawn = 0;
}

void TestFilingDesktop::cleanup()
{
    setFilingSelection({});
    m_presenter.reset();
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

void TestFilingDesktop::answerFileName(bool ok)
{
    QTimer::singleShot(20, this, [this, ok] {
        auto *window = qobject_cast<RevCanFileName *>(QApplication::activeModalWidget());
        if (!window) {
            answerFileName(ok); // not shown yet
            return;
        }
        window->drawButton()->click();
        m_drawn = window->choice().randomNumber;
        (ok ? window->okButton() : window->cancelButton())->click();
    });
}

QByteArray TestFilingDesktop::xmlFile() const
{
    QFile file(m_dir->filePath(u"work/"_s + globals().xmlFileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestFilingDesktop::currentPayerFiledWithTheDrawnNumber()
{
    answerFileName(true);
    runFilingJobOnDesktop(nullptr);
    QVERIFY(m_drawn >= 10000000);
    QCOMPARE(globals().xmlFileName, u"T4E-2008-%1-001.xml"_s.arg(m_drawn));
    const QByteArray xml = xmlFile();
    QVERIFY(xml.contains("<sbmt_ref_id>" + QByteArray::number(m_drawn) + "</sbmt_ref_id>"));
    // Without a selection window, the payer tagged in advance is filed.
    QCOMPARE(xml.count("<Return>"), 1);
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown.first().title, u"File on Disk Reports"_s);
}

void TestFilingDesktop::selectionWindowChoosesThePayers()
{
    bool preTagged = false;
    setFilingSelection([&](RecordStore &store, QWidget *) {
        TagStore tags(store);
        preTagged = tags.isTagged(job::Filing, qint32(m_firstPayer));
        tags.tagRecord(job::Filing, qint32(m_firstPayer + 1), QString::number(m_firstPayer + 1));
        return confirmPayerSelection(store, job::Filing);
    });
    answerFileName(true);
    runFilingJobOnDesktop(nullptr);
    QVERIFY(preTagged);
    QVERIFY(xmlFile().contains("<summ_cnt>000002</summ_cnt>"));
}

void TestFilingDesktop::cancelledFileNameEndsTheJob()
{
    bool selectionOpened = false;
    setFilingSelection([&](RecordStore &, QWidget *) {
        selectionOpened = true;
        return qint64(0);
    });
    answerFileName(false);
    runFilingJobOnDesktop(nullptr);
    QVERIFY(!selectionOpened);
    QVERIFY(!QFile::exists(m_dir->filePath(u"work/TERCTTAX.001"_s)));
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestFilingDesktop::menuItemRunsTheJob()
{
    answerFileName(true);
    const QWidget *window =
        defaultCommandTable().run({Command::MakeFilingFile, 0, u"Make RevCan T4E file"_s, nullptr});
    QCOMPARE(window, nullptr); // the job shows its own windows
    QVERIFY(m_drawn >= 10000000);
    QVERIFY(xmlFile().contains("<sbmt_ref_id>" + QByteArray::number(m_drawn) + "</sbmt_ref_id>"));
}

QTEST_MAIN(TestFilingDesktop)
#include "tst_filingdesktop.moc"

