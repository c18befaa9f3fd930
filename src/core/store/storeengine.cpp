#include "core/store/storeengine.h"

#include "core/store/pgconnection.h"
#include "core/store/pgschema.h"
#include "core/store/recordfile.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace t4e {

QString serverOfDataDirectory(const QString &directory)
{
    QFile file(directory + QLatin1StringView(kServerFileName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The first line that is neither blank nor a comment.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            return line;
    }
    return {};
}

bool serverKeeps(FileLabel label)
{
    switch (label) {
    case FileLabel::Lookup:
    case FileLabel::Payer2007:
    case FileLabel::Employee2007BC:
        return false;
    default:
        return true;
    }
}

std::unique_ptr<RecordFile> openServerFile(const FileLayout &layout, const QString &server,
                                           const QString &externalName, OpenReporter &reporter)
{
    QString errorText;
    std::unique_ptr<PgConnection> db = PgConnection::connect(server, &errorText);
    if (!db || !pgschema::prepareDatabase(*db, &errorText)) {
        reporter.otherFailure(externalName, errorText);
        return nullptr;
    }
    const QString schemaName = pgSchemaOf(externalName);
    switch (pgschema::openFile(*db, layout, schemaName, layout.mayCreate, &errorText)) {
    case pgschema::State::Ok:
        break;
    case pgschema::State::Missing:
        reporter.missing(externalName);
        return nullptr;
    case pgschema::State::NotOurs:
    case pgschema::State::Newer:
        reporter.invalidFile(externalName, errorText);
        return nullptr;
    case pgschema::State::Failed:
        reporter.otherFailure(externalName, errorText);
        return nullptr;
    }
    const bool readOnly = !pgschema::mayWrite(*db, layout, schemaName);
    if (readOnly)
        reporter.readOnly(externalName);
    db->addFile(schemaName, readOnly);
    return std::make_unique<RecordFile>(layout, externalName, std::move(db), schemaName);
}

} // namespace t4e
