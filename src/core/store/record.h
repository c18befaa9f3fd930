#pragma once

#include "core/base/money.h"
#include "core/store/layouts.h"

#include <QString>
#include <variant>
#include <vector>

namespace t4e {

// One record of a file: a value per field of its layout. Text fields keep
// their full width, padded with blanks; amounts are Money; every other
// number (flags, counts, record numbers, telephone numbers) is a qint64.
class Record
{
public:
    explicit Record(const FileLayout &layout); // all blanks and zeros
    // The values of `source` as a record of `layout`, a file whose fields
    // are the very fields of the source's (last year's payer file and this
    // year's); not yet stored.
    Record(const FileLayout &layout, const Record &source);

    const FileLayout &layout() const { return *m_layout; }
    FileLabel label() const { return m_layout->label; }

    QString text(int field) const;        // padded to the field's width
    QString clippedText(int field) const; // without the trailing blanks
    qint64 number(int field) const;
    Money amount(int field) const;

    // Text longer than the field is cut to its width, as a fixed-width field
    // holds it; entry code refuses such text before it gets here.
    void setText(int field, QStringView text);
    // False, and the field unchanged, when the value does not fit the type.
    bool setNumber(int field, qint64 value);
    bool setAmount(int field, Money value);

    // Every field back to blank or zero (the record number included).
    void clear();
    // The fields first..last (a group) back to blank or zero.
    void clearFields(int first, int last);

    // The row the record was read from; 0 for a record not yet stored.
    qint64 rowId() const { return m_rowId; }
    void setRowId(qint64 rowId) { m_rowId = rowId; }

    // Same field values (the row is not compared).
    bool sameValues(const Record &other) const;

    using Value = std::variant<qint64, Money, QString>;
    const Value &value(int field) const { return m_values.at(std::size_t(field)); }

private:
    const FileLayout *m_layout;
    std::vector<Value> m_values;
    qint64 m_rowId = 0;
};

} // namespace t4e
