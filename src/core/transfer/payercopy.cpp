#include "core/transfer/payercopy.h"

#include "core/selection/jobnumbers.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "core/transfer/payerwriter.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Each payer is committed on its own: the source may be the destination's
// own files, which its batch holds exclusively until it commits, and the
// next payer's recipients are read from them.
constexpr int kCopyRecordsPerFlush = 1;

} // namespace

TransferResult copyChosenPayers(RecordStore &source, RecordStore &destination, qint32 user,
                                qint64 chosenPayers, JobProgress &progress)
{
    RecordFile *recipients = source.open(FileLabel::Employee);
    if (!recipients)
        return {};
    PayerWriter writer(destination, PayerWriter::Counters::AsGiven, kCopyRecordsPerFlush);
    if (!writer.open()) {
        source.close(FileLabel::Employee);
        return {};
    }
    const KeyDef &byPayer = *recipients->layout().key(u"KeyPayer");
    qint64 done = 0;
    bool failed = false;
    bool cancelled = false;
    progress.setTotal(chosenPayers);
    progress.advance(0, {});
    // The chosen payers first: their walk reads the source's files as of one
    // moment, and those may be the very files the writer must change.
    QList<Record> chosen;
    const bool read =
        forEachSelectedPayer(source, user, job::CopyPayerData, [&](const Record &, const Record &payer) {
            chosen << payer;
            return true;
        });
    if (!read)
        chosen.clear(); // a selection that could not be read copies nothing
    for (const Record &payer : std::as_const(chosen)) {
        if (progress.cancelled()) {
            cancelled = true;
            break;
        }
        QList<Record> slips;
        if (!recipients->walk(byPayer, {payer.number(pyr::AUTOINC)},
                              [&](const Record &slip) {
                                  slips << slip;
                                  return true;
                              }) ||
            !writer.add(payer, slips)) {
            failed = true;
            break;
        }
        progress.advance(++done, payer.clippedText(pyr::SLIPNAME_01));
    }
    source.close(FileLabel::Employee);
    return writer.finish(failed || (!read && !cancelled), cancelled);
}

} // namespace t4e
