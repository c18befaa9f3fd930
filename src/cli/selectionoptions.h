#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace t4e {
class RecordStore;
}

namespace t4e::cli {

// The payers of "--payers IDS": a comma list of payer numbers, or "all",
// every payer the job's selection lists.
struct PayerChoice
{
    bool all = false;
    QList<qint64> ids;
};
std::optional<PayerChoice> parsePayerChoice(const QString &text);

// Makes the current operator's selection for `job` what the selection
// window would make of the same picks (the job's earlier tags cleared, each
// payer tagged, the selection confirmed). `chosen` is the number of payers
// confirmed. Returns the exit status: a payer that does not exist or that
// the job does not list is refused with a message.
int selectPayers(RecordStore &store, qint16 job, const PayerChoice &choice, qint64 &chosen);

} // namespace t4e::cli
