/*
 * Lays out reports and checks where their texts, boxes and images end up. Some tests write a PDF
 * through PdfFile and read its words and fonts back, allowing a small tolerance; others collect
 * the pages in a PageQueue and compare the page items exactly. Either way a ReportRun is driven in
 * the same order: set control values, print bands, then call finish(). Expected positions are sums
 * of the area's origin, the bands above and the control's own place in its band, in mils.
 */
#include "core/report/displaystrings.h"
#include "core/report/pageframe.h"
#include "core/report/pdffile.h"
#include "core/report/reportrun.h"
#include "core/report/testpage.h"
#include "core/session/globals.h"
#include "support/pdftext.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;
using t4e::test::findWord;
using t4e::test::pdfWords;

namespace {

const ReportFont kArial8{u"Arial"_s, 8, false};

// One detail band "row" with a left text, a right-aligned amount at x 2656
// (865 wide) and a marker that tests hide or move.
ReportLayout rowLayout()
{
    ReportLayout layout;
    // Left 250, top 1000, 8000 wide and 9000 high: the area ends at x 8250 and y 10000, above the
    // footer at 10500.
    layout.detailArea = {250, 1000, 8000, 9000};
    ReportBand row;
    row.name = u"row"_s;
    row.height = 200;
    row.controls = {
        fieldControl(u"name"_s, {52, 0, 2000, 0}, u"@s30"_s, kArial8),
        fieldControl(u"amount"_s, {2656, 0, 865, 0}, u"@n14.2"_s, kArial8, Qt::AlignRight),
        textControl(u"marker"_s, {5000, 0, 1000, 0}, u"MARK"_s, kArial8),
    };
    layout.details.push_back(row);
    ReportBand total;
    total.name = u"total"_s;
    total.height = 200;
    ReportControl sum = fieldControl(u"sum"_s, {2656, 0, 865, 0}, u"@n14.2"_s, kArial8, Qt::AlignRight);
    // The link is by control name: each printed "row" adds its "amount" to this sum, which the
    // "total" band then prints.
    sum.sumOf = u"amount"_s;
    total.controls = {sum};
    layout.groupFooters.push_back(total);
    ReportBand footer;
    footer.name = u"footer"_s;
    // The footer has a fixed place on the page, while the detail bands flow down from the top of
    // the detail area.
    footer.origin = {250, 10500};
    ReportControl page;
    page.kind = ControlKind::PageNumber;
    page.name = u"page"_s;
    page.rect = {0, 0, 8000, 0};
    page.alignment = Qt::AlignHCenter;
    page.font = kArial8;
    footer.controls = {page};
    layout.footer = footer;
    return layout;
}

} // namespace

class TestReportRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rightAlignedControlEndsAtItsEdge();
    void hiddenAndMovedControls();
    void pageNumbersCountPages();
    void bandsWithAWidthFlowAcross();
    void groupFooterKeepsARunningSum();
    void greenBarOnEveryFourthRow_data();
    void greenBarOnEveryFourthRow();
    void artworkIsStoredOnceAndFontsEmbedded();
    void pdfNotWrittenWhenNothingPrinted();
    void missingArtworkStopsTheRun();
    void displayStringsOverriddenFromTheNamedFile();
    void pageFrame_data();
    void pageFrame();

private:
    QString pdfOf(const std::function<void(ReportRun &)> &fill, ReportLayout layout = rowLayout());
    QTemporaryDir m_dir;
};

// Runs before each test and each data row, but the directory is one for the whole class. Files
// from one test are still there for the next, so tests need file names of their own.
void TestReportRun::init()
{
    QVERIFY(m_dir.isValid());
    SharedGlobals::instance().update([this](Globals &g) { g.settingsDir = m_dir.path() + u"/"_s; });
}

