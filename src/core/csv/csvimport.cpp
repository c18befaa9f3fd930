/*
 * Reads a CSV file and brings its rows into the store as payers or as slips. readCsvImportFile()
 * splits the file into header, rows and a guessed column map; importCsv() then takes the map the
 * caller settled on and runs an Importer over the rows. Each row starts from a new record's
 * starting values and goes through the form's entry rules; a row that fails is noted in the report
 * and the next one is read, while a store failure ends the import. Payers are committed in blocks,
 * slips one payer at a time. A dry run takes the same path without writing.
 */
#include "core/csv/csvimport.h"

#include "core/records/fieldassignments.h"
#include "core/records/payerrules.h"
#include "core/records/recordentry.h"
#include "core/records/sliprules.h"
#include "core/session/globals.h"
#include "core/store/recordfile.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <vector>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Payers added per commit: a payer is one record, whole in any commit.
constexpr int kPayersPerCommit = 5'000;

BilingualText noPayerText(const QString &number)
{
    return {u"There is no payer %1."_s.arg(number), u"Il n'y a pas de payeur %1."_s.arg(number)};
}

// The record number a cell gives: digits, above 0, within the field.
std::optional<qint64> recordNumberIn(const QString &cell, const FileLayout &layout, int field)
{
    // toLongLong() clears ok for a blank cell, for letters and for a number too large for 64 bits,
    // so all of these end as "no number", as 0 and negative numbers do.
    bool ok = false;
    const qint64 number = cell.trimmed().toLongLong(&ok);
    if (!ok || number <= 0 || number > layout.fields.at(std::size_t(field)).maximum())
        return std::nullopt;
    return number;
}

// One batch over the payer file and the recipient file joined to it: the
// payer file's end writes both.
class Commit
{
public:
    Commit(RecordFile &payers, RecordFile *recipients) : m_payers(payers), m_recipients(recipients) {}
    // May be called for every accepted row: the batch opens at the first call and later calls find
    // it open. The payer batch must come first, because the recipients' batch joins its
    // transaction. If the second cannot open, the first is given up too.
    bool begin()
    {
        if (m_payerBatch)
            return true;
        m_payerBatch = m_payers.beginBatch();
        if (m_payerBatch && m_recipients)
            m_slipBatch = m_recipients->beginBatch();
        if (!m_payerBatch || (m_recipients && !m_slipBatch)) {
            drop();
            return false;
        }
        return true;
    }
    // Succeeds when nothing was begun, so callers need not know whether a row was accepted. The
    // slips finish first and the payer batch last, as its end writes both; if the slips fail, the
    // payer batch is not finished. Afterwards begin() can open a new batch.
    bool finish()
    {
        if (!m_payerBatch)
            return true;
        const bool written = (!m_slipBatch || m_slipBatch->finish()) && m_payerBatch->finish();
        drop();
        return written;
    }
    // Also gives up a batch that was not finished, which is how a group of slips is abandoned.
    void drop()
    {
        m_slipBatch.reset(); // it joined the payer batch's transaction
        m_payerBatch.reset();
    }

private:
    RecordFile &m_payers;
    RecordFile *m_recipients;
    std::unique_ptr<RecordFile::Batch> m_payerBatch;
    // Declared after the payer batch so that it is destroyed before it, in the same order as in
    // drop(), when a method returns early.
    std::unique_ptr<RecordFile::Batch> m_slipBatch;
};

// One import, used for a single run(). It keeps references to the file, the map and the progress,
// which must outlive it. Import methods return false only for a store failure; refused rows and a
// cancelled job still return true.
class Importer
{
public:
    Importer(RecordStore &store, const CsvImportFile &file, const ColumnMap &map, bool dryRun,
             JobProgress &progress)
        : m_store(store), m_file(file), m_map(map), m_dryRun(dryRun), m_progress(progress),
          m_globals(globals()), m_language(m_globals.language()), m_layout(csvLayout(file.kind))
    {
        m_report.dryRun = dryRun;
    }

