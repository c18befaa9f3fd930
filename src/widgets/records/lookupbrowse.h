#pragma once

#include "core/base/language.h"
#include "core/forms/lookupchoice.h"
#include "core/store/record.h"
#include "widgets/services/browsewindow.h"

#include <QString>
#include <optional>

class QWidget;

namespace t4e {

class RecordFile;

// The two browses of the Lookup file: PDL_BrowseByCode (the province
// entries: codes and descriptions, a tab per order) and PDL_BrowseByDesc
// (the country entries: descriptions only).
enum class LookupBrowse { ByCode, ByDescription };

// The list of one topic of `lookup` (the file of the caller's session, so
// of the interface language it was opened in). The topic is the list's
// range for its whole life; Select ends it completed with the row, Close
// and Esc without one.
BrowseSetup lookupBrowseSetup(LookupBrowse kind, RecordFile &lookup, qint64 topicNumber, Language language);

// The window of that list, in the interface language of this moment, not
// yet started or shown. Esc closes it as Close does.
BrowseWindow *createLookupBrowse(LookupBrowse kind, RecordFile &lookup, qint64 topicNumber,
                                 QWidget *parent = nullptr);

// Opens the browse of `topicNumber` as a window of its own, modal over
// `over`'s window, with the locator at `typed`, and waits for it: the row
// chosen when the browse ended completed, nothing when it was closed.
// Every call opens a new browse with its own topic.
std::optional<Record> chooseLookupRow(LookupBrowse kind, RecordFile &lookup, qint64 topicNumber,
                                      const QString &typed, QWidget *over);

// What a lookup entry shows of a row: the code and the description (a
// province entry), or the description in the entry itself (a country entry).
enum class LookupShows { Code, Description };
LookupChoice lookupChoiceOf(const Record &row, LookupShows shows);

// A lookup entry's chooser and matcher over a topic. The matcher takes the
// row whose code (or description) is the typed text, without letter case.
LookupChooser lookupChooser(LookupBrowse kind, RecordFile &lookup, qint64 topicNumber, LookupShows shows,
                            QWidget *over);
LookupMatcher lookupMatcher(RecordFile &lookup, qint64 topicNumber, LookupShows shows);

} // namespace t4e