// Prints whatever `fill` asks for into a new PDF, finishes it and returns its path. A failed
// finish() only logs a warning and the path is returned all the same, so the caller notices by the
// words or pages it then misses. A QVERIFY that fails inside `fill` leaves the lambda, not the
// test.
QString TestReportRun::pdfOf(const std::function<void(ReportRun &)> &fill, ReportLayout layout)
{
    // Counts across all calls in the process, so no two runs share a file.
    static int n = 0;
    const QString path = m_dir.filePath(u"run%1.pdf"_s.arg(++n));
    PdfFile pdf(path);
    ReportRun run(std::move(layout), pdf);
    fill(run);
    if (!run.finish())
        qWarning("%s", qPrintable(run.failure()));
    return path;
}

void TestReportRun::rightAlignedControlEndsAtItsEdge()
{
    const QString path = pdfOf([](ReportRun &run) {
        run.control(u"row", u"name")->value = u"Smith"_s;
        run.control(u"row", u"amount")->value = Money::fromCents(123456789);
        QVERIFY(run.printBand(u"row"));
        run.control(u"row", u"amount")->value = Money::fromCents(5);
        QVERIFY(run.printBand(u"row"));
    });
    const auto words = pdfWords(path);
    const test::PdfWord *big = findWord(words, u"1,234,567.89"_s);
    const test::PdfWord *small = findWord(words, u"0.05"_s);
    // findWord() gives null for a word that is not there, so the pointers are checked before they
    // are read.
    QVERIFY(big && small);
    // Both end at 250 + 2656 + 865 whatever their length; a glyph's side
    // bearing keeps the ink a little short of the edge.
    const double edge = 250 + 2656 + 865;
    QVERIFY2(qAbs(big->right - edge) < 25, qPrintable(QString::number(big->right)));
    QVERIFY2(qAbs(small->right - edge) < 25, qPrintable(QString::number(small->right)));
    // The second row is one band height (200) below the first, in the detail area.
    QVERIFY(qAbs((small->top - big->top) - 200) < 5);
    const test::PdfWord *name = findWord(words, u"Smith"_s);
    QVERIFY(name);
    QVERIFY(qAbs(name->left - (250 + 52)) < 25);
}

void TestReportRun::hiddenAndMovedControls()
{
    const QString path = pdfOf([](ReportRun &run) {
        // A change to a control holds for the bands printed after it until it is changed again,
        // which is why the second row has to turn the marker back on.
        run.control(u"row", u"marker")->visible = false;
        run.control(u"row", u"name")->value = u"first"_s;
        QVERIFY(run.printBand(u"row"));
        ReportControl *marker = run.control(u"row", u"marker");
        marker->visible = true;
        // The place is relative to the band, and moveTo() keeps the size. On the page the marker
        // starts at x 250 + 6500 = 6750, 50 below the top of its row.
        marker->rect.moveTo(6500, 50);
        marker->text = u"MOVED"_s;
        run.control(u"row", u"name")->value = u"second"_s;
        QVERIFY(run.printBand(u"row"));
    });
    const auto words = pdfWords(path);
    // Row one hid the marker and row two gave it another text, so the original text must appear
    // nowhere.
    QVERIFY(!findWord(words, u"MARK"_s));
    const test::PdfWord *moved = findWord(words, u"MOVED"_s);
    const test::PdfWord *second = findWord(words, u"second"_s);
    QVERIFY(moved && second);
    QVERIFY(qAbs(moved->left - (250 + 6500)) < 25);
    // Both texts use the same font, so the difference of their tops is the marker's offset of 50
    // alone.
    QVERIFY(qAbs((moved->top - second->top) - 50) < 10);
}

