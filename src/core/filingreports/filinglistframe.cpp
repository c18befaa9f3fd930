/*
 * Builds the page frame and the column headings that the list reports share. filingListLayout
 * takes the general page frame and gives its header new contents, and addFilingHeading then
 * appends to that same header. Headings added before filingListLayout has run would have no header
 * to go into. Apart from the larger title, the text set here uses the font of filingListFont.
 */
#include "core/filingreports/filinglistframe.h"

#include "core/base/picture.h"
#include "core/report/pageframe.h"

using namespace Qt::StringLiterals;

namespace t4e {

ReportFont filingListFont()
{
    return {u"Arial"_s, 8, false};
}

ReportLayout filingListLayout(const QString &title, const QString &subtitle,
                              const FilingReportRequest &request)
{
    PageFrameTexts texts;
    texts.date = request.started.date();
    texts.start = request.started.time();
    texts.language = request.language;
    ReportLayout layout = pageFrameLayout(texts);

    const ReportFont small = filingListFont();
    const ReportFont body{u"Arial"_s, 10, false};
    ReportBand &header = *layout.header;
    // The assignment drops whatever controls the page frame put in its header; the band itself and
    // the rest of the layout stay.
    header.controls = {
        textControl(u"dateLabel"_s, {52, 0, 350, 0}, u"Date:"_s, small),
        textControl(u"date"_s, {417, 0, 1500, 0}, formatReportDate(texts.date, texts.language), small),
        textControl(u"timeLabel"_s, {6900, 0, 400, 0}, u"Time:"_s, small),
        textControl(u"time"_s, {7300, 0, 700, 0}, formatPicture(u"@T4", texts.start), small, Qt::AlignRight),
        textControl(pageframe::kReportName.toString(), {1500, 0, 5000, 0}, title + u" - "_s + request.taxYear,
                    body, Qt::AlignHCenter),
        textControl(u"subtitle"_s, {1500, 200, 5000, 0}, subtitle, small, Qt::AlignHCenter),
        lineControl(u"headingRule"_s, {0, 770, 8000, 0}),
    };
    return layout;
}

void addFilingHeading(ReportLayout &layout, const QString &name, int x, int width, const QString &line1,
                      const QString &line2, Qt::Alignment alignment)
{
    std::vector<ReportControl> &controls = layout.header->controls;
    // A blank first line makes no control, so a one-line heading sits on the lower line, just
    // above the rule at 770. A single space counts as blank too.
    if (!line1.trimmed().isEmpty())
        controls.push_back(
            textControl(name + u"Heading1"_s, {x, 500, width, 0}, line1, filingListFont(), alignment));
    controls.push_back(
        textControl(name + u"Heading2"_s, {x, 625, width, 0}, line2, filingListFont(), alignment));
}

} // namespace t4e
