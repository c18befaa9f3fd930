#pragma once

#include <QStringView>

namespace t4e::reportname {

// The control reports' names as a PDF's title and a print job carry them.
inline constexpr QStringView Reconciliation = u"Reconciliation List - T4E";
inline constexpr QStringView Audit = u"T4 Audit Report - T4E";
inline constexpr QStringView PayerStatus = u"Payer Status Report - T4E";
inline constexpr QStringView RecipientList = u"Employee List";

} // namespace t4e::reportname
