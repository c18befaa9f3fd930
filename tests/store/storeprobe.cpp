// store_probe: one record-store operation in a process of its own, as one
// station would run it, for the tests that need several real processes on
// one data directory. Everything it learns goes to stdout, a line at a time
// (flushed, so that a line printed before a kill is never lost):
//
//   message N: TEXT   every message the store raises (the default button is
//                     the answer; a fatal one ends the process with status 3)
//   ready             the probe is about to do its work; with --wait it now
//                     reads a line from stdin before it goes on (a barrier
//                     that starts several stations at the same moment)
//   ...               the command's own results (see usage())
//
// Exit status: 0 the operation succeeded, 2 the store refused or failed it
// (the message says why), 3 a fatal message, 1 a usage error.
//
// Folders: DIR/work/ is the working folder, DIR/data/ the data directory.

#include "core/base/messageservice.h"
#include "core/store/layouts.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <thread>

using namespace Qt::StringLiterals;

namespace t4e {
namespace {

enum ExitStatus : int { kSucceeded = 0, kUsage = 1, kRefused = 2 };

void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Prints every message and answers it with its default button, as the
// command line does. A question asked a third time in a row is answered No:
// a user who gives up rather than retry a failure for ever.
class PrintingPresenter : public MessagePresenter
{
public:
    MessageButton present(const MessageRequest &request) override
    {
        say(u"message %1: %2"_s.arg(int(request.number)).arg(onOneLine(request.text)));
        m_repeats = request.number == m_last ? m_repeats + 1 : 1;
        m_last = request.number;
        if (request.defaultButton == MessageButton::Yes && m_repeats >= 3)
            return MessageButton::No;
        return request.defaultButton;
    }

private:
    MessageId m_last{};
    int m_repeats = 0;
};

struct Options
{
    bool wait = false;
};

StoreLocations locationsUnder(const QString &dir)
{
    const QString root = dir.endsWith(u'/') ? dir : dir + u'/';
    StoreLocations locations;
    locations.programDir = root + u"work/"_s;
    locations.fileParent = root + u"data/T4EP080.TPS"_s;
    locations.fileChild = root + u"data/T4EC080.TPS"_s;
    locations.lookupFileName = u"English.TPS"_s;
    locations.importFolder = root + u"import/"_s;
    return locations;
}

bool labelNamed(const QString &name, FileLabel *label)
{
    static const std::pair<QStringView, FileLabel> names[] = {
        {u"payer", FileLabel::Payer},  {u"recipient", FileLabel::Employee},
        {u"users", FileLabel::Users},  {u"transmitter", FileLabel::Transmitter},
        {u"tags", FileLabel::TagFile},
    };
    for (const auto &[text, value] : names) {
        if (name == text) {
            *label = value;
            return true;
        }
    }
    return false;
}

bool toNumber(const QString &text, qint64 *value)
{
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok;
}

// The start barrier: "ready", then, when asked to, a line from stdin.
void ready(const Options &options)
{
    say(u"ready"_s);
    if (options.wait) {
        std::string line;
        std::getline(std::cin, line);
    }
}

int openFile(const Options &options, const QString &dir, const QString &labelName)
{
    FileLabel label;
    if (!labelNamed(labelName, &label))
        return kUsage;
    RecordStore store([dir] { return locationsUnder(dir); });
    ready(options);
    QElapsedTimer timer;
    timer.start();
    RecordFile *file = store.open(label);
    say(u"elapsed %1"_s.arg(timer.elapsed()));
    if (!file) {
        say(u"not opened"_s);
        return kRefused;
    }
    say(file->isReadOnly() ? u"opened read-only"_s : u"opened read-write"_s);
    say(u"records %1"_s.arg(file->count()));
    return kSucceeded;
}

// One recipient after another, each reserved with its number and then
// saved, as the recipient form does.
int addRecipients(const Options &options, const QString &dir, qint64 payer, qint64 count, const QString &tag)
{
    RecordStore store([dir] { return locationsUnder(dir); });
    ready(options); // before the open: stations started together also make a missing file together
    RecordFile *recipients = store.open(FileLabel::Employee);
    if (!recipients)
        return kRefused;
    for (qint64 i = 0; i < count; ++i) {
        const std::optional<Record> provisional = recipients->primeForInsert(u"2008"_s);
        if (!provisional) {
            say(u"not numbered"_s);
            return kRefused;
        }
        Record recipient = *provisional;
        recipient.setNumber(emp::PAYERAUTOINC, payer);
        recipient.setText(emp::NAME_01, u"%1-%2"_s.arg(tag).arg(i));
        if (recipients->update(*provisional, recipient).outcome != UpdateOutcome::Written) {
            say(u"not saved %1"_s.arg(provisional->number(emp::AUTOINC)));
            return kRefused;
        }
        say(u"number %1"_s.arg(recipient.number(emp::AUTOINC)));
    }
    return kSucceeded;
}

QString outcomeName(UpdateOutcome outcome)
{
    switch (outcome) {
    case UpdateOutcome::Written:
        return u"written"_s;
    case UpdateOutcome::ChangedByOther:
        return u"changed-by-other"_s;
    case UpdateOutcome::Vanished:
        return u"vanished"_s;
    case UpdateOutcome::Duplicate:
        return u"duplicate"_s;
    case UpdateOutcome::Failed:
        break;
    }
    return u"failed"_s;
}

// Reads a payer, waits (the form is open), then saves a new name.
int changePayer(const Options &options, const QString &dir, qint64 id, const QString &name,
                const QString &report)
{
    if (report != u"plain" && report != u"theirs")
        return kUsage;
    RecordStore store([dir] { return locationsUnder(dir); });
    RecordFile *payers = store.open(FileLabel::Payer);
    if (!payers)
        return kRefused;
    const std::optional<Record> read = payers->fetchNumber(id);
    if (!read) {
        say(u"no payer %1"_s.arg(id));
        return kRefused;
    }
    say(u"read %1"_s.arg(read->clippedText(pyr::SLIPNAME_01)));
    ready(options);
    Record changed = *read;
    changed.setText(pyr::SLIPNAME_01, name);
    const UpdateResult result = payers->update(
        *read, changed, report == u"plain" ? ConflictReport::Plain : ConflictReport::ShowTheirs);
    say(u"outcome "_s + outcomeName(result.outcome));
    if (result.current)
        say(u"theirs "_s + result.current->clippedText(pyr::SLIPNAME_01));
    return result.outcome == UpdateOutcome::Written ? kSucceeded : kRefused;
}

int deletePayer(const Options &options, const QString &dir, qint64 id)
{
    RecordStore store([dir] { return locationsUnder(dir); });
    RecordFile *payers = store.open(FileLabel::Payer);
    if (!payers)
        return kRefused;
    const std::optional<Record> read = payers->fetchNumber(id);
    if (!read) {
        say(u"no payer %1"_s.arg(id));
        return kRefused;
    }
    ready(options);
    if (!store.deletePayer(*read, false)) {
        say(u"not deleted"_s);
        return kRefused;
    }
    say(u"deleted %1"_s.arg(id));
    return kSucceeded;
}

// Deletes the payers one after another, lowest number first, each with all
// its recipients.
int cascadeLoop(const Options &options, const QString &dir)
{
    RecordStore store([dir] { return locationsUnder(dir); });
    RecordFile *payers = store.open(FileLabel::Payer);
    if (!payers || !store.open(FileLabel::Employee))
        return kRefused;
    const KeyDef *byNumber = payers->layout().key(u"KeyAutoInc");
    ready(options);
    for (;;) {
        const QList<Record> first = payers->page({.key = byNumber, .limit = 1});
        if (first.isEmpty())
            break;
        if (!store.deletePayer(first.front(), false)) {
            say(u"not deleted %1"_s.arg(first.front().number(pyr::AUTOINC)));
            return kRefused;
        }
        say(u"deleted %1"_s.arg(first.front().number(pyr::AUTOINC)));
    }
    say(u"done"_s);
    return kSucceeded;
}

// One batch of recipients: all of them are written at finish, or none.
int bulkInsert(const Options &options, const QString &dir, qint64 payer, qint64 count, const QString &tag)
{
    RecordStore store([dir] { return locationsUnder(dir); });
    RecordFile *recipients = store.open(FileLabel::Employee);
    if (!recipients)
        return kRefused;
    ready(options);
    std::unique_ptr<RecordFile::Batch> batch = recipients->beginBatch();
    if (!batch)
        return kRefused;
    say(u"begun"_s);
    for (qint64 i = 0; i < count; ++i) {
        const std::optional<Record> provisional = recipients->primeForInsert(u"2008"_s);
        if (!provisional) {
            say(u"not numbered"_s);
            return kRefused;
        }
        Record recipient = *provisional;
        recipient.setNumber(emp::PAYERAUTOINC, payer);
        recipient.setText(emp::NAME_01, u"%1-%2"_s.arg(tag).arg(i));
        if (recipients->update(*provisional, recipient).outcome != UpdateOutcome::Written) {
            say(u"not saved"_s);
            return kRefused;
        }
        if ((i + 1) % 500 == 0)
            say(u"inserted %1"_s.arg(i + 1));
    }
    say(u"committing"_s);
    if (!batch->finish()) {
        say(u"not committed"_s);
        return kRefused;
    }
    say(u"committed"_s);
    return kSucceeded;
}

// A plain insert into the tag file (no auto number).
int insertTag(const Options &options, const QString &dir, qint64 pointer)
{
    RecordStore store([dir] { return locationsUnder(dir); });
    RecordFile *tags = store.open(FileLabel::TagFile);
    if (!tags)
        return kRefused;
    ready(options);
    Record tag(tags->layout());
    tag.setNumber(tf::USR, 1);
    tag.setNumber(tf::TBL, 1);
    tag.setNumber(tf::PTR, pointer);
    if (!tags->insert(tag)) {
        say(u"not inserted"_s);
        return kRefused;
    }
    say(u"inserted"_s);
    return kSucceeded;
}

// Another program holding a file: a raw connection in a transaction that
// keeps its lock (exclusive: nobody reads; immediate: others still read).
int holdLock(const QString &file, qint64 seconds, const QString &mode)
{
    if (mode != u"exclusive" && mode != u"immediate")
        return kUsage;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        say(u"cannot open: "_s + QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_close(db);
        return kRefused;
    }
    const char *begin = mode == u"exclusive" ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE";
    if (sqlite3_exec(db, begin, nullptr, nullptr, nullptr) != SQLITE_OK) {
        say(u"cannot lock: "_s + QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_close(db);
        return kRefused;
    }
    say(u"locked"_s);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    say(u"released"_s);
    return kSucceeded;
}

int usage()
{
    std::fputs("usage: store_probe [--wait] [--fsize=BYTES] COMMAND ...\n"
               "  open DIR LABEL                      LABEL: payer recipient users transmitter tags\n"
               "  add-recipients DIR PAYER N TAG      N recipients, one at a time: number K\n"
               "  change-payer DIR ID NAME plain|theirs   read NAME, outcome O [, theirs NAME]\n"
               "  delete-payer DIR ID                 deleted ID\n"
               "  cascade-loop DIR                    deleted ID ... done\n"
               "  bulk-insert DIR PAYER N TAG         begun, inserted K, committing, committed\n"
               "  insert-tag DIR POINTER              inserted\n"
               "  hold-lock FILE SECONDS exclusive|immediate   locked ... released\n",
               stderr);
    return kUsage;
}

int run(QStringList arguments)
{
    Options options;
    while (!arguments.isEmpty() && arguments.front().startsWith(u"--"_s)) {
        const QString option = arguments.takeFirst();
        if (option == u"--wait") {
            options.wait = true;
        } else if (option.startsWith(u"--fsize="_s)) {
            // The largest file this process may write, as a full disk or a
            // quota would stop it; the write then fails with EFBIG.
            qint64 bytes = 0;
            if (!toNumber(option.mid(8), &bytes) || bytes < 0)
                return usage();
            struct rlimit limit;
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(bytes);
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                std::perror("setrlimit");
                return kUsage;
            }
        } else {
            return usage();
        }
    }
    if (arguments.isEmpty())
        return usage();
    const QString command = arguments.takeFirst();
    const auto number = [&](int index) {
        qint64 value = -1;
        return index < arguments.size() && toNumber(arguments[index], &value) ? value : qint64(-1);
    };
    const auto has = [&](int count) { return arguments.size() == count; };

    if (command == u"open" && has(2))
        return openFile(options, arguments[0], arguments[1]);
    if (command == u"add-recipients" && has(4) && number(1) > 0 && number(2) >= 0)
        return addRecipients(options, arguments[0], number(1), number(2), arguments[3]);
    if (command == u"change-payer" && has(4) && number(1) > 0)
        return changePayer(options, arguments[0], number(1), arguments[2], arguments[3]);
    if (command == u"delete-payer" && has(2) && number(1) > 0)
        return deletePayer(options, arguments[0], number(1));
    if (command == u"cascade-loop" && has(1))
        return cascadeLoop(options, arguments[0]);
    if (command == u"bulk-insert" && has(4) && number(1) > 0 && number(2) >= 0)
        return bulkInsert(options, arguments[0], number(1), number(2), arguments[3]);
    if (command == u"insert-tag" && has(2) && number(1) >= 0)
        return insertTag(options, arguments[0], number(1));
    if (command == u"hold-lock" && has(3) && number(1) >= 0)
        return holdLock(arguments[0], number(1), arguments[2]);
    return usage();
}

} // namespace
} // namespace t4e

int main(int argc, char **argv)
{
    // A write past the file-size limit must fail with EFBIG, as on a full
    // disk, rather than end the process.
    std::signal(SIGXFSZ, SIG_IGN);

    t4e::PrintingPresenter presenter;
    t4e::MessageService::instance().setPresenter(&presenter);

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return t4e::run(arguments);
}
