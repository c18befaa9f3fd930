/*
 * Turns a choice of records given on the command line into the tags that a job works from.
 * parseRecordChoice reads the text, then selectPayers or selectRecipients checks the records
 * against the file and the job's listing rule and gathers the picks, and replaceSelection swaps
 * them in and confirms them. A refused choice is turned down before the tags are touched, so the
 * job's earlier selection survives it. An operator is expected to be set first, which
 * requireOperator checks.
 */
#include "cli/selectionoptions.h"

#include "cli/commands.h"
#include "cli/recordcommand.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/store/recordstore.h"

#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace t4e::cli {

namespace {

// The job's earlier picks replaced by `picks`, then confirmed as Continue does.
int replaceSelection(RecordStore &store, qint16 job, const QList<TagStore::Pick> &picks,
                     qint64 (*confirm)(RecordStore &, qint16), qint64 &chosen)
{
    TagStore tags(store);
    if (!tags.isOpen())
        return StoreError;
    // The earlier tags go first; otherwise the job would cover old and new picks together.
    tags.clearTags(job);
    tags.tagRecords(job, picks);
    // A tag the store failed to remove or add (the user has been told) would
    // change what the job covers: the job's tags must be the picks exactly.
    QSet<qint32> picked;
    // Compared as sets of record numbers, so the order of the picks doesn't matter, and both a
    // leftover old tag and a missing new one show up as a difference.
    for (const TagStore::Pick &pick : picks)
        picked.insert(pick.record);
    if (tags.taggedRecords(job) != picked)
        return StoreError;
    // A negative result is the confirmation's failure. It is left in chosen as well, so callers
    // should use the count only when the status is Done.
    chosen = confirm(store, job);
    return chosen < 0 ? StoreError : Done;
}

} // namespace

std::optional<RecordChoice> parseRecordChoice(const QString &text)
{
    // With "all", in upper or lower case, the ID list stays empty and the flag alone carries the
    // choice.
    if (text.compare(u"all"_s, Qt::CaseInsensitive) == 0)
        return RecordChoice{true, {}};
    RecordChoice choice;
    for (const QString &part : text.split(u',')) {
        // One bad entry refuses the whole list: "3, 5" is read as 3 and 5, but "3,,5" gives
        // nothing because the empty middle part isn't a number.
        const std::optional<qint64> number = recordNumber(part.trimmed());
        if (!number)
            return std::nullopt;
        // A repeated number is kept once, at its first place: "3,5,3" becomes 3, 5.
        if (!choice.ids.contains(*number))
            choice.ids.append(*number);
    }
    return choice.ids.isEmpty() ? std::nullopt : std::optional(choice);
}

int requireOperator()
{
    // User 0 stands for no operator chosen.
    if (globals().user != 0)
        return Done;
    return refused({u"Choose an operator (--operator NAME): a selection belongs to an operator."_s,
                    u"Choisissez un opérateur (--operator NOM) : la sélection est celle d'un opérateur."_s});
}

int selectPayers(RecordStore &store, qint16 job, const RecordChoice &choice, qint64 &chosen)
{
    // Zeroed at once so that a refusal or an early failure leaves a count of none.
    chosen = 0;
    const QString taxYear = globals().currentTaxYear;
    RecordFile *payers = store.open(FileLabel::Payer);
    if (!payers)
        return StoreError;
    QList<TagStore::Pick> picks;
    bool ok = true;
    if (choice.all) {
        // With "all", payers not listed for the job are skipped silently, whereas a payer named by
        // number is refused in the same case. Returning true carries the walk on past them.
        ok = payers->walk(*payers->layout().key(u"KeySumName"), {}, [&](const Record &payer) {
            if (payerListedForJob(payer, job, taxYear))
                picks.append(
                    {qint32(payer.number(pyr::AUTOINC)), QString::number(payer.number(pyr::AUTOINC))});
            return true;
        });
    } else {
        for (qint64 id : choice.ids) {
            const std::optional<Record> payer = payers->fetchNumber(id);
            if (!payer) {
                // The file is closed on the refusals as well as on the normal way out, since the
                // store belongs to the caller and stays open after this function.
                store.close(FileLabel::Payer);
                return refused({u"There is no payer %1."_s.arg(id), u"Il n'y a pas de payeur %1."_s.arg(id)});
            }
            if (!payerListedForJob(*payer, job, taxYear)) {
                store.close(FileLabel::Payer);
                return refused(
                    {u"Payer %1 is not listed for this job (tax year %2)."_s.arg(id).arg(taxYear),
                     u"Le payeur %1 n'est pas offert pour ce travail (année d'imposition %2)."_s.arg(id).arg(
                         taxYear)});
            }
            picks.append({qint32(id), QString::number(id)});
        }
    }
    store.close(FileLabel::Payer);
    // A walk that broke off may have missed payers, so its picks are not used and the earlier
    // selection is kept. A complete walk that listed nobody does go on, and replaces the selection
    // with an empty one.
    if (!ok)
        return StoreError;

    return replaceSelection(store, job, picks, confirmPayerSelection, chosen);
}

