/*
 * Reads and writes the label window's settings and describes the two label kinds and the stocks on
 * offer. Both kinds live in one section: the two tick boxes have keys of their own per kind, while
 * sheet position, stock, printer and tray are shared. Saving one kind's settings therefore changes
 * these for the other as well.
 */
#include "core/printsettings/labelprintsettings.h"

#include "core/printsettings/formprintsettings.h"
#include "core/printsettings/settingreads.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

using settingreads::kLabels;
constexpr QStringView kPayerQty = u"PayerQty";
constexpr QStringView kSkipQty = u"SkipQty";

} // namespace

const LabelKind &labelKind(LabelCode code)
{
    static const LabelKind payers{LabelCode::PayerLabels, u"Mailing Labels - Payer"_s, u"PayerT4E"_s,
                                  u"PayerAll"_s, true};
    static const LabelKind recipients{LabelCode::RecipientLabels, u"Mailing Labels - Recipient"_s,
                                      u"RcptT4E"_s, u"RcptAll"_s, false};
    // A code other than the recipients' gets the payer kind.
    return code == LabelCode::RecipientLabels ? recipients : payers;
}

const QList<LabelStock> &labelStocks()
{
    // The order is the saved form type, counted from 1, and labelSheet picks its measures by the
    // same number. A third entry would pass the reader's range check but print with the measures
    // of stock 1 until labelSheet knows it.
    static const QList<LabelStock> stocks{
        {u"Avery 05261 - 4\" x 1\""_s, 2, 20},
        {u"Avery 05260 - 2 5/8\" x 1\""_s, 3, 30},
    };
    return stocks;
}

QString labelStockChoices()
{
    QStringList names;
    for (const LabelStock &stock : labelStocks())
        names << stock.name;
    // The bar separates the choices, so a stock name must not contain one.
    return names.join(u'|');
}

LabelPrintSettings readLabelPrintSettings(const IniFile &settings, const LabelKind &kind,
                                          const QString &defaultPrinter)
{
    using namespace settingreads;
    LabelPrintSettings values;
    values.slips = flag(settings, kLabels, kind.slipsKey, false);
    values.onFile = flag(settings, kLabels, kind.onFileKey, false);
    if (kind.extrasOffered)
        values.extras = number(settings, kLabels, kPayerQty, 0, 0, kLargestLabelQuantity);
    // The upper bound does not depend on the stock, so the position may exceed a sheet.
    // printLabelRun takes the remainder: 25 on a sheet of 20 starts at place 5.
    values.skip = number(settings, kLabels, kSkipQty, 0, 0, kLargestLabelQuantity);
    values.stock = number(settings, kLabels, kFormType, 1, 1, int(labelStocks().size()));
    values.printer = printer(settings, kLabels, defaultPrinter);
    values.paperTray = number(settings, kLabels, kPaperTray, kAutoSelectTray);
    return values;
}

bool writeLabelPrintSettings(IniFile &settings, const LabelKind &kind, const LabelPrintSettings &values,
                             QString *error)
{
    using namespace settingreads;
    if (!settings.setIntValue(kLabels, kind.slipsKey, values.slips ? 1 : 0, error) ||
        !settings.setIntValue(kLabels, kind.onFileKey, values.onFile ? 1 : 0, error))
        return false;
    // Skipped for recipients, so saving their settings leaves the payers' extra quantity as it
    // was.
    if (kind.extrasOffered && !settings.setIntValue(kLabels, kPayerQty, values.extras, error))
        return false;
    return writeLabelSkip(settings, values.skip, error) &&
           settings.setIntValue(kLabels, kFormType, values.stock, error) &&
           settings.setValue(kLabels, kPrinter, storedPrinterName(values.printer), error) &&
           settings.setIntValue(kLabels, kPaperTray, values.paperTray, error);
}

// Writes this one key alone, so a position can be kept after each record without rewriting the
// other settings.
bool writeLabelSkip(IniFile &settings, int skip, QString *error)
{
    return settings.setIntValue(kLabels, kSkipQty, skip, error);
}

} // namespace t4e
