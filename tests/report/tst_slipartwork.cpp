#include "core/base/money.h"
#include "core/report/pdffile.h"
#include "core/report/reportartwork.h"
#include "core/report/reportrun.h"
#include "support/pdftext.h"
#include "support/testmain.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// Where the slip pages place their artwork (mils on the letter page) and
// how their detail bands run: the detail area starts at y 260 and spans the
// page, so band k of a page lies at page (0, 260 + k * band height). An
// image placed at page (ix, iy) therefore sees band (x, y) of band k at
// (x - ix, y + 260 + k * height - iy):
//   two-up slips at (300, 260), bands of 3740:     (x - 300,  y + 3740 k)
//   three-up slips at (500, 260), bands of 3531:   (x - 500,  y + 3531 k)
//   payer-copy caption at (5930, 3460), same bands: (x - 5930, y + 3531 k - 3200)
constexpr int kDetailTop = 260;

struct Placement
{
    QString file;
    QPoint image; // on the page
    QSize size;
    int bandHeight;
    int bands;

    QPointF bandToImage(int band) const
    {
        return QPointF(-image.x(), kDetailTop + band * bandHeight - image.y());
    }
    QString resource() const { return u":/report/"_s + file; }
};

const Placement kTwoUp{u"t4eslip23.svg"_s, {300, 260}, {7900, 6970}, 3740, 2};
const Placement kThreeUp{u"t4eslip14.svg"_s, {500, 260}, {7500, 10480}, 3531, 3};
const Placement kPayerCopy{u"t4eslip4.svg"_s, {5930, 3460}, {1970, 7280}, 3531, 3};
const Placement kBackEnglish{u"t4eslip2e.svg"_s, {500, 7329}, {7500, 3410}, 0, 0};
const Placement kBackFrench{u"t4eslip2f.svg"_s, {500, 7329}, {7500, 3410}, 0, 0};

// Courier New 10 points: 6 points a character, 1000/72 mils a point.
constexpr double kCharacter = 6 * 1000.0 / 72;
constexpr double kValueHeight = 10 * 1000.0 / 72;

enum class Layouts { Both, TwoUp, ThreeUp };

// The values of the slip's detail band: the box they belong in, where they
// print (band mils), how wide their text may be, how they are aligned, and
// the picture they print through. Right-aligned numbers end at x + the
// width of their picture; left-aligned texts start at x. The names are
// checked at the width of their fields (recipient 45, payer 30 characters):
// the payer's picture of 50 could not end on the page from x 4850.
struct BandValue
{
    const char *name;
    const char *box;
    int x, y;
    double width;
    const char *picture;
    Qt::Alignment alignment;
    Layouts layouts = Layouts::Both;
};

