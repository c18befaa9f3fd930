/*
 * Moves a form kind's print settings between the settings file and FormPrintSettings. The window
 * and the print job share one reader, readAsSaved, and differ in two points: the form type assumed
 * when the key is absent, and whether a saved one is corrected by the kind. Writing uses the same
 * copy set keys, so values find their way back.
 */
#include "core/printsettings/formprintsettings.h"

#include "core/printsettings/settingreads.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

using settingreads::kFormType;
using settingreads::kPaperTray;
using settingreads::kPrinter;

FormPrintSettings readAsSaved(const IniFile &settings, const FormKind &kind, const QString &defaultPrinter,
                              int formTypeWhenAbsent)
{
    FormPrintSettings values;
    // The index serves as array position and as CopySet value, so the enumeration must run from 0
    // without holes. A new set also needs its own case in copySetKey, or it would share the
    // "Extra" key.
    for (int i = 0; i < kCopySetCount; ++i)
        values.copies[std::size_t(i)] =
            settingreads::flag(settings, kind.section, copySetKey(CopySet(i)), false);
    values.formType = settingreads::number(settings, kind.section, kFormType, formTypeWhenAbsent);
    values.printer = settingreads::printer(settings, kind.section, defaultPrinter);
    values.paperTray = settingreads::number(settings, kind.section, kPaperTray, kAutoSelectTray);
    return values;
}

} // namespace

bool FormPrintSettings::anyCopy() const
{
    return std::any_of(copies.begin(), copies.end(), [](bool on) { return on; });
}

QString copySetKey(CopySet set)
{
    switch (set) {
    case CopySet::Government:
        return u"Govt"_s;
    case CopySet::Employee:
        return u"Rcpt"_s;
    case CopySet::Payer:
        return u"Payer"_s;
    case CopySet::Office:
        return u"Office"_s;
    case CopySet::Extra:
        break;
    }
    return u"Extra"_s;
}

QString storedPrinterName(const QString &name)
{
    // The cut can fall right after a blank inside the name; the second trim removes that blank.
    return name.trimmed().left(settingreads::kPrinterNameWidth).trimmed();
}

FormPrintSettings readFormPrintSettings(const IniFile &settings, const FormKind &kind,
                                        const QString &defaultPrinter)
{
    FormPrintSettings values = readAsSaved(settings, kind, defaultPrinter, kind.defaultFormType);
    // Corrects what the file holds: a slips form type saved as 1 opens as 2.
    values.formType = kind.validFormType(values.formType);
    return values;
}

FormPrintSettings readFormJobSettings(const IniFile &settings, const FormKind &kind,
                                      const QString &defaultPrinter)
{
    // The form type skips validFormType here, as that would turn the 0 of an absent key into the
    // default and the job would print.
    return readAsSaved(settings, kind, defaultPrinter, 0);
}

bool writeFormPrintSettings(IniFile &settings, const FormKind &kind, const FormPrintSettings &values,
                            QString *error)
{
    // Writes the disabled copy set too, so `values` must still carry what was read for it.
    for (int i = 0; i < kCopySetCount; ++i) {
        if (!settings.setIntValue(kind.section, copySetKey(CopySet(i)), values.copies[std::size_t(i)] ? 1 : 0,
                                  error))
            return false;
    }
    return settings.setIntValue(kind.section, kFormType, values.formType, error) &&
           settings.setValue(kind.section, kPrinter, storedPrinterName(values.printer), error) &&
           settings.setIntValue(kind.section, kPaperTray, values.paperTray, error);
}

PreviewSwitches readPreviewSwitches(const IniFile &settings)
{
    return {settingreads::flag(settings, u"Global", u"PreviewFormsT4E", true),
            settingreads::flag(settings, u"Global", u"PreviewRprtsT4E", true)};
}

} // namespace t4e
