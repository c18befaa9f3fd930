#pragma once

#include <QString>
#include <memory>

namespace t4e {

// What the user is told when a file cannot be opened as asked. Windows and
// jobs use the standard messages in the interface language; the printed
// reports have English texts of their own that end the program with a
// closing line.
class OpenReporter
{
public:
    virtual ~OpenReporter() = default;

    virtual void missing(const QString &file) = 0; // and may not be created
    virtual void creationFailed(const QString &file, const QString &error) = 0;
    virtual void readOnly(const QString &file) = 0;
    virtual void invalidFile(const QString &file, const QString &error) = 0;
    // A key index is damaged: true to rebuild it.
    virtual bool askRebuild(const QString &file) = 0;
    virtual void rebuildFailed(const QString &file, const QString &error) = 0;
    virtual void otherFailure(const QString &file, const QString &error) = 0;
};

enum class OpenRules { Windows, Reports };

std::unique_ptr<OpenReporter> makeOpenReporter(OpenRules rules);

} // namespace t4e
