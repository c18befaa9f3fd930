/*
 * Checks the store file by file, then cross-checks records between files, and turns the findings
 * into bilingual StoreProblem lines. checkStore first puts the health of each file into its
 * StoreFile entry; the later passes read it through PassFiles to decide whether they can run. The
 * payer recount yields the set of payer numbers that tag and print rows are looked up in, so it
 * has to come before checkRows. The repair comes last and touches the counters only.
 * storeCheckSummary condenses the finished result into one text.
 */
#include "core/integrity/storecheck.h"

#include "core/integrity/countercheck.h"
#include "core/integrity/tagrowcheck.h"
#include "core/store/filehealth.h"
#include "core/store/recordfile.h"
#include "core/store/serverhealth.h"
#include "core/store/storeengine.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// One file of the check. `health` means nothing until the first loop of checkStore has filled it.
struct StoreFile
{
    FileLabel label;
    QString path;
    QString server; // the connection string of the server that keeps it; empty: the SQLite file
    FileHealth health;
};

// Every file the check covers; both lookup files, whichever the interface
// uses at the moment. A data directory on a server keeps its files there,
// as the store opens them.
QList<StoreFile> storeFiles(const StoreLocations &locations)
{
    // absolutePath drops the last part of fileParent, so a value such as /data/x is looked up as
    // /data/ with its closing slash.
    const QString server = serverOfDataDirectory(QFileInfo(locations.fileParent).absolutePath() + u'/');
    QList<StoreFile> files;
    // A file that serverKeeps declines gets an empty server and is handled as a SQLite file, even
    // when the data directory is on a server.
    for (FileLabel label :
         {FileLabel::Payer, FileLabel::Employee, FileLabel::Users, FileLabel::Transmitter, FileLabel::TagFile,
          FileLabel::TagSet, FileLabel::TagFilePos, FileLabel::PrintOne45})
        files.append({label, externalName(label, locations), serverKeeps(label) ? server : QString(), {}});
    // Both entries carry the label Lookup, and PassFiles::find stops at the first match, so it
    // would reach only the English file. The passes below do not ask for that label.
    for (const QString &lookup : {u"English.TPS"_s, u"French.TPS"_s})
        files.append({FileLabel::Lookup, locations.programDir + lookup, {}, {}});
    return files;
}

StoreProblem problem(StoreProblem::Kind kind, const QString &english, const QString &french)
{
    return {kind, {english, french}};
}

void reportHealth(const StoreFile &file, const FileLayout &layout, QList<StoreProblem> &problems)
{
    const QString &path = file.path;
    switch (file.health.state) {
    case FileHealth::State::Ok:
        return;
    case FileHealth::State::Missing:
        // Absence is a fault only for a file the program cannot make; for the others it produces
        // no problem.
        if (!layout.mayCreate)
            problems << problem(StoreProblem::Kind::Unreadable,
                                u"%1: the file is missing, and the program does not make it"_s.arg(path),
                                u"%1: le fichier est absent, et le programme ne le crée pas"_s.arg(path));
        return;
    case FileHealth::State::Unreadable:
        // value(0) gives an empty string when the health check left no message, so an empty list
        // is no out-of-range access.
        problems << problem(
            StoreProblem::Kind::Unreadable,
            u"%1: the file cannot be read: %2"_s.arg(path, file.health.problems.value(0)),
            u"%1: le fichier ne peut pas être lu : %2"_s.arg(path, file.health.problems.value(0)));
        return;
    case FileHealth::State::Damaged:
        // Each message becomes a problem of its own: one damaged file with three messages adds
        // three to the count in the summary.
        for (const QString &line : file.health.problems)
            problems << problem(StoreProblem::Kind::Damaged, u"%1: damaged: %2"_s.arg(path, line),
                                u"%1: fichier endommagé : %2"_s.arg(path, line));
        return;
    }
}