void TestReportRun::pageNumbersCountPages()
{
    const QString path = pdfOf([](ReportRun &run) {
        // 9000 mils of detail area hold 45 rows of 200; 100 rows make 3 pages.
        for (int i = 1; i <= 100; ++i) {
            run.control(u"row", u"name")->value = u"row%1"_s.arg(i);
            QVERIFY(run.printBand(u"row"));
        }
        // Read before finish(): rows 1 to 45 and 46 to 90 fill two pages, and the last ten are on
        // the third, which is still open.
        QCOMPARE(run.pageNumber(), 3);
    });
    QCOMPARE(test::pdfPageCount(path), 3);
    const auto words = pdfWords(path);
    for (int page = 1; page <= 3; ++page) {
        // The rows print as "row1", "row2" and so on, so a word that is just the digit can only
        // come from the footer.
        const test::PdfWord *number = findWord(words, QString::number(page), page);
        QVERIFY2(number, qPrintable(u"page %1"_s.arg(page)));
        QVERIFY(findWord(words, u"Page"_s, page));
    }
    QVERIFY(findWord(words, u"row45"_s, 1));
    QVERIFY(findWord(words, u"row46"_s, 2));
    QVERIFY(findWord(words, u"row100"_s, 3));
}

void TestReportRun::bandsWithAWidthFlowAcross()
{
    // Cells of 3000 with a gap of 500 between them: two to a row of 8000
    // (3000 + 500 + 3000), rows of 1000, nine rows to the 9000 of the area.
    ReportLayout layout = rowLayout();
    ReportBand cell;
    cell.name = u"cell"_s;
    cell.width = 3000;
    cell.height = 1000;
    cell.controls = {fieldControl(u"text"_s, {100, 300, 2800, 0}, u"@s20"_s, kArial8)};
    // A band without controls prints nothing and only takes up its width, which pushes the next
    // cell to the right.
    ReportBand gap;
    gap.name = u"gap"_s;
    gap.width = 500;
    gap.height = 1000;
    layout.details.push_back(cell);
    layout.details.push_back(gap);
    // Keeps the pages as items in memory, so positions can be compared exactly, with no allowance
    // for glyph shapes.
    PageQueue queue;
    ReportRun run(layout, queue);
    // Eighteen cells fill the nine rows of page 1, and the nineteenth starts page 2. After the
    // second cell of a row 6500 of the 8000 are used; the 1500 left cannot hold another 3000, so
    // the next cell goes to a new row.
    for (int i = 1; i <= 19; ++i) {
        run.control(u"cell", u"text")->value = u"c%1"_s.arg(i);
        QVERIFY(run.printBand(u"cell"));
        if (i % 2 != 0)
            QVERIFY(run.printBand(u"gap"));
    }
    // A band without a width ends the row it follows.
    run.control(u"row", u"name")->value = u"after"_s;
    QVERIFY(run.printBand(u"row"));
    QVERIFY(run.finish());

    QCOMPARE(queue.pages().size(), std::size_t(2));
    // Gives the page, counted from 1, and the top left corner of the item with exactly this text.
    // Page 0 means it was not found, which equals none of the expected places.
    const auto placeOf = [&queue](const QString &text) -> std::pair<int, QPoint> {
        for (std::size_t page = 0; page < queue.pages().size(); ++page) {
            for (const PageItem &item : queue.pages()[page].items) {
                if (item.text == text)
                    return {int(page) + 1, item.rect.topLeft()};
            }
        }
        return {0, {}};
    };
    using Place = std::pair<int, QPoint>;
    QCOMPARE(placeOf(u"c1"_s), Place(1, QPoint(250 + 100, 1000 + 300)));
    QCOMPARE(placeOf(u"c2"_s), Place(1, QPoint(250 + 3500 + 100, 1000 + 300)));
    QCOMPARE(placeOf(u"c3"_s), Place(1, QPoint(250 + 100, 2000 + 300)));
    // The ninth row starts at 1000 + 8 * 1000 = 9000; the second cell in it is 3000 + 500 to the
    // right of the first.
    QCOMPARE(placeOf(u"c18"_s), Place(1, QPoint(250 + 3500 + 100, 9000 + 300)));
    QCOMPARE(placeOf(u"c19"_s), Place(2, QPoint(250 + 100, 1000 + 300)));
    // c19 and its gap hold the first row of page 2, from 1000 to 2000, so this band starts at
    // 2000.
    QCOMPARE(placeOf(u"after"_s), Place(2, QPoint(250 + 52, 2000)));
}

