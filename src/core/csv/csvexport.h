#pragma once

#include "core/csv/csvcolumns.h"

#include <QList>
#include <QString>
#include <optional>

namespace t4e {

class RecordStore;

struct CsvExportResult
{
    bool written = false;
    qint64 records = 0;
    std::optional<BilingualText> refusal; // why nothing was written (a store failure is the store's message)
};

// Writes the payers `payerIds` (empty: every payer), or their slips, into
// `path` as CSV in UTF-8: a header of the field names, then one record a
// line, every field as fieldValueText() writes it, payers in number order,
// slips by payer and in order of entry, each with its payer's number. The
// file is written whole or not at all.
CsvExportResult exportCsv(RecordStore &store, CsvKind kind, const QList<qint64> &payerIds,
                          const QString &path);

} // namespace t4e
