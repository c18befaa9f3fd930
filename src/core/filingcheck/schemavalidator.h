#pragma once

#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

namespace t4e {

// What the authority's schema refused: the line of the submission it was
// found on, the element, the value when the message names one, and
// libxml2's own words.
struct SchemaComplaint
{
    qint64 line = 0;
    QString element;
    QString value;
    QString message;
};

// A device that takes the XML submission as it is written and validates it
// as it goes, in this process, against the authority's schema bundled with
// the program: nothing is kept but the parser's own small buffer, so a
// submission of any size is checked in bounded memory.
class SchemaValidator : public QIODevice
{
public:
    explicit SchemaValidator(std::function<void(const SchemaComplaint &)> complain);
    ~SchemaValidator() override;

    // False when the bundled schema could not be loaded (error() says why).
    bool ready() const;
    QString error() const;
    // The line the next byte written starts on (1 for the first).
    qint64 nextLine() const { return m_lines + 1; }
    // A line before which no complaint can come any more: one still to
    // come names a line of the last chunk written (the parser may hold its
    // end until the next) or a later one.
    qint64 settledLine() const { return m_lastChunkLine; }
    // Ends the document; the last complaints come now.
    void finish();

protected:
    qint64 writeData(const char *data, qint64 size) override;
    qint64 readData(char *, qint64) override { return -1; }

private:
    struct Parser;
    std::unique_ptr<Parser> m_parser;
    std::function<void(const SchemaComplaint &)> m_complain;
    qint64 m_lines = 0;
    qint64 m_lastChunkLine = 0; // the line the last chunk written starts on
    QByteArray m_utf8;          // the chunk being pushed, as UTF-8
    QString m_error;
};

} // namespace t4e
