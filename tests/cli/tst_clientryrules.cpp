/*
 * Checks that the command line guards its fields as strictly as the forms do, and that what slips
 * past entry cannot end in an invalid filing. The tests are table-driven: a data function lists
 * assignments or arguments with the message expected, and an empty message means the value must be
 * accepted. Its partner runs the command, compares the error text, then looks at the record or the
 * filing files to see that a refusal changed nothing. init builds a small demo store for each row,
 * so rows may alter it freely.
 */
#include "support/clirunner.h"
#include "support/testmain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using t4e::test::CliRun;

// The command line takes a field only as its form does: the values a
// form's control offers, nothing for the fields no person types, no text a
// filing cannot carry; and what the filing still cannot carry stops it
// before any file changes.
class TestCliEntryRules : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void valuesTheFormsOffer_data();
    void valuesTheFormsOffer();
    void hostileValuesNeverMakeARejectedFile_data();
    void hostileValuesNeverMakeARejectedFile();
    void messagesSayWhatIsWanted_data();
    void messagesSayWhatIsWanted();

private:
    CliRun cli(const QStringList &arguments) const
    {
        return t4e::test::CliFolders::below(m_dir->path()).run(arguments);
    }
    // The digest of every filing file of the working folder, to see that none changed.
    QByteArray filingFiles() const
    {
        // The name is hashed along with the contents, so a renamed file or a new empty one changes
        // the digest too. Sorting by name keeps the digest independent of the order in which the
        // folder lists its files.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const QDir folder(m_dir->filePath(u"work"_s));
        for (const QString &name :
             folder.entryList({u"TERCTTAX.*"_s, u"RCS*"_s, u"T4E-*.xml"_s}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            // A file that cannot be opened adds nothing, not even its name.
            if (file.open(QIODevice::ReadOnly))
                hash.addData(name.toUtf8() + file.readAll());
        }
        return hash.result();
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCliEntryRules::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Payer 1 and recipient 1, which the rows below change, come from this demo data.
    QCOMPARE(cli({u"demo"_s, u"--payers"_s, u"2"_s, u"--recipients"_s, u"2"_s}).exitCode, 0);
}

// A field no person types (a count, a derived value, a record number, a
// lookup id) takes nothing; the others take what their control offers.
void TestCliEntryRules::valuesTheFormsOffer_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<QString>("message"); // empty: taken

    // These endings are joined to the field's full name, because the test compares the whole error
    // text and not a part of it.
    const QString counted = u" is a count the program keeps; it cannot be set."_s;
    const QString derived = u" is worked out from other fields; it cannot be set."_s;
    const QString numbered = u" is numbered by the program; it cannot be set."_s;
    QTest::newRow("payer's slips on file")
        << u"payer"_s << u"NUMBERONFILE=-5"_s << u"PYR:NUMBERONFILE"_s + counted;
    // The name is typed in lower case and comes back in capitals with its file prefix: field names
    // are matched without regard to case.
    QTest::newRow("payer's slips to print")
        << u"payer"_s << u"numberslipst4e=3"_s << u"PYR:NUMBERSLIPST4E"_s + counted;
    QTest::newRow("payer's number") << u"payer"_s << u"AUTOINC=9"_s << u"PYR:AUTOINC"_s + numbered;
    // The id and its code belong together, so the message sends the user to the field that sets
    // both.
    QTest::newRow("payer's province id")
        << u"payer"_s << u"PDL_SLIPPROV=190"_s
        << u"PYR:PDL_SLIPPROV is set with its code: give SLIPPROV instead."_s;
    QTest::newRow("payer's consent, not on the form")
        << u"payer"_s << u"T1013_CONSENT=5"_s
        << u"PYR:T1013_CONSENT is not entered on the form; it cannot be set."_s;
    QTest::newRow("slip's payer") << u"recipient"_s << u"PAYERAUTOINC=2"_s
                                  << u"EMP:PAYERAUTOINC"_s + numbered;
    QTest::newRow("slip's number") << u"recipient"_s << u"AUTOINC=7"_s << u"EMP:AUTOINC"_s + numbered;
    // BOX14 is a short name for the field; the message answers with the full one.
    QTest::newRow("box 14") << u"recipient"_s << u"BOX14=1.00"_s
                            << u"EMP:T4E_14_TOTALBENEFITSPAID"_s + derived;
    QTest::newRow("box 30") << u"recipient"_s << u"T4E_30_TOTALREPAYMENT=999"_s
                            << u"EMP:T4E_30_TOTALREPAYMENT"_s + derived;
    QTest::newRow("print flag") << u"recipient"_s << u"PRINT_T4E=0"_s << u"EMP:PRINT_T4E"_s + derived;
    QTest::newRow("full name") << u"recipient"_s << u"NAME_01=Typed"_s << u"EMP:NAME_01"_s + derived;
    QTest::newRow("second name line") << u"recipient"_s << u"NAME_02=Typed"_s << u"EMP:NAME_02"_s + derived;
    QTest::newRow("slip's country id")
        << u"recipient"_s << u"PDL_COUNTRY=1"_s
        << u"EMP:PDL_COUNTRY is set with its code: give COUNTRY_CODE instead."_s;
    // A null message marks a value that must be taken and read back unchanged.
    QTest::newRow("a year of the buttons") << u"payer"_s << u"YEAR=2009"_s << QString();
    QTest::newRow("a year no button offers")
        << u"payer"_s << u"YEAR=2010"_s
        << u"PYR:YEAR takes one of the values its form offers: 2007, 2008, 2009."_s;
    // Text that is no number gets the same answer as a number outside the list, so it must not be
    // turned into 0 silently.
    QTest::newRow("no year at all")
        << u"payer"_s << u"YEAR=abc"_s
        << u"PYR:YEAR takes one of the values its form offers: 2007, 2008, 2009."_s;
    // The ends of the lists are tried as well as values beyond them: 4 is the last filing method,
    // 0 the first summary type.
    QTest::newRow("the last filing method") << u"payer"_s << u"FILINGMETHOD=4"_s << QString();
    QTest::newRow("a filing method the list lacks")
        << u"payer"_s << u"FILINGMETHOD=9"_s
        << u"PYR:FILINGMETHOD takes one of the values its form offers: 1, 2, 3, 4."_s;
    QTest::newRow("the first summary type") << u"payer"_s << u"SUMMARYTYPE=0"_s << QString();
    QTest::newRow("a summary type the list lacks")
        << u"payer"_s << u"SUMMARYTYPE=9"_s
        << u"PYR:SUMMARYTYPE takes one of the values its form offers: 0, 1, 2."_s;
    QTest::newRow("payer in French") << u"payer"_s << u"LANGUAGEISFRENCH=1"_s << QString();
    QTest::newRow("a language the list lacks")
        << u"payer"_s << u"LANGUAGEISFRENCH=7"_s
        << u"PYR:LANGUAGEISFRENCH takes one of the values its form offers: 0, 1."_s;
    QTest::newRow("a check box is 0 or 1")
        << u"payer"_s << u"CONTACTDEFAULT=2"_s
        << u"PYR:CONTACTDEFAULT takes one of the values its form offers: 0, 1."_s;
    // Ten digits fill the field exactly; the next row has one more and must be refused, not cut
    // short.
    QTest::newRow("a telephone of the picture's ten digits")
        << u"payer"_s << u"CONTACTPHONE=6045551234"_s << QString();
    QTest::newRow("a telephone of eleven digits")
        << u"payer"_s << u"CONTACTPHONE=16045551234"_s
        << u"PYR:CONTACTPHONE: This number takes at most 10 digits, not 11."_s;
    QTest::newRow("an extension of five digits")
        << u"payer"_s << u"CONTACTPHONEEXTN=12345"_s
        << u"PYR:CONTACTPHONEEXTN: This number takes at most 4 digits, not 5."_s;
    QTest::newRow("slip's correspondence in French")
        << u"recipient"_s << u"LANGUAGEISFRENCH=5"_s
        << u"EMP:LANGUAGEISFRENCH takes one of the values its form offers: 0, 1."_s;
    QTest::newRow("an initial is a letter")
        << u"recipient"_s << u"INITIAL_1=&"_s
        << u"EMP:INITIAL_1: Only a letter can go here, not “&” (U+0026) at "
           u"position 1."_s;
    // The rule for an initial is any letter, not just A to Z, so the accented capital goes in and
    // must come back as typed.
    QTest::newRow("an accented initial") << u"recipient"_s << u"INITIAL_1=É"_s << QString();
}