void reportCounters(const QString &payerPath, const QString &recipientPath, const CounterFindings &findings,
                    QList<StoreProblem> &problems)
{
    for (const OrphanSlip &slip : findings.orphans) {
        problems << problem(
            StoreProblem::Kind::OrphanSlip,
            u"%1: recipient %2 \"%3\": its payer %4 does not exist in %5"_s.arg(recipientPath)
                .arg(slip.recipient)
                .arg(slip.name)
                .arg(slip.payer)
                .arg(payerPath),
            u"%1: bénéficiaire %2 « %3 » : son payeur %4 n'existe pas dans %5"_s.arg(recipientPath)
                .arg(slip.recipient)
                .arg(slip.name)
                .arg(slip.payer)
                .arg(payerPath));
    }
    for (const CounterDifference &payer : findings.counters) {
        // The prefix is completed before the counter text is joined to it, and that text fills its
        // own placeholders first, so a percent sign in the payer's name cannot take up the counter
        // values.
        const QString english = u"%1: payer %2 \"%3\": "_s.arg(payerPath).arg(payer.payer).arg(payer.name);
        const QString french = u"%1: payeur %2 « %3 » : "_s.arg(payerPath).arg(payer.payer).arg(payer.name);
        // The two counters are tested apart: 5 and 3 stored against 4 and 2 counted gives two
        // problems, while 5 and 3 against 4 and 3 gives one.
        if (payer.storedOnFile != payer.onFile)
            problems << problem(
                StoreProblem::Kind::Counter,
                english + u"NUMBERONFILE is %1, but %2 recipients are on file"_s.arg(payer.storedOnFile)
                              .arg(payer.onFile),
                french +
                    u"NUMBERONFILE vaut %1, mais %2 bénéficiaires sont au dossier"_s.arg(payer.storedOnFile)
                        .arg(payer.onFile));
        if (payer.storedSlips != payer.slips)
            problems << problem(
                StoreProblem::Kind::Counter,
                english + u"NUMBERSLIPST4E is %1, but %2 slips are to be printed"_s.arg(payer.storedSlips)
                              .arg(payer.slips),
                french + u"NUMBERSLIPST4E vaut %1, mais %2 feuillets sont à imprimer"_s.arg(payer.storedSlips)
                             .arg(payer.slips));
    }
}

BilingualText missingText(MissingRecord missing, qint64 number)
{
    switch (missing) {
    case MissingRecord::Operator:
        return {u"operator %1 does not exist"_s.arg(number), u"l'opérateur %1 n'existe pas"_s.arg(number)};
    case MissingRecord::Payer:
        return {u"payer %1 does not exist"_s.arg(number), u"le payeur %1 n'existe pas"_s.arg(number)};
    case MissingRecord::Recipient:
        return {u"recipient %1 does not exist"_s.arg(number),
                u"le bénéficiaire %1 n'existe pas"_s.arg(number)};
    }
    // Reached only for a value outside the enumeration; the switch covers all three members.
    return {};
}

void reportDanglingRows(const QString &tagPath, const QString &sequencePath, const QList<DanglingRow> &rows,
                        QList<StoreProblem> &problems)
{
    for (const DanglingRow &row : rows) {
        const BilingualText what = missingText(row.missing, row.number);
        // row.row holds a different number in each branch: the print row's own number, or for a
        // tag the record it points to. The number in `what` can be another one again, such as that
        // of an unknown operator.
        const BilingualText where =
            row.printSequence
                ? BilingualText{u"%1: print row %2 (operator %3, job %4)"_s.arg(sequencePath)
                                    .arg(row.row)
                                    .arg(row.user)
                                    .arg(row.job),
                                u"%1: ligne d'impression %2 (opérateur %3, travail %4)"_s.arg(sequencePath)
                                    .arg(row.row)
                                    .arg(row.user)
                                    .arg(row.job)}
                : BilingualText{u"%1: tag of operator %2, job %3, record %4"_s.arg(tagPath)
                                    .arg(row.user)
                                    .arg(row.job)
                                    .arg(row.row),
                                u"%1: étiquette de l'opérateur %2, travail %3, fiche %4"_s.arg(tagPath)
                                    .arg(row.user)
                                    .arg(row.job)
                                    .arg(row.row)};
        problems << problem(StoreProblem::Kind::DanglingRow, where.english + u": "_s + what.english,
                            where.french + u" : "_s + what.french);
    }
}

// `what` names the pass in the English text and `quoi` names it in the French one; the path is the
// same in both.
BilingualText skippedText(const QString &what, const QString &quoi, const QString &path)
{
    return {u"%1 not checked: %2 is damaged or cannot be read"_s.arg(what, path),
            u"%1 non vérifiés : %2 est endommagé ou illisible"_s.arg(quoi, path)};
}

