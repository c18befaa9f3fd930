/*
 * Reads single fields, or a whole Record, from the row a statement currently stands on. Nothing is
 * kept between calls, so each call goes back to the statement and decodes its text again.
 */
#include "core/store/recordrow.h"

#include "core/base/cp1252.h"
#include "core/store/storeconnection.h"

namespace t4e {

QString StoredText::padded() const
{
    return cp1252::fixedWidth(QString::fromUtf8(utf8), width);
}

qint64 RecordRow::rowId() const
{
    return m_statement.int64(m_first);
}

StoredText RecordRow::storedText(int field) const
{
    return {m_statement.utf8(column(field)), m_layout.fields.at(std::size_t(field)).size};
}

QString RecordRow::text(int field) const
{
    return storedText(field).padded();
}

QString RecordRow::clippedText(int field) const
{
    // As cp1252::clipped(text(field)), without the padding made and dropped.
    const StoredText stored = storedText(field);
    QString text = QString::fromUtf8(stored.utf8);
    // The width counts characters of the decoded text, not UTF-8 bytes. Cutting comes before
    // stripping because the cut can expose a blank: at width 5, "ABCD EF" becomes "ABCD " and then
    // "ABCD".
    if (text.size() > stored.width)
        text.truncate(stored.width);
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    text.truncate(end);
    return text;
}

qint64 RecordRow::number(int field) const
{
    return m_statement.int64(column(field));
}

Money RecordRow::amount(int field) const
{
    return Money::fromCents(m_statement.int64(column(field)));
}

Record RecordRow::record() const
{
    Record record(m_layout);
    record.setRowId(rowId());
    // The index doubles as the column offset, so the select must list its columns in layout order:
    // with m_first 0, field 2 is read from column 3.
    for (std::size_t i = 0; i < m_layout.fields.size(); ++i) {
        const FieldDef &field = m_layout.fields[i];
        if (field.isText())
            record.setText(int(i), QString::fromUtf8(m_statement.utf8(column(int(i)))));
        else if (field.isAmount())
            record.setAmount(int(i), amount(int(i)));
        else
            record.setNumber(int(i), number(int(i)));
    }
    return record;
}

} // namespace t4e