void TestCliEntryRules::valuesTheFormsOffer()
{
    QFETCH(QString, kind);
    QFETCH(QString, assignment);
    QFETCH(QString, message);
    // The record is read before and after the attempt, so that a refusal can be shown to have left
    // all its displayed fields alone.
    const QString before = cli({kind, u"show"_s, u"1"_s}).out;
    const CliRun run = cli({kind, u"set"_s, u"1"_s, assignment});
    const CliRun after = cli({kind, u"show"_s, u"1"_s});
    // Splits the assignment at its first equals sign: YEAR=2009 gives the name YEAR and the value
    // 2009, which show must then report.
    const qsizetype equals = assignment.indexOf(u'=');
    if (message.isEmpty()) {
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(after.field(assignment.left(equals)), assignment.mid(equals + 1));
        return;
    }
    QCOMPARE(run.exitCode, 1);
    // Equality, not containment: a second line or a stray warning on standard error fails the row.
    QCOMPARE(run.err, u"t4e-cli: "_s + message + u'\n');
    QCOMPARE(after.out, before);
    // Nor does a new record take it.
    const QStringList add = kind == u"payer" ? QStringList{u"payer"_s, u"add"_s}
                                             : QStringList{u"recipient"_s, u"add"_s, u"--payer"_s, u"1"_s};
    // set and add must give the same message, which keeps the rule from holding for one command
    // and not the other.
    QCOMPARE(cli(add + QStringList{assignment}).err, run.err);
}

