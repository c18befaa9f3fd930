/*
 * Opens the column selection window as a user would and checks what it reads from the settings
 * file, what it writes back and the texts it shows. Every test runs in a temporary program folder
 * made by init(), and finds the opened window among the visible top-level widgets. A choice
 * travels as a record number: 0 stands for the blank entry, and the keys Col_1 to Col_6 hold the
 * numbers as text. Language and globals belong to the whole process, so cleanup() has to put them
 * back as well as delete the windows and the folder.
 */
#include "core/reports/reconcolumns.h"
#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/languageswitch.h"
#include "core/session/startup.h"
#include "support/demoprogram.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"
#include "widgets/reports/reconcolumnsdialog.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// Declares Language as a meta-type, the form in which QTest keeps the cells of a data table, for
// the "language" column of texts_data().
Q_DECLARE_METATYPE(t4e::Language)

namespace {

// Opens the window without a parent and with an outcome handler that does nothing, then looks it
// up by type. The result is null when no such window is visible, so a caller must check it before
// use. With several visible the last one found would win, which is why a test may not leave its
// window behind for the next.
ReconColumnsDialog *openWindow()
{
    ReconColumnsDialog *found = nullptr;
    ReconColumnsDialog::open(nullptr, [](FormOutcome) {});
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // A hidden window is still listed as a top-level widget, so the type alone is not enough.
        if (auto *window = qobject_cast<ReconColumnsDialog *>(widget); window && window->isVisible())
            found = window;
    }
    return found;
}

// Gives the raw content, so that a comparison also notices a rewrite which leaves the values as
// they were. A file that cannot be opened gives "(no file)" and so differs from one that exists
// but is empty.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

} // namespace

// "Financial Data to be Reported": the six lists over the shipped Lookup
// file's reconciliation items, the choice read from "Tilvo.ini" and written
// back, its texts in both languages.
class TestReconColumnsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsHoldTheItemsInDescriptionOrder();
    void opensOnTheSavedChoice_data();
    void opensOnTheSavedChoice();
    void printWritesTheChoiceCancelWritesNothing_data();
    void printWritesTheChoiceCancelWritesNothing();
    void aChoiceThatCannotBeSavedKeepsTheWindowOpen();
    void texts_data();
    void texts();

private:
    // The folder is removed together with this object, so it has to outlive the windows that work
    // on the files in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<test::RecordingPresenter> m_presenter;
};

void TestReconColumnsDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(test::startProgramBelow(m_dir->path()));
    m_presenter = std::make_unique<test::RecordingPresenter>();
}

// Undoes a test in the reverse order of its making: windows first, then the language, then the
// presenter and the folder.
void TestReconColumnsDialog::cleanup()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<ReconColumnsDialog *>(widget))
            widget->deleteLater();
    }
    // deleteLater() only posts an event. Sending the deferred deletes here makes the windows go
    // now, while the presenter and the folder still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The French row of texts() switches the language of the process; without these two steps the
    // tests after it would run in French.
    applyStartLanguage();
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = false; });
    m_presenter.reset();
    m_dir.reset();
}

void TestReconColumnsDialog::listsHoldTheItemsInDescriptionOrder()
{
    ReconColumnsDialog *window = openWindow();
    QVERIFY(window);
    for (int i = 0; i < 6; ++i) {
        const QAbstractItemModel *model = window->columnList(i)->model();
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"Description"_s);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), u"Box"_s);
        // A blank entry first (no column), then the fourteen boxes.
        QCOMPARE(model->rowCount(), 15);
        QCOMPARE(model->index(0, 0).data().toString(), QString());
        QStringList descriptions;
        QStringList boxes;
        for (int row = 1; row < model->rowCount(); ++row) {
            descriptions << model->index(row, 0).data().toString();
            boxes << model->index(row, 1).data().toString();
        }
        // Equal descriptions may stand next to each other, hence <= 0. The whole list is printed
        // on failure, since one pair alone would not show where the order breaks.
        for (qsizetype row = 1; row < descriptions.size(); ++row)
            QVERIFY2(descriptions[row - 1].compare(descriptions[row], Qt::CaseInsensitive) <= 0,
                     qPrintable(descriptions.join(u" | "_s)));
        // The rows stand in description order, so the boxes are sorted before the comparison. They
        // are compared as text, which for two-digit numbers is also the numeric order.
        boxes.sort();
        QCOMPARE(boxes, QStringList({u"14"_s, u"15"_s, u"17"_s, u"18"_s, u"20"_s, u"21"_s, u"22"_s, u"23"_s,
                                     u"24"_s, u"26"_s, u"27"_s, u"30"_s, u"33"_s, u"36"_s}));
        // Sorting the boxes lost their link to the descriptions; this checks one pair on its own
        // row. The blank entry is not in `descriptions`, so its index 0 is model row 1, hence
        // total + 1.
        const int total = descriptions.indexOf(u"Total benefits paid"_s);
        QVERIFY(total >= 0);
        QCOMPARE(model->index(total + 1, 1).data().toString(), u"14"_s);
    }
}