    CsvImportReport run(qint64 payerId)
    {
        m_payers = m_store.open(FileLabel::Payer);
        m_recipients =
            m_payers && m_file.kind == CsvKind::Slips ? m_store.open(FileLabel::Employee) : nullptr;
        // Stays null when the payer file did not open, so the one test below covers both files.
        m_lookup = m_payers ? m_store.open(FileLabel::Lookup) : nullptr;
        if (!m_lookup || (m_file.kind == CsvKind::Slips && !m_recipients))
            return m_report; // the store has said why
        // Checked before any row is read: rowIsWhole() uses the required field's column as an
        // index without testing it for -1.
        if (const auto missing = missingRequiredColumn(payerId)) {
            m_report.refusal = missing;
            return m_report;
        }
        // The rows look up their provinces and countries again and again:
        // one snapshot of the lookup file for the whole pass.
        RecordFile::ReadSnapshot lookupSnapshot(*m_lookup);
        m_progress.setTotal(m_file.rows.size());
        m_progress.advance(0, {});
        const bool finished = m_file.kind == CsvKind::Payers ? importPayers() : importSlips(payerId);
        // A failure outweighs a cancellation. Cancelling alone keeps what was committed before it.
        m_report.end = !finished ? JobEnd::Failed : m_cancelled ? JobEnd::Cancelled : JobEnd::Finished;
        m_progress.advance(m_report.rowsRead, {});
        return m_report;
    }

private:
    // The field a row cannot do without: the recipient's surname or the
    // payer's name (the return carries them), and a slip's payer.
    int requiredField() const
    {
        return m_file.kind == CsvKind::Slips ? int(emp::SURNAME_1) : int(pyr::SLIPNAME_01);
    }

    // The payer's column is needed only when the caller chose no payer; with one chosen, all rows
    // go to that payer.
    std::optional<BilingualText> missingRequiredColumn(qint64 payerId) const
    {
        QList<int> required = {requiredField()};
        if (m_file.kind == CsvKind::Slips && payerId == 0)
            required << emp::PAYERAUTOINC;
        for (int field : required) {
            if (m_map.columnOf(field) < 0) {
                const QString name = csvFieldName(m_file.kind, field);
                return BilingualText{
                    u"No column of the file goes into %1, which every row needs."_s.arg(name),
                    u"Aucune colonne du fichier ne va dans %1, dont chaque ligne a besoin."_s.arg(name)};
            }
        }
        return std::nullopt;
    }

    // Columns are counted from 1 for the reader, so 0 means that no column goes into the field;
    // describeRefusal() then shows the field's name instead.
    void refuse(const CsvRecord &row, int field, const MessageRequest &message)
    {
        const int column = field >= 0 ? m_map.columnOf(field) : -1;
        m_report.refusals << CsvRowRefusal{row.line,
                                           column + 1,
                                           column >= 0 ? m_file.header.value(column) : QString(),
                                           field >= 0 ? csvFieldName(m_file.kind, field) : QString(),
                                           message.title,
                                           message.text};
        ++m_report.refused;
    }
    void refuse(const CsvRecord &row, int field, const BilingualText &text)
    {
        refuse(row, field, MessageRequest{.title = {}, .text = text.in(m_language)});
    }

    // The row's shape and its required value; false when refused.
    bool rowIsWhole(const CsvRecord &row)
    {
        const qsizetype columns = m_file.header.size();
        if (row.fields.size() != columns) {
            // Points at the first missing or first extra cell. With five header columns, a row of
            // three cells gives column 4, and a row of seven gives column 6, which has no header
            // text.
            const int column = int(std::min(row.fields.size(), columns));
            m_report.refusals << CsvRowRefusal{
                row.line,
                column + 1,
                m_file.header.value(column),
                {},
                {},
                BilingualText{
                    u"The line has %1 fields where the header has %2."_s.arg(row.fields.size()).arg(columns),
                    u"La ligne a %1 champs là où l'en-tête en a %2."_s.arg(row.fields.size()).arg(columns)}
                    .in(m_language)};
            ++m_report.refused;
            return false;
        }
        const int required = requiredField();
        if (row.fields.at(m_map.columnOf(required)).trimmed().isEmpty()) {
            const QString name = csvFieldName(m_file.kind, required);
            refuse(row, required,
                   BilingualText{u"%1 is blank; the return needs it."_s.arg(name),
                                 u"%1 est vide ; la déclaration en a besoin."_s.arg(name)});
            return false;
        }
        return true;
    }

