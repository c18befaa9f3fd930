/*
 * Tests how the print choices for government forms and mailing labels are read from and written to
 * an ini file, and the names shown for them. Each test starts with an empty temporary directory,
 * writes the raw bytes it needs, and then reads them through the settings functions or compares
 * the file byte for byte after a save. The expected values fix the rules for defaults, for damaged
 * or out-of-range entries, and for leaving alone the keys and sections that belong to others. The
 * tables for trays, form types, paper and label stocks are checked directly, without a file.
 */
#include "core/printsettings/formprintsettings.h"
#include "core/printsettings/labelprintsettings.h"
#include "core/printsettings/printnames.h"
#include "core/session/inifile.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// These types are columns in the data functions below. CopySet is not declared here, which is why
// its values travel as int.
Q_DECLARE_METATYPE(t4e::FormCode)
Q_DECLARE_METATYPE(t4e::LabelCode)
Q_DECLARE_METATYPE(t4e::TrayNaming)

// The print settings as "Tilvo.ini" keeps them: keys, defaults, what a
// damaged entry reads as, the names the windows show.
class TestPrintSettings : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test function and again before each data row, so no row sees a
    // file written by another.
    void init();

    void formDefaults_data();
    void formDefaults();
    void formRoundTripKeepsOtherPrograms();
    void formValuesAsTheFileHoldsThem_data();
    void formValuesAsTheFileHoldsThem();
    void jobReadsWhatWasSaved();
    void paperFollowsTheFormType_data();
    void paperFollowsTheFormType();

    void trayNames_data();
    void trayNames();
    void formTypeAndPaperNames();

    void labelDefaults_data();
    void labelDefaults();
    void labelKeysOfEachKind_data();
    void labelKeysOfEachKind();
    void labelValuesAsTheFileHoldsThem();
    void labelStocks();

    void previewSwitches();

private:
    QString m_path;
    // Owns the directory that m_path points into. Replacing or destroying it deletes the directory
    // with the ini file inside.
    std::unique_ptr<QTemporaryDir> m_dir;

    void writeFile(const QByteArray &bytes) const;
    QByteArray fileBytes() const;
};

void TestPrintSettings::init()
{
    // The assignment drops the previous row's directory. The ini file itself is not created, so a
    // test that writes nothing reads a missing file and gets the defaults.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"Tilvo.ini"_s);
}

