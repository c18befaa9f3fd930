/*
 * Works the CSV import window and export dialog through their own widgets and checks the texts,
 * the buttons and the stored slips. init comes first: it points the shared globals at a temporary
 * folder, adds a payer there and makes it the current one, which the windows then pick up from the
 * globals. The import has a fixed order of load, check and import, and changing the map makes a
 * new check necessary. The export tests look at what the dialog offers and whether it is accepted.
 */
#include "core/session/globals.h"
#include "core/session/languageswitch.h"
#include "core/session/storelocations.h"
#include "core/store/recordfile.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "support/windowlook.h"
#include "widgets/csv/csvexportdialog.h"
#include "widgets/csv/csvimportwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

class TestCsvWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void importWindow_data();
    void importWindow();
    void exportDialog();
    void exportAsksBeforeReplacing_data();
    void exportAsksBeforeReplacing();

private:
    QStringList storedSurnames();
    std::unique_ptr<QTemporaryDir> m_dir;
    qint64 m_payer = 0;
};

// Gives each test an empty store with a single payer. The globals are shared by the whole process,
// so they are replaced in full here and nothing set by the test before remains.
void TestCsvWindows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Keeps its final slash because the file names are appended to it directly.
    const QString data = m_dir->filePath(u"data/"_s);
    QDir().mkpath(data);
    QDir().mkpath(m_dir->filePath(u"work"_s));
    for (const QString &name : {u"English.TPS"_s, u"French.TPS"_s})
        QVERIFY(
            QFile::copy(QStringLiteral(T4E_SHIPPED_PATH) + u'/' + name, m_dir->filePath(u"work/"_s) + name));
    Globals values;
    values.programDir = m_dir->filePath(u"work/"_s);
    values.dataPath = data;
    values.fileParent = data + u"T4EP080.TPS"_s;
    values.fileChild = data + u"T4EC080.TPS"_s;
    values.defaultProv = u"ON"_s;
    values.defaultProvPDL = 187;
    values.defaultCountry = u"CAN"_s;
    values.defaultCountryPDL = 4;
    // Must come before the store is opened: currentStoreLocations takes no argument and gets the
    // paths from these globals.
    SharedGlobals::instance().reset(values);
    RecordStore store(currentStoreLocations());
    RecordFile *payers = store.open(FileLabel::Payer);
    QVERIFY(payers);
    Record payer(payers->layout());
    applyStartingValues(payer, u"2008"_s);
    payer.setText(pyr::SLIPNAME_01, u"Window Ltd");
    QVERIFY(payers->insert(payer));
    m_payer = payer.number(pyr::AUTOINC);
    // A second step, since the payer's number is known only after the insert. It has to be done
    // before a window is built, as the import window shows the current payer's name.
    SharedGlobals::instance().update([this](Globals &g) {
        g.currentPayer = qint32(m_payer);
        g.currentPayerName = u"Window Ltd"_s;
    });
}

// Window translations hold for the whole application, so after the French row they would stay on
// for the tests that follow. This runs even when a test fails halfway.
void TestCsvWindows::cleanup()
{
    installWindowTranslations(Language::English);
}

// Opens a store of its own, so it can be called while a window is still open and shows what has
// reached the files by then.
QStringList TestCsvWindows::storedSurnames()
{
    RecordStore store(currentStoreLocations());
    RecordFile *slips = store.open(FileLabel::Employee);
    QStringList names;
    slips->walk(*slips->layout().key(u"KeyPayer"), {m_payer}, [&names](const Record &slip) {
        names << slip.clippedText(emp::SURNAME_1);
        return true;
    });
    return names;
}

void TestCsvWindows::importWindow_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("notRead");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("imported");

    // After the check one row of two can be imported. The last text expects both, because by then
    // the SIN column is no longer read.
    QTest::newRow("English") << false << u"Import from CSV"_s << u"(not read)"_s
                             << u"Rows read: 2, to import: 1, refused: 1. Nothing was written."_s
                             << u"Line 3, column 3 (SIN): SIN and GST validation: This number is not valid."_s
                             << u"Rows read: 2, imported: 2, refused: 0."_s;
    QTest::newRow("French")
        << true << u"Importer depuis un fichier CSV"_s << u"(non lue)"_s
        << u"Lignes lues : 2, à importer : 1, refusées : 1. Rien n'a été écrit."_s
        << u"Ligne 3, colonne 3 (SIN) : SIN and GST validation : This number is not valid."_s
        << u"Lignes lues : 2, importées : 2, refusées : 0."_s;
}