void TestCliEntryRules::hostileValuesNeverMakeARejectedFile_data()
{
    QTest::addColumn<QString>("kind"); // "payer": payer 1 is changed; "recipient": a slip is added to it
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QString>("refusal"); // at entry, or of the filing; empty: the filing is made
    QTest::addColumn<QString>("french");

    // The end of the message names the character and its place, counted from 1: in Ctl, U+0001,
    // Payer the control character is the fourth.
    const QString control = u"Control characters (tabs, line breaks and the like) cannot be stored here: "_s;
    QTest::newRow("C0 control in the payer's name")
        << u"payer"_s << QStringList{u"SLIPNAME_01=Ctl\u0001Payer"_s}
        << u"PYR:SLIPNAME_01: "_s + control + u"U+0001 at position 4."_s << u"U+0001 à la position 4"_s;
    QTest::newRow("line break in the payer's name")
        << u"payer"_s << QStringList{u"SLIPNAME_01=Two\nLines"_s}
        << u"PYR:SLIPNAME_01: "_s + control + u"U+000A at position 4."_s << u"U+000A à la position 4"_s;
    QTest::newRow("tab in the address")
        << u"payer"_s << QStringList{u"SLIPADDR_01=1\tMain"_s}
        << u"PYR:SLIPADDR_01: "_s + control + u"U+0009 at position 2."_s << u"caractères de commande"_s;
    // U+0085 is a control character from the range above ASCII, so a test for codes below 32 alone
    // would let it through.
    QTest::newRow("C1 control in the city")
        << u"payer"_s << QStringList{u"SLIPCITY=\u0085"_s}
        << u"PYR:SLIPCITY: "_s + control + u"U+0085 at position 1."_s << u"U+0085"_s;
    QTest::newRow("line break in a surname")
        << u"recipient"_s << QStringList{u"SURNAME_1=A\nB"_s, u"BOX15=1"_s}
        << u"EMP:SURNAME_1: "_s + control + u"U+000A at position 2."_s << u"U+000A"_s;
    QTest::newRow("DEL in a given name")
        << u"recipient"_s << QStringList{u"SURNAME_1=Roy"_s, u"GIVEN_1=x\u007F"_s, u"BOX15=1"_s}
        << u"EMP:GIVEN_1: "_s + control + u"U+007F at position 2."_s << u"U+007F"_s;
    QTest::newRow("an ampersand for an initial")
        << u"recipient"_s << QStringList{u"SURNAME_1=Roy"_s, u"INITIAL_1=&"_s, u"BOX15=1"_s}
        << u"EMP:INITIAL_1: Only a letter can go here, not “&” (U+0026) at position 1."_s
        << u"Seule une lettre"_s;
    // The message speaks of what the return must carry, so it belongs to the filing: a blank name
    // can be stored, but not filed.
    QTest::newRow("a payer without a name")
        << u"payer"_s << QStringList{u"SLIPNAME_01="_s, u"SLIPNAME_02="_s}
        << u"The summary of payer 1: SLIPNAME_01 is blank, and the return must carry it."_s
        << u"Le sommaire du payeur 1 : SLIPNAME_01 est vide"_s;
    QTest::newRow("a recipient without any name")
        << u"recipient"_s << QStringList{u"SURNAME_1="_s, u"GIVEN_1="_s, u"INITIAL_1="_s, u"BOX15=1"_s}
        << u"SURNAME_1 is blank, and the return must carry it."_s << u"SURNAME_1 est vide"_s;
    // A given name does not make up for a missing surname, so the message is the same as with no
    // name at all.
    QTest::newRow("a given name without a surname")
        << u"recipient"_s << QStringList{u"GIVEN_1=Anne"_s, u"BOX15=1"_s}
        << u"SURNAME_1 is blank, and the return must carry it."_s << u"SURNAME_1 est vide"_s;
    // The character refused in SLIPNAME_01 is allowed in MEMO, so the control-character rule
    // depends on the field.
    QTest::newRow("line breaks in the notes are the notes'")
        << u"payer"_s << QStringList{u"MEMO=one\ntwo"_s} << QString() << QString();
    // Less-than, ampersand and quote would break the XML if copied as they are. The schema check
    // at the end of the test is what proves the escaping.
    QTest::newRow("markup characters are written escaped")
        << u"recipient"_s << QStringList{u"SURNAME_1=<Roy & \"Fils\">"_s, u"INITIAL_1=Ö"_s, u"BOX15=1"_s}
        << QString() << QString();
}

