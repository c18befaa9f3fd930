#pragma once

#include "core/store/recordfile.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <functional>

namespace t4e {

// The records a list shows: one page of a walk over one key of one file,
// with the leading key components held fixed by a range (the payer of a
// recipient list). Only the visible page is held; every move reads about one
// page from the file, never the whole range, so a list opens and pages as
// fast over a hundred thousand records as over ten.
//
// One record of the page is the current one (the highlighted row). Moves
// past either end of the page read the records beyond it; a move that finds
// nothing further leaves the page as it is. Records other stations add or
// remove meanwhile appear or disappear on the next read.
class BrowsePager : public QObject
{
    Q_OBJECT

public:
    BrowsePager(RecordFile &file, const KeyDef &key, QVariantList range = {}, int pageSize = 10,
                QObject *parent = nullptr);

    RecordFile &file() const { return m_file; }
    const KeyDef &key() const { return *m_key; }
    const QVariantList &range() const { return m_range; }
    int pageSize() const { return m_pageSize; }

    const QList<Record> &records() const { return m_records; }
    // Row of the current record in the page; -1 when the page is empty.
    int current() const { return m_current; }
    const Record *currentRecord() const;
    // Makes another row of the page current, without reading.
    void setCurrent(int row);

    // The first and last page of the range, the first or last record current.
    void first();
    void last();
    // The page before or after this one; the current row stays where it is
    // on the screen when a whole page can be read, and goes to the first or
    // last record of the range otherwise. False when nothing moved.
    bool nextPage();
    bool priorPage();
    // The next or previous record; past the end of the page the page moves
    // by one record. False at the ends of the range.
    bool nextRecord();
    bool priorRecord();

    // Type-ahead: the first record whose first free key component is at
    // least `text` in the key's order (payer names without letter case),
    // at the top of the page when enough records follow it. Past the last
    // record, the last page. False when the key has no free component.
    bool locate(const QString &text);

    // The page around `record`, which becomes current on row `preferredRow`
    // when records around it allow. When the record is not on file (just
    // deleted), its neighbour is current instead: the one after it, or the
    // one before it at the end of the range.
    void positionOn(const Record &record, int preferredRow);
    void positionOn(const Record &record) { positionOn(record, qMax(m_current, 0)); }
    // Reads the page again around the current record.
    void refresh();

    // Another order (a tab of the list), with the current record still
    // current; or another range, from its first page.
    void setKey(const KeyDef &key);
    void setRange(QVariantList range);
    // Which records of the range the list shows (a job's rule, the tagged
    // ones only); none: all. The page is read again around the current
    // record, or its neighbour when the filter now hides it. Reads skip the
    // records the filter refuses, so a list that shows few of many reads
    // further to fill its page.
    using Filter = std::function<bool(const Record &)>;
    void setFilter(Filter filter);
    const Filter &filter() const { return m_filter; }

    // Every record the list would show, in its current order and filter,
    // read a page at a time; stops when `visit` returns false. False when
    // it stopped or the store failed.
    bool forEachShown(const std::function<bool(const Record &)> &visit);
    // The nearest record after (or, backward, before) the current one that
    // the list shows and `match` accepts becomes current, on a page around
    // it. False, with nothing moved, when there is none.
    bool moveToMatch(const std::function<bool(const Record &)> &match, bool backward);

    // The rows the list has room for; the current record stays on its row.
    // Before the first move nothing is read.
    void setPageSize(int rows);

signals:
    void pageAboutToChange();
    void pageChanged();
    void currentChanged(int row);

private:
    QVariantList freeValues(const Record &record) const;
    QVariant locatorValue(const QString &text) const;
    bool isStrict() const;
    bool sameKey(const Record &a, const Record &b) const;
    QList<Record> walk(const Record &boundary, bool backward, bool include, int count);
    QList<Record> readEnd(bool backward);
    void setPage(QList<Record> records, int current);
    QList<Record> read(const PageRequest &request);
    QList<Record> readMatching(PageRequest request, const Filter &accept);

    RecordFile &m_file;
    const KeyDef *m_key;
    QVariantList m_range;
    int m_pageSize;
    QList<Record> m_records;
    int m_current = -1;
    bool m_loaded = false; // nothing is read before the first move
    Filter m_filter;
};

} // namespace t4e
