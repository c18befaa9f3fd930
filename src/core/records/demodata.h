#pragma once

#include <QtGlobal>

namespace t4e {

class RecordStore;

// A synthetic, reproducible data set for trying the program and for the
// benchmarks: one operator "Demo", a transmitter, and payers with their
// slips, valid SINs and business numbers, a mix of amounts.
struct DemoOptions
{
    int payers = 3;
    int recipientsPerPayer = 5;
    quint64 seed = 1;
};

struct DemoResult
{
    bool ok = false;
    qint64 firstPayer = 0;
    qint64 payers = 0;
    qint64 recipients = 0;
};

DemoResult makeDemoData(RecordStore &store, const DemoOptions &options, const QString &taxYear);

// A valid nine-digit number (SIN or business number) whose first eight
// digits are `eightDigits` (10,000,000 to 99,999,999).
qint64 withCheckDigit(qint64 eightDigits);

} // namespace t4e