void TestReconColumnsDialog::opensOnTheSavedChoice_data()
{
    QTest::addColumn<QStringList>("saved"); // "Col_1".."Col_6" as written in the file; "-" for none
    QTest::addColumn<QList<qint64>>("shown");
    QTest::newRow("nothing saved") << QStringList{u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s}
                                   << QList<qint64>{0, 0, 0, 0, 0, 0};
    // The columns do not exclude each other: item 502 may stand in columns 1 and 5. A written "0"
    // shows the blank entry just as a missing key does.
    QTest::newRow("two items, the same one twice")
        << QStringList{u"502"_s, u"-"_s, u"513"_s, u"-"_s, u"502"_s, u"0"_s}
        << QList<qint64>{502, 0, 513, 0, 502, 0};
    // A province's record, a record that does not exist and a damaged value
    // show the blank entry.
    QTest::newRow("not an item of the topic")
        << QStringList{u"183"_s, u"99999"_s, u"50x"_s, u"500"_s, u"-"_s, u"-"_s}
        << QList<qint64>{0, 0, 0, 500, 0, 0};
}

void TestReconColumnsDialog::opensOnTheSavedChoice()
{
    QFETCH(QStringList, saved);
    QFETCH(QList<qint64>, shown);
    IniFile settings(programSettingsPath());
    for (int i = 0; i < 6; ++i) {
        // "-" leaves the key out of the file instead of writing an empty value. The keys count
        // from 1, the lists from 0. All this must be in the file before the window opens and reads
        // it.
        if (saved[i] != u"-")
            QVERIFY(settings.setValue(kReconSection, u"Col_%1"_s.arg(i + 1), saved[i]));
    }
    ReconColumnsDialog *window = openWindow();
    QVERIFY(window);
    for (int i = 0; i < 6; ++i) {
        const QComboBox *list = window->columnList(i);
        // The number held and the text shown must agree: the text is empty exactly when the number
        // is 0.
        QCOMPARE(window->values()[std::size_t(i)], shown[i]);
        QCOMPARE(list->currentText().isEmpty(), shown[i] == 0);
    }
    // An unusable saved value becomes the blank entry without a message.
    QCOMPARE(m_presenter->shown.size(), 0);
}

void TestReconColumnsDialog::printWritesTheChoiceCancelWritesNothing_data()
{
    QTest::addColumn<bool>("print");
    QTest::newRow("Print") << true;
    QTest::newRow("Cancel") << false;
}