// clang-format off
const BandValue kBandValues[] = {
    {"year",        "year",       600,  530,  430,                "@s50",            Qt::AlignHCenter},
    {"box7",        "box7",       1310, 530,  2 * kCharacter,     "@n2",             Qt::AlignRight},
    {"box14",       "box14",      1900, 530,  12 * kCharacter,    "@n12.2",          Qt::AlignRight},
    {"box15",       "box15",      3200, 530,  12 * kCharacter,    "@n12.2B",         Qt::AlignRight},
    {"box17",       "box17",      4400, 530,  12 * kCharacter,    "@n12.2B",         Qt::AlignRight},
    {"box20",       "box20",      5600, 530,  12 * kCharacter,    "@n12.2B",         Qt::AlignRight},
    {"box21",       "box21",      6800, 530,  12 * kCharacter,    "@n12.2B",         Qt::AlignRight},
    {"box22",       "box22",      600,  1030, 12 * kCharacter,    "@n12.2B",         Qt::AlignRight},
    {"box23",       "box23",      1900, 1030, 12 * kCharacter,    "@n12.2B",         Qt::AlignRight},
    {"sin",         "box12",      3450, 1030, 11 * kCharacter,    "@P###-###-###PB", Qt::AlignLeft},
    {"otherBox1",   "other1code", 4790, 1120, 2 * kCharacter,     "@n2B",            Qt::AlignRight},
    {"otherBox2",   "other2code", 4780, 1287, 2 * kCharacter,     "@n2B",            Qt::AlignRight},
    {"otherBox3",   "other3code", 4770, 1447, 2 * kCharacter,     "@n2B",            Qt::AlignRight},
    {"other1",      "other1",     5200, 1120, 10 * kCharacter,    "@n10.2B",         Qt::AlignRight},
    {"other2",      "other2",     5200, 1287, 10 * kCharacter,    "@n10.2B",         Qt::AlignRight},
    {"other3",      "other3",     5200, 1447, 10 * kCharacter,    "@n10.2B",         Qt::AlignRight},
    {"otherBox4",   "other4code", 6500, 1120, 2 * kCharacter,     "@n2B",            Qt::AlignRight},
    {"otherBox5",   "other5code", 6500, 1287, 2 * kCharacter,     "@n2B",            Qt::AlignRight},
    {"otherBox6",   "other6code", 6500, 1447, 2 * kCharacter,     "@n2B",            Qt::AlignRight},
    {"other4",      "other4",     6900, 1120, 10 * kCharacter,    "@n10.2B",         Qt::AlignRight},
    {"other5",      "other5",     6900, 1287, 10 * kCharacter,    "@n10.2B",         Qt::AlignRight},
    {"other6",      "other6",     6900, 1447, 10 * kCharacter,    "@n10.2B",         Qt::AlignRight},
    {"recipient1",  "recipient",  750,  2140, 45 * kCharacter,    "@s45",            Qt::AlignLeft},
    {"recipient2",  "recipient",  750,  2310, 45 * kCharacter,    "@s45",            Qt::AlignLeft},
    {"recipient3",  "recipient",  750,  2460, 45 * kCharacter,    "@s45",            Qt::AlignLeft},
    {"recipient4",  "recipient",  750,  2610, 45 * kCharacter,    "@s45",            Qt::AlignLeft},
    {"recipient5",  "recipient",  750,  2760, 45 * kCharacter,    "@s45",            Qt::AlignLeft},
    {"recipient6",  "recipient",  750,  2910, 45 * kCharacter,    "@s45",            Qt::AlignLeft},
    {"payer1",      "payer",      4850, 2010, 30 * kCharacter,    "@s50",            Qt::AlignLeft, Layouts::TwoUp},
    {"payer2",      "payer",      4850, 2160, 30 * kCharacter,    "@s50",            Qt::AlignLeft, Layouts::TwoUp},
    {"payer3",      "payer",      4850, 2310, 30 * kCharacter,    "@s50",            Qt::AlignLeft, Layouts::TwoUp},
    {"payer4",      "payer",      4850, 2460, 30 * kCharacter,    "@s50",            Qt::AlignLeft, Layouts::TwoUp},
    {"payer5",      "payer",      4850, 2610, 30 * kCharacter,    "@s50",            Qt::AlignLeft, Layouts::TwoUp},
    {"payer1",      "payer",      4850, 2140, 30 * kCharacter,    "@s50",            Qt::AlignLeft, Layouts::ThreeUp},
    {"payer2",      "payer",      4850, 2310, 30 * kCharacter,    "@s50",            Qt::AlignLeft, Layouts::ThreeUp},
    {"payer3",      "payer",      4850, 2460, 30 * kCharacter,    "@s50",            Qt::AlignLeft, Layouts::ThreeUp},
    {"payer4",      "payer",      4850, 2610, 30 * kCharacter,    "@s50",            Qt::AlignLeft, Layouts::ThreeUp},
    {"payer5",      "payer",      4850, 2760, 30 * kCharacter,    "@s50",            Qt::AlignLeft, Layouts::ThreeUp},
};
// clang-format on

bool usedBy(const BandValue &value, const Placement &placement)
{
    if (value.layouts == Layouts::Both)
        return true;
    return (value.layouts == Layouts::TwoUp) == (placement.file == kTwoUp.file);
}

QRectF valueRect(const BandValue &value)
{
    return {double(value.x), double(value.y), value.width, kValueHeight};
}

// A text of a drawing, with the rectangle Liberation Sans gives it.
struct SvgText
{
    QString text;
    QRectF rect;
    bool inSlip = false; // part of the slip that the drawing repeats
};

