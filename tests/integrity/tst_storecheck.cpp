#include "core/integrity/storecheck.h"
#include "core/records/demodata.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "support/plantedfaults.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QCryptographicHash>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;
using Kind = StoreProblem::Kind;

Q_DECLARE_METATYPE(StoreProblem::Kind)

// The store check on the demonstration data with faults planted around the
// store: each is found and named, nothing is changed, and the repair
// mends the counters alone.
class TestStoreCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanStoreChecksClean();
    void missingFilesThatMayBeMadeAreNoProblem();
    void plantedFaultsAreNamed_data();
    void plantedFaultsAreNamed();
    void repairMendsTheCountersAndLeavesTheRest();
    void refusedRepairWritesNothing();

private:
    QString path(const QString &file) const;
    QString withPaths(QString text) const;
    QStringList lines(const StoreCheck &check, Language language = Language::English) const;
    QByteArray fingerprint() const;

    std::unique_ptr<test::StoreFolders> m_folders;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
};

QString TestStoreCheck::path(const QString &file) const
{
    if (file == u"payers")
        return m_folders->locations.fileParent;
    if (file == u"recipients")
        return m_folders->locations.fileChild;
    const QHash<QString, QString> names{{u"tags"_s, u"TAGFILE_"_s},
                                        {u"sequence"_s, u"PrintOne45"_s},
                                        {u"users"_s, u"USERS"_s},
                                        {u"tagsets"_s, u"TAGSET_"_s},
                                        {u"lookup"_s, u"English.TPS"_s},
                                        {u"french"_s, u"French.TPS"_s},
                                        {u"transmitter"_s, u"Transmtr.TPS"_s},
                                        {u"positions"_s, u"TAGFILEP"_s}};
    return m_folders->locations.programDir + names.value(file);
}

// "%payers", "%recipients", ... in an expected line stand for the files' paths.
QString TestStoreCheck::withPaths(QString text) const
{
    for (const QString &file : {u"payers"_s, u"recipients"_s, u"tags"_s, u"sequence"_s, u"users"_s})
        text.replace(u'%' + file, path(file));
    return text.replace(u"%work/"_s, m_folders->locations.programDir);
}

QStringList TestStoreCheck::lines(const StoreCheck &check, Language language) const
{
    QStringList result;
    for (const StoreProblem &problem : check.problems)
        result << problem.text.in(language);
    return result;
}

QByteArray TestStoreCheck::fingerprint() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &file : {u"payers"_s, u"recipients"_s, u"tags"_s, u"sequence"_s, u"users"_s,
                                u"tagsets"_s, u"positions"_s, u"transmitter"_s, u"lookup"_s, u"french"_s}) {
        QFile f(path(file));
        hash.addData(file.toUtf8());
        if (f.open(QIODevice::ReadOnly))
            hash.addData(f.readAll());
    }
    return hash.result();
}

void TestStoreCheck::init()
{
    m_presenter.reset(); // before the next one installs itself
    m_presenter = std::make_unique<test::RecordingPresenter>();
    m_folders = std::make_unique<test::StoreFolders>();
    for (const QString &name : {u"English.TPS"_s, u"French.TPS"_s})
        QVERIFY(QFile::copy(QStringLiteral(T4E_SHIPPED_PATH) + u'/' + name,
                            m_folders->locations.programDir + name));

    // The demonstration data, and one selection of each kind that is right.
    RecordStore store(m_folders->provider());
    QVERIFY(makeDemoData(store, {}, u"2008"_s).ok);
    setTagUser(1);
    {
        TagStore tags(store);
        QVERIFY(tags.tagRecord(7, 2, u"2"));
        QVERIFY(tags.tagRecord(501, 1, u"1"));
        QVERIFY(tags.tagRecord(504, 7, u""));
    }
    QCOMPARE(confirmPayerSelection(store, 501), 5);
    QCOMPARE(confirmRecipientSelection(store, 504), 1);
    for (FileLabel label : allFileLabels()) {
        if (layoutOf(label).mayCreate && store.open(label))
            store.close(label);
    }
    QVERIFY(m_presenter->shown.isEmpty());
}

