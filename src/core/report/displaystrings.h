#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace t4e {

// The fixed texts of a report's progress window and of its questions, from
// the section "DISPLAY STRINGS 2.0" of the settings file the report names,
// each with its English default when the key is absent. The texts are
// English only.
//
// The three filing reports name "CPCSRPTS.INI"; the others name none and
// read "WIN.INI". Both are files of those names in the settings folder,
// beside "Tilvo.ini".
inline constexpr QStringView kFilingReportStrings = u"CPCSRPTS.INI";
inline constexpr QStringView kGeneralReportStrings = u"WIN.INI";
inline constexpr QStringView kDisplayStringsSection = u"DISPLAY STRINGS 2.0";

class DisplayStrings
{
public:
    // Reads the section from `settingsFileName` in the settings folder of
    // this run (Globals::settingsDir); an empty name reads "WIN.INI".
    static DisplayStrings read(QStringView settingsFileName = {});
    // Every key at its default.
    static DisplayStrings defaults();

    // The text of a key with each "|" made a line break. Unknown keys are empty.
    QString text(QStringView key) const;
    // A button key's captions ("&Yes|&No" gives "&Yes" and "&No").
    QStringList buttons(QStringView key) const;
    // The value as stored, "|" kept.
    QString raw(QStringView key) const;

    // The keys and their defaults, in the order of the section.
    struct Entry
    {
        QStringView key;
        QStringView defaultText;
    };
    static const std::vector<Entry> &entries();

private:
    QStringList m_values; // in the order of entries()
};

} // namespace t4e