// Every hostile value is refused where it is typed, or stops the filing
// with its message before any file changes, or gives a file the
// authority's schema accepts: never a rejected file reported as made.
void TestCliEntryRules::hostileValuesNeverMakeARejectedFile()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, assignments);
    QFETCH(QString, refusal);
    QFETCH(QString, french);
    // A good filing comes first, so that there are files whose change could be noticed. Its digest
    // is taken before the hostile value goes in.
    QCOMPARE(cli({u"file"_s, u"--payers"_s, u"all"_s}).exitCode, 0);
    const QByteArray earlier = filingFiles();

    const QStringList entry = kind == u"payer"
                                  ? QStringList{u"payer"_s, u"set"_s, u"1"_s} + assignments
                                  : QStringList{u"recipient"_s, u"add"_s, u"--payer"_s, u"1"_s} + assignments;
    const CliRun entered = cli(entry);
    // First way out: the value is refused at entry. A row that expects acceptance fails here too,
    // since its empty refusal cannot equal the program's message.
    if (entered.exitCode != 0) {
        QCOMPARE(entered.exitCode, 1);
        QCOMPARE(entered.err, u"t4e-cli: "_s + refusal + u'\n');
        // The refused entry stored nothing, so the same command can be repeated in French and must
        // be refused again.
        const CliRun inFrench = cli(QStringList{u"--lang"_s, u"fr"_s} + entry);
        QVERIFY2(inFrench.err.contains(french), qPrintable(inFrench.err));
        return;
    }
    const CliRun filed = cli({u"file"_s, u"--payers"_s, u"all"_s});
    // Second way out: the value was stored and the filing must stop. Should the filing succeed
    // after all, the exit code check fails the row.
    if (!refusal.isEmpty()) {
        QCOMPARE(filed.exitCode, 1);
        QVERIFY2(filed.err.contains(refusal), qPrintable(filed.err));
        QVERIFY(filed.err.contains(u"No file was written"_s) || filed.err.contains(u"fill it in"_s));
        // Standard output carries the path of a finished filing, so it must be empty when none was
        // made.
        QVERIFY(filed.out.isEmpty());
        QCOMPARE(filingFiles(), earlier);
        const CliRun inFrench = cli({u"--lang"_s, u"fr"_s, u"file"_s, u"--payers"_s, u"all"_s});
        QCOMPARE(inFrench.exitCode, 1);
        QVERIFY2(inFrench.err.contains(french), qPrintable(inFrench.err));
        // The digest is compared again because the French run was another attempt at filing.
        QCOMPARE(filingFiles(), earlier);
        return;
    }
    // Third way out: the filing is made, and its file must satisfy the schema.
    QVERIFY2(filed.exitCode == 0, qPrintable(filed.err));
    QProcess lint;
    lint.start(u"xmllint"_s,
               {u"--noout"_s, u"--schema"_s, QStringLiteral(T4E_CRA_SCHEMA_DIR "/layout-topologie.xsd"),
                filed.out.trimmed()});
    // This is also false when xmllint cannot be started, so a machine without it fails the test
    // instead of skipping it.
    QVERIFY(lint.waitForFinished(60000));
    QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
}

