/*
 * Holds the wording of the filing job's messages in both languages and shows them through
 * MessageService. Some functions return a message with title and text in both languages, for the
 * caller to show when it suits; others build one and show it at once. Both ways end in
 * showFilingMessage, where the language is chosen. The place functions differ: they return a
 * phrase naming a record, already in one language.
 */
#include "core/filing/filingmessages.h"

#include "core/base/messageservice.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Shared by the job's notices and errors; the reports notice and the progress display carry titles
// of their own.
const BilingualText kJobTitle{u"Revenue Canada T4E file"_s, u"Fichier T4E de Revenu Canada"_s};

} // namespace

// The request may be held back rather than displayed at once: runFilingJob defers the messages of
// its passes until it has released the working folder. `warning` changes the icon and nothing
// else.
void showFilingMessage(const FilingMessage &message, Language language, bool warning)
{
    MessageRequest request;
    request.title = message.title.in(language);
    request.text = message.text.in(language);
    request.icon = warning ? MessageIcon::Warning : MessageIcon::Information;
    MessageService::instance().show(request);
}

FilingMessage noTransmitterMessage()
{
    return {
        kJobTitle,
        {u"There is no transmitter yet: enter it (XML Service, Transmitter) before making the filing file."_s,
         u"Il n'y a pas encore de transmetteur : saisissez-le (Fichier sur disque, Transmetteur) avant de "
         u"créer le "
         u"fichier de production."_s}};
}

// runFilingJob can come to this twice, before its questions and again before writing, since it
// gives the folder back in between.
FilingMessage filingBusyMessage(const QString &lockFile)
{
    return {
        kJobTitle,
        {u"A filing file is being made already, on this station or another one sharing the working "
         u"folder.|Only one can be made at a time: wait until it is done, then start again.|(%1)"_s.arg(
             lockFile),
         u"Un fichier de production est déjà en cours de création, sur ce poste ou sur un autre qui "
         u"partage le dossier de travail.|Un seul peut être créé à la fois : attendez qu'il soit terminé, "
         u"puis recommencez.|(%1)"_s.arg(lockFile)}};
}

FilingMessage folderNotWritableMessage(const QString &folder, const QString &lockFile)
{
    // The folder arrives with its closing slash, as file names are appended straight to it; one
    // slash is cut for display, so "/data/work/" is shown as "/data/work". The lock file's path
    // stays whole.
    const QString shown = folder.endsWith(u'/') ? folder.chopped(1) : folder;
    // Both values go into one arg call, which fills the places in a single pass: a folder name
    // that itself holds "%2" is left as it is.
    return {kJobTitle,
            {u"The working folder %1 cannot be written: the filing job could not make its lock file there.|"
             u"The filing files are written in this folder: give this station write access to it, or choose "
             u"another working folder.|(%2)"_s.arg(shown, lockFile),
             u"Le dossier de travail %1 n'est pas accessible en écriture : la production n'a pu y créer son "
             u"fichier de verrou.|Les fichiers de production sont écrits dans ce dossier : donnez à ce poste "
             u"l'accès en écriture, ou choisissez un autre dossier de travail.|(%2)"_s.arg(shown, lockFile)}};
}

FilingMessage nothingSelectedMessage()
{
    return {
        kJobTitle,
        {u"No payer is selected for the filing."_s, u"Aucun payeur n'est sélectionné pour la production."_s}};
}

FilingMessage reportsNotice()
{
    return {
        {u"File on Disk Reports"_s, u"Rapports de production de données sur disquette"_s},
        {u"These reports can only be printed after the|Revenue Canada data file has been created.||You "
         u"should not cancel them without a good reason."_s,
         u"Il faut d'abord créer le fichier de données de|Revenu Canada avant d'imprimer ces rapports.|Vous "
         u"ne devez les annuler sans raison valable."_s}};
}

BilingualText filingProgressTitle()
{
    return {u"Processing Records"_s, u"Traitement des enregistrements"_s};
}

// `error` goes into both texts as it came, so its own language does not follow `language`. Nothing
// is returned: the caller has to record the failure itself.
void showFileError(const QString &file, const QString &error, Language language)
{
    showFilingMessage({kJobTitle,
                       {u"The file %1 could not be written: %2"_s.arg(file, error),
                        u"Le fichier %1 n'a pas pu être écrit : %2"_s.arg(file, error)}},
                      language);
}

void showFileReadError(const QString &file, const QString &error, Language language)
{
    showFilingMessage({kJobTitle,
                       {u"The file %1 could not be read: %2"_s.arg(file, error),
                        u"Le fichier %1 n'a pas pu être lu : %2"_s.arg(file, error)}},
                      language);
}

// The description is already made in `language`, so the same text fills both halves and just the
// title still depends on the choice. `where` must therefore come in that language too.
void showRejectedValue(const RejectedValue &rejected, const QString &where, Language language)
{
    const QString text = describeRejectedValue(rejected, where, language);
    showFilingMessage({kJobTitle, {text, text}}, language);
}

QString transmitterPlace(Language language)
{
    return language == Language::French ? u"Le transmetteur"_s : u"The transmitter"_s;
}

// The phrase starts with a capital, to open a sentence, and has no full stop. Payer 12 gives "The
// summary of payer 12", with the slip name in brackets after it when there is one.
QString payerPlace(const Record &payer, Language language)
{
    const QString name = payer.clippedText(pyr::SLIPNAME_01);
    const qint64 number = payer.number(pyr::AUTOINC);
    if (name.isEmpty())
        return language == Language::French ? u"Le sommaire du payeur %1"_s.arg(number)
                                            : u"The summary of payer %1"_s.arg(number);
    return language == Language::French ? u"Le sommaire du payeur %1 (%2)"_s.arg(number).arg(name)
                                        : u"The summary of payer %1 (%2)"_s.arg(number).arg(name);
}

// `payer` must be the payer this recipient belongs to; nothing here compares the two records. The
// recipient is given by number, and by name if it has one, the payer by its slip name.
QString recipientPlace(const Record &recipient, const Record &payer, Language language)
{
    const QString name = recipient.clippedText(emp::NAME_01);
    const qint64 number = recipient.number(emp::AUTOINC);
    const QString payerName = payer.clippedText(pyr::SLIPNAME_01);
    if (name.isEmpty())
        return language == Language::French
                   ? u"Le feuillet du bénéficiaire %1 du payeur %2"_s.arg(number).arg(payerName)
                   : u"The slip of recipient %1 of payer %2"_s.arg(number).arg(payerName);
    // The number goes in first and can bring no place marker with it. The two names then share one
    // call, so a recipient's name containing "%3" is not overwritten by the payer's.
    return language == Language::French
               ? u"Le feuillet du bénéficiaire %1 (%2) du payeur %3"_s.arg(number).arg(name, payerName)
               : u"The slip of recipient %1 (%2) of payer %3"_s.arg(number).arg(name, payerName);
}

} // namespace t4e
