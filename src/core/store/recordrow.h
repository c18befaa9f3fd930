#pragma once

#include "core/base/money.h"
#include "core/store/record.h"

#include <QByteArrayView>

namespace t4e {

class StoreStatement;

// A text field as the file stores it: its UTF-8 bytes, without the padding,
// and the width the field has in a record.
struct StoredText
{
    QByteArrayView utf8;
    int width = 0;

    // The text as Record::text() holds it: cut or padded to the field's width.
    QString padded() const;
};

// The record at the current row of a statement that selected "<row>,
// <columnList>" (from `firstColumn` on), read field by field where the
// statement holds it: for a long pass that needs a few fields of each
// record, without a Record's copy of every field. Valid until the
// statement steps on. Its values are those a Record of the row holds.
class RecordRow
{
public:
    RecordRow(const FileLayout &layout, const StoreStatement &statement, int firstColumn = 0)
        : m_layout(layout), m_statement(statement), m_first(firstColumn)
    {
    }

    const FileLayout &layout() const { return m_layout; }
    qint64 rowId() const;
    StoredText storedText(int field) const;
    QString text(int field) const;        // padded to the field's width
    QString clippedText(int field) const; // without the trailing blanks
    qint64 number(int field) const;
    Money amount(int field) const;

    // The row as a Record of its own.
    Record record() const;

private:
    int column(int field) const { return m_first + 1 + field; }

    const FileLayout &m_layout;
    const StoreStatement &m_statement;
    int m_first;
};

} // namespace t4e