void TestStoreCheck::cleanStoreChecksClean()
{
    const StoreCheck check = checkStore(m_folders->locations, false);
    QCOMPARE(lines(check), QStringList());
    QCOMPARE(check.filesChecked, 10);
    QVERIFY(check.skipped.isEmpty());
    QCOMPARE(storeCheckSummary(check, false).english, u"10 files checked: no problem found."_s);
    QCOMPARE(storeCheckSummary(check, false).french, u"10 fichiers vérifiés : aucun problème."_s);
}

void TestStoreCheck::missingFilesThatMayBeMadeAreNoProblem()
{
    for (const QString &file : {u"tags"_s, u"sequence"_s, u"tagsets"_s, u"positions"_s, u"transmitter"_s})
        QVERIFY(QFile::remove(path(file)));
    const StoreCheck check = checkStore(m_folders->locations, true);
    QCOMPARE(lines(check), QStringList());
    QCOMPARE(check.filesChecked, 5);
    QVERIFY(!QFile::exists(path(u"tags"_s))); // and nothing is made
    QVERIFY(!QFile::exists(path(u"transmitter"_s)));
}

void TestStoreCheck::plantedFaultsAreNamed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("plant"); // SQL, or one of the damages below
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("expected"); // whole lines, or a line's start for damaged files

    QTest::newRow("slip of a payer that does not exist")
        << u"recipients"_s << u"UPDATE Employee SET PAYERAUTOINC = 77 WHERE AUTOINC = 3"_s << Kind::OrphanSlip
        << QStringList{
               u"%recipients: recipient 3 \"Singh, Luc N\": its payer 77 does not exist in %payers"_s,
               u"%payers: payer 1 \"Roy 1 Ltd\": NUMBERONFILE is 5, but 4 recipients are on file"_s,
               u"%payers: payer 1 \"Roy 1 Ltd\": NUMBERSLIPST4E is 5, but 4 slips are to be printed"_s};
    QTest::newRow("recipients counted wrong")
        << u"payers"_s << u"UPDATE Payer SET NUMBERONFILE = 9 WHERE AUTOINC = 2"_s << Kind::Counter
        << QStringList{
               u"%payers: payer 2 \"Singh 2 Ltd\": NUMBERONFILE is 9, but 5 recipients are on file"_s};
    QTest::newRow("slips counted wrong, a slip not printed")
        << u"recipients"_s << u"UPDATE Employee SET PRINT_T4E = 0 WHERE AUTOINC = 12"_s << Kind::Counter
        << QStringList{
               u"%payers: payer 3 \"Tremblay 3 Ltd\": NUMBERSLIPST4E is 5, but 4 slips are to be printed"_s};
    QTest::newRow("tag of a payer that does not exist")
        << u"tags"_s << u"INSERT INTO TagFile_ (USR, TBL, PTR, VAL) VALUES (1, 7, 42, '        42')"_s
        << Kind::DanglingRow
        << QStringList{u"%tags: tag of operator 1, job 7, record 42: payer 42 does not exist"_s};
    QTest::newRow("confirmed tag naming another payer that does not exist")
        << u"tags"_s << u"UPDATE TagFile_ SET PAYERAUTOINC = 8 WHERE TBL = 7"_s << Kind::DanglingRow
        << QStringList{u"%tags: tag of operator 1, job 7, record 2: payer 8 does not exist"_s};
    QTest::newRow("recipient tag of a print job")
        << u"tags"_s << u"INSERT INTO TagFile_ (USR, TBL, PTR, VAL) VALUES (1, 504, 16, '')"_s
        << Kind::DanglingRow
        << QStringList{u"%tags: tag of operator 1, job 504, record 16: recipient 16 does not exist"_s};
    QTest::newRow("tag of an operator that does not exist")
        << u"tags"_s << u"UPDATE TagFile_ SET USR = 5 WHERE TBL = 7"_s << Kind::DanglingRow
        << QStringList{u"%tags: tag of operator 5, job 7, record 2: operator 5 does not exist"_s};
    QTest::newRow("print row of a recipient that does not exist")
        << u"sequence"_s << u"UPDATE PrintOne45 SET RCPTAUTOINC = 99 WHERE TAGNUMBER = 504"_s
        << Kind::DanglingRow
        << QStringList{u"%sequence: print row 6 (operator 1, job 504): recipient 99 does not exist"_s};
    QTest::newRow("key entries out of order")
        << u"payers"_s << u"misordered key"_s << Kind::Damaged << QStringList{u"%payers: damaged: "_s};
    QTest::newRow("key page overwritten")
        << u"payers"_s << u"noise over key page"_s << Kind::Damaged << QStringList{u"%payers: damaged: "_s};
    QTest::newRow("record page overwritten")
        << u"recipients"_s << u"noise over record page"_s << Kind::Unreadable
        << QStringList{u"%recipients: the file cannot be read: "_s};
    QTest::newRow("not a database") << u"users"_s << u"noise over header"_s << Kind::Unreadable
                                    << QStringList{
                                           u"%users: the file cannot be read: file is not a database (26)"_s};
    QTest::newRow("another program's database")
        << u"users"_s << u"PRAGMA application_id = 7"_s << Kind::Unreadable
        << QStringList{u"%users: the file cannot be read: not a record file of this program"_s};
    QTest::newRow("a key dropped") << u"tags"_s << u"DROP INDEX \"TagFile_:ValKey\""_s << Kind::Damaged
                                   << QStringList{
                                          u"%tags: damaged: key TagFile_:ValKey is missing or altered"_s};
    QTest::newRow("lookup file missing")
        << u"lookup"_s << u"remove"_s << Kind::Unreadable
        << QStringList{u"%work/English.TPS: the file is missing, and the program does not make it"_s};
}

