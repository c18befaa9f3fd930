#pragma once

#include "core/store/record.h"
#include "core/store/recordrow.h"

#include <QString>
#include <functional>

namespace t4e {

class RecordStore;

// Which payers a job's selection lists: the audit only payers with slips,
// the filing jobs only payers of the tax year served, the others all.
bool payerListedForJob(const Record &payer, qint16 job, const QString &taxYear);
// Which recipients: the slip job only the slips to print.
bool recipientListedForJob(const Record &slip, qint16 job);

// Confirms a payer selection of the current tag user: every tag row gets
// its payer's name and number (the order the jobs read), and a print job
// gets its print sequence. Returns the number of payers chosen, or for a
// print job the number of print-sequence rows made; -1 when the store
// failed (the user has been told).
qint64 confirmPayerSelection(RecordStore &store, qint16 job);
// Confirms a recipient selection: the print sequence of the tagged
// recipients. Returns the number of rows made, -1 on failure.
qint64 confirmRecipientSelection(RecordStore &store, qint16 job);

// The job side. The tagged payers of (operator, job) in the order of the
// payer name key, each with its payer record; a tag whose payer is gone is
// skipped. Returns false when the store failed.
bool forEachSelectedPayer(RecordStore &store, qint32 user, qint16 job,
                          const std::function<bool(const Record &tag, const Record &payer)> &visit);
// The same payers, each seen where the store's statement holds it (valid
// for the visit only): for a long pass inside a RecordStore::Read.
bool forEachSelectedPayerRow(RecordStore &store, qint32 user, qint16 job,
                             const std::function<bool(const RecordRow &payer)> &visit);
// How many payers forEachSelectedPayer visits; -1 when the store failed.
qint64 countSelectedPayers(RecordStore &store, qint32 user, qint16 job);
// The print sequence of (operator, job) in printing order, each row with
// its recipient and payer.
bool forEachPrintRow(
    RecordStore &store, qint32 user, qint16 job,
    const std::function<bool(const Record &row, const Record &slip, const Record &payer)> &visit);

} // namespace t4e
