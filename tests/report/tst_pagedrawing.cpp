#include "core/report/pdffile.h"
#include "core/report/reportfonts.h"
#include "core/report/reportpage.h"
#include "support/pdftext.h"
#include "support/testmain.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace t4e;
using t4e::test::PdfWord;
using t4e::test::pdfWords;

namespace {

PageItem textItem(const QString &text, const ReportFont &font, Qt::Alignment alignment, QRect rect)
{
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.text = text;
    item.font = font;
    item.alignment = alignment;
    item.rect = rect;
    if (item.rect.height() <= 0)
        item.rect.setHeight(reportLineHeight(font));
    return item;
}

// The same texts drawn one by one with QPainter::drawText, as a page drew
// them before texts became glyph runs: where every text must still land.
bool writeLaidOutTexts(const QString &path, const ReportPage &page)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(page.size) / 1000.0, QPageSize::Inch, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    measureInMils(painter, writer);
    for (const PageItem &item : page.items) {
        painter.setPen(item.colour);
        painter.setFont(reportQFont(item.font));
        painter.drawText(
            item.rect, int(item.alignment | Qt::AlignTop) | Qt::TextDontClip | Qt::TextSingleLine, item.text);
    }
    return painter.end();
}

// Dark pixels of `image` inside `area` (in pixels).
int darkPixels(const QImage &image, QRect area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

} // namespace

class TestPageDrawing : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void textLandsWhereItsLayoutPutIt_data();
    void textLandsWhereItsLayoutPutIt();
    void laterItemsCoverEarlierTexts();

private:
    QTemporaryDir m_dir;
};

void TestPageDrawing::textLandsWhereItsLayoutPutIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<ReportFont>("font");
    QTest::addColumn<int>("alignment");

    const ReportFont arial8{u"Arial"_s, 8, false};
    const int left = Qt::AlignLeft;
    const int right = Qt::AlignRight;
    const int centre = Qt::AlignHCenter;
    QTest::newRow("left") << u"Bouchard, Amir A"_s << arial8 << left;
    QTest::newRow("right") << u"13,097.64"_s << arial8 << right;
    QTest::newRow("right, trailing blanks") << u"Total   "_s << arial8 << right;
    QTest::newRow("centred, leading blanks") << u"  Page 12"_s << arial8 << centre;
    QTest::newRow("centred, trailing blanks") << u"Page 12    "_s << arial8 << centre;
    QTest::newRow("centred bold") << u"D00002 - Brown 2 Ltd"_s << ReportFont{u"Arial"_s, 10, true} << centre;
    QTest::newRow("mono, accents") << u"Émilie Côté, Noël"_s << ReportFont{u"Courier New"_s, 10, false}
                                   << left;
    QTest::newRow("serif, letters that could join")
        << u"Benefits fluffier office"_s << ReportFont{u"Times New Roman"_s, 12, true} << right;
    // What the glyph tables leave to the text layout.
    QTest::newRow("outside Latin-1") << u"Prix 12 € net"_s << arial8 << right;
    QTest::newRow("soft hyphen") << u"co\u00adop Ltd"_s << arial8 << left;
    QTest::newRow("no-break space") << u"12\u00a0345 net"_s << arial8 << centre;
    QTest::newRow("tab") << u"one\ttwo"_s << arial8 << left;
}

// Texts are drawn as glyph runs, one per font and colour a page; each must
// be where a text layout of its own would have put it, word for word.
void TestPageDrawing::textLandsWhereItsLayoutPutIt()
{
    QFETCH(QString, text);
    QFETCH(ReportFont, font);
    QFETCH(int, alignment);

    // The text twice on the page, between others in another font and colour,
    // so that it shares its runs.
    ReportPage page;
    const ReportFont other{u"Arial"_s, 9, false};
    page.items.push_back(textItem(u"Before 1"_s, other, Qt::AlignLeft, {500, 500, 2000, 0}));
    page.items.push_back(textItem(text, font, Qt::Alignment(alignment), {1000, 1000, 3000, 0}));
    page.items.back().colour = Qt::darkBlue;
    page.items.push_back(textItem(u"Between 2"_s, other, Qt::AlignRight, {4000, 1500, 2000, 0}));
    page.items.push_back(textItem(text, font, Qt::Alignment(alignment), {2500, 2000, 4500, 0}));

    const QString drawn = m_dir.filePath(u"drawn.pdf"_s);
    const QString laidOut = m_dir.filePath(u"laidout.pdf"_s);
    QFile::remove(drawn);
    PdfFile pdf(drawn);
    QVERIFY(pdf.addPage(page));
    QVERIFY2(pdf.finish(), qPrintable(pdf.failure()));
    QVERIFY(writeLaidOutTexts(laidOut, page));

    const std::vector<PdfWord> got = pdfWords(drawn);
    const std::vector<PdfWord> expected = pdfWords(laidOut);
    QVERIFY(!expected.empty());
    QCOMPARE(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const PdfWord &g = got[i];
        const PdfWord &e = expected[i];
        QCOMPARE(g.text, e.text);
        const double off = std::max(
            {qAbs(g.left - e.left), qAbs(g.top - e.top), qAbs(g.right - e.right), qAbs(g.bottom - e.bottom)});
        QVERIFY2(off < 0.1, qPrintable(u"\"%1\" is %2 mils from its place"_s.arg(g.text).arg(off)));
    }
}

// A box or line drawn after a text covers it, and a text after the box is
// drawn over it, as the page lists them: texts held back in their runs
// must not end up above what came later.
void TestPageDrawing::laterItemsCoverEarlierTexts()
{
    const ReportFont big{u"Arial"_s, 36, true};
    ReportPage page;
    page.size = {4000, 2000};
    page.items.push_back(textItem(u"HIDDEN"_s, big, Qt::AlignLeft, {200, 200, 3000, 0}));
    PageItem cover;
    cover.kind = PageItem::Kind::Box;
    cover.rect = {100, 100, 3800, 800};
    cover.fill = Qt::white;
    page.items.push_back(cover);
    page.items.push_back(textItem(u"SHOWN"_s, big, Qt::AlignLeft, {200, 1100, 3000, 0}));

    // 100 dots an inch: a mil is a tenth of a pixel.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.1, 0.1);
    paintReportPage(painter, page);
    painter.end();

    QCOMPARE(darkPixels(image, {10, 10, 380, 80}), 0);
    QVERIFY(darkPixels(image, {10, 110, 380, 80}) > 100);
}

T4E_TEST_MAIN(TestPageDrawing)
#include "tst_pagedrawing.moc"