void TestReconColumnsDialog::printWritesTheChoiceCancelWritesNothing()
{
    QFETCH(bool, print);
    IniFile settings(programSettingsPath());
    // The same key name in another section shows that saving touches the section of this report
    // only.
    QVERIFY(settings.setValue(u"Other Program"_s, u"Col_1"_s, u"keep"_s));
    QVERIFY(settings.setValue(kReconSection, u"Col_1"_s, u"500"_s));
    QVERIFY(settings.setValue(kReconSection, u"Col_4"_s, u"511"_s));
    const QByteArray before = fileBytes(settings.path());

    // Shared with the handler, so it stays valid for as long as the window holds the handler, even
    // after this function has returned. openWindow() cannot be used here because its handler drops
    // the outcome.
    auto outcome = std::make_shared<FormOutcome>(FormOutcome::Open);
    ReconColumnsDialog::open(nullptr, [outcome](FormOutcome ended) { *outcome = ended; });
    ReconColumnsDialog *window = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<ReconColumnsDialog *>(widget); found && found->isVisible())
            window = found;
    }
    QVERIFY(window);
    // Column 1 emptied, column 2 given box 22, column 4 kept.
    window->columnList(0)->setCurrentIndex(0);
    QComboBox *second = window->columnList(1);
    // findText() gives -1 for a missing text and 0 would be the blank entry, so only a positive
    // index is a real item.
    const int incomeTax = second->findText(u"Income tax deducted"_s);
    QVERIFY(incomeTax > 0);
    second->setCurrentIndex(incomeTax);
    (print ? window->printButton() : window->cancelButton())->click();

    QCOMPARE(*outcome, print ? FormOutcome::Completed : FormOutcome::Cancelled);
    if (!print) {
        QCOMPARE(fileBytes(settings.path()), before);
        return;
    }
    // The saved choice was {500, 0, 0, 511, 0, 0}. Emptying column 1 and picking record 506 in
    // column 2 leaves {0, 506, 0, 511, 0, 0}.
    QCOMPARE(readReconColumns(settings), (ReconColumns{0, 506, 0, 511, 0, 0}));
    // Column 6 had no key before; saving writes all the same, with "0" for no choice.
    QCOMPARE(settings.value(kReconSection, u"Col_6"_s), u"0"_s);
    QCOMPARE(settings.value(u"Other Program"_s, u"Col_1"_s), u"keep"_s);
}

void TestReconColumnsDialog::aChoiceThatCannotBeSavedKeepsTheWindowOpen()
{
    ReconColumnsDialog *window = openWindow();
    QVERIFY(window);
    // Any entry but the blank one will do; the last check needs a value other than 0.
    window->columnList(2)->setCurrentIndex(3);
    // A folder where the settings file should be: it cannot be written.
    QFile::remove(programSettingsPath());
    QVERIFY(QDir().mkpath(programSettingsPath()));
    window->printButton()->click();
    // One message, and the window stays open with its outcome undecided and the choice still in
    // place, so the user loses nothing by the failed save.
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown[0].title, u"Settings Not Saved"_s);
    QVERIFY(window->isVisible());
    QCOMPARE(window->outcome(), FormOutcome::Open);
    QVERIFY(window->values()[2] != 0);
}

void TestReconColumnsDialog::texts_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("texts"); // title, explanation, Print, Cancel, the two headings
    QTest::newRow("English") << Language::English
                             << QStringList{u"Financial Data to be Reported"_s,
                                            u"This report has\na maximum of six\ncolumns of financial data"_s,
                                            u"&Print"_s,
                                            u"Cancel"_s,
                                            u"Description"_s,
                                            u"Box"_s};
    QTest::newRow("French") << Language::French
                            << QStringList{
                                   u"Données financières à imprimer"_s,
                                   u"Ce rapport compte\nau plus six\ncolonnes de données financières"_s,
                                   u"&Imprimer"_s,
                                   u"&Annuler"_s,
                                   u"Description"_s,
                                   u"Case"_s};
}

void TestReconColumnsDialog::texts()
{
    QFETCH(Language, language);
    QFETCH(QStringList, texts);
    // switchLanguage() takes no target language, so this counts on the test starting in English.
    // It comes before the opening because the texts of a newly opened window are what is tested.
    if (language == Language::French)
        switchLanguage();
    ReconColumnsDialog *window = openWindow();
    QVERIFY(window);
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    // With exactly one label in the window, labels[0] can only be the explanation.
    QCOMPARE(labels.size(), 1);
    const QAbstractItemModel *model = window->columnList(0)->model();
    QCOMPARE((QStringList{window->windowTitle(), labels[0]->text(), window->printButton()->text(),
                          window->cancelButton()->text(), model->headerData(0, Qt::Horizontal).toString(),
                          model->headerData(1, Qt::Horizontal).toString()}),
             texts);
}

T4E_TEST_MAIN(TestReconColumnsDialog)
#include "tst_reconcolumnsdialog.moc"
