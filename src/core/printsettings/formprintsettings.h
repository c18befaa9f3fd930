#pragma once

#include "core/printsettings/formkinds.h"

#include <QString>
#include <array>

namespace t4e {

class IniFile;

// How a government form prints, as its kind's section of "Tilvo.ini" keeps
// it: the copy sets ("Govt", "Rcpt", "Payer", "Office", "Extra", 0 or 1),
// "FormType" (the position in the kind's list), "Printer" (the device name,
// up to 80 characters) and "PaperTray" (a paper-bin code).
struct FormPrintSettings
{
    std::array<bool, kCopySetCount> copies{};
    int formType = 0;
    QString printer;
    int paperTray = kAutoSelectTray;

    bool copy(CopySet set) const { return copies[std::size_t(set)]; }
    void setCopy(CopySet set, bool on) { copies[std::size_t(set)] = on; }
    bool anyCopy() const;

    friend bool operator==(const FormPrintSettings &, const FormPrintSettings &) = default;
};

// The key of a copy set in the kind's section.
QString copySetKey(CopySet set);

// What the settings window opens with: nothing absent is left unset (no
// copies, the kind's form type, `defaultPrinter`, tray 265); a list the user
// may not change shows the kind's form type whatever the file holds.
FormPrintSettings readFormPrintSettings(const IniFile &settings, const FormKind &kind,
                                        const QString &defaultPrinter);

// What a print job reads: the values as saved, with "FormType" 0 when it is
// absent, so that a job whose settings were never confirmed prints nothing.
FormPrintSettings readFormJobSettings(const IniFile &settings, const FormKind &kind,
                                      const QString &defaultPrinter);

// Writes all eight keys to the kind's section. False, with the reason in
// `error`, when the file cannot be written; the keys written before the
// failure stay written.
bool writeFormPrintSettings(IniFile &settings, const FormKind &kind, const FormPrintSettings &values,
                            QString *error = nullptr);

// The preview switches of section "Global" that the preferences set:
// "PreviewFormsT4E", which the slip jobs read (at their start and again at
// their end), and "PreviewRprtsT4E", which is kept for the reports. Both 1
// when absent.
struct PreviewSwitches
{
    bool forms = true;
    bool reports = true;
};
PreviewSwitches readPreviewSwitches(const IniFile &settings);

// A printer's device name as the settings keep it: trimmed, at most 80
// characters.
QString storedPrinterName(const QString &name);

} // namespace t4e
