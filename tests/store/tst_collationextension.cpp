#include "core/store/recordstore.h"
#include "support/recordingpresenter.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// The stock sqlite3 shell reads the store's files once it has loaded the
// collations' extension: the integrity check passes and the key columns
// sort in the program's own orders.
class TestCollationExtension : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shellNeedsTheExtension();
    void shellChecksAndSortsAsTheProgram_data();
    void shellChecksAndSortsAsTheProgram();

private:
    // The shell's output for `script` on `file`; fails the test when it
    // cannot be run.
    QStringList shell(const QString &file, const QString &script, int *exitCode = nullptr);

    test::StoreFolders m_folders;
    QString m_shell;
};

QStringList TestCollationExtension::shell(const QString &file, const QString &script, int *exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(m_shell, {u"-batch"_s, file});
    process.write(script.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(30000))
        return {u"<sqlite3 did not finish>"_s};
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

void TestCollationExtension::initTestCase()
{
    // The shell is a package of the project's set-up: its absence is a
    // failure of this test, not a reason to pass over it.
    m_shell = QStandardPaths::findExecutable(u"sqlite3"_s);
    QVERIFY2(!m_shell.isEmpty(), "the sqlite3 shell is not installed (scripts/setup.sh installs it)");

    // Names whose orders differ between byte order, the exact key and the
    // key without letter case: accents, the Windows-1252 letters above
    // 0x80, capitals and small letters of the same name.
    test::RecordingPresenter presenter;
    RecordStore store(m_folders.provider());
    RecordFile *payers = store.open(FileLabel::Payer);
    RecordFile *recipients = store.open(FileLabel::Employee);
    QVERIFY(payers && recipients);
    const QStringList names{u"éclair"_s, u"Zèbre"_s, u"abc"_s,    u"ABD"_s,   u"Œuvre"_s, u"oeuf"_s,
                            u"ÿvon"_s,   u"Yvon"_s,  u"Štefan"_s, u"sven"_s,  u"Ábel"_s,  u"abel"_s,
                            u"zoé"_s,    u"ZOÉ"_s,   u"Émile"_s,  u"emile"_s, u"€uro"_s,  u"1er"_s};
    for (const QString &name : names) {
        Record payer = payers->blank();
        payer.setText(pyr::SLIPNAME_01, name);
        QVERIFY(payers->insert(payer));
        Record slip = recipients->blank();
        slip.setNumber(emp::PAYERAUTOINC, 1);
        slip.setText(emp::NAME_01, name);
        slip.setText(emp::USER_ID, name.left(6));
        QVERIFY(recipients->insert(slip));
    }
    store.close(FileLabel::Payer);
    store.close(FileLabel::Employee);
    QVERIFY(presenter.shown.isEmpty());
}

void TestCollationExtension::shellNeedsTheExtension()
{
    // Without it the shell refuses: what the extension is there for.
    const QStringList plain = shell(m_folders.locations.fileParent, u"PRAGMA integrity_check;\n"_s);
    QVERIFY2(plain.join(u'\n').contains(u"no such collation sequence"_s), qPrintable(plain.join(u'\n')));
}

void TestCollationExtension::shellChecksAndSortsAsTheProgram_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("orderBy");
    QTest::newRow("payer names, without letter case")
        << u"payers"_s << u"KeySumName"_s << u"SELECT AUTOINC FROM Payer ORDER BY SLIPNAME_01, AUTOINC"_s;
    QTest::newRow("recipient names, exact")
        << u"recipients"_s << u"KeyName"_s
        << u"SELECT AUTOINC FROM Employee WHERE PAYERAUTOINC = 1 ORDER BY NAME_01, AUTOINC"_s;
    QTest::newRow("recipient identifiers, exact")
        << u"recipients"_s << u"KeyUser"_s
        << u"SELECT AUTOINC FROM Employee WHERE PAYERAUTOINC = 1 ORDER BY USER_ID, AUTOINC"_s;
}

void TestCollationExtension::shellChecksAndSortsAsTheProgram()
{
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, orderBy);
    const bool payers = file == u"payers";
    const QString path = payers ? m_folders.locations.fileParent : m_folders.locations.fileChild;

    // The program's order: a walk over the key, as the lists read it.
    test::RecordingPresenter presenter;
    RecordStore store(m_folders.provider());
    const FileLabel label = payers ? FileLabel::Payer : FileLabel::Employee;
    RecordFile *records = store.open(label);
    QVERIFY(records);
    QStringList programOrder;
    QVERIFY(records->walk(
        *records->layout().key(key), payers ? QVariantList{} : QVariantList{1}, [&](const Record &record) {
            programOrder << QString::number(record.number(payers ? int(pyr::AUTOINC) : int(emp::AUTOINC)));
            return true;
        }));
    store.close(label);
    QCOMPARE(programOrder.size(), 18);

    int exitCode = -1;
    const QStringList output = shell(
        path,
        u".load %1\nPRAGMA integrity_check;\n%2;\n"_s.arg(QStringLiteral(T4E_COLLATIONS_MODULE), orderBy),
        &exitCode);
    QCOMPARE(exitCode, 0);
    QCOMPARE(output, QStringList{u"ok"_s} + programOrder);
}

T4E_TEST_GUILESS_MAIN(TestCollationExtension)
#include "tst_collationextension.moc"