// The files of a pass, opened read-only by their path; nullptr for a file
// that is not there.
class PassFiles
{
public:
    // Keeps a reference to the list, not a copy, so `files` must outlive this object. checkStore
    // declares the list before the PassFiles for that reason.
    explicit PassFiles(const QList<StoreFile> &files) : m_files(files) {}

    // The first file of `labels` that is damaged or unreadable, if any.
    const StoreFile *unhealthy(std::initializer_list<FileLabel> labels) const
    {
        // The search follows the order of the list, not that of `labels`: with two bad files, the
        // one storeFiles lists first is named. A missing file is not unhealthy here, since the
        // passes treat it as one without records.
        for (const StoreFile &file : m_files) {
            if (std::find(labels.begin(), labels.end(), file.label) != labels.end() &&
                (file.health.state == FileHealth::State::Damaged ||
                 file.health.state == FileHealth::State::Unreadable))
                return &file;
        }
        return nullptr;
    }
    const QString &path(FileLabel label) const { return find(label).path; }
    // False when a file present could not be opened (the error is in `error`).
    bool open(FileLabel label, QString *error)
    {
        const StoreFile &file = find(label);
        // Success, but with no entry in m_open: operator[] then returns nullptr, which the passes
        // take as a file without records.
        if (file.health.state == FileHealth::State::Missing)
            return true;
        // The map owns the opened file. After a failure the entry holds a null pointer, so
        // operator[] gives nullptr just as for a missing file; only the return value tells the two
        // apart.
        m_open[label] = file.server.isEmpty()
                            ? openFileByPath(file.path, layoutOf(label), false, error)
                            : openServerFileForCheck(file.server, file.path, layoutOf(label), error);
        return m_open[label] != nullptr;
    }
    // The pointer is borrowed and ends with this object. A label that was never opened gives
    // nullptr too.
    RecordFile *operator[](FileLabel label) const
    {
        auto it = m_open.find(label);
        return it == m_open.end() ? nullptr : it->second.get();
    }

private:
    // The label must be one that storeFiles lists, because the search result is dereferenced as it
    // is.
    const StoreFile &find(FileLabel label) const
    {
        return *std::find_if(m_files.begin(), m_files.end(),
                             [label](const StoreFile &file) { return file.label == label; });
    }
    const QList<StoreFile> &m_files;
    std::map<FileLabel, std::unique_ptr<RecordFile>> m_open;
};

// `ok` is written only when there is a file to walk, so the caller has to start it as true.
// Without the file the set is empty and every row's operator counts as missing.
QSet<qint64> operatorNumbers(RecordFile *users, bool *ok)
{
    QSet<qint64> numbers;
    if (users)
        *ok = users->walk(*users->layout().key(u"KeyAutoInc"), {}, [&](const Record &user) {
            numbers.insert(user.number(usr::AUTOINC));
            return true;
        });
    return numbers;
}

// `error` is the store's error text, or one of the two below.
StoreProblem readFailure(const QString &path, const BilingualText &error)
{
    return problem(StoreProblem::Kind::Unreadable,
                   u"%1: the file cannot be read: %2"_s.arg(path, error.english),
                   u"%1: le fichier ne peut pas être lu : %2"_s.arg(path, error.french));
}

// Takes the place of the store's error text where a walk tells only that it did not finish.
const BilingualText kNotToTheEnd{u"its records could not be read to the end"_s,
                                 u"ses fiches n'ont pas pu être lues jusqu'au bout"_s};

