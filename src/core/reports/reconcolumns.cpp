/*
 * Moves the six column choices between the settings file and a fixed array, and reads the items a
 * user can choose from. Reading and writing share one key builder, so slot and key cannot drift
 * apart.
 */
#include "core/reports/reconcolumns.h"

#include "core/records/lookupcodes.h"
#include "core/session/inifile.h"
#include "core/store/recordfile.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Slots count from 0 and keys from 1, so slot 0 is "Col_1" and slot 5 is "Col_6".
QString columnKey(std::size_t index)
{
    return u"Col_%1"_s.arg(index + 1);
}

} // namespace

ReconColumns readReconColumns(const IniFile &settings)
{
    ReconColumns columns{};
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i] = settings.intValue(kReconSection, columnKey(i), 0);
    return columns;
}

// Stops at the first key that fails: if "Col_3" fails, the first two have already been handed to
// the settings.
bool writeReconColumns(IniFile &settings, const ReconColumns &columns, QString *error)
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!settings.setIntValue(kReconSection, columnKey(i), columns[i], error))
            return false;
    }
    return true;
}

// An empty list means the topic has no records, which callers can tell apart from the empty
// optional of a failed read.
std::optional<QList<ReconItem>> readReconItems(RecordFile &lookup)
{
    QList<ReconItem> items;
    const bool read = lookup.walk(*lookup.layout().key(u"Key_Desc"), {topic::ReconciliationColumn},
                                  [&items](const Record &row) {
                                      items.append({row.number(loo::AUTOINC), row.clippedText(loo::DESC),
                                                    row.clippedText(loo::ABBREVIATION)});
                                      return true;
                                  });
    if (!read)
        return std::nullopt;
    return items;
}

} // namespace t4e