void TestReportRun::groupFooterKeepsARunningSum()
{
    PageQueue queue;
    ReportRun run(rowLayout(), queue);
    // Opens the group before its first row, so that the rows printed next count towards it.
    run.startGroup(u"total");
    for (qint64 cents : {100, 250, 1000}) {
        run.control(u"row", u"amount")->value = Money::fromCents(cents);
        QVERIFY(run.printBand(u"row"));
    }
    // The sum can be read before the footer is printed: 1.00 + 2.50 + 10.00 = 13.50.
    QCOMPARE(run.sum(u"total", u"sum"), Money::fromCents(1350));
    QVERIFY(run.printGroupFooter(u"total"));
    run.startGroup(u"total");
    run.control(u"row", u"amount")->value = Money::fromCents(7);
    QVERIFY(run.printBand(u"row"));
    QVERIFY(run.printGroupFooter(u"total"));
    QVERIFY(run.finish());
    // Four rows and two footers of 200 take 1200 of the 9000, so everything is on the first page.
    const QStringList texts = pageTexts(queue.pages().front());
    QVERIFY2(texts.contains(u"13.50"_s), qPrintable(texts.join(u'|')));
    // The second group starts again from zero.
    QCOMPARE(texts.count(u"0.07"_s), 2);
}

void TestReportRun::greenBarOnEveryFourthRow_data()
{
    QTest::addColumn<bool>("greenBar");
    QTest::addColumn<QList<int>>("shaded");
    // Rows are counted from 1, and 13 rows are printed, so the last shaded row is followed by a
    // plain one.
    QTest::newRow("on") << true << QList<int>{4, 8, 12};
    QTest::newRow("off") << false << QList<int>{};
}

void TestReportRun::greenBarOnEveryFourthRow()
{
    QFETCH(bool, greenBar);
    QFETCH(QList<int>, shaded);
    ReportLayout layout = rowLayout();
    layout.details.front().controls.insert(layout.details.front().controls.begin(), greenBarBox());
    PageQueue queue;
    ReportRun run(std::move(layout), queue);
    for (int row = 1; row <= 13; ++row) {
        // Set for each row, because the visibility would otherwise stay as the row before left it.
        run.control(u"row", pageframe::kGreenBar)->visible = shadedRow(row, greenBar);
        QVERIFY(run.printBand(u"row"));
    }
    QVERIFY(run.finish());
    QList<int> found;
    for (const PageItem &item : queue.pages().front().items) {
        // The fill colour and the missing border tell the bar from other boxes a page might hold.
        if (item.kind == PageItem::Kind::Box && item.fill == QColor(233, 233, 233) && !item.border) {
            QCOMPARE(item.rect.size(), QSize(7979, 146));
            // Turns the bar's top back into its row number: row 4 starts at 1000 + 3 * 200 = 1600,
            // and (1600 - 1000) / 200 + 1 = 4. The division drops any offset within the row that
            // is under 200.
            found << (item.rect.top() - 1000) / 200 + 1;
        }
    }
    QCOMPARE(found, shaded);
}

