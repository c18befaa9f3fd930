/*
 * Writes payers or their slips to a CSV file, going through the store payer by payer in number
 * order. CsvWriter gathers the text and passes it in pieces to a QSaveFile, which replaces the
 * target only at commit(), so each early return leaves an existing file untouched. Read and write
 * failures are tracked apart: a write failure becomes a refusal in the result, while for a read
 * failure the store holds the message.
 */
#include "core/csv/csvexport.h"

#include "core/csv/csvtext.h"
#include "core/records/fieldassignments.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Slips read a page at a time: larger pages than a list's, fewer statements.
constexpr int kSlipsPerPage = 5'000;

BilingualText unwritable(const QString &path, const QString &reason)
{
    return {u"The file %1 cannot be written: %2"_s.arg(path, reason),
            u"Le fichier %1 ne peut pas être écrit : %2"_s.arg(path, reason)};
}

// The records are gathered as text and written out as UTF-8 in large pieces.
class CsvWriter
{
public:
    // The file is held by reference and must outlive the writer.
    explicit CsvWriter(QSaveFile &file) : m_file(file) {}
    bool add(const QStringList &fields)
    {
        m_text += csvRecord(fields);
        return m_text.size() < (1 << 20) || flush();
    }
    // Appends the fields straight to the buffer, in layout order, which must be the order of the
    // header exportCsv() writes.
    bool add(const Record &record)
    {
        for (int field = 0; field < int(record.layout().fields.size()); ++field) {
            if (field > 0)
                m_text += u',';
            appendCsvField(m_text, fieldValueText(record, field));
        }
        m_text += u"\r\n"_s;
        return m_text.size() < (1 << 20) || flush();
    }
    // Has to be called once more after the last record, as the add() calls write only when about a
    // million characters are waiting. The buffer is emptied even when the write fails, so a failed
    // piece is not tried again.
    bool flush()
    {
        const QByteArray bytes = m_text.toUtf8();
        m_text.clear();
        return m_file.write(bytes) == bytes.size();
    }

private:
    QSaveFile &m_file;
    QString m_text;
};

} // namespace

CsvExportResult exportCsv(RecordStore &store, CsvKind kind, const QList<qint64> &payerIds,
                          const QString &path)
{
    CsvExportResult result;
    RecordFile *payers = store.open(FileLabel::Payer);
    RecordFile *recipients = payers && kind == CsvKind::Slips ? store.open(FileLabel::Employee) : nullptr;
    if (!payers || (kind == CsvKind::Slips && !recipients))
        return result;

    QList<qint64> chosen = payerIds;
    // No payer chosen means all of them: their numbers are collected first, and the records are
    // read later.
    if (chosen.isEmpty()) {
        if (!payers->walk(*payers->layout().autoKey(), {}, [&chosen](const Record &payer) {
                chosen << payer.number(pyr::AUTOINC);
                return true;
            }))
            return result;
    }
    std::sort(chosen.begin(), chosen.end());

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.refusal = unwritable(path, file.errorString());
        return result;
    }
    CsvWriter writer(file);
    QStringList header;
    for (const FieldDef &field : csvLayout(kind).fields)
        header << field.name.toString();
    bool written = writer.add(header);
    bool read = true;
    for (qint64 id : chosen) {
        if (!written || !read)
            break;
        if (kind == CsvKind::Payers) {
            const std::optional<Record> payer = payers->fetchNumber(id);
            // A chosen number that is no longer on file is passed over without a line.
            if (payer) {
                written = writer.add(*payer);
                ++result.records;
            }
            continue;
        }
        recipients->setQuickScan(true);
        read = recipients->walk(
            *recipients->layout().key(u"KeyPayer"), {id},
            [&](const Record &slip) {
                written = writer.add(slip);
                ++result.records;
                return written;
            },
            kSlipsPerPage);
        // The callback also ends the walk when a write fails. That must not count as a read
        // failure, or the function would return below without its refusal.
        read = read || !written;
    }
    written = written && writer.flush();
    if (!read)
        return result; // the store has said why
    if (!written || !file.commit()) {
        result.refusal = unwritable(path, file.errorString());
        return result;
    }
    result.written = true;
    return result;
}

} // namespace t4e
