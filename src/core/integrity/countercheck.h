#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace t4e {

class RecordFile;

// A slip whose EMP:PAYERAUTOINC names no payer of the data directory.
struct OrphanSlip
{
    qint64 recipient = 0;
    qint64 payer = 0;
    QString name; // EMP:NAME_01
};

// A payer whose stored counters differ from a recount of its slips by the
// totals window's rules.
struct CounterDifference
{
    qint64 payer = 0;
    QString name; // PYR:SLIPNAME_01
    qint64 storedOnFile = 0;
    qint64 onFile = 0;
    qint64 storedSlips = 0;
    qint64 slips = 0;
};

struct CounterFindings
{
    bool ok = true;      // false when a file could not be read to the end
    QSet<qint64> payers; // every payer number, for the checks of other files
    QList<CounterDifference> counters;
    QList<OrphanSlip> orphans;
};

// One pass over each file: the payers, then every slip in payer order,
// counted as the totals window counts them. A file that is not there
// (nullptr) holds no records.
CounterFindings recountPayers(RecordFile *payers, RecordFile *recipients);

// Recounts again and writes every payer's counters that differ, all in one
// transaction of the payer file that keeps other stations' writes out of it
// meanwhile; nothing is written when any write fails.
bool repairCounters(RecordFile &payers, RecordFile *recipients);

} // namespace t4e