void TestReportRun::artworkIsStoredOnceAndFontsEmbedded()
{
    const QString path = m_dir.filePath(u"test-page.pdf"_s);
    PdfFile pdf(path);
    QVERIFY(printTestPages(pdf, 3));
    QCOMPARE(test::pdfPageCount(path), 3);
    // pdfimages -list: one line per image drawn; the object number (column 11)
    // is the same on every page when the image is stored once.
    const QStringList lines =
        test::popplerOutput(u"pdfimages"_s, {u"-list"_s, path}).split(u'\n', Qt::SkipEmptyParts);
    QSet<QString> objects;
    int drawn = 0;
    // The first two lines are the column titles and the rule under them.
    for (const QString &line : lines.mid(2)) {
        // The columns are padded with runs of spaces; simplified() makes each run a single space,
        // so that splitting gives no empty columns.
        const QStringList columns = line.simplified().split(u' ');
        if (columns.size() > 11 && columns[2] == u"image") {
            ++drawn;
            objects.insert(columns[11]);
        }
    }
    QCOMPARE(drawn, 3);
    QCOMPARE(objects.size(), 1);
    const QString fonts = test::popplerOutput(u"pdffonts"_s, {path});
    // An embedded subset is listed with a prefix before the face name, so the rows are picked by a
    // part of the name.
    for (const char *face : {"LiberationSans", "LiberationSerif", "LiberationMono-Bold"}) {
        const QStringList rows = fonts.split(u'\n').filter(QString::fromLatin1(face));
        QVERIFY2(!rows.isEmpty(), face);
        QVERIFY2(rows.first().contains(u" yes "_s), qPrintable(rows.first()));
    }
    const auto words = pdfWords(path);
    QVERIFY(findWord(words, u"Left"_s, 1));
    QVERIFY(findWord(words, u"Running"_s, 3));
}

void TestReportRun::pdfNotWrittenWhenNothingPrinted()
{
    const QString path = m_dir.filePath(u"empty.pdf"_s);
    // An older file at the same path shows that neither opening a PdfFile on it nor a failed
    // finish() touches what was there.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("earlier report");
    old.close();
    PdfFile pdf(path);
    ReportRun run(rowLayout(), pdf);
    // No band was printed, so there is no page: finish() returns false and failure() gives a
    // reason.
    QVERIFY(!run.finish());
    QVERIFY(!run.failure().isEmpty());
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("earlier report"));
}

void TestReportRun::missingArtworkStopsTheRun()
{
    ReportLayout layout = rowLayout();
    ReportBand background;
    background.name = u"background"_s;
    background.controls = {imageControl(u"form"_s, {0, 0, 1000, 1000}, u":/report/no-such-form.svg"_s)};
    layout.background = background;
    const QString path = m_dir.filePath(u"unformed.pdf"_s);
    PdfFile pdf(path);
    ReportRun run(std::move(layout), pdf);
    // The background belongs to the page, so its missing image already fails the first band,
    // although that band itself has nothing wrong with it. The run stays failed: finish() fails as
    // well, and the message names the image.
    QVERIFY(!run.printBand(u"row"));
    QVERIFY(!run.finish());
    QVERIFY2(run.failure().contains(u"no-such-form.svg"_s), qPrintable(run.failure()));
    QVERIFY(!QFile::exists(path));
}

void TestReportRun::displayStringsOverriddenFromTheNamedFile()
{
    QFile ini(m_dir.filePath(u"CPCSRPTS.INI"_s));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The same key stands in another section first, so a lookup that ignored sections would return
    // the wrong title.
    ini.write("[Other]\nProgWinTitlePrvw=Not this one\n\n[DISPLAY STRINGS 2.0]\n"
              "ProgWinTitlePrvw=Building the Report\nButtonYesNo=&Oui|&Non\n");
    ini.close();
    // The argument picks CPCSRPTS.INI, the file just written, as the source of the overrides.
    const DisplayStrings filing = DisplayStrings::read(kFilingReportStrings);
    QCOMPARE(filing.text(u"ProgWinTitlePrvw"), u"Building the Report"_s);
    // In a button entry "|" separates the captions, so "&Oui|&Non" becomes two buttons.
    QCOMPARE(filing.buttons(u"ButtonYesNo"), (QStringList{u"&Oui"_s, u"&Non"_s}));
    // The rest keep their defaults; "|" is a line break.
    QCOMPARE(filing.text(u"ProgWinTitlePrnt"), u"Printing Report"_s);
    QCOMPARE(filing.text(u"CancelPrvwPartialText"),
             u"Report Cancellation Requested!\n\nPreview Report generated so far?"_s);
    // The other reports read WIN.INI, which does not exist here.
    const DisplayStrings general = DisplayStrings::read();
    QCOMPARE(general.text(u"ProgWinTitlePrvw"), u"Generating Report"_s);
    QCOMPARE(general.buttons(u"ButtonYesNoCancel"), (QStringList{u"&Yes"_s, u"&No"_s, u"&Cancel"_s}));
}

