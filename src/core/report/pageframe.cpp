/*
 * Builds the shared page frame in thousandths of an inch, so 8500 by 11000 is a letter page. The
 * frame's controls carry fixed names, by which reports reach the ones they change, and the row
 * shading helpers use the same units.
 */
#include "core/report/pageframe.h"

#include "core/base/picture.h"

using namespace Qt::StringLiterals;

namespace t4e {

QString frameReportName(const QString &title)
{
    return title + u" - T4E"_s;
}

ReportLayout pageFrameLayout(const PageFrameTexts &texts)
{
    const ReportFont small{u"Arial"_s, 8, false};
    const ReportFont body{u"Arial"_s, 10, false};

    ReportLayout layout;
    layout.pageSize = {8500, 11000};
    // The header ends at 250 + 792 = 1042, so details start 10 below it. They end at 1052 + 9375 =
    // 10427, short of the footer at 10500; a taller header or footer needs this area changed too.
    layout.detailArea = {250, 1052, 8000, 9375};

    ReportBand header;
    header.name = pageframe::kHeader.toString();
    header.origin = {250, 250};
    header.height = 792;
    // The centred controls span 2000 to 6000 from the band's origin at 250, which puts their
    // middle at 4250, half the page width.
    header.controls = {
        textControl(u"dateLabel"_s, {52, 0, 350, 0}, u"Date:"_s, small),
        textControl(u"date"_s, {417, 0, 1500, 0}, formatReportDate(texts.date, texts.language), small),
        textControl(u"timeLabel"_s, {52, 135, 350, 0}, u"Time:"_s, small),
        textControl(u"time"_s, {417, 135, 1500, 0}, formatPicture(u"@T4", texts.start), small),
        fieldControl(pageframe::kCompany.toString(), {2000, 0, 4000, 0}, {}, body, Qt::AlignHCenter),
        textControl(u"taxYearLabel"_s, {6500, 0, 1500, 0}, u"Tax year"_s, small, Qt::AlignRight),
        fieldControl(pageframe::kTaxYear.toString(), {6500, 135, 1500, 0}, {}, small, Qt::AlignRight),
        textControl(pageframe::kReportName.toString(), {2000, 180, 4000, 0}, texts.reportName, body,
                    Qt::AlignHCenter),
    };
    // The controls are looked up by name and used unchecked, so this must follow the list above
    // and the names must match.
    header.control(pageframe::kCompany)->value = texts.company;
    header.control(pageframe::kTaxYear)->value = texts.taxYear;
    layout.header = std::move(header);

    ReportBand footer;
    footer.name = pageframe::kFooter.toString();
    footer.origin = {250, 10500};
    footer.height = 200;
    ReportControl page;
    page.name = pageframe::kPageNumber.toString();
    page.kind = ControlKind::PageNumber;
    page.rect = {0, 0, 8000, 0};
    page.picture = u"@pPage <<<#p"_s;
    page.font = small;
    page.alignment = Qt::AlignHCenter;
    footer.controls.push_back(page);
    layout.footer = std::move(footer);
    return layout;
}

ReportControl greenBarBox(QPoint at)
{
    ReportControl box =
        boxControl(pageframe::kGreenBar.toString(), QRect(at, QSize(7979, 146)), QColor(233, 233, 233));
    box.visible = false;
    return box;
}

bool shadedRow(int row, bool greenBarOn)
{
    // Rows 4, 8 and 12 are shaded. The test for row > 0 matters because 0 % 4 is also 0.
    return greenBarOn && row > 0 && row % 4 == 0;
}

} // namespace t4e
