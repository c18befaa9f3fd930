/*
 * Drives SlipCopySequence without windows or printer: it ticks sets, reports a scripted ending for
 * each run and compares the runs handed out. Runs and endings are written as short words, so a
 * whole job fits in one table row. The sequence is pulled with first() and then next(), which must
 * be told how the previous run ended.
 */
#include "core/slips/slipcopysequence.h"
#include "support/testmain.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// A run as a short word: set letter, layout digit, "p" when previewed.
QString word(const SlipRun &run)
{
    // Indexed by the value of run.set, so the letters must stay in the order of that enumeration,
    // recipient first and extra last.
    static const char16_t letters[] = u"RGPOE";
    QString w(QChar(letters[int(run.set)]));
    w += run.layout == SlipLayout::TwoUp ? u'2' : u'3';
    if (run.preview)
        w += u'p';
    return w;
}

} // namespace

class TestSlipCopySequence : public QObject
{
    Q_OBJECT

private slots:
    void runs_data();
    void runs();
};

// `ends` says how each run ends: c completed, x not completed, l previewer
// left without printing; the runs made are listed in `made`.
void TestSlipCopySequence::runs_data()
{
    QTest::addColumn<QString>("ticked"); // letters of the ticked sets
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("ends");
    QTest::addColumn<QStringList>("made");

    QTest::newRow("every set, all complete, preview on")
        << u"RGPOE"_s << true << u"ccccc"_s << QStringList{u"R2p"_s, u"G3"_s, u"P3"_s, u"O3"_s, u"E3"_s};
    // The preview goes to the job's first run, whichever set that is: here R2p, then P3 without
    // it.
    QTest::newRow("recipient and payer, preview: only the first previewed")
        << u"RP"_s << true << u"cc"_s << QStringList{u"R2p"_s, u"P3"_s};
    QTest::newRow("three-up only: its first run is the one previewed")
        << u"OE"_s << true << u"cc"_s << QStringList{u"O3p"_s, u"E3"_s};
    QTest::newRow("preview off") << u"RG"_s << false << u"cc"_s << QStringList{u"R2"_s, u"G3"_s};
    QTest::newRow("a run that does not complete ends the job")
        << u"RGPOE"_s << false << u"cx"_s << QStringList{u"R2"_s, u"G3"_s};
    QTest::newRow("a preview left without printing ends the job")
        << u"RGP"_s << true << u"l"_s << QStringList{u"R2p"_s};
    QTest::newRow("only the Government set (an older settings file)")
        << u"G"_s << true << u"c"_s << QStringList{u"G3p"_s};
    QTest::newRow("nothing ticked: nothing runs") << u""_s << true << u""_s << QStringList{};
}

void TestSlipCopySequence::runs()
{
    QFETCH(QString, ticked);
    QFETCH(bool, preview);
    QFETCH(QString, ends);
    QFETCH(QStringList, made);
    SlipCopySets sets;
    sets.recipient = ticked.contains(u'R');
    sets.government = ticked.contains(u'G');
    sets.payer = ticked.contains(u'P');
    sets.office = ticked.contains(u'O');
    sets.extra = ticked.contains(u'E');
    SlipCopySequence sequence(sets, preview);
    QStringList runs;
    // The loop advances in its body because next() needs the ending of the run just recorded.
    for (std::optional<SlipRun> run = sequence.first(); run;) {
        runs << word(*run);
        // Also keeps ends.at() below within range when the sequence makes too many runs.
        QVERIFY2(runs.size() <= ends.size(), "more runs than expected");
        const QChar end = ends.at(runs.size() - 1);
        // The pair is "completed" and "previewer left without printing": c gives {true, false}, x
        // {false, false}, l {true, true}. With "cx" R2 completes and G3 does not, so P, O and E
        // are never handed out.
        run = sequence.next({end != u'x', end == u'l'});
    }
    QCOMPARE(runs, made);
}

T4E_TEST_GUILESS_MAIN(TestSlipCopySequence)
#include "tst_slipcopysequence.moc"