void TestReportRun::pageFrame_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("month");
    QTest::newRow("English") << Language::English << u"Aug"_s;
    // The accented letter also checks that text outside ASCII survives the way through the PDF.
    QTest::newRow("French") << Language::French << u"Août"_s;
}

void TestReportRun::pageFrame()
{
    QFETCH(Language, language);
    QFETCH(QString, month);
    PageFrameTexts texts;
    texts.reportName = frameReportName(u"Reconciliation List"_s);
    texts.company = u"ACME"_s;
    texts.taxYear = u"2008"_s;
    texts.date = QDate(2009, 8, 5);
    texts.start = QTime(14, 3, 9);
    texts.language = language;
    ReportLayout layout = pageFrameLayout(texts);
    ReportBand row;
    row.name = u"row"_s;
    row.height = 9375; // one band fills the detail area: each band is a page
    layout.details.push_back(row);
    const QString path = pdfOf(
        [](ReportRun &run) {
            QVERIFY(run.printBand(u"row"));
            // The second payer's page shows its own company line.
            run.control(pageframe::kHeader, pageframe::kCompany)->value = u"BETA"_s;
            // The area is full, so this band opens page 2. Page 1 already has its header, and only
            // the new page takes the changed company.
            QVERIFY(run.printBand(u"row"));
        },
        std::move(layout));
    const auto words = pdfWords(path);
    const test::PdfWord *date = findWord(words, u"Date:"_s, 1);
    const test::PdfWord *day = findWord(words, u"5"_s, 1);
    // The date is printed as separate words, so the label, day, month and year are each looked up
    // on page 1.
    QVERIFY(date && day && findWord(words, month, 1) && findWord(words, u"2009"_s, 1));
    QVERIFY(qAbs(date->left - (250 + 52)) < 25);
    QVERIFY(qAbs(day->left - (250 + 417)) < 25);
    QVERIFY(findWord(words, u"14:03:09"_s, 1));
    // The company line is centred on x 250 + 2000 + 2000; the report name under it.
    const test::PdfWord *acme = findWord(words, u"ACME"_s, 1);
    QVERIFY(acme && findWord(words, u"BETA"_s, 2) && !findWord(words, u"ACME"_s, 2));
    // The middle of the word is compared, so the check does not depend on how wide the name is:
    // 250 + 2000 + 2000 = 4250.
    QVERIFY(qAbs((acme->left + acme->right) / 2 - 4250) < 25);
    const test::PdfWord *list = findWord(words, u"List"_s, 1);
    // "List" ends the report name and stands for its line; 10 mils of overlap with the company
    // line are allowed.
    QVERIFY(list && list->top > acme->bottom - 10);
    // "Tax year" and the year end at the right edge of the header (250 + 8000).
    const test::PdfWord *year = findWord(words, u"2008"_s, 1);
    QVERIFY(year && qAbs(year->right - 8250) < 25);
    // The footer's page number, centred at y 10500.
    for (int page = 1; page <= 2; ++page) {
        const test::PdfWord *number = findWord(words, QString::number(page), page);
        const test::PdfWord *label = findWord(words, u"Page"_s, page);
        QVERIFY(number && label);
        QVERIFY(qAbs(label->top - 10500) < 40);
        // Label and number are two words of one centred text, so its middle lies between the left
        // of "Page" and the right of the number.
        QVERIFY(qAbs((label->left + number->right) / 2 - 4250) < 40);
    }
}

T4E_TEST_MAIN(TestReportRun)
#include "tst_reportrun.moc"
