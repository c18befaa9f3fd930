/*
 * Keeps one record in memory as a vector of typed values, in step with the fields of its layout.
 * The blank values set at construction fix the type each position holds, and the setters keep to
 * it after checking width or range, so the typed getters can rely on it. Field numbers are
 * positions in the layout and are range-checked by at().
 */
#include "core/store/record.h"

#include "core/base/cp1252.h"

namespace t4e {

namespace {

// The alternative chosen here must agree with the getters: std::get throws when, say, number() is
// asked for a text field.
Record::Value blankValue(const FieldDef &field)
{
    if (field.isText())
        return QString(field.size, u' ');
    if (field.isAmount())
        return Money();
    return qint64(0);
}

} // namespace

Record::Record(const FileLayout &layout) : m_layout(&layout)
{
    m_values.reserve(layout.fields.size());
    for (const FieldDef &field : layout.fields)
        m_values.push_back(blankValue(field));
}

Record::Record(const FileLayout &layout, const Record &source) : m_layout(&layout), m_values(source.m_values)
{
    // Compares addresses, not contents: both layouts must refer to the same field list. The row id
    // is not copied and stays 0.
    Q_ASSERT(&layout.fields == &source.layout().fields);
}

QString Record::text(int field) const
{
    return std::get<QString>(value(field));
}

QString Record::clippedText(int field) const
{
    return cp1252::clipped(std::get<QString>(value(field))).toString();
}

qint64 Record::number(int field) const
{
    return std::get<qint64>(value(field));
}

Money Record::amount(int field) const
{
    return std::get<Money>(value(field));
}

void Record::setText(int field, QStringView text)
{
    const FieldDef &def = m_layout->fields.at(std::size_t(field));
    Q_ASSERT(def.isText());
    m_values.at(std::size_t(field)) = cp1252::fixedWidth(text, def.size);
}

bool Record::setNumber(int field, qint64 value)
{
    const FieldDef &def = m_layout->fields.at(std::size_t(field));
    Q_ASSERT(def.isWholeNumber());
    // Both limits are themselves allowed. The check comes before the store, so a refused value
    // leaves the old one in place.
    if (value < def.minimum() || value > def.maximum())
        return false;
    m_values.at(std::size_t(field)) = value;
    return true;
}

bool Record::setAmount(int field, Money value)
{
    const FieldDef &def = m_layout->fields.at(std::size_t(field));
    Q_ASSERT(def.isAmount());
    if (!value.fits(DecimalWidth{def.size, def.places}))
        return false;
    m_values.at(std::size_t(field)) = value;
    return true;
}

void Record::clear()
{
    // Only the values are blanked; the row id stays as it was.
    clearFields(0, int(m_values.size()) - 1);
}

void Record::clearFields(int first, int last)
{
    for (int i = first; i <= last; ++i)
        m_values.at(std::size_t(i)) = blankValue(m_layout->fields.at(std::size_t(i)));
}

bool Record::sameValues(const Record &other) const
{
    // Text is compared at its padded width, so trailing blanks typed or missing make no
    // difference.
    return m_layout->fields.size() == other.m_layout->fields.size() && m_values == other.m_values;
}

} // namespace t4e