// What the tests read from a drawing: its viewBox, the rectangles that
// carry an id, the texts, and the places where it repeats the slip.
struct SvgDrawing
{
    QRectF viewBox;
    QHash<QString, QRectF> boxes; // the slip's in band coordinates, the others' in the drawing's
    QSet<QString> slipBoxes;      // the ids of the slip's own
    std::vector<SvgText> texts;
    std::vector<QPointF> slipCopies; // the translation of each use of the slip, top to bottom
    QString error;
};

QStringView attribute(const QXmlStreamAttributes &a, const char *name)
{
    return a.value(QLatin1StringView(name));
}

QPointF translation(QStringView transform)
{
    static const QRegularExpression translate(u"translate\\(\\s*([-\\d.]+)[\\s,]+([-\\d.]+)\\s*\\)"_s);
    const QRegularExpressionMatch m = translate.match(transform);
    return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QPointF();
}

QRectF measuredText(const QXmlStreamAttributes &a, const QString &text)
{
    QFont font(u"Liberation Sans"_s);
    font.setPixelSize(qRound(attribute(a, "font-size").toDouble()));
    font.setBold(attribute(a, "font-weight") == u"bold");
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    double x = attribute(a, "x").toDouble();
    if (attribute(a, "text-anchor") == u"end")
        x -= width;
    else if (attribute(a, "text-anchor") == u"middle")
        x -= width / 2;
    const double baseline = attribute(a, "y").toDouble();
    return {x, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent()};
}

SvgDrawing readDrawing(const QString &path)
{
    SvgDrawing drawing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        drawing.error = file.errorString();
        return drawing;
    }
    QXmlStreamReader xml(&file);
    std::vector<QPointF> offsets{QPointF()};
    int slipDepth = 0; // > 0 inside the slip's definition
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"g") {
            offsets.pop_back();
            if (slipDepth > 0)
                --slipDepth;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QPointF offset = offsets.back();
        if (xml.name() == u"svg") {
            const QStringList box = attribute(a, "viewBox").toString().split(u' ');
            if (box.size() == 4)
                drawing.viewBox =
                    QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble());
        } else if (xml.name() == u"g") {
            offsets.push_back(offset + translation(attribute(a, "transform")));
            if (slipDepth > 0 || attribute(a, "id") == u"slip")
                ++slipDepth;
        } else if (xml.name() == u"use" && attribute(a, "xlink:href") == u"#slip") {
            drawing.slipCopies.push_back(offset + translation(attribute(a, "transform")));
        } else if (xml.name() == u"rect" && a.hasAttribute(QLatin1StringView("id"))) {
            if (slipDepth > 0)
                drawing.slipBoxes.insert(attribute(a, "id").toString());
            drawing.boxes.insert(attribute(a, "id").toString(),
                                 QRectF(attribute(a, "x").toDouble(), attribute(a, "y").toDouble(),
                                        attribute(a, "width").toDouble(), attribute(a, "height").toDouble())
                                     .translated(offset));
        } else if (xml.name() == u"text") {
            const QString text = xml.readElementText();
            drawing.texts.push_back({text, measuredText(a, text).translated(offset), slipDepth > 0});
        }
    }
    if (xml.hasError())
        drawing.error = xml.errorString();
    std::sort(drawing.slipCopies.begin(), drawing.slipCopies.end(),
              [](QPointF a, QPointF b) { return a.y() < b.y(); });
    return drawing;
}

// The inside of a box, clear of its line (7 mils wide).
QRectF inside(const QRectF &box)
{
    return box.adjusted(4, 4, -4, -4);
}