    // The row's values for the form's rules: the columns read, blank cells
    // left out (the field keeps its starting value), record numbers apart.
    QList<Assignment> assignmentsOf(const CsvRecord &row) const
    {
        QList<Assignment> assignments;
        for (int column = 0; column < m_map.fields.size(); ++column) {
            const int field = m_map.fields[column];
            // The record's own number and a slip's payer are not typed values: importPayers() sets
            // the first where a row gives one, and the slip's payer comes from its group.
            if (field < 0 || field == m_layout.autoField() ||
                (m_file.kind == CsvKind::Slips && field == emp::PAYERAUTOINC))
                continue;
            const QString value = row.fields.at(column).trimmed();
            if (!value.isEmpty())
                assignments.append({m_file.header.at(column), field, value});
        }
        return assignments;
    }

    void advance(const QString &text)
    {
        // Every row counts as read, refused or not, but the progress is told only at each
        // hundredth.
        ++m_report.rowsRead;
        if (m_report.rowsRead % 100 == 0)
            m_progress.advance(m_report.rowsRead, text);
    }

    bool importPayers()
    {
        Commit commit(*m_payers, nullptr);
        const int numberColumn = m_map.columnOf(pyr::AUTOINC);
        // Numbers already used by this import. A dry run inserts nothing, so the payer file alone
        // would not show that two rows give the same number.
        QSet<qint64> numbersTaken;
        qint64 pending = 0;
        // Every payer starts as the payer form starts a new one.
        Record start(m_layout);
        applyStartingValues(start, m_globals.currentTaxYear);
        applyPayerPreferences(start, *m_lookup, m_globals);
        for (const CsvRecord &row : m_file.rows) {
            // Cancelling is heeded only between commits, when no accepted row is waiting. Asked
            // for after 1,200 accepted payers, it takes effect once 5,000 are committed, or not at
            // all if the file ends first.
            if (pending == 0 && m_progress.cancelled()) {
                m_cancelled = true;
                break;
            }
            advance({});
            if (!rowIsWhole(row))
                continue;
            Record payer = start;
            // A blank cell is no error: the payer then goes in without a number from the file.
            if (numberColumn >= 0 && !row.fields.at(numberColumn).trimmed().isEmpty()) {
                const QString cell = row.fields.at(numberColumn).trimmed();
                const std::optional<qint64> number = recordNumberIn(cell, m_layout, pyr::AUTOINC);
                if (!number || numbersTaken.contains(*number) || m_payers->fetchNumber(*number)) {
                    refuse(row, pyr::AUTOINC,
                           BilingualText{
                               u"Payer number %1 is already on file or is no payer number."_s.arg(cell),
                               u"Le numéro de payeur %1 est déjà au fichier ou n'est pas un numéro de "
                               u"payeur."_s.arg(cell)});
                    continue;
                }
                numbersTaken.insert(*number);
                payer.setNumber(pyr::AUTOINC, *number);
            }
            if (const auto refusal = applyPayerEntries(payer, *m_lookup, assignmentsOf(row), m_language)) {
                refuse(row, refusal->field, refusal->message);
                continue;
            }
            // begin() must precede the insert so that the payer belongs to the batch. Returning
            // false here drops the open batch along with the local commit.
            if (!m_dryRun && (!commit.begin() || !m_payers->insert(payer)))
                return false;
            // The number is read again after the insert, so that a later row giving the same one
            // is refused.
            if (payer.number(pyr::AUTOINC) > 0)
                numbersTaken.insert(payer.number(pyr::AUTOINC));
            ++pending;
            if (pending >= kPayersPerCommit) {
                if (!commit.finish())
                    return false;
                // The report counts payers only after their commit succeeded, so on a failure it
                // does not include the block that was lost. In a dry run finish() has nothing to
                // write and the counts still advance.
                m_report.imported += pending;
                m_report.payers += pending;
                pending = 0;
            }
        }
        // Writes the last block, which is usually not full.
        if (!commit.finish())
            return false;
        m_report.imported += pending;
        m_report.payers += pending;
        return true;
    }

