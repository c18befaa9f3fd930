/*
 * Fills the working folder with the lookup files it lacks, copied from the first candidate folder
 * that holds English.TPS. Files already there are left as they are. A failure does not stop the
 * rest: each one adds a line to the returned list, which is empty when nothing failed.
 */
#include "app/shippedfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

const QStringList &shippedFiles()
{
    static const QStringList files = {u"English.TPS"_s, u"French.TPS"_s};
    return files;
}

} // namespace

QString shippedDataFolder()
{
    // The order is the priority: environment variable, build folder, then the share folder beside
    // the installed program.
    QStringList candidates;
    if (const QString fromEnvironment = qEnvironmentVariable("T4E_SHIPPED_DIR"); !fromEnvironment.isEmpty())
        candidates << fromEnvironment;
    candidates << QStringLiteral(T4E_BUILD_SHIPPED_DIR);
    // The program's own folder is known only once an application object exists.
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + u"/../share/t4e"_s;
    for (const QString &folder : candidates) {
        if (QFileInfo::exists(folder + u"/English.TPS"_s))
            return QDir::cleanPath(folder) + u'/';
    }
    // Nothing was found. The list holds at least the build folder, so front() is valid, and the
    // failure messages can then name a place that was tried.
    return QDir::cleanPath(candidates.front()) + u'/';
}

QStringList installShippedFiles(const QString &workingFolder)
{
    QStringList failures;
    const QString source = shippedDataFolder();
    for (const QString &name : shippedFiles()) {
        // Plain joining, so workingFolder has to end with a slash.
        const QString target = workingFolder + name;
        if (QFileInfo::exists(target))
            continue;
        // Copied beside its place and renamed, so a half-copied file never
        // passes for a lookup file.
        const QString partial = target + u".part"_s;
        // QFile::copy does not overwrite, so a partial file left by an interrupted run would block
        // the copy.
        QFile::remove(partial);
        if (!QFile::copy(source + name, partial) || !QFile::rename(partial, target)) {
            QFile::remove(partial);
            failures << u"%1 could not be installed from %2"_s.arg(target, source + name);
        }
    }
    return failures;
}

} // namespace t4e