QString describe(const QRectF &r)
{
    return u"(%1, %2)-(%3, %4)"_s.arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

const Placement &placementOf(const QString &file)
{
    for (const Placement *p : {&kTwoUp, &kThreeUp, &kPayerCopy, &kBackEnglish, &kBackFrench}) {
        if (p->file == file)
            return *p;
    }
    return kTwoUp;
}

// A sample as wide as the value's place, different for every value.
FieldValue sampleOf(const BandValue &v)
{
    const QString name = QString::fromLatin1(v.name);
    if (name == u"year")
        return u"2008"_s;
    if (name == u"box7")
        return qint64(30);
    if (name == u"sin")
        return qint64(123456782);
    if (name.startsWith(u"otherBox"))
        return qint64(QList<int>{18, 24, 26, 27, 33, 36}.at(name.back().digitValue() - 1));
    if (name.startsWith(u"other"))
        return Money::fromCents(name.back().digitValue() * qint64(10000001)); // 100,000.01 and on
    if (name.startsWith(u"box"))
        return Money::fromCents(name.mid(3).toLongLong() * 10000001); // 1,400,000.14 and on
    const int characters = qRound(v.width / kCharacter);
    return (name.toUpper() + u'-').leftJustified(characters, u'W').left(characters);
}

// A slip page as the slip layouts draw it: the artwork at its places and the
// samples at the values' places, in Courier New 10 (the year in Arial).
ReportLayout slipPage(const Placement &slips, bool french)
{
    ReportLayout layout;
    layout.detailArea = {0, kDetailTop, 8500, slips.bands * slips.bandHeight};
    ReportBand background;
    background.name = u"background"_s;
    background.controls.push_back(imageControl(u"slips"_s, QRect(slips.image, slips.size), slips.resource()));
    if (slips.file == kThreeUp.file) {
        background.controls.push_back(
            imageControl(u"payerCopy"_s, QRect(kPayerCopy.image, kPayerCopy.size), kPayerCopy.resource()));
    } else {
        const Placement &back = french ? kBackFrench : kBackEnglish;
        background.controls.push_back(imageControl(u"back"_s, QRect(back.image, back.size), back.resource()));
    }
    layout.background = std::move(background);
    ReportBand band;
    band.name = u"slip"_s;
    band.height = slips.bandHeight;
    const ReportFont courier{u"Courier New"_s, 10, false};
    for (const BandValue &v : kBandValues) {
        if (!usedBy(v, slips))
            continue;
        const bool year = QLatin1StringView(v.name) == "year"_L1;
        ReportControl c =
            fieldControl(QString::fromLatin1(v.name), QRect(v.x, v.y, qRound(v.width), 0),
                         QString::fromLatin1(v.picture), year ? ReportFont{} : courier, v.alignment);
        c.value = sampleOf(v);
        band.controls.push_back(c);
    }
    layout.details.push_back(std::move(band));
    return layout;
}

void addDrawingRows()
{
    QTest::addColumn<QString>("file");
    for (const Placement *p : {&kTwoUp, &kThreeUp, &kPayerCopy, &kBackEnglish, &kBackFrench})
        QTest::newRow(qPrintable(p->file)) << p->file;
}

} // namespace

class TestSlipArtwork : public QObject
{
    Q_OBJECT

private slots:
    void viewBoxIsTheExtent();
    void viewBoxIsTheExtent_data() { addDrawingRows(); }
    void textsStayInsideTheirBoxes();
    void textsStayInsideTheirBoxes_data() { addDrawingRows(); }
    void rendersThroughTheArtworkCache();
    void rendersThroughTheArtworkCache_data() { addDrawingRows(); }
    void valuesLandInTheirBoxes_data();
    void valuesLandInTheirBoxes();
    void payerCopyCaptionCoversNoBox();
    void pagesPrintTheValuesInTheirBoxes_data();
    void pagesPrintTheValuesInTheirBoxes();
};

void TestSlipArtwork::viewBoxIsTheExtent()
{
    QFETCH(QString, file);
    const Placement &placement = placementOf(file);
    const SvgDrawing drawing = readDrawing(placement.resource());
    QVERIFY2(drawing.error.isEmpty(), qPrintable(drawing.error));
    QCOMPARE(drawing.viewBox, QRectF(QPointF(0, 0), QSizeF(placement.size)));
}

