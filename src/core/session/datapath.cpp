/*
 * Checks and creates data folders, and switches the program to another data directory. An entry
 * for a new folder is tested by isCreatableDirectoryEntry and then made by createDirectoryLevels,
 * whose result carries the final slash. switchDataPath saves the choice in the settings file
 * before it changes the shared globals. The bilingual texts at the end serve the windows around
 * these steps.
 */
#include "core/session/datapath.h"

#include "core/session/globals.h"
#include "core/session/inifile.h"
#include "core/session/startup.h"
#include "core/store/storeengine.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

// The size counts the slash, so "/ab" passes and "/a" does not. Only the text is examined, not the
// disk.
bool isCreatableDirectoryEntry(const QString &entry)
{
    const QString path = withoutTrailingBlanks(entry);
    return path.startsWith(u'/') && path.size() >= 3 && !path.contains(u'?') && !path.contains(u'*');
}

// The first character is dropped without a test, so the entry must already have passed
// isCreatableDirectoryEntry. For "/srv/t4/new/" it tries "/srv", "/srv/t4" and "/srv/t4/new" in
// turn and returns "/srv/t4/new/". When a level fails, those made before it stay.
std::optional<QString> createDirectoryLevels(const QString &entry)
{
    QString path = withoutTrailingBlanks(entry);
    if (path.endsWith(u'/'))
        path.chop(1);
    QString level;
    for (const QString &name : path.mid(1).split(u'/')) {
        level += u'/' + name;
        if (name.isEmpty())
            continue;        // "//" names no level of its own
        QDir().mkdir(level); // an existing level is fine; the check below decides
    }
    // The second test covers an entry of "/" alone, whose path is empty after the chop.
    if (!QFileInfo(path).isDir() && !QFileInfo(path + u'/').isDir())
        return std::nullopt;
    return path + u'/';
}

bool holdsPayerFile(const QString &directory)
{
    const QString path = withTrailingSlash(directory);
    return QFileInfo::exists(path + u"T4EP080.TPS"_s) || !serverOfDataDirectory(path).isEmpty();
}

bool switchDataPath(const QString &directory, QString *error)
{
    const QString path = withTrailingSlash(directory);
    IniFile settings(programSettingsPath());
    if (!settings.setValue(u"Initialization", u"DataPathT4E08", path, error))
        return false;
    // A single update() call changes all five values under one lock, so no thread sees the new
    // directory with the old payer. Setting the payer here instead of through
    // CurrentPayer::clear() is what leaves changed() unsent.
    SharedGlobals::instance().update([&](Globals &values) {
        values.dataPath = path;
        values.currentPayer = 0;
        values.currentPayerName.clear();
        values.fileParent = path + u"T4EP080.TPS"_s;
        values.fileChild = path + u"T4EC080.TPS"_s;
    });
    return true;
}

namespace datapathtext {

// The extern declarations in the header give these constants external linkage; without them a
// const at namespace scope would be private to this file.
const BilingualText incorrectFormatTitle{u"Incorrect format"_s, u"Format erroné"_s};
const BilingualText incorrectFormatText{
    u"The correct format is:||Slash  +  Folder  +  Slash + Sub-folders||Example:  /home/K19/data"_s,
    u"Voici le format juste :||Barre oblique + Dossier + Barre oblique + Sous-dossiers||"
    u"Exemple :  /home/K19/données"_s};
const BilingualText cannotCreateTitle{u"Can't create this directory"_s,
                                      u"Impossible de créer ce répertoire"_s};
const BilingualText cannotCreateText{
    u"The program is unable to create the requested|directory. Either try to create a different directory|"
    u"or create it with your file manager and then select it."_s,
    u"Le logiciel ne peut créer le répertoire demandé.|Essayez soit de créer un autre répertoire soit de le "
    u"créer|avec votre gestionnaire de fichiers et ensuite le sélectionner."_s};
const BilingualText emptyTitle{u"Empty Datapath"_s, u"Chemin de données vide"_s};
const BilingualText emptyText{
    u"Currently there are no data|files in your selected directory. |Do you want to use this directory?"_s,
    u"Présentement il n'y a pas de fichiers|de données dans le répertoire choisi.|"
    u"Voulez-vous utiliser ce répertoire?"_s};
const BilingualText confusionTitle{u"Datapath confusion"_s, u"Trouble de chemin de données"_s};
const BilingualText confusionText{
    u"The data directory has been modified.|Do you want this change to be abandoned?"_s,
    u"Le répertoire de données a été modifié.|Voulez-vous délaisser cette modification?"_s};
const BilingualText notSavedTitle{u"Data directory not changed"_s, u"Répertoire de données inchangé"_s};
const BilingualText notSavedText{
    u"The data directory could not be saved in the settings file;|it stays as it was."_s,
    u"Le répertoire de données n'a pu être enregistré dans le fichier des réglages;|il reste tel quel."_s};

} // namespace datapathtext

} // namespace t4e
