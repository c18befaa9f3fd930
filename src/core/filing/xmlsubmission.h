#pragma once

#include "core/base/language.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

class QIODevice;

namespace t4e {

class JobProgress;
class XmlLines;

// The XML submission written from fixed-format records given one at a time:
// the header from the transmitter record, a Return with its T4E slips and
// summary for each payer. Lines gather in a buffer that goes to `out`
// `flushSize` bytes at a time, or at flush(). The filing job feeds it the file it
// made; the pre-filing check the records it built, into its validator.
class XmlSubmissionWriter
{
public:
    XmlSubmissionWriter(QIODevice &out, QByteArray reference, qsizetype flushSize = 1 << 20);
    ~XmlSubmissionWriter();
    XmlSubmissionWriter(const XmlSubmissionWriter &) = delete;
    XmlSubmissionWriter &operator=(const XmlSubmissionWriter &) = delete;

    // One record of kFilingRecordSize bytes; other record types are skipped.
    void add(QByteArrayView record);
    // The closing line of the Submission.
    void finish();
    // False when `out` refused a write.
    bool flush();
    // The lines written so far (also those still in the buffer).
    qint64 lines() const;

private:
    std::unique_ptr<XmlLines> m_lines;
    QByteArray m_reference;
    bool m_returnPending = true;
};

struct XmlResult
{
    bool written = false; // false: a file could not be opened or written (the user was told)
    bool cancelled = false;
    qint64 records = 0; // records of the fixed-format file read
};

// Turns the fixed-format filing file into the XML submission, record by
// record: the header from the transmitter record, a Return with its T4E
// slips and summary for each payer. The submission reference is characters
// 10 to 17 of `xmlPath`'s file name. The bytes of the fields go out as they
// stand (Windows-1252). A cancel still closes the Submission.
XmlResult writeXmlSubmission(const QString &fixedPath, const QString &xmlPath, Language language,
                             JobProgress &progress);

// The parts of the writer, for the tests of its rules.
namespace xml {
// "&", "<", "\"", ">" and "'" replaced by their entities, in that order.
QByteArray escaped(QByteArrayView value);
// The value of an amount field (digits with two implied decimals), or
// nothing when it is zero or not made of digits; below one unit it keeps a
// zero before the point ("0.50").
QByteArray amountText(QByteArrayView digits);
} // namespace xml

} // namespace t4e
