#pragma once

#include <QList>
#include <functional>

namespace t4e {

class RecordFile;

// What a tag or print-sequence row names and the check could not find.
enum class MissingRecord { Operator, Payer, Recipient };

// A row of the tag file (TagFile_) or of the print sequence (PrintOne45)
// that names a record that does not exist.
struct DanglingRow
{
    bool printSequence = false; // a PrintOne45 row, else a TagFile_ row
    qint64 user = 0;
    qint64 job = 0;
    qint64 row = 0; // TF_:PTR of a tag row, ONE:AUTOINC of a print row
    MissingRecord missing = MissingRecord::Payer;
    qint64 number = 0; // the number named
};

// Whether a record exists, asked by the check.
struct KnownRecords
{
    std::function<bool(qint64)> isOperator;
    std::function<bool(qint64)> isPayer;
    std::function<bool(qint64)> isRecipient;
};

// Every tag row and print row, each reference looked up: the operator of
// the row, and the record it points to. A tag row points to a payer, except
// a recipient selection's tag of a print job, whose value is blank; a
// confirmed payer tag also names its payer in TF_:PAYERAUTOINC. A file that
// is not there (nullptr) holds no rows. False when a file could not be read
// to the end.
bool findDanglingRows(RecordFile *tags, RecordFile *sequence, const KnownRecords &known,
                      QList<DanglingRow> *found);

} // namespace t4e
