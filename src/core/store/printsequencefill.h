#pragma once

#include <QtGlobal>

namespace t4e {

class RecordFile;

// Where a print sequence takes its recipients from: every recipient of the
// tagged payers, or the tagged recipients themselves.
enum class PrintSequenceSource { RecipientsOfTaggedPayers, TaggedRecipients };

// Replaces the print sequence of (user, job) with one row per recipient of
// `source`, taken from the tag rows of (user, job): in order of the tagged
// record, then of the recipient's number, each row numbered in that order.
// `printedOnly` leaves out recipients whose print flag is clear. The rows
// are made inside the store in one statement, within one write transaction
// of the sequence file that reads the tag and recipient files without
// being able to change them. Returns the number of rows made, or -1 when
// the store failed (the user has been told and the old sequence stays).
qint64 refillPrintSequence(RecordFile &sequence, const RecordFile &tags, const RecordFile &recipients,
                           qint32 user, qint16 job, PrintSequenceSource source, bool printedOnly);

} // namespace t4e
