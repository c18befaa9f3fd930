/*
 * Puts the lookup files that come with the program into a working folder that lacks them. The
 * source folder is chosen once per call, then each file is handled by itself, so one failure is
 * recorded and the rest still go ahead. An empty result means that no file failed.
 */
#include "core/session/shippedfiles.h"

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
    QStringList candidates;
    if (const QString fromEnvironment = qEnvironmentVariable("T4E_SHIPPED_DIR"); !fromEnvironment.isEmpty())
        candidates << fromEnvironment;
    // An installed program uses its own files, even where the build folder
    // it came from still exists.
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + u"/../share/t4e"_s;
    candidates << QStringLiteral(T4E_BUILD_SHIPPED_DIR);
    // The first folder holding English.TPS wins; French.TPS is not looked for here, and its
    // absence shows up as a failure during installation.
    for (const QString &folder : candidates) {
        if (QFileInfo::exists(folder + u"/English.TPS"_s))
            return QDir::cleanPath(folder) + u'/';
    }
    // No folder qualified. The list is never empty, since the build folder is always added, and
    // the failure messages then name this first choice.
    return QDir::cleanPath(candidates.front()) + u'/';
}

// The folder must end with a slash, because file names are appended directly.
QList<BilingualText> installShippedFiles(const QString &workingFolder)
{
    QList<BilingualText> failures;
    const QString source = shippedDataFolder();
    for (const QString &name : shippedFiles()) {
        const QString target = workingFolder + name;
        // A file already there is left alone, whatever its content.
        if (QFileInfo::exists(target))
            continue;
        const QString from = source + name;
        const auto failed = [&](const QString &english, const QString &french) {
            failures << BilingualText{
                u"The lookup file %1 could not be installed from %2: %3."_s.arg(target, from, english),
                u"Le fichier de codes %1 n'a pu être installé depuis %2 : %3."_s.arg(target, from, french)};
        };
        if (!QFileInfo::exists(from)) {
            failed(u"the file does not exist"_s, u"ce fichier n'existe pas"_s);
            continue;
        }
        // Copied beside its place and renamed, so a half-copied file never
        // passes for a lookup file.
        const QString partial = target + u".part"_s;
        // QFile::copy does not overwrite, so a leftover from an interrupted run would block the
        // copy.
        QFile::remove(partial);
        QFile original(from);
        QFile copy(partial);
        if (!original.copy(partial)) {
            failed(u"the copy failed (%1)"_s.arg(original.errorString()),
                   u"la copie a échoué (%1)"_s.arg(original.errorString()));
        } else if (!copy.rename(target)) {
            QFile::remove(partial);
            failed(u"the copy could not take its place (%1)"_s.arg(copy.errorString()),
                   u"la copie n'a pu prendre sa place (%1)"_s.arg(copy.errorString()));
        }
    }
    return failures;
}

} // namespace t4e