void TestStoreCheck::plantedFaultsAreNamed()
{
    QFETCH(QString, file);
    QFETCH(QString, plant);
    QFETCH(Kind, kind);
    QFETCH(QStringList, expected);

    const QString target = path(file);
    if (plant == u"misordered key") {
        QString error;
        QVERIFY2(test::plantMisorderedKey(
                     target, u"INSERT INTO Payer (SLIPNAME_01) VALUES ('Aaron'), ('Mia'), ('Zed')"_s, &error),
                 qPrintable(error));
    } else if (plant == u"noise over key page") {
        QVERIFY(test::overwritePage(target, test::rootPage(target, u"Payer:KeySumName"_s), 4096 - 64,
                                    QByteArray(64, '\x5A')));
    } else if (plant == u"noise over record page") {
        QVERIFY(
            test::overwritePage(target, test::rootPage(target, u"Employee"_s), 0, QByteArray(12, '\xFF')));
    } else if (plant == u"noise over header") {
        QVERIFY(test::overwritePage(target, 1, 0, "not an SQLite file"_ba));
    } else if (plant == u"remove") {
        QVERIFY(QFile::remove(target));
    } else {
        QString error;
        QVERIFY2(test::plantSql(target, plant, &error), qPrintable(error));
    }

    const QByteArray before = fingerprint();
    const StoreCheck check = checkStore(m_folders->locations, false);
    QCOMPARE(fingerprint(), before); // a check changes nothing

    const QStringList found = lines(check);
    for (const QString &line : expected) {
        const QString wanted = withPaths(line);
        const bool whole = !wanted.endsWith(u": "_s);
        QVERIFY2(std::any_of(found.begin(), found.end(),
                             [&](const QString &f) { return whole ? f == wanted : f.startsWith(wanted); }),
                 qPrintable(u"missing \"%1\" in:\n%2"_s.arg(wanted, found.join(u'\n'))));
    }
    QVERIFY(std::any_of(check.problems.begin(), check.problems.end(),
                        [&](const StoreProblem &p) { return p.kind == kind; }));
    QCOMPARE(check.anyUnreadable(), kind == Kind::Unreadable);
    // Each problem is one line, in both languages, naming the file.
    for (const StoreProblem &problem : check.problems) {
        QVERIFY2(!problem.text.english.contains(u'\n'), qPrintable(problem.text.english));
        QVERIFY(problem.text.french.startsWith(problem.text.english.section(u": "_s, 0, 0) + u": "_s));
        QVERIFY(problem.text.french != problem.text.english);
    }
    // A damaged file is not read for the passes over several files.
    const bool readByPasses = QStringList{u"payers"_s, u"recipients"_s, u"users"_s, u"tags"_s}.contains(file);
    QCOMPARE(check.skipped.size(),
             (kind == Kind::Damaged || kind == Kind::Unreadable) && readByPasses ? 1 : 0);
}