// Replaces the whole file with the given bytes. A failed check in here returns only from this
// helper, so the calling test runs on, though it is already marked as failed.
void TestPrintSettings::writeFile(const QByteArray &bytes) const
{
    QFile file(m_path);
    // Opened without text mode, so line endings reach the file as given. The round-trip test
    // depends on that for its "\r\n".
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray TestPrintSettings::fileBytes() const
{
    QFile file(m_path);
    // A file that cannot be opened gives empty bytes, which then fail the caller's comparison with
    // the expected text.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// --- government forms --------------------------------------------------------

void TestPrintSettings::formDefaults_data()
{
    QTest::addColumn<FormCode>("code");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("formType");
    // This is how many form types the kind offers, while the column before it is the type chosen
    // when the file names none.
    QTest::addColumn<int>("formTypes");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("disabledCopy");
    // Slips start with type 2 although they list two types, and their list is not editable. The
    // other two kinds start with type 1.
    QTest::newRow("slips") << FormCode::T4ESlips << u"T4E slips"_s << u"Printing T4E Slips"_s << 2 << 2
                           << false << int(CopySet::Government);
    QTest::newRow("summary") << FormCode::T4Summary << u"T4 summary"_s << u"Printing T4 Summary Forms"_s << 1
                             << 2 << true << int(CopySet::Employee);
    QTest::newRow("consent") << FormCode::ConsentForms << u"T1013-T4"_s << u"Printing Consent Forms"_s << 1
                             << 1 << false << int(CopySet::Employee);
}

void TestPrintSettings::formDefaults()
{
    QFETCH(FormCode, code);
    QFETCH(QString, section);
    QFETCH(QString, title);
    QFETCH(int, formType);
    QFETCH(int, formTypes);
    QFETCH(bool, editable);
    QFETCH(int, disabledCopy);
    const FormKind &kind = formKind(code);
    QCOMPARE(kind.code, code);
    QCOMPARE(kind.section, section);
    QCOMPARE(kind.title, title);
    QCOMPARE(kind.formTypes.size(), formTypes);
    QCOMPARE(kind.listEditable, editable);
    QCOMPARE(int(kind.disabledCopy), disabledCopy);

    // Another kind's section is not this one's.
    writeFile("[Other]\nGovt=1\nFormType=2\nPrinter=Elsewhere\nPaperTray=1\n");
    // The file has a full set of entries, but under another section name, so the values must come
    // from the defaults: no copies, the kind's own form type, the printer passed in, and tray 265.
    const FormPrintSettings values = readFormPrintSettings(IniFile(m_path), kind, u"Office Laser"_s);
    QCOMPARE(values.copies, (std::array<bool, 5>{}));
    QVERIFY(!values.anyCopy());
    QCOMPARE(values.formType, formType);
    QCOMPARE(values.printer, u"Office Laser"_s);
    QCOMPARE(values.paperTray, 265);
}

void TestPrintSettings::formRoundTripKeepsOtherPrograms()
{
    // The starting file holds what a save could spoil: a comment line, "\r\n" line endings, a key
    // unknown to the settings, a "govt" in lower case, and a section after the one being written.
    const QByteArray before = "; written by the office's other programs\r\n"
                              "[Global]\r\nLanguage=1\r\nPreviewFormsT4E=0\r\n\r\n"
                              "[T4E slips]\r\nTheirKey=keep me\r\ngovt=0\r\n\r\n"
                              "[T4 summary]\r\nGovt=1\r\n";
    writeFile(before);
    IniFile settings(m_path);
    // Copies that are not set here stay off, and the save writes them as 0 instead of leaving them
    // out: Rcpt, Payer and Extra all appear in the expected file.
    FormPrintSettings chosen;
    chosen.setCopy(CopySet::Government, true);
    chosen.setCopy(CopySet::Office, true);
    chosen.formType = 2;
    // The spaces around the name are dropped on saving, while the hyphen inside it stays.
    chosen.printer = u"  Front-Desk  "_s;
    chosen.paperTray = 11;
    QString error;
    QVERIFY2(writeFormPrintSettings(settings, formKind(FormCode::T4ESlips), chosen, &error),
             qPrintable(error));

    // The existing key keeps its spelling; the new ones follow the section's last key.
    QCOMPARE(fileBytes(),
             QByteArray("; written by the office's other programs\r\n"
                        "[Global]\r\nLanguage=1\r\nPreviewFormsT4E=0\r\n\r\n"
                        "[T4E slips]\r\nTheirKey=keep me\r\ngovt=1\r\nRcpt=0\r\nPayer=0\r\n"
                        "Office=1\r\nExtra=0\r\nFormType=2\r\nPrinter=Front-Desk\r\nPaperTray=11\r\n"
                        "\r\n[T4 summary]\r\nGovt=1\r\n"));
    // Apart from the trimmed printer name, what is read back must equal what was chosen. The
    // fallback "Other" must not show up, since the section now names a printer.
    FormPrintSettings expected = chosen;
    expected.printer = u"Front-Desk"_s;
    QCOMPARE(readFormPrintSettings(settings, formKind(FormCode::T4ESlips), u"Other"_s), expected);
    // The summary's section was left as it was.
    QCOMPARE(readFormPrintSettings(settings, formKind(FormCode::T4Summary), u"Other"_s).copies,
             (std::array<bool, 5>{true, false, false, false, false}));
}

void TestPrintSettings::formValuesAsTheFileHoldsThem_data()
{
    QTest::addColumn<FormCode>("code");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<int>("formType");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("paperTray");
    QTest::addColumn<bool>("government");

    // Five characters longer than the 80 that are kept of a printer name, so the row can tell a
    // cut name from a whole one.
    const QByteArray longName = QByteArray(85, 'P');
    // The summary offers types 1 and 2, so 2 is accepted. In the next two rows, 3 is not offered
    // and "2x" is not a number, and both fall back to the default of 1.
    QTest::newRow("summary's other entry")
        << FormCode::T4Summary << QByteArray("FormType=2") << 2 << u"Default"_s << 265 << false;
    QTest::newRow("no such entry") << FormCode::T4Summary << QByteArray("FormType=3") << 1 << u"Default"_s
                                   << 265 << false;
    QTest::newRow("damaged entry") << FormCode::T4Summary << QByteArray("FormType=2x") << 1 << u"Default"_s
                                   << 265 << false;
    // The slips' list cannot change: plain paper is what their job prints.
    QTest::newRow("slips on government forms")
        << FormCode::T4ESlips << QByteArray("FormType=1") << 2 << u"Default"_s << 265 << false;
    // A tray is not checked against the known codes, so a number that no list names survives
    // reading instead of turning into 265.
    QTest::newRow("unknown tray kept")
        << FormCode::T4ESlips << QByteArray("PaperTray=5001") << 2 << u"Default"_s << 5001 << false;
    // An entry that is present but empty counts as a choice: the result is an empty name, not the
    // default passed in.
    QTest::newRow("empty printer") << FormCode::T4ESlips << QByteArray("Printer=") << 2 << QString() << 265
                                   << false;
    QTest::newRow("long printer name")
        << FormCode::T4ESlips << QByteArray("Printer=" + longName) << 2 << QString(80, u'P') << 265 << false;
    // Any number other than 0 should not be assumed to be refused: 2 reads as on here, while the
    // text "yes" in the next row reads as off.
    QTest::newRow("switch of another program")
        << FormCode::T4ESlips << QByteArray("Govt=2") << 2 << u"Default"_s << 265 << true;
    QTest::newRow("damaged switch") << FormCode::T4ESlips << QByteArray("Govt=yes") << 2 << u"Default"_s
                                    << 265 << false;
}

void TestPrintSettings::formValuesAsTheFileHoldsThem()
{
    QFETCH(FormCode, code);
    QFETCH(QByteArray, section);
    QFETCH(int, formType);
    QFETCH(QString, printer);
    QFETCH(int, paperTray);
    QFETCH(bool, government);
    const FormKind &kind = formKind(code);
    // The row's entry goes under the kind's own section name, so the same table can serve
    // different forms. Keys it does not mention take their defaults.
    writeFile("[" + kind.section.toUtf8() + "]\n" + section + "\n");
    const FormPrintSettings values = readFormPrintSettings(IniFile(m_path), kind, u"Default"_s);
    QCOMPARE(values.formType, formType);
    QCOMPARE(values.printer, printer);
    QCOMPARE(values.paperTray, paperTray);
    QCOMPARE(values.copy(CopySet::Government), government);
}

// The job has its own reader, which takes the form type as saved. It gives 0 when nothing was
// saved, where the window's reader would give the default.
void TestPrintSettings::jobReadsWhatWasSaved()
{
    const FormKind &slips = formKind(FormCode::T4ESlips);
    // Never confirmed: no form type, so the job prints nothing.
    QCOMPARE(readFormJobSettings(IniFile(m_path), slips, u"Default"_s).formType, 0);
    writeFile("[T4E slips]\nFormType=1\nRcpt=1\nPrinter=Back\nPaperTray=2\n");
    const FormPrintSettings values = readFormJobSettings(IniFile(m_path), slips, u"Default"_s);
    // The same FormType=1 for slips reads as 2 through readFormPrintSettings, but the job's reader
    // keeps the 1.
    QCOMPARE(values.formType, 1);
    QVERIFY(values.copy(CopySet::Employee));
    QCOMPARE(values.printer, u"Back"_s);
    QCOMPARE(values.paperTray, 2);
}

void TestPrintSettings::paperFollowsTheFormType_data()
{
    QTest::addColumn<FormCode>("code");
    QTest::addColumn<int>("formType");
    QTest::addColumn<QString>("paper");
    QTest::newRow("slips") << FormCode::T4ESlips << 2 << u"Letter - White"_s;
    QTest::newRow("summary, government forms") << FormCode::T4Summary << 1 << u"Letter - Government"_s;
    QTest::newRow("summary, plain paper") << FormCode::T4Summary << 2 << u"Letter - White"_s;
    // Type 1 does not by itself mean government paper: the summary uses it for that, while the
    // consent form gives white paper. The kind and the type decide together.
    QTest::newRow("consent") << FormCode::ConsentForms << 1 << u"Letter - White"_s;
}

void TestPrintSettings::paperFollowsTheFormType()
{
    QFETCH(FormCode, code);
    QFETCH(int, formType);
    QFETCH(QString, paper);
    QCOMPARE(paperName(formKind(code).paperFor(formType)).english, paper);
}

// --- names -------------------------------------------------------------------

void TestPrintSettings::trayNames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<TrayNaming>("naming");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    // The eight codes with the same name in both namings. The loop below makes two rows of each,
    // so a new tray needs one entry here.
    const struct
    {
        int code;
        const char16_t *english;
        const char16_t *french;
    } named[] = {{1, u"Upper tray", u"Tiroir du haut"},    {2, u"Lower tray", u"Tiroir du bas"},
                 {3, u"Middle tray", u"Tiroir du centre"}, {4, u"Manual feed", u"Alimentation manuelle"},
                 {7, u"Automatic", u"Automatique"},        {8, u"Tractor feed", u"Alimentation continue"},
                 {11, u"Large bin", u"Grand bac"},         {265, u"Auto select", u"Choix automatique"}};
    for (const auto &tray : named) {
        for (const TrayNaming naming : {TrayNaming::Forms, TrayNaming::Labels}) {
            QTest::addRow("%d %s", tray.code, naming == TrayNaming::Forms ? "forms" : "labels")
                << tray.code << naming << QString::fromUtf16(tray.english) << QString::fromUtf16(tray.french);
        }
    }
    // Code 15 is where the namings part: forms call it unknown, while labels show it as the
    // automatic choice.
    QTest::newRow("15, forms") << 15 << TrayNaming::Forms << u"Unknown"_s << u"INCONNU"_s;
    QTest::newRow("15, labels") << 15 << TrayNaming::Labels << u"Auto select"_s << u"Choix automatique"_s;
    // Includes the neighbours of 265, gaps between the named codes, a negative number and a large
    // one, so only exact matches may get a name. The English text differs in case between forms
    // and labels, and the French does not.
    for (const int unknown : {0, 5, 9, 14, 264, 266, -1, 100000}) {
        QTest::addRow("%d forms", unknown) << unknown << TrayNaming::Forms << u"Unknown"_s << u"INCONNU"_s;
        QTest::addRow("%d labels", unknown) << unknown << TrayNaming::Labels << u"UNKNOWN"_s << u"INCONNU"_s;
    }
}

void TestPrintSettings::trayNames()
{
    QFETCH(int, code);
    QFETCH(TrayNaming, naming);
    QFETCH(QString, english);
    QFETCH(QString, french);
    const BilingualText name = trayName(code, naming);
    QCOMPARE(name.in(Language::English), english);
    QCOMPARE(name.in(Language::French), french);
}

void TestPrintSettings::formTypeAndPaperNames()
{
    QCOMPARE(formTypeName(FormType::LaserGovernment).french, u"Gouvernement-Laser"_s);
    QCOMPARE(formTypeName(FormType::LaserPlainPaper).french, u"Papier ordinaire-Laser"_s);
    QCOMPARE(paperName(Paper::LetterWhite).french, u"Blanc-Format lettre"_s);
    QCOMPARE(paperName(Paper::LetterGovernment).french, u"Gouvernement - lettre"_s);
    QCOMPARE(formTypeName(FormType::LaserGovernment).english, u"Laser-Government"_s);
    QCOMPARE(formTypeName(FormType::LaserPlainPaper).english, u"Laser-Plain Paper"_s);
}

// --- labels ------------------------------------------------------------------

void TestPrintSettings::labelDefaults_data()
{
    QTest::addColumn<LabelCode>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("extras");
    // Only the payer kind offers extra labels, which decides whether PayerQty is written and read
    // at all.
    QTest::newRow("payers") << LabelCode::PayerLabels << u"Mailing Labels - Payer"_s << true;
    QTest::newRow("recipients") << LabelCode::RecipientLabels << u"Mailing Labels - Recipient"_s << false;
}

void TestPrintSettings::labelDefaults()
{
    QFETCH(LabelCode, code);
    QFETCH(QString, title);
    QFETCH(bool, extras);
    const LabelKind &kind = labelKind(code);
    QCOMPARE(kind.title, title);
    QCOMPARE(kind.extrasOffered, extras);
    const LabelPrintSettings values = readLabelPrintSettings(IniFile(m_path), kind, u"Labeller"_s);
    // In order, the fields are the chosen labels, all labels, extra labels, labels to skip, the
    // stock type, the printer and the tray. With no file they are off, zero, type 1, the printer
    // passed in and 265.
    QCOMPARE(values, (LabelPrintSettings{false, false, 0, 0, 1, u"Labeller"_s, 265}));
    QVERIFY(!values.anyLabels());
}

void TestPrintSettings::labelKeysOfEachKind_data()
{
    QTest::addColumn<LabelCode>("code");
    QTest::addColumn<QByteArray>("written");
    // The on and off keys carry the kind's own prefix, but SkipQty, FormType, Printer and
    // PaperTray are the same for both kinds in one section. Saving one kind therefore changes
    // those values for the other.
    QTest::newRow("payers") << LabelCode::PayerLabels
                            << QByteArray(
                                   "[Labels]\nLaserXpos=40\nPayerT4E=1\nPayerAll=0\nPayerQty=5\nSkipQty=3\n"
                                   "FormType=2\nPrinter=Labeller\nPaperTray=4\n");
    QTest::newRow("recipients") << LabelCode::RecipientLabels
                                << QByteArray("[Labels]\nLaserXpos=40\nRcptT4E=1\nRcptAll=0\nSkipQty=3\n"
                                              "FormType=2\nPrinter=Labeller\nPaperTray=4\n");
}

void TestPrintSettings::labelKeysOfEachKind()
{
    QFETCH(LabelCode, code);
    QFETCH(QByteArray, written);
    // LaserXpos is an alignment offset in the same section, which saving the print choices must
    // leave in place.
    writeFile("[Labels]\nLaserXpos=40\n");
    const LabelKind &kind = labelKind(code);
    IniFile settings(m_path);
    // Asks for 5 extras for both kinds, although only one of them can store the number.
    const LabelPrintSettings chosen{true, false, 5, 3, 2, u"Labeller"_s, 4};
    QString error;
    QVERIFY2(writeLabelPrintSettings(settings, kind, chosen, &error), qPrintable(error));
    QCOMPARE(fileBytes(), written);
    // For recipients the 5 is never written, so it reads back as 0 and the expected value has to
    // follow.
    LabelPrintSettings expected = chosen;
    if (!kind.extrasOffered)
        expected.extras = 0;
    QCOMPARE(readLabelPrintSettings(settings, kind, u"Other"_s), expected);
}

void TestPrintSettings::labelValuesAsTheFileHoldsThem()
{
    // One file serves both kinds, so each must pick out its own keys: PayerT4E sets only the
    // payers' first switch and RcptAll only the recipients' second.
    writeFile("[Labels]\nPayerT4E=1\nRcptAll=1\nPayerQty=10000\nSkipQty=-2\nFormType=3\nPaperTray=15\n");
    const LabelPrintSettings payers =
        readLabelPrintSettings(IniFile(m_path), labelKind(LabelCode::PayerLabels), u"P"_s);
    // The numbers out of range return to their defaults and are not cut to the nearest limit:
    // 10000 extras and -2 skipped become 0, and stock type 3 becomes 1. Tray 15 is kept as it
    // stands.
    QCOMPARE(payers, (LabelPrintSettings{true, false, 0, 0, 1, u"P"_s, 15}));
    const LabelPrintSettings recipients =
        readLabelPrintSettings(IniFile(m_path), labelKind(LabelCode::RecipientLabels), u"P"_s);
    QCOMPARE(recipients, (LabelPrintSettings{false, true, 0, 0, 1, u"P"_s, 15}));
    QVERIFY(recipients.anyLabels());
    // Extra labels alone are enough to have something to print, even with both switches off.
    QVERIFY((LabelPrintSettings{false, false, 1, 0, 1, {}, 265}).anyLabels());
}

void TestPrintSettings::labelStocks()
{
    // The choices come as one string with "|" between them, in the same order as the table checked
    // below.
    QCOMPARE(labelStockChoices(), u"Avery 05261 - 4\" x 1\"|Avery 05260 - 2 5/8\" x 1\""_s);
    // The namespace is spelled out because the test method has the same name and would otherwise
    // hide the function.
    QCOMPARE(t4e::labelStocks().at(0).perSheet, 20);
    QCOMPARE(t4e::labelStocks().at(1).perSheet, 30);
}

void TestPrintSettings::previewSwitches()
{
    // With no file, both previews are on, so a preview is skipped only when its entry says so.
    PreviewSwitches absent = readPreviewSwitches(IniFile(m_path));
    QVERIFY(absent.forms && absent.reports);
    writeFile("[Global]\nPreviewFormsT4E=0\nPreviewRprtsT4E=1\n");
    // The two switches are read separately: turning off the forms preview leaves the reports
    // preview on.
    const PreviewSwitches read = readPreviewSwitches(IniFile(m_path));
    QVERIFY(!read.forms);
    QVERIFY(read.reports);
}

T4E_TEST_APPLESS_MAIN(TestPrintSettings)
#include "tst_printsettings.moc"
