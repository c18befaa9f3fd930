/*
 * Reads the lookup file by topic and code, for single rows and for the text of drop-down lists.
 * Its queries need the lookup layout to have the key Key_Code, as the pointer is used unchecked.
 */
#include "core/records/lookupcodes.h"

#include "core/base/cp1252.h"
#include "core/store/recordfile.h"

using namespace Qt::StringLiterals;

namespace t4e {

std::optional<Record> findLookupCode(RecordFile &lookup, qint64 topicNumber, QStringView code)
{
    const KeyDef *byCode = lookup.layout().key(u"Key_Code");
    return lookup.fetch(*byCode, {topicNumber, cp1252::clipped(code).toString()});
}

QString buildLookupList(RecordFile &lookup, qint64 topicNumber)
{
    constexpr qsizetype kMaxLength = 255;
    const KeyDef *byCode = lookup.layout().key(u"Key_Code");
    QString list;
    bool first = true;
    // A topic holds a handful of choices; one page is all of them.
    for (const Record &row : lookup.page({.key = byCode, .range = {topicNumber}, .limit = 1000})) {
        // Cuts the padding off the text so far before adding the next description. The flag,
        // unlike a test for empty text, keeps the separator after a blank first description, so
        // later choices keep their positions.
        list = first ? row.text(loo::DESC) : cp1252::clipped(list).toString() + u'|' + row.text(loo::DESC);
        first = false;
    }
    return cp1252::clipped(list).left(kMaxLength).toString();
}

QString countryDescription(RecordFile &lookup, qint64 lookupId, QStringView code)
{
    // An id of 0 or less counts as not given.
    std::optional<Record> row = lookupId > 0 ? lookup.fetchNumber(lookupId) : std::nullopt;
    if (!row && !code.trimmed().isEmpty())
        row = findLookupCode(lookup, topic::Country, code.trimmed());
    return row ? row->clippedText(loo::DESC) : QString();
}

} // namespace t4e