    // The payer of each row, in the order the payers first appear.
    struct PayerRows
    {
        qint64 payer;
        QList<qsizetype> rows;
    };
    // With a payer chosen by the caller there is one group holding all the rows, and a payer
    // column in the file is ignored. Otherwise rows giving payers 7, 3, 7 and "x" make the groups
    // 7 (rows 0 and 2), 3 (row 1) and 0 (row 3). Refusals therefore follow the order of the
    // groups, not of the lines.
    QList<PayerRows> rowsByPayer(qint64 payerId)
    {
        QList<PayerRows> groups;
        if (payerId > 0) {
            groups.append(PayerRows{payerId, {}});
            for (qsizetype i = 0; i < m_file.rows.size(); ++i)
                groups.front().rows << i;
            return groups;
        }
        const int column = m_map.columnOf(emp::PAYERAUTOINC);
        // Holds positions in the list of groups rather than pointers, because appending a group
        // may move the others in memory.
        QHash<qint64, qsizetype> groupOf;
        for (qsizetype i = 0; i < m_file.rows.size(); ++i) {
            // The row's shape has not been checked yet, so value() is used: a row too short for
            // this column gives a blank cell and no payer.
            const QString cell = m_file.rows[i].fields.value(column).trimmed();
            // All cells without a usable number share group 0, whose rows importPayerSlips()
            // refuses one by one.
            const qint64 payer = recordNumberIn(cell, m_layout, emp::PAYERAUTOINC).value_or(0);
            const auto known = groupOf.constFind(payer);
            if (known != groupOf.constEnd()) {
                groups[*known].rows << i;
                continue;
            }
            groupOf.insert(payer, groups.size());
            groups.append(PayerRows{payer, {i}});
        }
        return groups;
    }

    bool importSlips(qint64 payerId)
    {
        for (const PayerRows &group : rowsByPayer(payerId)) {
            // Looked at between payers only, so a payer's slips are either all handled or not
            // begun. Payers already committed stay.
            if (m_progress.cancelled()) {
                m_cancelled = true;
                break;
            }
            if (!importPayerSlips(group))
                return false;
        }
        return true;
    }

