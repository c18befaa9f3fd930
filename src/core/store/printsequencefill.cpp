/*
 * Rebuilds the rows of one user and job in a sequence file by deleting the old ones and filling in
 * new ones with a single INSERT ... SELECT, so no recipient passes through program memory. The tag
 * and recipient files are first joined to the sequence's own connection, since one statement has
 * to see all three. A helper builds the SQL from the field layouts, and the public function binds
 * the user and job, runs both statements in one transaction and reports failures. Scope guards
 * release the joined files on each way out.
 */
#include "core/store/printsequencefill.h"

#include "core/base/messageservice.h"
#include "core/store/recordfile.h"
#include "core/store/schema.h"
#include "core/store/storeconnection.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Names of their own, so that they never meet an attachment of the store.
const QString kTagsSchema = u"sequence_tags"_s;
const QString kRecipientsSchema = u"sequence_recipients"_s;

// A file the fill reads, and the name the sequence's connection reaches it under.
struct ReadFile
{
    // Borrowed from the caller. Only its layout is used for the SQL; the rows are reached through
    // schemaName on the sequence's connection.
    const RecordFile *file;
    QString schemaName;
};

// The parameters are numbered because each is used twice: ?1 (user) and ?2 (job) are stored in the
// new rows and also select the tag rows, so the caller binds two values, not four.
QString fillSql(const StoreConnection &db, const RecordFile &sequence, const ReadFile &tags,
                const ReadFile &recipients, PrintSequenceSource source, bool printedOnly)
{
    const FileLayout &one = sequence.layout();
    const FileLayout &tf = tags.file->layout();
    const FileLayout &emp = recipients.file->layout();
    const auto column = [](const FileLayout &layout, int field) {
        return schema::quotedColumn(layout, field);
    };
    // Decides what a tag's PTR is matched with: the payer number held in the recipient, or the
    // recipient's own number. A tagged payer with three recipients therefore gives three rows.
    const bool byPayer = source == PrintSequenceSource::RecipientsOfTaggedPayers;
    QString sql = u"INSERT INTO %1 (%2, %3, %4, %5, %6) "_s.arg(
        sequence.qualifiedTable(), column(one, one::USER), column(one, one::TAGNUMBER),
        column(one, one::PAYERAUTOINC), column(one, one::NAME), column(one, one::RCPTAUTOINC));
    // The two values typed, since an engine may not take a bare value of a
    // select list for the integer column it fills.
    sql +=
        u"SELECT CAST(?1 AS INTEGER), CAST(?2 AS INTEGER), e.%1, e.%2, e.%3 FROM %4 AS t JOIN %5 AS e ON e.%6 = t.%7 "_s
            .arg(column(emp, emp::PAYERAUTOINC), column(emp, emp::NAME_01), column(emp, emp::AUTOINC),
                 db.tableName(tf, tags.schemaName), db.tableName(emp, recipients.schemaName),
                 column(emp, byPayer ? emp::PAYERAUTOINC : emp::AUTOINC), column(tf, tf::PTR));
    sql += u"WHERE t.%1 = ?1 AND t.%2 = ?2"_s.arg(column(tf, tf::USR), column(tf, tf::TBL));
    if (printedOnly)
        sql += u" AND e.%1 <> 0"_s.arg(column(emp, emp::PRINT_T4E));
    // The INSERT names no number column for the sequence, so its rows are numbered as they arrive
    // and this order is what the numbers follow.
    sql += u" ORDER BY t.%1, e.%2"_s.arg(column(tf, tf::PTR), column(emp, emp::AUTOINC));
    return sql;
}

} // namespace

qint64 refillPrintSequence(RecordFile &sequence, const RecordFile &tags, const RecordFile &recipients,
                           qint32 user, qint16 job, PrintSequenceSource source, bool printedOnly)
{
    auto &messages = MessageService::instance();
    StoreConnection &db = sequence.connection();
    // The schema name to use from here on is the one returned, which is why the later code reads
    // *tagsSchema and not the constant.
    const std::optional<QString> tagsSchema =
        db.joinFileForReading(tags.layout(), tags.externalName(), kTagsSchema);
    if (!tagsSchema) {
        messages.raise(MessageId::ReadError, {.file = tags.externalName(), .errorText = db.errorText()});
        return -1;
    }
    // Set up before the second join, so that a failure there still releases the tag file.
    const auto releaseTags = qScopeGuard([&] { db.releaseFile(*tagsSchema); });
    const std::optional<QString> recipientsSchema =
        db.joinFileForReading(recipients.layout(), recipients.externalName(), kRecipientsSchema);
    if (!recipientsSchema) {
        messages.raise(MessageId::ReadError,
                       {.file = recipients.externalName(), .errorText = db.errorText()});
        return -1;
    }
    const auto releaseRecipients = qScopeGuard([&] { db.releaseFile(*recipientsSchema); });

    // The statements are finished (reset) before the transaction ends, and
    // the transaction before the files are released.
    qint64 rows = -1;
    {
        SqlTransaction transaction(db, SqlTransaction::Kind::Immediate);
        if (!transaction.isActive()) {
            messages.raise(MessageId::TransactionError,
                           {.file = sequence.externalName(), .errorText = db.errorText()});
            return -1;
        }
        const FileLayout &one = sequence.layout();
        StoreStatement *clear = db.prepare(u"DELETE FROM %1 WHERE %2 = ? AND %3 = ?"_s.arg(
            sequence.qualifiedTable(), schema::quotedColumn(one, one::USER),
            schema::quotedColumn(one, one::TAGNUMBER)));
        bool cleared = clear != nullptr;
        if (cleared) {
            clear->bind(1, qint64(user));
            clear->bind(2, qint64(job));
            // Finding no old rows to delete also ends in Done, so a first fill passes here.
            cleared = clear->step() == StoreStatement::Step::Done;
            clear->reset();
        }
        if (!cleared) {
            messages.raise(MessageId::DeleteError,
                           {.file = sequence.externalName(), .errorText = db.errorText()});
            return -1;
        }
        StoreStatement *fill = db.prepare(fillSql(db, sequence, {&tags, *tagsSchema},
                                                  {&recipients, *recipientsSchema}, source, printedOnly));
        bool filled = fill != nullptr;
        if (filled) {
            fill->bind(1, qint64(user));
            fill->bind(2, qint64(job));
            filled = fill->step() == StoreStatement::Step::Done;
            // Counted straight after the insert, before another statement can change the figure.
            // Zero is a valid result when no recipient matches; only -1 means failure.
            if (filled)
                rows = db.changedRows();
            fill->reset();
        }
        // The commit is tried only after a successful fill. Otherwise the transaction leaves its
        // scope uncommitted, which also undoes the delete above.
        if (!filled || !transaction.commit()) {
            messages.raise(MessageId::InsertError,
                           {.file = sequence.externalName(), .errorText = db.errorText()});
            return -1;
        }
    }
    return rows;
}

} // namespace t4e