// The tag and print rows, each reference looked up among the operators,
// the payers found by the counters' pass and the recipient file.
void checkRows(PassFiles &pass, const QSet<qint64> &payers, StoreCheck &result)
{
    // Only three files are tested here: checkStore has already returned when the payer or the
    // recipient file is unhealthy.
    if (const StoreFile *bad =
            pass.unhealthy({FileLabel::Users, FileLabel::TagFile, FileLabel::PrintOne45})) {
        result.skipped << skippedText(u"Tag rows"_s, u"Étiquettes"_s, bad->path);
        return;
    }
    QString error;
    for (FileLabel label : {FileLabel::Users, FileLabel::TagFile, FileLabel::PrintOne45}) {
        if (!pass.open(label, &error)) {
            // The store's error is a single text, so it fills both languages.
            result.problems << readFailure(pass.path(label), {error, error});
            return;
        }
    }
    bool ok = true;
    const QSet<qint64> operators = operatorNumbers(pass[FileLabel::Users], &ok);
    if (!ok) {
        result.problems << readFailure(pass.path(FileLabel::Users), kNotToTheEnd);
        return;
    }
    // Opened by checkStore before this call. nullptr means the file is missing, and then each
    // reference to a recipient counts as dangling.
    RecordFile *recipients = pass[FileLabel::Employee];
    // The lookups hold references to locals and are valid only during this call. Operators and
    // payers are answered from sets in memory, while each recipient takes a fetch from the file.
    const KnownRecords known{
        [&](qint64 id) { return operators.contains(id); },
        [&](qint64 id) { return payers.contains(id); },
        [&](qint64 id) { return recipients && recipients->fetchNumber(id).has_value(); },
    };
    QList<DanglingRow> rows;
    if (!findDanglingRows(pass[FileLabel::TagFile], pass[FileLabel::PrintOne45], known, &rows))
        result.problems << readFailure(pass.path(FileLabel::TagFile), kNotToTheEnd);
    // Also runs after a walk that failed, so the rows found up to that point are still reported
    // beside the read failure.
    reportDanglingRows(pass.path(FileLabel::TagFile), pass.path(FileLabel::PrintOne45), rows,
                       result.problems);
}

} // namespace

// The text depends on `kind` alone and ignores `repaired`, so the caller has to choose the
// problems it is shown for.
BilingualText StoreProblem::whyLeft() const
{
    switch (kind) {
    case Kind::Unreadable:
    case Kind::Damaged:
        return {u"left as it is: the check does not change a damaged file"_s,
                u"laissé tel quel : la vérification ne modifie pas un fichier endommagé"_s};
    case Kind::OrphanSlip:
        return {u"left as it is: a slip without its payer is not deleted"_s,
                u"laissé tel quel : un feuillet sans payeur n'est pas supprimé"_s};
    case Kind::Counter:
        return {u"left as it is: the repair did not go through"_s,
                u"laissé tel quel : la réparation n'a pas abouti"_s};
    case Kind::DanglingRow:
        return {
            u"left as it is: tag and print rows are the operators' selections, replaced by their next one"_s,
            u"laissé tel quel : les étiquettes et lignes d'impression sont les sélections des opérateurs, "
            u"remplacées par la suivante"_s};
    }
    return {};
}

// A missing file that the program cannot make counts as well, since reportHealth gives it the kind
// Unreadable.
bool StoreCheck::anyUnreadable() const
{
    return std::any_of(problems.begin(), problems.end(),
                       [](const StoreProblem &p) { return p.kind == StoreProblem::Kind::Unreadable; });
}

// Counts problems, not payers: a payer with both counters put right adds 2.
int StoreCheck::repairedCount() const
{
    return int(
        std::count_if(problems.begin(), problems.end(), [](const StoreProblem &p) { return p.repaired; }));
}

// Includes the kinds that no repair touches: 5 problems of which 2 were repaired leave 3.
int StoreCheck::remainingCount() const
{
    return int(problems.size()) - repairedCount();
}

