/*
 * Turns the label settings and one record's stored values into a number of labels to print.
 */
#include "core/labels/labelcounts.h"

#include "core/store/record.h"

namespace t4e {

int payerLabelCount(const Record &payer, const LabelPrintSettings &settings)
{
    const qint64 slips = settings.slips ? payer.number(pyr::NUMBERSLIPST4E) : 0;
    const qint64 onFile = settings.onFile ? payer.number(pyr::NUMBERONFILE) : 0;
    // The 0 keeps negative stored counts from reducing the extras: -2, -5 and 3 extras give 3.
    return int(std::max({slips, onFile, qint64(0)})) + settings.extras;
}

int recipientLabelCount(const Record &slip, const LabelPrintSettings &settings)
{
    if (settings.onFile)
        return 1;
    return settings.slips && slip.number(emp::PRINT_T4E) != 0 ? 1 : 0;
}

} // namespace t4e
