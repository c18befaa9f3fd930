#pragma once

#include "core/session/inifile.h"

#include <climits>

namespace t4e::settingreads {

// The section of the label settings and offsets.
inline constexpr QStringView kLabels = u"Labels";

// Keys both the form sections and "Labels" have.
inline constexpr QStringView kFormType = u"FormType";
inline constexpr QStringView kPrinter = u"Printer";
inline constexpr QStringView kPaperTray = u"PaperTray";
inline constexpr int kPrinterNameWidth = 80;

// A 0/1 switch; any number but 0 is on, a damaged entry is its default.
inline bool flag(const IniFile &settings, QStringView section, QStringView key, bool absent)
{
    return settings.intValue(section, key, absent ? 1 : 0) != 0;
}

// A whole number within low .. high; the default otherwise.
inline int number(const IniFile &settings, QStringView section, QStringView key, int absent,
                  int low = INT_MIN, int high = INT_MAX)
{
    const qint64 value = settings.intValue(section, key, absent);
    return value < low || value > high ? absent : int(value);
}

// "Printer": the device name, clipped to its 80 characters.
inline QString printer(const IniFile &settings, QStringView section, const QString &defaultPrinter)
{
    return settings.value(section, kPrinter, defaultPrinter).left(kPrinterNameWidth);
}

} // namespace t4e::settingreads