void TestCliEntryRules::messagesSayWhatIsWanted_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    const QStringList slip{u"recipient"_s, u"set"_s, u"1"_s};
    // 1046454286 has ten digits, one more than a SIN holds.
    QTest::newRow("a ten-digit SIN") << slip + QStringList{u"SIN_1=1046454286"_s}
                                     << u"EMP:SIN_1: This number takes at most 9 digits, not 10."_s
                                     << u"EMP:SIN_1 : Ce nombre prend au plus 9 chiffres, et non 10."_s;
    // The number has nine digits but eleven characters. The message therefore asks for digits
    // only, where a count would mislead.
    QTest::newRow("a SIN with its hyphens") << slip + QStringList{u"SIN_1=046-454-286"_s}
                                            << u"Type the number as digits only, at most 9 of them"_s
                                            << u"Tapez le nombre en chiffres seulement, au plus 9"_s;
    // The emoji follows the three letters of Roy, so it is at position 4. In a QString it takes
    // two code units, yet the message must show it as one character with one code.
    QTest::newRow("an emoji")
        << slip + QStringList{u"SURNAME_1=Roy\U0001F600"_s}
        << u"EMP:SURNAME_1: The character “\U0001F600” (U+1F600) at position 4 cannot be "
           u"stored: Windows-1252 does not hold it."_s
        << u"(U+1F600) à la position 4 ne peut pas être enregistré"_s;
    // The French message has a no-break space before the colon, written as an escape to make it
    // visible; an ordinary space would not match.
    QTest::newRow("an amount below the lowest")
        << slip + QStringList{u"BOX15=-999999999999"_s}
        << u"EMP:T4E_15_REGULARBENEFITS: The amount is too small: at least "
           u"-99,999.99."_s
        << u"Le montant est trop bas\u00A0: au moins -99,999.99."_s;
    QTest::newRow("a random number of three digits")
        << QStringList{u"file"_s, u"--payers"_s, u"all"_s, u"--random"_s, u"123"_s}
        << u"the random number must have eight digits, from 10000000 to 99999999, not 123"_s
        << u"le numéro au hasard doit avoir huit chiffres, de 10000000 à 99999999, et non 123"_s;
    // 12345678 does have eight digits and lies within the range, so it needs a message of its own
    // to explain the refusal.
    QTest::newRow("the random number before a draw")
        << QStringList{u"file"_s, u"--payers"_s, u"all"_s, u"--random"_s, u"12345678"_s}
        << u"12345678 is the one the window shows before a draw; leave out --random to have one drawn"_s
        << u"omettez --random pour en faire tirer un"_s;
}

void TestCliEntryRules::messagesSayWhatIsWanted()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, english);
    QFETCH(QString, french);
    const CliRun inEnglish = cli(arguments);
    // Refusals in both languages end with exit code 1. The first must leave the store as it was,
    // or the second run would not meet the same case.
    QCOMPARE(inEnglish.exitCode, 1);
    QVERIFY2(inEnglish.err.contains(english), qPrintable(inEnglish.err));
    // --lang is an option of the program as a whole and comes before the command.
    const CliRun inFrench = cli(QStringList{u"--lang"_s, u"fr"_s} + arguments);
    QCOMPARE(inFrench.exitCode, 1);
    QVERIFY2(inFrench.err.contains(french), qPrintable(inFrench.err));
}

T4E_TEST_GUILESS_MAIN(TestCliEntryRules)
#include "tst_clientryrules.moc"