void TestStoreCheck::repairMendsTheCountersAndLeavesTheRest()
{
    QVERIFY(
        test::plantSql(path(u"recipients"_s), u"UPDATE Employee SET PAYERAUTOINC = 77 WHERE AUTOINC = 3"_s));
    QVERIFY(test::plantSql(path(u"payers"_s), u"UPDATE Payer SET NUMBERONFILE = 0, NUMBERSLIPST4E = 9 "
                                              u"WHERE AUTOINC = 3"_s));
    QVERIFY(test::plantSql(path(u"tags"_s),
                           u"INSERT INTO TagFile_ (USR, TBL, PTR, VAL) VALUES (1, 7, 42, '42')"_s));

    const StoreCheck repaired = checkStore(m_folders->locations, true);
    QVERIFY(!repaired.repairFailed);
    QCOMPARE(repaired.problems.size(), 6); // an orphan, four counters, a tag
    for (const StoreProblem &problem : repaired.problems)
        QCOMPARE(problem.repaired, problem.kind == Kind::Counter);
    QCOMPARE(repaired.repairedCount(), 4);
    QCOMPARE(storeCheckSummary(repaired, true).english,
             u"10 files checked: 6 problems found, 4 repaired, 2 left as found."_s);

    // The counters are the totals window's recount; orphan and tag stay.
    const StoreCheck after = checkStore(m_folders->locations, false);
    QCOMPARE(
        lines(after),
        (QStringList{
            withPaths(u"%recipients: recipient 3 \"Singh, Luc N\": its payer 77 does not exist in %payers"_s),
            withPaths(u"%tags: tag of operator 1, job 7, record 42: payer 42 does not exist"_s)}));
    RecordStore store(m_folders->provider());
    RecordFile *payers = store.open(FileLabel::Payer);
    QVERIFY(payers);
    const QList<std::pair<qint64, qint64>> counters{{4, 4}, {5, 5}, {5, 5}};
    for (qint64 id = 1; id <= 3; ++id) {
        const std::optional<Record> payer = payers->fetchNumber(id);
        QVERIFY(payer);
        QCOMPARE(payer->number(pyr::NUMBERONFILE), counters[id - 1].first);
        QCOMPARE(payer->number(pyr::NUMBERSLIPST4E), counters[id - 1].second);
    }
    store.close(FileLabel::Payer);
}

void TestStoreCheck::refusedRepairWritesNothing()
{
    // The second payer's write fails: the first one's is undone with it.
    QVERIFY(test::plantSql(path(u"payers"_s),
                           u"UPDATE Payer SET NUMBERONFILE = 0;"
                           u"CREATE TRIGGER refuse BEFORE UPDATE ON Payer WHEN old.AUTOINC = 2 "
                           u"BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    const QByteArray before = fingerprint();
    const StoreCheck check = checkStore(m_folders->locations, true);
    QVERIFY(check.repairFailed);
    QCOMPARE(check.repairedCount(), 0);
    QCOMPARE(check.problems.size(), 3);
    QCOMPARE(fingerprint(), before);
    QVERIFY(!m_presenter->shown.isEmpty()); // the store said why
}

T4E_TEST_GUILESS_MAIN(TestStoreCheck)
#include "tst_storecheck.moc"
