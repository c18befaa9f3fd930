#pragma once

#include "core/base/language.h"
#include "core/base/messageservice.h"

#include <QList>
#include <QString>

namespace t4e {

// The title of the transfers' progress windows.
const BilingualText &transferProgressTitle();

// "No Data Available": the "From" directory holds no payer file to read.
MessageRequest noDataAvailableMessage(Language language);
// "From = To": the question before a copy into the directory it reads, No
// the default.
MessageRequest fromEqualsToQuestion(Language language);

// The special import's title and its refusals and notices.
const BilingualText &specialImportTitle();
BilingualText specialFileUnreadable(const QString &path, const QString &reason);
BilingualText specialFileNotText(const QString &path, qint64 line, qint64 column);
BilingualText specialFileIsUtf8(const QString &path, qint64 line);
BilingualText specialFileWithoutLines(const QString &path);
BilingualText specialLineTooLong(const QString &path, qint64 line, qint64 length);
BilingualText specialLinesOverLimit(const QString &payer, qint64 limit, qint64 firstLine);
BilingualText specialLinesSkipped(const QList<qint64> &lines);
BilingualText specialLinesWithoutComma(const QList<qint64> &lines);

} // namespace t4e
