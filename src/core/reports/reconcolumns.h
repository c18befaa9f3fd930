#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace t4e {

class IniFile;
class RecordFile;

// The reconciliation's column choice: which slip box each of its six
// columns shows, kept in "Tilvo.ini" between runs, and the items to pick
// from.

using ReconColumns = std::array<qint64, 6>; // a Lookup record number each, 0 for none

inline constexpr QStringView kReconSection = u"T4E Reconciliation";

// "Col_1".."Col_6"; a missing or damaged key reads 0.
ReconColumns readReconColumns(const IniFile &settings);
// False, with the reason in `error`, when the file could not be written.
bool writeReconColumns(IniFile &settings, const ReconColumns &columns, QString *error);

// An item of the column lists: a Lookup record of the reconciliation topic.
struct ReconItem
{
    qint64 lookupId = 0;
    QString description;
    QString box;
};

// The topic's records in description order; nothing when the Lookup file
// could not be read (its message has been shown).
std::optional<QList<ReconItem>> readReconItems(RecordFile &lookup);

} // namespace t4e
