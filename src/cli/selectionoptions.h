#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace t4e {
class RecordStore;
}

namespace t4e::cli {

// The records of "--payers IDS" or "--recipients IDS": a comma list of
// record numbers, or "all", every record the job's selection lists.
struct RecordChoice
{
    bool all = false;
    QList<qint64> ids;
};
std::optional<RecordChoice> parseRecordChoice(const QString &text);

// A selection belongs to an operator: Done when there is a current one, else
// Refused with a message naming --operator.
int requireOperator();

// Makes the current operator's selection for `job` what the selection
// window would make of the same picks (the job's earlier tags cleared, each
// payer tagged, the selection confirmed). `chosen` is the number of payers
// confirmed. Returns the exit status: a payer that does not exist or that
// the job does not list is refused with a message.
int selectPayers(RecordStore &store, qint16 job, const RecordChoice &choice, qint64 &chosen);

// The same for a recipient selection of a print job: the recipients tagged
// as the recipient window tags them (a slip job lists only the slips to
// print), then the print sequence made. `chosen` is the number of rows of
// the print sequence. Recipients of more than one payer are refused, as
// the window lists those of one payer only.
int selectRecipients(RecordStore &store, qint16 job, const RecordChoice &choice, qint64 &chosen);

} // namespace t4e::cli