// Each early return leaves all later steps undone, the repair included: when the payer or
// recipient file is damaged or cannot be read, nothing is written even with `repair` set. The
// problems gathered until then are still returned.
StoreCheck checkStore(const StoreLocations &locations, bool repair)
{
    StoreCheck result;
    QList<StoreFile> files = storeFiles(locations);
    // Taken by reference, because the health must land in the list itself, where PassFiles reads
    // it.
    for (StoreFile &file : files) {
        const FileLayout &layout = layoutOf(file.label);
        file.health = file.server.isEmpty() ? checkFileHealth(file.path, layout)
                                            : checkServerFileHealth(file.server, file.path, layout);
        // Both counts are raised only for a file that is present, so serverFiles cannot exceed
        // filesChecked; the summary relies on this when it says "of them".
        if (file.health.state != FileHealth::State::Missing) {
            ++result.filesChecked;
            if (!file.server.isEmpty())
                ++result.serverFiles;
        }
        reportHealth(file, layout, result.problems);
    }

    PassFiles pass(files);
    const QString payerPath = pass.path(FileLabel::Payer);
    const QString recipientPath = pass.path(FileLabel::Employee);
    // The tag rows are given up here too, because their references are looked up among the payers
    // and recipients.
    if (const StoreFile *bad = pass.unhealthy({FileLabel::Payer, FileLabel::Employee})) {
        result.skipped << skippedText(u"Slips, counters and tag rows"_s,
                                      u"Feuillets, compteurs et étiquettes"_s, bad->path);
        return result;
    }
    QString error;
    // Both files stay open until checkStore returns; checkRows and the repair use the recipient
    // file again.
    for (FileLabel label : {FileLabel::Payer, FileLabel::Employee}) {
        if (!pass.open(label, &error)) {
            result.problems << readFailure(pass.path(label), {error, error});
            return result;
        }
    }
    const CounterFindings counters = recountPayers(pass[FileLabel::Payer], pass[FileLabel::Employee]);
    if (!counters.ok) {
        result.problems << readFailure(recipientPath, kNotToTheEnd);
        return result;
    }
    reportCounters(payerPath, recipientPath, counters, result.problems);

    checkRows(pass, counters.payers, result);

    const bool countersWrong =
        std::any_of(result.problems.begin(), result.problems.end(),
                    [](const StoreProblem &p) { return p.kind == StoreProblem::Kind::Counter; });
    // Without a wrong counter the payer file is not opened through the store, and repairFailed
    // stays false.
    if (repair && countersWrong) {
        // Through the store, with its opening rules, as the totals window writes.
        RecordStore store([locations] { return locations; });
        RecordFile *payers = store.open(FileLabel::Payer);
        // A payer file that does not open counts as a failed repair. repairCounters makes its own
        // recount instead of taking the findings above, which another station may have outdated in
        // the meantime.
        result.repairFailed = !payers || !repairCounters(*payers, pass[FileLabel::Employee]);
        if (payers)
            store.close(FileLabel::Payer);
        // All or nothing, as the repair is one transaction: either every Counter problem is marked
        // as repaired or none is. Problems of the other kinds stay unmarked.
        for (StoreProblem &p : result.problems)
            p.repaired = p.kind == StoreProblem::Kind::Counter && !result.repairFailed;
    }
    return result;
}

namespace {

// 1 takes `one`, any other number takes `many`, 0 included. Both forms need a %1 for the number.
QString counted(int n, const QString &one, const QString &many)
{
    return (n == 1 ? one : many).arg(n);
}

// What the check read of the files a server keeps, and what it leaves to
// the server.
BilingualText withServerNote(BilingualText text, const StoreCheck &check)
{
    if (check.serverFiles == 0)
        return text;
    // Appended as a sentence of its own, so the text must already have its full stop when it is
    // passed in.
    text.english += u" "_s +
                    counted(check.serverFiles, u"%1 of them is on the PostgreSQL server"_s,
                            u"%1 of them are on the PostgreSQL server"_s) +
                    u": their tables and keys were read; the server keeps its own storage sound."_s;
    text.french += u" "_s +
                   counted(check.serverFiles, u"%1 d'entre eux est sur le serveur PostgreSQL"_s,
                           u"%1 d'entre eux sont sur le serveur PostgreSQL"_s) +
                   u" : leurs tables et leurs clés ont été lues ; le serveur veille lui-même à l'intégrité "
                   u"de son stockage."_s;
    return text;
}

} // namespace

BilingualText storeCheckSummary(const StoreCheck &check, bool repair)
{
    const int files = check.filesChecked;
    const int found = int(check.problems.size());
    BilingualText text{counted(files, u"%1 file checked"_s, u"%1 files checked"_s),
                       counted(files, u"%1 fichier vérifié"_s, u"%1 fichiers vérifiés"_s)};
    // Returns before the repair figures are added, so a repair run that finds nothing reads like a
    // plain check: "10 files checked: no problem found."
    if (found == 0) {
        text.english += u": no problem found."_s;
        text.french += u" : aucun problème."_s;
        return withServerNote(text, check);
    }
    text.english += u": "_s + counted(found, u"%1 problem found"_s, u"%1 problems found"_s);
    text.french += u" : "_s + counted(found, u"%1 problème trouvé"_s, u"%1 problèmes trouvés"_s);
    // With 10 files, 3 problems and 2 of them repaired, the English text becomes "10 files
    // checked: 3 problems found, 2 repaired, 1 left as found."
    if (repair) {
        text.english +=
            u", %1 repaired, %2 left as found"_s.arg(check.repairedCount()).arg(check.remainingCount());
        text.french +=
            u", %1 réparés, %2 laissés tels quels"_s.arg(check.repairedCount()).arg(check.remainingCount());
    }
    text.english += u'.';
    text.french += u'.';
    return withServerNote(text, check);
}

} // namespace t4e
