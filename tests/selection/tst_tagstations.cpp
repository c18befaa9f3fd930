#include "core/selection/jobnumbers.h"
#include "core/selection/tagstore.h"
#include "core/store/recordstore.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// Two operators selecting at the same time in one tag file, each in a
// process of its own: neither sees the other's picks move, and clearing
// one's picks (the whole file at once when it holds nothing else) never
// takes the other's.
class TestTagStations : public QObject
{
    Q_OBJECT

private slots:
    void twoOperatorsSelectAtOnce();
};

void TestTagStations::twoOperatorsSelectAtOnce()
{
    constexpr int kRecords = 300;
    constexpr int kRounds = 60;
    QTemporaryDir work;
    QVERIFY(work.isValid());
    QList<QProcess *> stations;
    for (const qint32 user : {1, 2}) {
        auto *station = new QProcess(this);
        station->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        station->start(QStringLiteral(T4E_TAG_STATION),
                       {work.path(), QString::number(user), QString::number(job::Slips),
                        QString::number(kRecords), QString::number(kRounds)});
        stations << station;
    }
    for (QProcess *station : stations) {
        QVERIFY(station->waitForFinished(90'000));
        QCOMPARE(station->exitStatus(), QProcess::NormalExit);
        QCOMPARE(station->exitCode(), 0);
    }

    // Each operator ended with every record picked, and only that.
    test::RecordingPresenter presenter;
    StoreLocations locations;
    locations.programDir = work.path() + u'/';
    RecordStore store([locations] { return locations; });
    for (const qint32 user : {1, 2}) {
        setTagUser(user);
        TagStore tags(store);
        QCOMPARE(tags.taggedRecords(job::Slips).size(), kRecords);
        QCOMPARE(tags.taggedRecords(job::Filing).size(), 0);
    }
    QVERIFY(presenter.shown.isEmpty());
}

T4E_TEST_GUILESS_MAIN(TestTagStations)
#include "tst_tagstations.moc"
