/*
 * Walks the tag file and then the print sequence and collects each reference that the caller's
 * lookups do not know. findDanglingRows holds no record data of its own: existence is asked
 * through KnownRecords, and pointsToRecipient decides which lookup a tag's pointer goes to. One
 * row can be reported several times, once for each reference that fails.
 */
#include "core/integrity/tagrowcheck.h"

#include "core/selection/jobnumbers.h"
#include "core/store/recordfile.h"

namespace t4e {

namespace {

// A recipient selection stores its tags without a value; a payer
// selection stores the payer's number (payerselectionwindow, selectionoptions).
bool pointsToRecipient(const Record &tag)
{
    return isPrintJob(qint16(tag.number(tf::TBL))) && tag.clippedText(tf::VAL).trimmed().isEmpty();
}

// Takes the row by value, so the caller's copy stays unmarked and can be noted again for its next
// missing reference.
void note(QList<DanglingRow> *found, DanglingRow row, MissingRecord missing, qint64 number)
{
    row.missing = missing;
    row.number = number;
    found->append(row);
}

} // namespace

bool findDanglingRows(RecordFile *tags, RecordFile *sequence, const KnownRecords &known,
                      QList<DanglingRow> *found)
{
    bool ok = true;
    if (tags) {
        ok = tags->walk(*tags->layout().key(u"PtrKey"), {}, [&](const Record &tag) {
            DanglingRow row{false, tag.number(tf::USR), tag.number(tf::TBL), tag.number(tf::PTR)};
            if (!known.isOperator(row.user))
                note(found, row, MissingRecord::Operator, row.user);
            if (pointsToRecipient(tag)) {
                if (!known.isRecipient(row.row))
                    note(found, row, MissingRecord::Recipient, row.row);
            } else if (!known.isPayer(row.row)) {
                note(found, row, MissingRecord::Payer, row.row);
            }
            // 0 means no confirmed payer. A number equal to the pointer is left out so that a
            // payer tag for 12 that also confirms 12 gives one finding; with 15 confirmed, 12 and
            // 15 are looked up separately.
            const qint64 confirmedPayer = tag.number(tf::PAYERAUTOINC);
            if (confirmedPayer != 0 && confirmedPayer != row.row && !known.isPayer(confirmedPayer))
                note(found, row, MissingRecord::Payer, confirmedPayer);
            return true;
        });
    }
    // Not started after a failed tag walk; the findings made so far stay in the list.
    if (sequence && ok) {
        ok = sequence->walk(*sequence->layout().key(u"KeyAutoInc"), {}, [&](const Record &print) {
            DanglingRow row{true, print.number(one::USER), print.number(one::TAGNUMBER),
                            print.number(one::AUTOINC)};
            if (!known.isOperator(row.user))
                note(found, row, MissingRecord::Operator, row.user);
            // Unlike the confirmed payer of a tag, a 0 here is looked up like any other number.
            if (!known.isPayer(print.number(one::PAYERAUTOINC)))
                note(found, row, MissingRecord::Payer, print.number(one::PAYERAUTOINC));
            if (!known.isRecipient(print.number(one::RCPTAUTOINC)))
                note(found, row, MissingRecord::Recipient, print.number(one::RCPTAUTOINC));
            return true;
        });
    }
    return ok;
}

} // namespace t4e