    // One payer's slips and its counters in one transaction.
    bool importPayerSlips(const PayerRows &group)
    {
        // Group 0 is not looked up, as no record number is 0.
        const std::optional<Record> payer =
            group.payer > 0 ? m_payers->fetchNumber(group.payer) : std::nullopt;
        const int payerColumn = m_map.columnOf(emp::PAYERAUTOINC);
        if (!payer) {
            for (qsizetype i : group.rows) {
                const CsvRecord &row = m_file.rows[i];
                advance({});
                // A row that is not whole has already been refused by rowIsWhole(); a second
                // refusal would count it twice.
                if (rowIsWhole(row))
                    refuse(row, emp::PAYERAUTOINC, noPayerText(row.fields.value(payerColumn).trimmed()));
            }
            return true;
        }
        // The counters are 16-bit numbers: no more recipients than they count.
        const qint64 room =
            m_payers->layout().fields[pyr::NUMBERONFILE].maximum() - payer->number(pyr::NUMBERONFILE);
        const QString name = payer->clippedText(pyr::SLIPNAME_01);
        // Every slip starts as the slip form starts a new one.
        Record start(m_recipients->layout());
        applyStartingValues(start, m_globals.currentTaxYear);
        applyRecipientPreferences(start, group.payer, m_globals);
        Commit commit(*m_payers, m_recipients);
        qint64 onFile = 0;
        qint64 printed = 0;
        // The accepted slips are written together once the group is read (a
        // server gets them in a few round trips). A refused write ends the
        // import with the report as it stood when that slip's row was read,
        // as if it had been written then.
        struct ReportAt
        {
            qint64 rowsRead;
            qint64 refused;
            qsizetype refusals;
        };
        // The two lists run side by side: the entry at one index in each belongs to the same
        // accepted slip. Both stay empty in a dry run.
        std::vector<Record> slips;
        std::vector<ReportAt> reportAt;
        for (qsizetype i : group.rows) {
            const CsvRecord &row = m_file.rows[i];
            advance(name);
            if (!rowIsWhole(row))
                continue;
            Record slip = start;
            if (const auto refusal = applySlipEntries(slip, *m_lookup, assignmentsOf(row), m_language)) {
                refuse(row, refusal->field, refusal->message);
                continue;
            }
            // Tested after the entry rules, so refused rows use up no room. With a maximum of
            // 32,767 and 32,760 already on file, seven slips are accepted and the eighth is
            // refused.
            if (onFile >= room) {
                refuse(
                    row, emp::PAYERAUTOINC,
                    BilingualText{u"The payer %1 cannot count more than %2 recipients."_s.arg(name).arg(
                                      m_payers->layout().fields[pyr::NUMBERONFILE].maximum()),
                                  u"Le payeur %1 ne peut compter plus de %2 bénéficiaires."_s.arg(name).arg(
                                      m_payers->layout().fields[pyr::NUMBERONFILE].maximum())});
                continue;
            }
            if (!m_dryRun) {
                // The transaction opens with the first accepted slip, so a group without one never
                // opens it.
                if (!commit.begin())
                    return false;
                slips.push_back(slip);
                reportAt.push_back({m_report.rowsRead, m_report.refused, m_report.refusals.size()});
            }
            // Counted in a dry run too, which is how its report can tell the rows to import and
            // apply the payer's limit.
            ++onFile;
            printed += slip.number(emp::PRINT_T4E);
        }
        // The result is the number of slips written, and so also the index of the first one that
        // was not. If 4 of 10 were written, reportAt[4] holds the counts as they stood at the
        // fifth slip, and refusals noted for later rows are cut off. The unfinished commit is
        // dropped on return.
        if (const qsizetype written = m_recipients->insertAll(slips); written < qsizetype(slips.size())) {
            const ReportAt &at = reportAt[std::size_t(written)];
            m_report.rowsRead = at.rowsRead;
            m_report.refused = at.refused;
            m_report.refusals.resize(at.refusals);
            return false;
        }
        // Another station may have deleted the payer before this transaction
        // began: its slips are not written without it.
        if (!m_dryRun && onFile > 0 && !m_payers->fetchNumber(group.payer)) {
            commit.drop();
            // The whole group gets one entry in the report, placed on its first row, instead of
            // one for each slip.
            refuse(
                m_file.rows[group.rows.front()], emp::PAYERAUTOINC,
                BilingualText{u"The payer %1 was deleted during the import: none of its %2 rows were "
                              u"imported."_s.arg(name)
                                  .arg(onFile),
                              u"Le payeur %1 a été supprimé pendant l'importation : aucune de ses %2 lignes "
                              u"n'a été importée."_s.arg(name)
                                  .arg(onFile)});
            // refuse() has already counted one. With 12 accepted slips, 11 more are added, so that
            // all 12 count as refused.
            m_report.refused += onFile - 1;
            return true;
        }
        // The counters receive this group's increments, not totals worked out from the payer read
        // earlier. They go in before finish() so that slips and counters are committed together;
        // if either fails, the group is not counted as imported.
        if (!m_dryRun && onFile > 0 &&
            (!m_payers->addToNumbers(payer->rowId(),
                                     {{pyr::NUMBERONFILE, onFile}, {pyr::NUMBERSLIPST4E, printed}}) ||
             !commit.finish()))
            return false;
        m_report.imported += onFile;
        // Each payer has one group, so it is counted once, and only when at least one of its slips
        // was accepted.
        m_report.payers += onFile > 0 ? 1 : 0;
        return true;
    }

    RecordStore &m_store;
    const CsvImportFile &m_file;
    const ColumnMap &m_map;
    const bool m_dryRun;
    JobProgress &m_progress;
    // A copy taken at the start, so that all rows are handled with the same tax year and
    // preferences. It must stay declared before m_language, which is initialised from it.
    const Globals m_globals;
    const Language m_language;
    const FileLayout &m_layout;
    // The three files are set by run(). The recipient file stays null when payers are imported.
    RecordFile *m_payers = nullptr;
    RecordFile *m_recipients = nullptr;
    RecordFile *m_lookup = nullptr;
    bool m_cancelled = false;
    // After a finished or cancelled import, the rows read equal the rows imported plus those
    // refused.
    CsvImportReport m_report;
};

} // namespace

