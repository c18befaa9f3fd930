/*
 * Holds the wording of the transfer dialogs and of the special import's refusals and notices. The
 * two message requests are built for one language chosen by the caller, while the other functions
 * return both languages and leave the choice until the text is shown. Values such as paths and
 * line numbers are put in here, so callers pass raw data only.
 */
#include "core/transfer/transfermessages.h"

#include "core/transfer/speciallines.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Joins the numbers in the order given, so 3, 17 and 42 become "3, 17, 42". An empty list gives an
// empty text.
QString lineList(const QList<qint64> &lines)
{
    QStringList numbers;
    for (qint64 line : lines)
        numbers << QString::number(line);
    return numbers.join(u", "_s);
}

} // namespace

const BilingualText &transferProgressTitle()
{
    // Built once, on the first call, so the returned reference stays valid after the function
    // ends.
    static const BilingualText title{u"Processing Records"_s, u"Traitement des enregistrements"_s};
    return title;
}

MessageRequest noDataAvailableMessage(Language language)
{
    MessageRequest request;
    // No buttons are set here, so the request keeps the defaults of its type.
    request.icon = MessageIcon::Question;
    if (language == Language::French) {
        request.title = u"Aucune donnée disponible"_s;
        request.text =
            u"Le répertoire « de » que  vous avez choisi|ne contient aucune donnée à transférer."_s;
    } else {
        request.title = u"No Data Available"_s;
        request.text = u"The from directory selected by you|contains no data available for transfer."_s;
    }
    return request;
}

MessageRequest fromEqualsToQuestion(Language language)
{
    MessageRequest request;
    request.icon = MessageIcon::Warning;
    request.buttons = {MessageButton::Yes, MessageButton::No};
    // No is preselected because going on would duplicate the records already in the directory.
    request.defaultButton = MessageButton::No;
    if (language == Language::French) {
        request.title = u"De = À"_s;
        request.text = u"Les répertoires sont identiques.|Ceci fera un double des données actuelles|"
                       u"dans le même répertoire. Est-ce que vous le souhaitez?"_s;
    } else {
        request.title = u"From = To"_s;
        request.text = u"The directories are identical.|This will duplicate existing data in the same "
                       u"directory.|Is this what you want?"_s;
    }
    return request;
}

const BilingualText &specialImportTitle()
{
    static const BilingualText title{u"Import Special Data"_s, u"Importation de données spéciales"_s};
    return title;
}

BilingualText specialFileUnreadable(const QString &path, const QString &reason)
{
    // Both values go in with one call, so a "%2" inside the path is not mistaken for the place of
    // the reason.
    return {u"The file %1 cannot be read (%2).|Nothing was imported."_s.arg(path, reason),
            u"Le fichier %1 ne peut être lu (%2).|Rien n'a été importé."_s.arg(path, reason)};
}

BilingualText specialFileNotText(const QString &path, qint64 line, qint64 column)
{
    // Each language has its own chain of values, and both must keep the order path, line, column,
    // which follows the marker numbers.
    return {
        u"The file %1 is not a Windows-1252 text file: line %2, column %3 holds a byte that is not a "
        u"character of it, or a control character.|Nothing was imported."_s.arg(path)
            .arg(line)
            .arg(column),
        u"Le fichier %1 n'est pas un fichier texte Windows-1252 : la ligne %2, colonne %3, contient un "
        u"octet qui n'en est pas un caractère, ou un caractère de contrôle.|Rien n'a été importé."_s.arg(path)
            .arg(line)
            .arg(column)};
}

BilingualText specialFileIsUtf8(const QString &path, qint64 line)
{
    // For example, "é" is the two bytes C3 A9 in UTF-8, which Windows-1252 reads as "Ã©". Such a
    // file would import without an error but with wrong names, hence a refusal with its own
    // message.
    return {u"The file %1 is UTF-8 text, not Windows-1252: its first letter outside ASCII (line %2) would be "
            u"read as two other characters.|Nothing was imported."_s.arg(path)
                .arg(line),
            u"Le fichier %1 est un texte UTF-8, non Windows-1252 : sa première lettre hors ASCII (ligne %2) "
            u"serait lue comme deux autres caractères.|Rien n'a été importé."_s.arg(path)
                .arg(line)};
}

BilingualText specialFileWithoutLines(const QString &path)
{
    return {
        u"The file %1 holds no line to import: it is empty, or its lines are blank.|Nothing was imported."_s
            .arg(path),
        u"Le fichier %1 ne contient aucune ligne à importer : il est vide, ou ses lignes sont en blanc.|"
        u"Rien n'a été importé."_s.arg(path)};
}

BilingualText specialLineTooLong(const QString &path, qint64 line, qint64 length)
{
    // Each call fills the lowest marker left, so the values follow the marker numbers and not the
    // word order: path, line, length, limit. The limit comes from the parser's own constant, so
    // the message and the column layout agree.
    return {u"Line %2 of the file %1 has %3 characters; a line of this file has at most %4.|"
            u"Nothing was imported."_s.arg(path)
                .arg(line)
                .arg(length)
                .arg(kSpecialLineLength),
            u"La ligne %2 du fichier %1 a %3 caractères; une ligne de ce fichier en a au plus %4.|"
            u"Rien n'a été importé."_s.arg(path)
                .arg(line)
                .arg(length)
                .arg(kSpecialLineLength)};
}

BilingualText specialLinesOverLimit(const QString &payer, qint64 limit, qint64 firstLine)
{
    // The line given is the first one left out, so the lines before it are not covered by this
    // notice.
    return {
        u"The payer %1 can count at most %2 recipients: the lines from line %3 on were not imported."_s
            .arg(payer)
            .arg(limit)
            .arg(firstLine),
        u"Le payeur %1 peut compter au plus %2 bénéficiaires : les lignes à partir de la ligne %3 n'ont pas "
        u"été importées."_s.arg(payer)
            .arg(limit)
            .arg(firstLine)};
}

BilingualText specialLinesSkipped(const QList<qint64> &lines)
{
    // The columns are counted from 1 here, while the parser counts from 0: box 17 starts at 121
    // there and box 22 ends at 150, hence 122 to 151. The text must change along with those
    // columns.
    return {u"These lines were not imported: their box 17 or box 22 columns (122 to 151) do not hold an "
            u"amount the box takes:|%1"_s.arg(lineList(lines)),
            u"Ces lignes n'ont pas été importées : leurs colonnes de la case 17 ou de la case 22 (122 à 151) "
            u"ne contiennent pas un montant que la case accepte :|%1"_s.arg(lineList(lines))};
}

BilingualText specialLinesWithoutComma(const QList<qint64> &lines)
{
    // Unlike the skipped lines, these were imported; the list lets the user find the records whose
    // names need to be split by hand.
    return {u"The name of these lines has no comma: the whole name was taken as the surname, the given name "
            u"left blank:|%1"_s.arg(lineList(lines)),
            u"Le nom de ces lignes n'a pas de virgule : le nom entier a été pris comme nom de famille, le "
            u"prénom laissé en blanc :|%1"_s.arg(lineList(lines))};
}

} // namespace t4e