void TestSlipArtwork::textsStayInsideTheirBoxes()
{
    // A text lies wholly inside the smallest box that holds its start, or
    // inside the drawing: a title too long for its box would run over a line.
    QFETCH(QString, file);
    const SvgDrawing drawing = readDrawing(placementOf(file).resource());
    QVERIFY2(drawing.error.isEmpty(), qPrintable(drawing.error));
    QVERIFY(!drawing.texts.empty());
    for (const SvgText &text : drawing.texts) {
        const QPointF start(text.rect.left() + 1, text.rect.bottom() - 1);
        QRectF room = drawing.viewBox;
        QString roomName = u"the drawing"_s;
        for (auto box = drawing.boxes.cbegin(); box != drawing.boxes.cend(); ++box) {
            if (drawing.slipBoxes.contains(box.key()) != text.inSlip)
                continue;
            if (box->contains(start) && box->width() * box->height() < room.width() * room.height()) {
                room = *box;
                roomName = box.key();
            }
        }
        if (text.inSlip) {
            for (const QPointF &copy : drawing.slipCopies) {
                QVERIFY2(drawing.viewBox.contains(text.rect.translated(copy)),
                         qPrintable(u"\"%1\" leaves the drawing"_s.arg(text.text)));
            }
        }
        const QRectF within = roomName == u"the drawing"_s ? room : inside(room);
        QVERIFY2(within.contains(text.rect), qPrintable(u"\"%1\" %2 is not inside %3 %4"_s.arg(
                                                 text.text, describe(text.rect), roomName, describe(room))));
    }
}

void TestSlipArtwork::rendersThroughTheArtworkCache()
{
    QFETCH(QString, file);
    const Placement &placement = placementOf(file);
    const QImage image = reportArtwork(placement.resource(), placement.size);
    QVERIFY(!image.isNull());
    const double dots = kArtworkDotsPerInch / 1000.0;
    QCOMPARE(image.size(), (placement.size * dots));
    int inked = 0;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            inked += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    const double share = inked / (double(image.width() / 3) * (image.height() / 3));
    QVERIFY2(share > 0.01, qPrintable(QString::number(share)));
    // Every copy of the slip is drawn: its frame's left line is inked halfway down.
    const SvgDrawing drawing = readDrawing(placement.resource());
    const QRectF frame = drawing.boxes.value(u"frame"_s);
    for (const QPointF &copy : drawing.slipCopies) {
        const QPointF onLine = (QPointF(frame.left(), frame.center().y()) + copy) * dots;
        QVERIFY2(qAlpha(image.pixel(onLine.toPoint())) > 128, qPrintable(file));
    }
}

void TestSlipArtwork::valuesLandInTheirBoxes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("value"); // index into kBandValues
    for (const Placement *p : {&kTwoUp, &kThreeUp}) {
        for (int i = 0; i < int(std::size(kBandValues)); ++i) {
            if (usedBy(kBandValues[i], *p))
                QTest::addRow("%s %s", qPrintable(p->file), kBandValues[i].name) << p->file << i;
        }
    }
}

void TestSlipArtwork::valuesLandInTheirBoxes()
{
    // In every band of the page, the value's place is inside its own box,
    // crosses no other box's line, and lies on no text of the artwork.
    QFETCH(QString, file);
    QFETCH(int, value);
    const Placement &placement = placementOf(file);
    const BandValue &v = kBandValues[value];
    const SvgDrawing drawing = readDrawing(placement.resource());
    QVERIFY2(drawing.error.isEmpty(), qPrintable(drawing.error));
    QCOMPARE(int(drawing.slipCopies.size()), placement.bands);
    QVERIFY2(drawing.boxes.contains(QString::fromLatin1(v.box)), v.box);
    for (int band = 0; band < placement.bands; ++band) {
        const QPointF copy = drawing.slipCopies[band];
        const QRectF place = valueRect(v).translated(placement.bandToImage(band));
        const QString where =
            u"band %1: %2 at %3"_s.arg(band).arg(QLatin1StringView(v.name), describe(place));
        QVERIFY2(drawing.viewBox.contains(place), qPrintable(where));
        const QRectF own = drawing.boxes.value(QString::fromLatin1(v.box)).translated(copy);
        QVERIFY2(inside(own).contains(place), qPrintable(where + u" is outside "_s + describe(own)));
        for (auto box = drawing.boxes.cbegin(); box != drawing.boxes.cend(); ++box) {
            const QRectF r = box->translated(copy);
            QVERIFY2(!r.intersects(place) || inside(r).contains(place),
                     qPrintable(where + u" crosses the line of "_s + box.key()));
        }
        for (const SvgText &text : drawing.texts) {
            const QRectF r = text.inSlip ? text.rect.translated(copy) : text.rect;
            QVERIFY2(!r.intersects(place), qPrintable(where + u" is over \""_s + text.text + u'"'));
            // The box's own texts stand above the value or beside it.
            if (own.contains(r.center())) {
                const bool above = r.bottom() <= place.top();
                const bool beside = r.right() <= place.left() || r.left() >= place.right();
                QVERIFY2(above || beside, qPrintable(where + u" has \""_s + text.text + u"\" under it"_s));
            }
        }
    }
}

