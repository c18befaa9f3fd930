/*
 * Pairs a fixed table of keys and default texts with a list of values taken from the defaults or
 * from a settings file. A lookup finds the key's position in the table and takes the value at the
 * same position, so the two must keep the same order and length. Values keep their "|" until a
 * caller asks for lines or button captions.
 */
#include "core/report/displaystrings.h"

#include "core/session/globals.h"
#include "core/session/inifile.h"

using namespace Qt::StringLiterals;

namespace t4e {

const std::vector<DisplayStrings::Entry> &DisplayStrings::entries()
{
    // Built on the first call and shared afterwards. The entries only view their texts, which
    // works because string literals live as long as the program.
    static const std::vector<Entry> table{
        {u"ProgWinTitlePrvw", u"Generating Report"},
        {u"ProgWinTitlePrnt", u"Printing Report"},
        {u"ProgWinPctText", u"% Completed"},
        {u"ProgWinRecText", u"Records Read"},
        {u"ProgWinUsrText", u""},
        {u"PrinterDlgTitle", u"Report Destination"},
        {u"AskPrvwDialogTitle", u"Preview"},
        {u"AskPrvwDialogText", u"Do you wish to PREVIEW this Report?"},
        {u"CancelAreYouSureTitle", u"Question"},
        {u"CancelAreYouSureText", u"Are you sure you want to CANCEL this Report?"},
        {u"CancelPrvwPartialTitle", u"Question"},
        {u"CancelPrvwPartialText", u"Report Cancellation Requested!||Preview Report generated so far?"},
        {u"NoDfltPrtrTitle", u"WARNING!"},
        {u"NoDfltPrtrText", u"Warning:  No DEFAULT Printer Driver Found!||Printing may not occur correctly "
                            u"(or at all)|without a Default printer assigned.||Use CONTROL PANEL "
                            u"(PRINTERS) to set a|printer as your Default.||Continue with report anyway?"},
        {u"NothingToPrvwTitle", u"NOTE..."},
        {u"NothingToPrvwText", u"Nothing to Preview."},
        {u"NothingToPrntTitle", u"NOTE..."},
        {u"NothingToPrntText", u"Nothing to Print."},
        {u"AsciiOutTitle", u"Save to what Filename?"},
        {u"AsciiOutMasks", u"Text|*.TXT|All Files|*.*"},
        {u"DynLblErrTitle", u"Problem!"},
        {u"DynLblErrText1", u"Sorry!||"},
        {u"DynLblErrText2", u"||Does not support paper type:"},
        {u"ButtonYesNoCancel", u"&Yes|&No|&Cancel"},
        {u"ButtonYesNo", u"&Yes|&No"},
        {u"ButtonYes", u"&Yes"},
        {u"ButtonYesNoIgnore", u"&Yes|&No|&Ignore"},
        {u"ButtonOk", u"&Ok"},
    };
    return table;
}

DisplayStrings DisplayStrings::defaults()
{
    DisplayStrings strings;
    for (const Entry &entry : entries())
        strings.m_values << entry.defaultText.toString();
    return strings;
}

DisplayStrings DisplayStrings::read(QStringView settingsFileName)
{
    const QStringView name = settingsFileName.isEmpty() ? kGeneralReportStrings : settingsFileName;
    const IniFile file(settingsFilePath(globals().settingsDir, name));
    DisplayStrings strings;
    // Appends a value for every entry, also when the file lacks the key; skipping one would shift
    // each later text to the wrong key.
    for (const Entry &entry : entries())
        strings.m_values << file.value(kDisplayStringsSection, entry.key, entry.defaultText.toString());
    return strings;
}

QString DisplayStrings::raw(QStringView key) const
{
    const std::vector<Entry> &table = entries();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Case is ignored, so "buttonok" finds "ButtonOk". QStringList::value gives an empty
        // string past the end, so an object built without read() or defaults() yields empty texts.
        if (table[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return m_values.value(qsizetype(i));
    }
    return {};
}

QString DisplayStrings::text(QStringView key) const
{
    QString value = raw(key);
    // Each bar becomes its own break, so "Requested!||Preview" shows a blank line between the two
    // sentences.
    value.replace(u'|', u'\n');
    return value;
}

QStringList DisplayStrings::buttons(QStringView key) const
{
    // An unknown key gives a list of one empty caption, not an empty list, because split() keeps
    // the empty part.
    return raw(key).split(u'|');
}

} // namespace t4e
