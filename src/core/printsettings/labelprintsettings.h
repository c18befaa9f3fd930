#pragma once

#include "core/printsettings/printnames.h"

#include <QString>
#include <QStringList>

namespace t4e {

class IniFile;

// The two label jobs, by the code their caller passes to the label window.
enum class LabelCode : qint16 { PayerLabels = 17, RecipientLabels = 504 };

// What a label kind decides in the label window: its title and which keys
// of section "Labels" hold its "T4E slips" and "On file" choices. Recipient
// labels have no extras.
struct LabelKind
{
    LabelCode code;
    QString title;
    QString slipsKey;
    QString onFileKey;
    bool extrasOffered;
};

const LabelKind &labelKind(LabelCode code);

// A label stock of the "Labels" list ("FormType" 1 or 2).
struct LabelStock
{
    QString name;
    int across;
    int perSheet;
};
const QList<LabelStock> &labelStocks();
// The list's entries as one text, joined with "|".
QString labelStockChoices();

// The label window's values in section "Labels" of "Tilvo.ini": the kind's
// "T4E slips" and "On file" switches, the payer labels' extras
// ("PayerQty"), the positions already used on the first sheet ("SkipQty",
// shared by both kinds), the stock ("FormType"), "Printer" and "PaperTray".
struct LabelPrintSettings
{
    bool slips = false;
    bool onFile = false;
    int extras = 0; // always 0 for recipient labels
    int skip = 0;
    int stock = 1;
    QString printer;
    int paperTray = kAutoSelectTray;

    // The window refuses to go on without any label to print.
    bool anyLabels() const { return slips || onFile || extras != 0; }

    friend bool operator==(const LabelPrintSettings &, const LabelPrintSettings &) = default;
};

// The largest quantity the "Extras" and "Skip" entries take (four digits).
inline constexpr int kLargestLabelQuantity = 9999;

// Absent keys give no labels, stock 1, `defaultPrinter` and tray 265; a
// quantity outside 0 .. 9999 or a stock that is not 1 or 2 is read as its
// default.
LabelPrintSettings readLabelPrintSettings(const IniFile &settings, const LabelKind &kind,
                                          const QString &defaultPrinter);
// Writes the kind's keys, "SkipQty", "FormType", "Printer" and "PaperTray"
// (the payer labels' "PayerQty" too). False, with the reason in `error`,
// when the file cannot be written.
bool writeLabelPrintSettings(IniFile &settings, const LabelKind &kind, const LabelPrintSettings &values,
                             QString *error = nullptr);

// The label jobs move "SkipQty" on after every printed record.
bool writeLabelSkip(IniFile &settings, int skip, QString *error = nullptr);

} // namespace t4e