void TestSlipArtwork::payerCopyCaptionCoversNoBox()
{
    const SvgDrawing caption = readDrawing(kPayerCopy.resource());
    const SvgDrawing slips = readDrawing(kThreeUp.resource());
    QVERIFY2(caption.error.isEmpty() && slips.error.isEmpty(), qPrintable(caption.error + slips.error));
    for (int band = 0; band < kThreeUp.bands; ++band) {
        const QString id = u"copy4-%1"_s.arg(band + 1);
        QVERIFY2(caption.boxes.contains(id), qPrintable(id));
        // The caption's box in the coordinates of its band.
        const QRectF inBand = caption.boxes.value(id).translated(-kPayerCopy.bandToImage(band));
        QVERIFY2(QRectF(0, 0, 8500, kThreeUp.bandHeight).contains(inBand), qPrintable(describe(inBand)));
        for (auto box = slips.boxes.cbegin(); box != slips.boxes.cend(); ++box) {
            QVERIFY2(!box->intersects(inBand),
                     qPrintable(u"%1 %2 covers %3"_s.arg(id, describe(inBand), box.key())));
        }
    }
}

void TestSlipArtwork::pagesPrintTheValuesInTheirBoxes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("french");
    QTest::newRow("2up-en") << kTwoUp.file << false;
    QTest::newRow("2up-fr") << kTwoUp.file << true;
    QTest::newRow("3up") << kThreeUp.file << false;
}

void TestSlipArtwork::pagesPrintTheValuesInTheirBoxes()
{
    // One page through the report layer into a PDF, read back: each value's
    // words, as the PDF places them, lie inside their box of their band.
    // T4E_SLIP_PAGES_DIR keeps the PDFs there, for looking at them.
    QFETCH(QString, file);
    QFETCH(bool, french);
    const Placement &slips = placementOf(file);
    QTemporaryDir temporary;
    const QString dir = qEnvironmentVariableIsSet("T4E_SLIP_PAGES_DIR")
                            ? qEnvironmentVariable("T4E_SLIP_PAGES_DIR")
                            : temporary.path();
    const QString path = dir + u"/"_s + QString::fromLatin1(QTest::currentDataTag()) + u".pdf"_s;
    {
        PdfFile pdf(path);
        ReportRun run(slipPage(slips, french), pdf);
        for (int band = 0; band < slips.bands; ++band)
            QVERIFY(run.printBand(u"slip"));
        QVERIFY2(run.finish(), qPrintable(run.failure()));
        QCOMPARE(run.pagesMade(), 1);
    }
    const SvgDrawing drawing = readDrawing(slips.resource());
    QCOMPARE(int(drawing.slipCopies.size()), slips.bands);
    const ReportLayout layout = slipPage(slips, french);
    const auto words = test::pdfWords(path);
    int found = 0;
    for (const ReportControl &c : layout.details.front().controls) {
        const BandValue *v =
            std::find_if(std::begin(kBandValues), std::end(kBandValues),
                         [&c](const BandValue &b) { return c.name == QLatin1StringView(b.name); });
        const QString text = controlText(c, 1);
        for (const test::PdfWord &word : words) {
            if (word.text != text)
                continue;
            const int band = qBound(0, int((word.top - kDetailTop) / slips.bandHeight), slips.bands - 1);
            const QRectF box = drawing.boxes.value(QString::fromLatin1(v->box))
                                   .translated(drawing.slipCopies[band] + QPointF(slips.image));
            const QRectF ink(word.left, word.top, word.right - word.left, kValueHeight);
            QVERIFY2(inside(box).contains(ink),
                     qPrintable(u"%1 %2 in band %3 is outside %4"_s.arg(text, describe(ink))
                                    .arg(band)
                                    .arg(describe(box))));
            ++found;
        }
    }
    QCOMPARE(found, int(layout.details.front().controls.size()) * slips.bands);
}

T4E_TEST_MAIN(TestSlipArtwork)
#include "tst_slipartwork.moc"