const BilingualText &csvImportTitle()
{
    static const BilingualText title{u"CSV Import"_s, u"Importation CSV"_s};
    return title;
}

// Each failure comes back as a refusal in the result, which importCsv() passes on, so a caller may
// hand over the result unexamined.
CsvImportFile readCsvImportFile(CsvKind kind, const QString &path)
{
    CsvImportFile result;
    result.kind = kind;
    result.path = path;
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // The error is tested as well as the opening, since readAll() returns what it got and does not
    // itself report a read that broke off.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        // Tells a file that could not be read from one that was read but has unusable content.
        result.unreadable = true;
        result.refusal =
            BilingualText{u"The file %1 cannot be read: %2"_s.arg(path, file.errorString()),
                          u"Le fichier %1 ne peut pas être lu : %2"_s.arg(path, file.errorString())};
        return result;
    }
    CsvText text = parseCsv(bytes);
    result.encoding = text.encoding;
    if (text.refusal) {
        result.refusal = text.refusal;
        return result;
    }
    if (text.records.isEmpty()) {
        result.refusal = BilingualText{u"The file %1 is empty: it has no header."_s.arg(path),
                                       u"Le fichier %1 est vide : il n'a pas d'en-tête."_s.arg(path)};
        return result;
    }
    // Headers are trimmed here, before guessing, and applyMapFile() compares a map file's columns
    // with this trimmed form.
    for (const QString &column : text.records.front().fields)
        result.header << column.trimmed();
    // Only data rows remain. Each keeps its own line number, which the refusals quote.
    text.records.removeFirst();
    result.rows = std::move(text.records);
    result.guessed = guessColumns(kind, result.header);
    return result;
}

QString describeRefusal(const CsvRowRefusal &refusal, Language language)
{
    QString place =
        language == Language::French ? u"Ligne %1"_s.arg(refusal.line) : u"Line %1"_s.arg(refusal.line);
    // The header is filled in last, so that a "%1" or "%2" within it is left as it is.
    if (refusal.column > 0)
        place += (language == Language::French ? u", colonne %1 (%2)"_s : u", column %1 (%2)"_s)
                     .arg(refusal.column)
                     .arg(refusal.header);
    else if (!refusal.field.isEmpty())
        place += u" (%1)"_s.arg(refusal.field);
    const QString separator = language == Language::French ? u" : "_s : u": "_s;
    QString text = place + separator;
    if (!refusal.title.isEmpty())
        text += onOneLine(refusal.title) + separator;
    return text + onOneLine(refusal.text);
}

// In a dry run the imported count holds the rows that would have been accepted, hence the other
// wording.
QString summaryText(const CsvImportReport &report, Language language)
{
    const BilingualText dryRun{u"Rows read: %1, to import: %2, refused: %3. Nothing was written."_s,
                               u"Lignes lues : %1, à importer : %2, refusées : %3. Rien n'a été écrit."_s};
    const BilingualText written{u"Rows read: %1, imported: %2, refused: %3."_s,
                                u"Lignes lues : %1, importées : %2, refusées : %3."_s};
    return (report.dryRun ? dryRun : written)
        .in(language)
        .arg(report.rowsRead)
        .arg(report.imported)
        .arg(report.refused);
}

// The map must belong to this file's header, with one entry per column; a column beyond the end of
// a row would be read otherwise.
CsvImportReport importCsv(RecordStore &store, const CsvImportFile &file, const ColumnMap &map, qint64 payerId,
                          bool dryRun, JobProgress &progress)
{
    if (file.refusal) {
        CsvImportReport report;
        report.dryRun = dryRun;
        report.refusal = file.refusal;
        return report;
    }
    return Importer(store, file, map, dryRun, progress).run(payerId);
}

} // namespace t4e