int selectRecipients(RecordStore &store, qint16 job, const RecordChoice &choice, qint64 &chosen)
{
    chosen = 0;
    RecordFile *recipients = store.open(FileLabel::Employee);
    if (!recipients)
        return StoreError;
    QList<TagStore::Pick> picks;
    // Gathers the distinct payers of the listed slips, so its size tells whether "all" stays
    // within one payer. Slips that aren't listed for the job don't count towards it.
    QSet<qint64> payersOfPicks;
    bool ok = true;
    if (choice.all) {
        ok = recipients->walk(*recipients->layout().key(u"KeyName"), {}, [&](const Record &slip) {
            if (recipientListedForJob(slip, job)) {
                picks.append({qint32(slip.number(emp::AUTOINC)), QString()});
                payersOfPicks.insert(slip.number(emp::PAYERAUTOINC));
            }
            return true;
        });
        // The recipient window lists the recipients of one payer.
        if (ok && payersOfPicks.size() > 1) {
            store.close(FileLabel::Employee);
            return refused({u"The recipients on file belong to more than one payer: name those of one payer "
                            u"(--recipients IDS) or choose by payers (--payers IDS)."_s,
                            u"Les bénéficiaires inscrits sont de plus d'un payeur : nommez ceux d'un seul "
                            u"payeur (--recipients IDS) ou choisissez par payeurs (--payers IDS)."_s});
        }
    } else {
        // Zero can mean "no recipient yet" because recordNumber lets through only numbers above
        // zero.
        qint64 firstPayer = 0;
        qint64 firstRecipient = 0;
        for (qint64 id : choice.ids) {
            const std::optional<Record> slip = recipients->fetchNumber(id);
            if (!slip) {
                store.close(FileLabel::Employee);
                return refused(
                    {u"There is no recipient %1."_s.arg(id), u"Il n'y a pas de bénéficiaire %1."_s.arg(id)});
            }
            if (!recipientListedForJob(*slip, job)) {
                store.close(FileLabel::Employee);
                return refused({u"Recipient %1 has no slip to print."_s.arg(id),
                                u"Le bénéficiaire %1 n'a pas de feuillet à imprimer."_s.arg(id)});
            }
            // As in the recipient window, the recipients are those of one payer.
            const qint64 payer = slip->number(emp::PAYERAUTOINC);
            // The first recipient sets the payer and later ones are compared with it. If recipient
            // 4 belongs to payer 1 and recipient 9 to payer 2, the choice "4,9" stops at 9, and
            // the message names 4 and 9.
            if (firstRecipient == 0) {
                firstPayer = payer;
                firstRecipient = id;
            } else if (payer != firstPayer) {
                store.close(FileLabel::Employee);
                return refused(
                    {u"Recipients %1 and %2 belong to different payers: choose the recipients of one payer."_s
                         .arg(firstRecipient)
                         .arg(id),
                     u"Les bénéficiaires %1 et %2 sont de payeurs différents : choisissez les bénéficiaires "
                     u"d'un seul payeur."_s.arg(firstRecipient)
                         .arg(id)});
            }
            picks.append({qint32(id), QString()});
        }
    }
    store.close(FileLabel::Employee);
    // As with the payers, an interrupted walk must not replace the selection with part of the
    // file.
    if (!ok)
        return StoreError;

    return replaceSelection(store, job, picks, confirmRecipientSelection, chosen);
}

} // namespace t4e::cli
