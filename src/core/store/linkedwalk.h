#pragma once

#include "core/store/record.h"
#include "core/store/recordrow.h"

#include <QVariantList>
#include <functional>
#include <vector>

namespace t4e {

class RecordFile;
struct KeyDef;

// The name under which a file of another connection is attached read-only
// for a joined read (by RecordStore::Read, or by walkLinked for its length).
QString linkedSchemaName(FileLabel label);

// The records of a key range of `file` in key order, each with the record of
// `linked` whose row its field `link` names (a tag with its payer), read by
// one statement that joins the two on `linked`'s connection; a record whose
// linked row is gone is skipped. `file` is on that connection already, or
// attached there by a RecordStore::Read, or else attached read-only for the
// walk's length. Inside another transaction that has not attached it, the
// walk reads the linked records one at a time, in the same order. Stops
// when `visit` returns false; false when it stopped or the store failed
// (its message shown).
bool walkLinked(RecordFile &file, const KeyDef &key, const QVariantList &range, int link, RecordFile &linked,
                const std::function<bool(const Record &record, const Record &linkedRecord)> &visit);

// The same with each record seen where the statement holds it (valid for
// the visit only), for a pass inside a RecordStore::Read that attached
// `file`, or outside any transaction; refused (message shown) inside
// another transaction that did not.
bool walkLinkedRows(RecordFile &file, const KeyDef &key, const QVariantList &range, int link,
                    RecordFile &linked,
                    const std::function<bool(const RecordRow &row, const RecordRow &linkedRow)> &visit);

// How many records walkLinked would visit, counted by one statement; -1 when
// the store failed (its message shown).
qint64 countLinked(RecordFile &file, const KeyDef &key, const QVariantList &range, int link,
                   RecordFile &linked);

// Copies into every record of a key range of `file`, in one statement,
// fields of the record of `linked` whose row its field `link` names: each
// pair is (field of `file`, field of `linked`), a text cut to the narrower
// of the two widths and stored without trailing blanks, as a Record would
// carry it over. A record whose linked row is gone keeps its values. The
// number of records in the range, or -1 when the write failed (message
// shown). Not inside a transaction of `file`'s connection.
qint64 copyLinkedFields(RecordFile &file, const KeyDef &key, const QVariantList &range, int link,
                        RecordFile &linked, const std::vector<std::pair<int, int>> &fields);

} // namespace t4e