// The guessed map, one column changed, the check, the import.
void TestCsvWindows::importWindow()
{
    QFETCH(bool, french);
    QFETCH(QString, title);
    QFETCH(QString, notRead);
    QFETCH(QString, checked);
    QFETCH(QString, refusal);
    QFETCH(QString, imported);
    // The language is set in the globals and in the translations, and both before the window is
    // built, so that its first texts are already in the right language.
    SharedGlobals::instance().update([french](Globals &g) { g.languageIsFrench = french; });
    installWindowTranslations(french ? Language::French : Language::English);
    const QString path = m_dir->filePath(u"slips.csv"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The second row has a SIN that fails its check, and no field matches Department. The file
    // therefore gives one refusal and one column that is not read.
    file.write("Surname,Given name,SIN,Box "
               "15,Department\r\nRoy,Ann,0,10.00,Sales\r\nBad,Bo,123456789,5.00,Sales\r\n");
    // Closing writes out what is still buffered, so that loadFile finds the whole file.
    file.close();

    test::RecordingPresenter presenter;
    CsvImportWindow window;
    QCOMPARE(window.windowTitle(), title);
    QVERIFY(window.slipsChoice()->isChecked());
    QVERIFY(window.currentPayerOption()->isChecked());
    QVERIFY(window.currentPayerOption()->text().endsWith(u"Window Ltd"_s));
    QVERIFY(!window.checkButton()->isEnabled());
    window.loadFile(path);
    QCOMPARE(window.encodingLabel()->text(), u"UTF-8"_s);
    QCOMPARE(window.mapTable()->rowCount(), 5);
    // The table has one row for each column of the file. Row 1 is the given name, and its second
    // cell shows the value from the first record.
    QCOMPARE(window.mapTable()->item(1, 1)->text(), u"Ann"_s);
    QStringList guessed;
    for (int column = 0; column < 5; ++column)
        guessed << window.fieldChoice(column)->currentText();
    QCOMPARE(guessed,
             (QStringList{u"SURNAME_1"_s, u"GIVEN_1"_s, u"SIN_1"_s, u"T4E_15_REGULARBENEFITS"_s, notRead}));
    // Loading a file is not enough to import it; only a check turns this button on.
    QVERIFY(!window.importButton()->isEnabled());

    window.checkButton()->click();
    // The report has the summary on its first line and the refusals after it. value gives an empty
    // string for a line that is not there, so a short report fails the comparison and does not
    // crash.
    const QStringList report = window.reportView()->toPlainText().split(u'\n');
    QCOMPARE(report.value(0), checked);
    QVERIFY2(report.value(1).startsWith(refusal), qPrintable(report.value(1)));
    QVERIFY(window.importButton()->isEnabled());
    // The check is a dry run, so not even the good row is stored yet.
    QVERIFY(storedSurnames().isEmpty());
    test::saveLook(window, french ? u"csv-import-fr"_s : u"csv-import-en"_s);

    // The SIN column left out: the map must be checked again before it imports.
    window.fieldChoice(2)->setCurrentIndex(window.fieldChoice(2)->findText(notRead));
    QVERIFY(!window.importButton()->isEnabled());
    window.checkButton()->click();
    QVERIFY(window.importButton()->isEnabled());
    // With the SIN column left out, 123456789 is no longer looked at, and the row refused before
    // is now imported too.
    window.importButton()->click();
    QCOMPARE(window.reportView()->toPlainText(), imported);
    // Turned off after the import, so a second click cannot add the same slips again.
    QVERIFY(!window.importButton()->isEnabled());
    QCOMPARE(storedSurnames(), (QStringList{u"Roy"_s, u"Bad"_s}));
    QVERIFY(presenter.shown.isEmpty());
}

// Reads the choice without showing the dialog or exporting. Exporting payers takes in the whole
// list, which the payer number 0 stands for.
void TestCsvWindows::exportDialog()
{
    CsvExportDialog dialog;
    QVERIFY(dialog.slipsChoice()->isChecked());
    QVERIFY(dialog.currentPayerChoice()->isChecked());
    dialog.allPayersChoice()->setChecked(true);
    dialog.payersChoice()->setChecked(true);
    const CsvExportChoice choice = dialog.choice();
    QCOMPARE(choice.kind, CsvKind::Payers);
    QCOMPARE(choice.payer, 0);
    QVERIFY(choice.path.endsWith(u"t4e.csv"_s));
    test::saveLook(dialog, u"csv-export-en"_s);
}

// The answers are handed to the presenter in place of a user, and the number of questions shows
// whether the dialog asked at all. A new file must go through without a question.
void TestCsvWindows::exportAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QList<MessageButton>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("new file") << false << QList<MessageButton>{} << 0 << true;
    QTest::newRow("existing file, replaced") << true << QList<MessageButton>{MessageButton::Yes} << 1 << true;
    QTest::newRow("existing file, kept") << true << QList<MessageButton>{MessageButton::No} << 1 << false;
}

// A file typed into the entry that exists already is replaced only when the
// user says so; No is the default.
void TestCsvWindows::exportAsksBeforeReplacing()
{
    QFETCH(bool, exists);
    QFETCH(QList<MessageButton>, answers);
    QFETCH(int, questions);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"out.csv"_s);
    // The file is closed at the end of this block, so it is on disk before the dialog looks for
    // it.
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept\n");
    }
    test::RecordingPresenter presenter;
    // Set before the click, because the question is asked and answered while click is still
    // running.
    presenter.answers = {answers.begin(), answers.end()};
    CsvExportDialog dialog;
    dialog.fileEntry()->setText(path);
    dialog.exportButton()->click();
    QCOMPARE(presenter.shown.size(), questions);
    // Without a question the list is empty, and first must not be called on it.
    if (questions)
        QCOMPARE(presenter.shown.first().defaultButton, MessageButton::No);
    // A dialog that was never accepted has the result Rejected, so the row that keeps the file
    // needs no step to close it.
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
}

T4E_TEST_MAIN(TestCsvWindows)
#include "tst_csvwindows.moc"
