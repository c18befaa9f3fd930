// Timings of the record store on synthetic files: pages of every key order,
// batch inserts, cascade delete, single inserts and file opens. Run with
// --help for the options; the figures are printed as a table.
//
// --engine postgresql (or T4E_BENCH_ENGINE=postgresql) keeps each data set
// on a database of its own on a PostgreSQL server: the one --server (or
// T4E_BENCH_SERVER) names, else a private one started with
// scripts/pgserver.sh (benchserver.h). The opens and the journal modes,
// which are the SQLite files' own, are measured on SQLite only.

#include "benchserver.h"
#include "benchsupport.h"
#include "core/base/messageservice.h"
#include "core/base/money.h"
#include "core/store/layouts.h"
#include "core/store/record.h"
#include "core/store/recordfile.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "core/store/sqlitedb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <random>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace t4e::bench {

namespace {

// Both ways of making a record here, applyStartingValues() on a blank one and primeForInsert(),
// take this same year, so the records of the setup and those added by the measurements start from
// the same values.
const QString kTaxYear = u"2008"_s;

// The server the data sets are kept on; none: the SQLite files.
BenchServer *g_server = nullptr;

// The records a bulk writer hands the store at once (insertAll()).
constexpr std::size_t kRecordsAtOnce = 1000;

// Lines printed after the table: figures derived from it.
QStringList &notes()
{
    // A local static is made on first use and lives until the program ends. measureBatch() adds
    // its line here, and run() prints the lines once the table is out.
    static QStringList all;
    return all;
}

QTextStream &out()
{
    // One stream serves the whole process. In the child started by measureOpens() this output is
    // parsed, and any extra line on it ends the parent's run, so messages belong in progress().
    static QTextStream stream(stdout);
    return stream;
}

// Progress goes to standard error, so that standard output is only the table.
void progress(const QString &text)
{
    QTextStream err(stderr);
    err << u"store_bench: "_s << text << Qt::endl;
}

[[noreturn]] void fail(const QString &text)
{
    // The function does not return, so callers go on to use a pointer or an optional right after
    // their check without an else branch. std::exit() does not unwind the stack: destructors of
    // the caller's local objects do not run.
    progress(u"FAILED: "_s + text);
    std::exit(1);
}

// A figure taken while the store reports a problem would time the failure:
// every message ends the run.
class FailOnMessage : public MessagePresenter
{
public:
    // The service is given a pointer to this object, so it must outlive the work on the store.
    // run() and measureOpenChild() therefore make it as their first local, which is destroyed
    // last.
    FailOnMessage()
    {
        MessageService::instance().setPresenter(this);
        // Fatal messages go to a handler of their own instead of present(), so both have to be set
        // for each kind of message to end the run.
        MessageService::instance().setFatalHandler([](const MessageRequest &request) {
            fail(u"fatal message %1: %2"_s.arg(int(request.number)).arg(onOneLine(request.text)));
        });
    }
    ~FailOnMessage() override
    {
        // The pointer and the handler are taken back here, or the service would go on holding the
        // address of a destroyed object.
        MessageService::instance().setPresenter(nullptr);
        MessageService::instance().setFatalHandler({});
    }
    // A copy would withdraw the registration when it is destroyed, although the registered object
    // is still there.
    FailOnMessage(const FailOnMessage &) = delete;
    FailOnMessage &operator=(const FailOnMessage &) = delete;

    MessageButton present(const MessageRequest &request) override
    {
        // There is no button to return, because fail() ends the process. The record store's caller
        // never gets an answer to the message.
        fail(u"message %1: %2"_s.arg(int(request.number)).arg(onOneLine(request.text)));
    }
};

double elapsedMs(const QElapsedTimer &timer)
{
    // Nanoseconds are divided as a floating value to keep the fraction: 1,250,000 ns becomes 1.25
    // ms. Whole milliseconds would be too coarse for targets of 1 and 5 ms.
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Sample
{
    // The values stay in the order they were taken; their number is printed as the run count.
    std::vector<double> ms;

    void add(double value) { ms.push_back(value); }
    // Sorts a copy, so the order of the runs is kept. With an odd count the middle value is taken,
    // so 1, 5, 9 gives 5; with an even count the mean of the two middle ones, so 1, 2, 4, 9 gives
    // (2 + 4) / 2 = 3. A sample without values gives 0.
    double median() const
    {
        if (ms.empty())
            return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t middle = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
    double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// One line of the table: a median and a maximum against a target (0: none).
struct Figure
{
    QString section;
    QString what;
    Sample sample;
    double targetMs = 0;
};

// The figures gathered by report() in the order the parts ran, which is also the order of the rows
// in printTable().
std::vector<Figure> &figures()
{
    static std::vector<Figure> all;
    return all;
}

// Three decimals below 100 ms, whole milliseconds from there on: 4.2 gives 4.200 and 250.4 gives
// 250. The choice is made before rounding, so 99.9996 is still printed with decimals, as 100.000.
QString ms(double value)
{
    return value >= 100 ? QString::number(value, 'f', 0) : QString::number(value, 'f', 3);
}

// Keeps the figure for the table and shows it at once as progress, so a long run can be followed
// and its figures so far are seen even when a later part fails.
void report(const QString &section, const QString &what, const Sample &sample, double targetMs = 0)
{
    figures().push_back({section, what, sample, targetMs});
    QString line = u"%1 | %2: median %3 ms, max %4 ms, %5 runs"_s
                       .arg(section, what, ms(sample.median()), ms(sample.max()))
                       .arg(sample.ms.size());
    // The median is compared, not the maximum, and a median equal to the target counts as missed.
    // printTable() makes the same comparison for its verdict, so the two must be changed together.
    // A missed target is only printed; it does not alter the exit status.
    if (targetMs > 0)
        line += sample.median() < targetMs ? u" (target < %1 ms: met)"_s.arg(ms(targetMs))
                                           : u" (target < %1 ms: MISSED)"_s.arg(ms(targetMs));
    progress(line);
}

void printTable()
{
    // The widths start at the lengths of the headings, "what" with 4 letters and "section" with 7,
    // and grow to the longest text among the figures, so they must be known before the first row
    // is written.
    int whatWidth = 4;
    int sectionWidth = 7;
    for (const Figure &f : figures()) {
        whatWidth = std::max(whatWidth, int(f.what.size()));
        sectionWidth = std::max(sectionWidth, int(f.section.size()));
    }
    // The heading and the figures go through the same function so that their columns line up.
    // Justifying pads but does not cut: a number longer than its column pushes the rest of its row
    // to the right.
    const auto row = [&](const QString &section, const QString &what, const QString &median,
                         const QString &max, const QString &runs, const QString &target,
                         const QString &verdict) {
        out() << section.leftJustified(sectionWidth) << u"  "_s << what.leftJustified(whatWidth) << u"  "_s
              << median.rightJustified(10) << u"  "_s << max.rightJustified(10) << u"  "_s
              << runs.rightJustified(5) << u"  "_s << target.rightJustified(8) << u"  "_s << verdict
              << Qt::endl;
    };
    row(u"section"_s, u"what"_s, u"median ms"_s, u"max ms"_s, u"runs"_s, u"target"_s, QString());
    for (const Figure &f : figures()) {
        QString target;
        QString verdict;
        // A figure without a target leaves both columns blank, rather than showing a limit of 0
        // that it would appear to have missed.
        if (f.targetMs > 0) {
            target = u"< "_s + ms(f.targetMs);
            verdict = f.sample.median() < f.targetMs ? u"met"_s : u"MISSED"_s;
        }
        row(f.section, f.what, ms(f.sample.median()), ms(f.sample.max()), QString::number(f.sample.ms.size()),
            target, verdict);
    }
}

// Synthetic but plausible values: names with the accents of both languages,
// so that the collations see what they will see in use.
class Generator
{
public:
    // The same seed and the same sequence of calls give the same values on one standard library.
    // All parts of a run draw from one generator, so leaving out a part with --only, or changing a
    // repeat count, changes the values the later parts get.
    explicit Generator(quint64 seed) : m_rng(seed)
    {
        m_surnames = {
            u"Tremblay"_s, u"Gagnon"_s,     u"Roy"_s,      u"Côté"_s,     u"Bouchard"_s, u"Gauthier"_s,
            u"Morin"_s,    u"Lavoie"_s,     u"Fortin"_s,   u"Gagné"_s,    u"Ouellet"_s,  u"Pelletier"_s,
            u"Bélanger"_s, u"Lévesque"_s,   u"Bergeron"_s, u"Leblanc"_s,  u"Paquette"_s, u"Girard"_s,
            u"Simard"_s,   u"Boucher"_s,    u"Caron"_s,    u"Beaulieu"_s, u"Cloutier"_s, u"Dubé"_s,
            u"Poirier"_s,  u"Fournier"_s,   u"Lapointe"_s, u"Leclerc"_s,  u"Lefebvre"_s, u"Poulin"_s,
            u"Thibault"_s, u"St-Pierre"_s,  u"Nadeau"_s,   u"Martin"_s,   u"Landry"_s,   u"Martel"_s,
            u"Bédard"_s,   u"Grenier"_s,    u"Lessard"_s,  u"Bernier"_s,  u"Richard"_s,  u"Michaud"_s,
            u"Hébert"_s,   u"Desjardins"_s, u"Couture"_s,  u"Turcotte"_s, u"Smith"_s,    u"Brown"_s,
            u"Wilson"_s,   u"MacDonald"_s,  u"Taylor"_s,   u"Campbell"_s, u"Anderson"_s, u"Jones"_s,
            u"O'Brien"_s,  u"Williams"_s,   u"Johnson"_s,  u"Lee"_s,      u"Nguyen"_s,   u"Singh"_s,
            u"Zhang"_s,    u"Patel"_s,      u"Wong"_s,     u"Young"_s,    u"Kowalski"_s, u"Émond"_s};
        const QStringList given = {u"Marie"_s,    u"Jean"_s,   u"Émilie"_s,   u"François"_s, u"Nathalie"_s,
                                   u"Luc"_s,      u"Sophie"_s, u"Michel"_s,   u"Isabelle"_s, u"Pierre"_s,
                                   u"Chantal"_s,  u"André"_s,  u"Julie"_s,    u"Stéphane"_s, u"Geneviève"_s,
                                   u"Daniel"_s,   u"Hélène"_s, u"Martin"_s,   u"Josée"_s,    u"Éric"_s,
                                   u"John"_s,     u"Mary"_s,   u"David"_s,    u"Sarah"_s,    u"Michael"_s,
                                   u"Jennifer"_s, u"Robert"_s, u"Linda"_s,    u"James"_s,    u"Karen"_s,
                                   u"Wei"_s,      u"Priya"_s,  u"Mohammed"_s, u"Fatima"_s,   u"Noël"_s,
                                   u"Zoé"_s,      u"Gaëtan"_s, u"Ève"_s,      u"Raphaël"_s,  u"Chloé"_s};
        const QStringList trades = {u"Construction"_s, u"Transport"_s,  u"Services"_s,   u"Boulangerie"_s,
                                    u"Consultants"_s,  u"Électrique"_s, u"Plomberie"_s,  u"Holdings"_s,
                                    u"Restaurant"_s,   u"Pêcheries"_s,  u"Foresterie"_s, u"Entretien"_s};
        const QStringList endings = {u"Inc."_s, u"Ltée"_s, u"Ltd."_s, u"& Fils"_s, u"Enr."_s, u"Co."_s};
        // All combinations are made once, so filling a record only picks from a list. 66 surnames
        // with 40 given names make 2,640 full names, and with 12 trades and 6 endings 4,752 payer
        // names. In a set of 100,000 payers or a million recipients many records thus share a
        // name, and the name keys hold long runs of equal values.
        for (const QString &surname : m_surnames) {
            for (const QString &first : given)
                m_fullNames << surname + u", "_s + first;
            for (const QString &trade : trades) {
                for (const QString &ending : endings)
                    m_payerNames << surname + u' ' + trade + u' ' + ending;
            }
        }
        m_cities = {u"Montréal"_s, u"Québec"_s,  u"Vancouver"_s, u"Victoria"_s,       u"Toronto"_s,
                    u"Halifax"_s,  u"Moncton"_s, u"Winnipeg"_s,  u"Trois-Rivières"_s, u"Saguenay"_s};
        // Padding to two digits gives OPER00 to OPER49, all of the same length, so text order and
        // number order agree.
        for (int i = 0; i < 50; ++i)
            m_operators << u"OPER%1"_s.arg(i, 2, 10, QChar(u'0'));
    }

    // The lower bound must not exceed the upper one, which the distribution requires. Callers that
    // pass a list size less one as the upper bound therefore need a list that is not empty.
    qint64 uniform(qint64 low, qint64 high) // inclusive
    {
        return std::uniform_int_distribution<qint64>(low, high)(m_rng);
    }
    // Returns a reference into the list, so the list must outlive its use; the lists passed here
    // are members filled once in the constructor. An empty list would ask uniform() for the range
    // 0 to -1.
    const QString &pick(const QStringList &list) { return list.at(qsizetype(uniform(0, list.size() - 1))); }

    // Leaves the record's number alone: build() has set it beforehand, and primeForInsert() brings
    // the reserved one along.
    void fillPayer(Record &r)
    {
        r.setText(pyr::USER_ID, pick(m_operators));
        r.setText(pyr::SLIPNAME_01, pick(m_payerNames));
        r.setText(pyr::SLIPADDR_01, u"%1 rue Principale"_s.arg(uniform(1, 9999)));
        r.setText(pyr::SLIPCITY, pick(m_cities));
        r.setText(pyr::SLIPPCODE, u"V8W 1A1"_s);
        // The bound is in cents, so the largest remittance is 999,999.99.
        r.setAmount(pyr::REMITTANCE_T4, Money::fromCents(uniform(0, 99'999'999)));
    }

    void fillRecipient(Record &r, qint64 payer)
    {
        const QString &name = pick(m_fullNames);
        // The surname and given name are cut out of the full name, so the three fields agree. For
        // "Côté, Émilie" the comma is at index 4: left(4) gives the surname, and mid(6) skips the
        // comma and the blank after it. The ", " must match the one put in by the constructor.
        const qsizetype comma = name.indexOf(u',');
        r.setNumber(emp::PAYERAUTOINC, payer);
        // Five padded digits give R00000 to R99999. recipientUserPrefix() relies on this form: a
        // locator such as R7 stands before about a tenth of the numbers.
        r.setText(emp::USER_ID, u"R%1"_s.arg(uniform(0, 99'999), 5, 10, QChar(u'0')));
        r.setText(emp::SURNAME_1, QStringView(name).left(comma));
        r.setText(emp::GIVEN_1, QStringView(name).mid(comma + 2));
        r.setText(emp::NAME_01, name);
        r.setText(emp::ADDR_01, u"%1 avenue du Parc"_s.arg(uniform(1, 9999)));
        r.setText(emp::CITY, pick(m_cities));
        r.setText(emp::PCODE, u"H2X 1Y4"_s);
        // Any number of nine digits will do for the measurements; no check digit is worked out.
        r.setNumber(emp::SIN_1, uniform(100'000'000, 999'999'999));
        r.setNumber(emp::PRINT_T4E, 1);
        // The amount is drawn once, up to 40,000.00, and the other two are derived from it by
        // whole division of the cents: 12,345 cents paid gives 6,172 regular benefits and 1,234
        // tax.
        const qint64 paid = uniform(0, 4'000'000);
        r.setAmount(emp::T4E_14_TOTALBENEFITSPAID, Money::fromCents(paid));
        r.setAmount(emp::T4E_15_REGULARBENEFITS, Money::fromCents(paid / 2));
        r.setAmount(emp::T4E_22_INCOMETAX, Money::fromCents(paid / 10));
    }

    // The first letters of a name, as typed into a locator.
    QString surnamePrefix(int letters) { return pick(m_surnames).left(letters); }
    QString operatorId() { return pick(m_operators); }
    QString recipientUserPrefix() { return u"R%1"_s.arg(uniform(0, 9)); }

private:
    // The state behind each draw. A new call to it in a fill function shifts all values that
    // follow.
    std::mt19937_64 m_rng;
    QStringList m_surnames;
    QStringList m_fullNames;
    QStringList m_payerNames;
    QStringList m_cities;
    QStringList m_operators;
};

// Makes the two folders and names the files in them. It may be called again for the same folder,
// as the child of measureOpens() does for the set built by its parent: mkpath() accepts folders
// that exist already.
StoreLocations locationsIn(const QString &folder)
{
    QDir(folder).mkpath(u"data"_s);
    QDir(folder).mkpath(u"work"_s);
    QString error;
    const QString data = folder + u"/data/"_s;
    // Only with a server, and only for a data directory that has none yet, is the directory handed
    // over to the server. This has to happen before a store is opened on the locations, which is
    // why it is done here.
    if (g_server && serverOfDataDirectory(data).isEmpty() && !g_server->takeDataDirectory(data, &error))
        fail(error);
    StoreLocations locations;
    locations.fileParent = folder + u"/data/T4EP080.TPS"_s;
    locations.fileChild = folder + u"/data/T4EC080.TPS"_s;
    locations.programDir = folder + u"/work/"_s;
    locations.lookupFileName = u"English.TPS"_s;
    locations.importFolder = folder + u"/work/"_s;
    return locations;
}

RecordStore::LocationProvider provider(const StoreLocations &locations)
{
    // The locations are captured by value, so the store can ask for them after the caller's own
    // object is gone; measureBatch() passes a temporary.
    return [locations] { return locations; };
}

RecordFile &openOrFail(RecordStore &store, FileLabel label)
{
    // The pointer comes from the store, so callers keep the store alive for as long as they use
    // the reference.
    RecordFile *file = store.open(label);
    if (!file)
        fail(u"cannot open %1"_s.arg(layoutOf(label).labelName));
    return *file;
}

// A payer and recipient file of known shape.
struct DataSet
{
    QString name;
    QString folder;
    StoreLocations locations;
    qint64 payers = 0;
    // Includes those of the big payer. The parts that add or delete records for good adjust this
    // number and perPayer, so that they go on describing the file.
    qint64 recipients = 0;
    qint64 spreadOver = 0; // recipients spread over payers 1..spreadOver
    qint64 bigPayer = 0;   // a payer with `bigPayerRecipients` of them, 0 for none
    qint64 bigPayerRecipients = 0;
    // Indexed by the payer's number itself. Numbers start at 1, so there is one slot more than
    // there are payers and slot 0 stays at zero.
    std::vector<qint64> perPayer; // recipients of each payer number
    // The numbers of the payers that have at least one recipient, without the big payer. A random
    // choice from it gives an ordinary payer whose pages are not empty.
    std::vector<qint64> withRecipients;
};

void build(DataSet &set, Generator &gen)
{
    set.locations = locationsIn(set.folder);
    RecordStore store(provider(set.locations));
    RecordFile &payers = openOrFail(store, FileLabel::Payer);
    RecordFile &recipients = openOrFail(store, FileLabel::Employee);
    set.perPayer.assign(std::size_t(set.payers + 1), 0);

    // The setup writes through the store's batch, with the numbers given.
    QElapsedTimer timer;
    timer.start();
    {
        // The block ends the life of this batch before the one on the recipient file is begun.
        auto batch = payers.beginBatch();
        if (!batch)
            fail(u"no batch on the payer file"_s);
        for (qint64 n = 1; n <= set.payers; ++n) {
            Record r = payers.blank();
            applyStartingValues(r, kTaxYear);
            // The numbers run from 1 without gaps, so any number drawn between 1 and the count
            // belongs to a record, and the last payer can be named in advance as the big one.
            r.setNumber(pyr::AUTOINC, n);
            gen.fillPayer(r);
            if (!payers.insert(r))
                fail(u"payer insert"_s);
        }
        if (!batch->finish())
            fail(u"payer batch"_s);
    }
    // The time covers making up the values and the commit as well as the inserts; the same holds
    // for the recipients below.
    const double payerMs = elapsedMs(timer);
    timer.restart();
    {
        auto batch = recipients.beginBatch();
        if (!batch)
            fail(u"no batch on the recipient file"_s);
        // With the default sizes 1,000,000 - 10,000 = 990,000 recipients are spread at random over
        // payers 1 to 99,999, and the last 10,000 go to payer 100,000. A set without a big payer
        // has 0 to subtract, so the branch with payer 0 is not reached.
        const qint64 spread = set.recipients - set.bigPayerRecipients;
        std::vector<Record> page;
        for (qint64 n = 1; n <= set.recipients; ++n) {
            const qint64 payer = n <= spread ? gen.uniform(1, set.spreadOver) : set.bigPayer;
            Record r = recipients.blank();
            applyStartingValues(r, kTaxYear);
            r.setNumber(emp::AUTOINC, n);
            gen.fillRecipient(r, payer);
            page.push_back(r);
            // The second condition writes the rest that does not fill a page: 2,500 records go out
            // as 1,000, 1,000 and 500.
            if (page.size() == kRecordsAtOnce || n == set.recipients) {
                if (recipients.insertAll(page) != qsizetype(page.size()))
                    fail(u"recipient insert"_s);
                page.clear();
            }
            // Counted while writing, not read back, so that measureKey() can compare its pages
            // with what was put in.
            ++set.perPayer[std::size_t(payer)];
        }
        if (!batch->finish())
            fail(u"recipient batch"_s);
    }
    const double recipientMs = elapsedMs(timer);
    // This can only be listed once all recipients are written, since the payers were drawn at
    // random and some may have got none.
    for (qint64 p = 1; p <= set.payers; ++p) {
        if (set.perPayer[std::size_t(p)] > 0 && p != set.bigPayer)
            set.withRecipients.push_back(p);
    }
    if (payers.count() != set.payers || recipients.count() != set.recipients)
        fail(u"the set holds other counts than written"_s);

    Sample payerSetup;
    // The setup runs once, so its median and maximum are the same value.
    payerSetup.add(payerMs);
    Sample recipientSetup;
    recipientSetup.add(recipientMs);
    report(set.name, u"setup: %1 payers, store batch insert()"_s.arg(set.payers), payerSetup);
    report(set.name,
           u"setup: %1 recipients, store batch insertAll() of %2"_s.arg(set.recipients).arg(kRecordsAtOnce),
           recipientSetup);
    // The sizes are read from the SQLite files; with a server the records are not in them.
    if (!g_server)
        out() << u"set %1: payer file %2 MB, recipient file %3 MB"_s.arg(set.name)
                     .arg(double(QFileInfo(set.locations.fileParent).size()) / 1e6, 0, 'f', 1)
                     .arg(double(QFileInfo(set.locations.fileChild).size()) / 1e6, 0, 'f', 1)
              << Qt::endl;
}

// Gives a field in the form a page's start position takes: text as clippedText() gives it, amounts
// as whole cents, so 12.34 becomes 1234, and anything else as a number. The kind is asked of the
// layout, so it works for the components of any key.
QVariant keyValue(const Record &record, int field)
{
    const FieldDef &def = record.layout().fields.at(std::size_t(field));
    if (def.isText())
        return record.clippedText(field);
    if (def.isAmount())
        return qint64(record.amount(field).cents());
    return record.number(field);
}

// One key order of one file: its first page, the page at a locator's text,
// the page after the first and the last page, each run `runs` times with
// the range and the locator's text changing from run to run.
struct KeyCase
{
    QString label;
    RecordFile *file;
    // Looked up by name in the layout and null when there is no such key; measurePages() checks
    // this before the case is run.
    const KeyDef *key;
    std::function<QVariantList(int)> range;               // the fixed components
    std::function<QVariantList(int)> locate;              // the locator's text
    std::function<qint64(const QVariantList &)> expected; // records in the range
};

constexpr double kPageTargetMs = 5;

void measureKey(const QString &section, const KeyCase &c, int runs)
{
    // The records asked for in one page. measurePages() uses the same 30 in its bound on the
    // records read, so a change here has to be made there too.
    constexpr int kLimit = 30;
    Sample first;
    Sample located;
    Sample next;
    Sample last;
    RecordFile &file = *c.file;
    // The number of leading key components the range holds fixed: none for a whole file, one for
    // the recipients of a payer. It is taken from run 0, so a case must give ranges of the same
    // length in all runs.
    const std::size_t fixed = std::size_t(c.range(0).size());
    for (int run = 0; run < runs; ++run) {
        const QVariantList range = c.range(run);
        // The exact size the first and last page must have: a payer with 10 recipients gives 10,
        // one with 10,000 gives the limit of 30.
        const qint64 expected = std::min<qint64>(kLimit, c.expected(range));
        QElapsedTimer timer;

        timer.start();
        const QList<Record> firstPage = file.page({.key = c.key, .range = range, .limit = kLimit});
        // The clock is read before the result is checked, so the checks are not part of the
        // figure. The other three pages keep the same order.
        first.add(elapsedMs(timer));
        if (firstPage.size() != expected)
            fail(u"%1: first page of %2 records, %3 expected"_s.arg(c.label)
                     .arg(firstPage.size())
                     .arg(expected));

        const QVariantList from = c.locate(run);
        timer.restart();
        const QList<Record> locatedPage =
            file.page({.key = c.key, .range = range, .from = from, .limit = kLimit});
        located.add(elapsedMs(timer));
        // Only the upper limit can be checked here, as a locator near the end of the range rightly
        // finds fewer records, or none.
        if (locatedPage.size() > kLimit)
            fail(u"%1: located page too long"_s.arg(c.label));

        // The next page starts from the key of the last record seen. The range already fixes the
        // leading components, so only those after them are taken. This needs a first page with at
        // least one record, which holds because the ranges name payers that have recipients.
        QVariantList after;
        for (std::size_t i = fixed; i < c.key->components.size(); ++i)
            after << keyValue(firstPage.last(), c.key->components[i]);
        timer.restart();
        // Exclusive, or the page would begin with the record it starts from; the check below looks
        // for that repeat by row id.
        const QList<Record> nextPage =
            file.page({.key = c.key, .range = range, .from = after, .inclusive = false, .limit = kLimit});
        next.add(elapsedMs(timer));
        if (!nextPage.isEmpty() && nextPage.first().rowId() == firstPage.last().rowId())
            fail(u"%1: the next page repeats the last record"_s.arg(c.label));
        // Another page is demanded only when the range holds more than one. With exactly 30
        // records an empty next page is right.
        if (c.expected(range) > kLimit && nextPage.isEmpty())
            fail(u"%1: no next page"_s.arg(c.label));

        timer.restart();
        // Read from the end of the range without a start position. It holds as many records as the
        // first page, because both are cut only by the limit.
        const QList<Record> lastPage =
            file.page({.key = c.key, .range = range, .backward = true, .limit = kLimit});
        last.add(elapsedMs(timer));
        if (lastPage.size() != expected)
            fail(u"%1: last page of %2 records, %3 expected"_s.arg(c.label)
                     .arg(lastPage.size())
                     .arg(expected));
    }
    report(section, c.label + u": first page"_s, first, kPageTargetMs);
    report(section, c.label + u": page at locator"_s, located, kPageTargetMs);
    report(section, c.label + u": next page"_s, next, kPageTargetMs);
    report(section, c.label + u": last page"_s, last, kPageTargetMs);
}

void measurePages(const DataSet &set, Generator &gen, int runs)
{
    // A session of its own, as a list window has: fresh connections with
    // the store's ordinary page cache.
    RecordStore store(provider(set.locations));
    RecordFile *payers = &openOrFail(store, FileLabel::Payer);
    RecordFile *recipients = &openOrFail(store, FileLabel::Employee);
    const FileLayout &pl = payers->layout();
    const FileLayout &el = recipients->layout();

    // An empty range leaves the key open, so the page runs over the whole file.
    const auto none = [](int) { return QVariantList(); };
    const qint64 payerCount = set.payers;
    const qint64 recipientCount = set.recipients;
    const auto allPayers = [payerCount](const QVariantList &) { return payerCount; };
    const auto allRecipients = [recipientCount](const QVariantList &) { return recipientCount; };
    // Refers to the set instead of copying its counts, which is sound because the cases do not
    // outlive this function. The first value of the range is the payer's number.
    const auto ofPayer = [&set](const QVariantList &range) {
        return set.perPayer.at(std::size_t(range.at(0).toLongLong()));
    };
    // Draws the values for all runs beforehand and returns a function that looks one up. This
    // keeps the generator out of the timings, and makes a second call for the same run give the
    // same value, as measureKey() needs when it asks for the range of run 0 twice.
    const auto values = [runs](auto make) {
        std::vector<QVariant> all;
        for (int run = 0; run < runs; ++run)
            all.push_back(make());
        return [all](int run) { return QVariantList{all.at(std::size_t(run))}; };
    };
    // A different payer, locator text and number for each run.
    const auto somePayer = values([&] {
        return QVariant(
            set.withRecipients.at(std::size_t(gen.uniform(0, qint64(set.withRecipients.size()) - 1))));
    });
    const auto payerName = values([&] { return QVariant(gen.surnamePrefix(3)); });
    const auto recipientName = values([&] { return QVariant(gen.surnamePrefix(2)); });
    const auto operatorId = values([&] { return QVariant(gen.operatorId()); });
    const auto recipientUser = values([&] { return QVariant(gen.recipientUserPrefix()); });
    const auto payerNumber = values([&] { return QVariant(gen.uniform(1, set.payers)); });
    const auto recipientNumber = values([&] { return QVariant(gen.uniform(1, set.recipients)); });

    std::vector<KeyCase> cases = {
        {u"PYR:KeySumName"_s, payers, pl.key(u"KeySumName"), none, payerName, allPayers},
        {u"PYR:KeyUser"_s, payers, pl.key(u"KeyUser"), none, operatorId, allPayers},
        {u"PYR:KeyAutoInc"_s, payers, pl.key(u"KeyAutoInc"), none, payerNumber, allPayers},
        {u"EMP:KeyName, one payer"_s, recipients, el.key(u"KeyName"), somePayer, recipientName, ofPayer},
        {u"EMP:KeyUser, one payer"_s, recipients, el.key(u"KeyUser"), somePayer, recipientUser, ofPayer},
        {u"EMP:KeyPayer, one payer"_s, recipients, el.key(u"KeyPayer"), somePayer, recipientNumber, ofPayer},
        {u"EMP:KeyAutoInc"_s, recipients, el.key(u"KeyAutoInc"), none, recipientNumber, allRecipients},
    };
    // Only the large set has a big payer. Its cases repeat the three orders within a payer over a
    // long list, to show whether the length of the list affects the time of a page.
    if (set.bigPayer) {
        const qint64 big = set.bigPayer;
        const auto bigPayer = [big](int) { return QVariantList{big}; };
        const QString of = u", payer of %1"_s.arg(set.bigPayerRecipients);
        cases.push_back(
            {u"EMP:KeyName"_s + of, recipients, el.key(u"KeyName"), bigPayer, recipientName, ofPayer});
        cases.push_back(
            {u"EMP:KeyUser"_s + of, recipients, el.key(u"KeyUser"), bigPayer, recipientUser, ofPayer});
        cases.push_back(
            {u"EMP:KeyPayer"_s + of, recipients, el.key(u"KeyPayer"), bigPayer, recipientNumber, ofPayer});
    }
    for (const KeyCase &c : cases) {
        // A misspelt key name gives null here, and measureKey() uses the key without asking again.
        if (!c.key)
            fail(u"unknown key %1"_s.arg(c.label));
        measureKey(set.name, c, runs);
    }
    // Only the pages were read, never the file.
    const qint64 pageReads = qint64(runs) * 4 * 30;
    // A run reads four pages of at most 30 records, so 200 runs make 24,000 per case. Three cases
    // use the payer file, which allows 72,000. The bound for the recipient file multiplies by all
    // cases, the payer ones included, so it is a wider upper limit. Either is far below what
    // reading whole files in each run would give.
    if (payers->recordsRead() > 3 * pageReads || recipients->recordsRead() > qint64(cases.size()) * pageReads)
        fail(u"more records read than the pages hold"_s);
}

// The recipients of `count` new records entered the way the program enters
// them: a reserved number, the record filled in, then saved; in one batch.
struct BatchParts
{
    // The fields are sums over all the records of one batch, filled in by primedBatch(), except
    // for the finish, which happens once.
    double primeMs = 0;
    double fillMs = 0;
    double updateMs = 0;
    double finishMs = 0;
};

void primedBatch(RecordFile &recipients, Generator &gen, qint64 count, const std::function<qint64()> &payerOf,
                 BatchParts *parts = nullptr)
{
    // Begun before the clock for the parts is started, so opening the batch is in the caller's
    // total but in none of the parts.
    auto batch = recipients.beginBatch();
    if (!batch)
        fail(u"no batch"_s);
    QElapsedTimer timer;
    // Adds the time since the last reading to the part given as a member pointer and starts again,
    // so the parts follow each other without gaps. Without parts the clock is not read in the
    // loop, and the batch costs nothing extra.
    const auto lap = [&](double BatchParts::*part) {
        if (parts) {
            parts->*part += elapsedMs(timer);
            timer.restart();
        }
    };
    timer.start();
    for (qint64 i = 0; i < count; ++i) {
        const std::optional<Record> provisional = recipients.primeForInsert(kTaxYear);
        if (!provisional)
            fail(u"no number reserved"_s);
        lap(&BatchParts::primeMs);
        // A copy is filled in because update() wants both: the record as it was reserved and the
        // record as it shall be.
        Record r = *provisional;
        gen.fillRecipient(r, payerOf());
        lap(&BatchParts::fillMs);
        if (recipients.update(*provisional, r).outcome != UpdateOutcome::Written)
            fail(u"batch update"_s);
        lap(&BatchParts::updateMs);
    }
    // The batch has to be finished explicitly, and its result is checked: the records count as
    // written only when this succeeds.
    if (!batch->finish())
        fail(u"batch finish"_s);
    lap(&BatchParts::finishMs);
}

void measureBatch(const QString &root, Generator &gen, qint64 count, int runs)
{
    const QString section = u"batch"_s;
    Sample primed;
    Sample inserted;
    Sample insertedAll;
    Sample callerOnly;
    Sample partPrime;
    Sample partFill;
    Sample partUpdate;
    Sample partFinish;
    for (int run = 0; run < runs; ++run) {
        enum class Way { Primed, Insert, InsertAll };
        for (const Way way : {Way::Primed, Way::Insert, Way::InsertAll}) {
            // A folder for each run and way, such as batch-0-2 for insertAll() in the first run,
            // so each batch starts on an empty file and none gains from the one before.
            const QString folder = root + u"/batch-%1-%2"_s.arg(run).arg(int(way));
            {
                // The block closes the store before the folder is removed below.
                RecordStore store(provider(locationsIn(folder)));
                RecordFile &recipients = openOrFail(store, FileLabel::Employee); // created empty
                QElapsedTimer timer;
                timer.start();
                if (way == Way::Primed) {
                    // The parts are timed within the same run: three clock readings per record.
                    BatchParts parts;
                    // The payer numbers stand for no payer records: only the recipient file is
                    // opened in this part, so the figure is that of a single file.
                    primedBatch(
                        recipients, gen, count, [&gen] { return gen.uniform(1, 10'000); }, &parts);
                    primed.add(elapsedMs(timer));
                    partPrime.add(parts.primeMs);
                    partFill.add(parts.fillMs);
                    partUpdate.add(parts.updateMs);
                    partFinish.add(parts.finishMs);
                } else {
                    // One record at a time, or the records of a page (a
                    // payer's recipients, say) at once.
                    auto batch = recipients.beginBatch();
                    if (!batch)
                        fail(u"no batch"_s);
                    // Stays empty for single inserts, so the test on its size below does not call
                    // insertAll() for them.
                    std::vector<Record> page;
                    for (qint64 n = 1; n <= count; ++n) {
                        Record r = recipients.blank();
                        applyStartingValues(r, kTaxYear);
                        r.setNumber(emp::AUTOINC, n);
                        gen.fillRecipient(r, gen.uniform(1, 10'000));
                        if (way == Way::Insert && !recipients.insert(r))
                            fail(u"batch insert"_s);
                        if (way == Way::InsertAll)
                            page.push_back(r);
                        // Writes a full page, or at the last record whatever is left, so no record
                        // is still waiting when the batch is finished.
                        if (page.size() == kRecordsAtOnce || (n == count && !page.empty())) {
                            if (recipients.insertAll(page) != qsizetype(page.size()))
                                fail(u"batch insertAll"_s);
                            page.clear();
                        }
                    }
                    if (!batch->finish())
                        fail(u"batch finish"_s);
                    (way == Way::Insert ? inserted : insertedAll).add(elapsedMs(timer));
                }
                // Checked after the clock has been read, and outside the batch, so it sees what
                // the finished batch left in the file.
                if (recipients.count() != count)
                    fail(u"the batch left %1 records, %2 written"_s.arg(recipients.count()).arg(count));
            }
            // Removed at once, so that the files of all runs and ways do not add up on the disk.
            QDir(folder).removeRecursively();
        }
        // What the caller's own work costs: the records filled in, no store.
        const FileLayout &layout = layoutOf(FileLabel::Employee);
        QElapsedTimer timer;
        timer.start();
        // The sum gives the loop a result that is used, so that the compiler cannot leave the work
        // out. It adds only 0 or 1 for each record and so cannot be negative; the test below it
        // exists for the same purpose and does not come true.
        qint64 sum = 0;
        for (qint64 n = 1; n <= count; ++n) {
            Record r(layout);
            applyStartingValues(r, kTaxYear);
            gen.fillRecipient(r, gen.uniform(1, 10'000));
            sum += r.number(emp::SIN_1) & 1;
        }
        callerOnly.add(elapsedMs(timer));
        if (sum < 0)
            fail(u"impossible"_s);
    }
    // The target of 1500 ms is for the default of 100,000 recipients. It is not scaled when
    // --batch asks for another number.
    report(section, u"%1 recipients, primeForInsert + update"_s.arg(count), primed, 1500);
    report(section, u"  of which primeForInsert"_s, partPrime);
    report(section, u"  of which the caller filling the records"_s, partFill);
    report(section, u"  of which update"_s, partUpdate);
    report(section, u"  of which finish (commit)"_s, partFinish);
    report(section, u"%1 recipients, insert() with numbers given"_s.arg(count), inserted);
    report(section, u"%1 recipients, insertAll() of %2 with numbers given"_s.arg(count).arg(kRecordsAtOnce),
           insertedAll);
    // The median is in milliseconds, hence the division by 1000: 100,000 records in 1,250 ms are
    // 80,000 a second.
    const auto perSecond = [count](const Sample &sample) {
        return QString::number(double(count) / (sample.median() / 1000), 'f', 0);
    };
    notes()
        << u"batch: %1 records a second with primeForInsert + update, %2 with insert(), %3 with insertAll()"_s
               .arg(perSecond(primed), perSecond(inserted), perSecond(insertedAll));
    report(section, u"  the caller filling %1 records alone, no store"_s.arg(count), callerOnly);
}

void measureSingleInsert(DataSet &set, Generator &gen, int runs)
{
    RecordStore store(provider(set.locations));
    RecordFile &recipients = openOrFail(store, FileLabel::Employee);
    // The store's own journal mode first; then, for comparison only, the two
    // other rollback-journal modes, which keep the journal file between
    // commits instead of creating and deleting it each time.
    // The journal modes are the SQLite files' own.
    const QStringList modes =
        g_server ? QStringList{QString()} : QStringList{QString(), u"TRUNCATE"_s, u"PERSIST"_s};
    for (const QString &mode : modes) {
        if (!mode.isEmpty() && !recipients.database().exec(u"PRAGMA journal_mode = "_s + mode))
            fail(u"journal mode %1 refused"_s.arg(mode));
        Sample total;
        Sample prime;
        Sample update;
        for (int run = 0; run < runs; ++run) {
            const qint64 payer =
                set.withRecipients.at(std::size_t(gen.uniform(0, qint64(set.withRecipients.size()) - 1)));
            // Two clocks run side by side. The whole one also covers filling in the record, which
            // neither part includes, so the total is somewhat more than the two parts together. No
            // batch is open here, so the two steps are committed separately.
            QElapsedTimer whole;
            whole.start();
            QElapsedTimer part;
            part.start();
            const std::optional<Record> provisional = recipients.primeForInsert(kTaxYear);
            prime.add(elapsedMs(part));
            if (!provisional)
                fail(u"no number reserved"_s);
            Record r = *provisional;
            gen.fillRecipient(r, payer);
            part.restart();
            if (recipients.update(*provisional, r).outcome != UpdateOutcome::Written)
                fail(u"update"_s);
            update.add(elapsedMs(part));
            total.add(elapsedMs(whole));
            // The new records stay in the file, so the description of the set follows them.
            ++set.perPayer[std::size_t(payer)];
            ++set.recipients;
        }
        // Only the store's own mode is held to the target of 1 ms and split into its parts; the
        // others are there for comparison.
        if (mode.isEmpty()) {
            report(set.name, u"single insert: primeForInsert + update"_s, total, 1);
            report(set.name, u"  of which primeForInsert (commit)"_s, prime);
            report(set.name, u"  of which update (commit)"_s, update);
        } else {
            report(set.name, u"  for comparison, journal_mode %1: single insert"_s.arg(mode), total);
        }
    }
    // The loop ends in PERSIST, which leaves the journal file lying between commits. Going back to
    // DELETE ends the connection's use in a mode that removes it.
    if (!g_server && !recipients.database().exec(u"PRAGMA journal_mode = DELETE"_s))
        fail(u"journal mode DELETE refused"_s);
}

// The number of recipients is a parameter, not taken from the set, because the small set has no
// big payer. There too a payer with the full number is added for each run and deleted again.
void measureCascadeDelete(DataSet &set, Generator &gen, qint64 recipientsOfPayer, int runs)
{
    RecordStore store(provider(set.locations));
    RecordFile &payers = openOrFail(store, FileLabel::Payer);
    RecordFile &recipients = openOrFail(store, FileLabel::Employee);
    Sample removed;
    Sample refilled;
    for (int run = 0; run < runs; ++run) {
        std::optional<Record> payer;
        // The first run on the large set deletes the payer made by the setup. The other runs first
        // add a payer with as many recipients, so the re-adding has one run fewer there: 4 with
        // the default of 5.
        if (run == 0 && set.bigPayer) {
            payer = payers.fetchNumber(set.bigPayer); // made by the setup
        } else {
            const std::optional<Record> provisional = payers.primeForInsert(kTaxYear);
            if (!provisional)
                fail(u"no payer number"_s);
            payer = *provisional;
            gen.fillPayer(*payer);
            if (payers.update(*provisional, *payer).outcome != UpdateOutcome::Written)
                fail(u"payer update"_s);
            const qint64 number = payer->number(pyr::AUTOINC);
            // Timed on its own and reported as re-adding; the clock for the delete is started
            // afresh below.
            QElapsedTimer timer;
            timer.start();
            primedBatch(recipients, gen, recipientsOfPayer, [number] { return number; });
            refilled.add(elapsedMs(timer));
        }
        // Catches a big payer that fetchNumber() did not find, before the record is used.
        if (!payer)
            fail(u"no payer to delete"_s);
        const qint64 before = recipients.count();
        QElapsedTimer timer;
        timer.start();
        if (!store.deletePayer(*payer, false))
            fail(u"cascade delete"_s);
        removed.add(elapsedMs(timer));
        // Both sides of the cascade are checked after the clock has been read: exactly this
        // payer's recipients are gone and no others, and the payer itself can no longer be found.
        if (recipients.count() != before - recipientsOfPayer ||
            payers.fetchNumber(payer->number(pyr::AUTOINC)))
            fail(u"the cascade delete left other counts than expected"_s);
    }
    // Only the payer of the setup changes the set for good, as the others were added and deleted
    // within their run. Clearing the number keeps later code from asking for a payer that no
    // longer exists.
    if (set.bigPayer) {
        set.recipients -= recipientsOfPayer;
        set.perPayer[std::size_t(set.bigPayer)] = 0;
        set.bigPayer = 0;
    }
    report(set.name, u"cascade delete of a payer with %1 recipients"_s.arg(recipientsOfPayer), removed, 300);
    report(set.name, u"  (re-adding %1 recipients, batch primeForInsert + update)"_s.arg(recipientsOfPayer),
           refilled);
}

// Drops the file's pages from the system's cache, as after a restart.
bool evictFromCache(const QString &path)
{
    // A read-only descriptor is enough for the advice. The data is synced first because the system
    // drops only pages that are already written out. A length of 0 means up to the end of the
    // file, and the call returns its error directly instead of setting errno.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    ::fdatasync(fd);
    const bool done = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return done;
}

// In a process of its own: the first open of each file (with its full check)
// and further opens in the same process. Prints one line per file: its
// label, the first open and each further open, in ms.
int measureOpenChild(const QString &folder, int reopenRuns)
{
    // The child does not share the parent's presenter, so it needs its own. A failure ends it with
    // status 1, which measureOpens() checks.
    FailOnMessage presenter;
    RecordStore store(provider(locationsIn(folder)));
    for (const FileLabel label : {FileLabel::Employee, FileLabel::Payer}) {
        // The label comes first and is the key under which the parent files the times. The parent
        // splits the line at blanks, so the label must not contain any.
        QStringList figures{layoutOf(label).labelName.toString()};
        QElapsedTimer timer;
        timer.start();
        openOrFail(store, label);
        figures << QString::number(elapsedMs(timer), 'f', 4);
        // Closed outside the timed stretch; without it the reopening below would be given the file
        // already open.
        store.close(label);
        for (int run = 0; run < reopenRuns; ++run) {
            timer.restart();
            openOrFail(store, label);
            figures << QString::number(elapsedMs(timer), 'f', 4);
            store.close(label); // the connection is closed: the next open is a new one
        }
        out() << figures.join(u' ') << Qt::endl;
    }
    return 0;
}

void measureOpens(const DataSet &set, int runs, int reopenRuns)
{
    struct Opens
    {
        // Indexed by the loop variable cold below: 0 for a file left in the cache, 1 for one just
        // dropped from it.
        Sample first[2]; // file in the system cache, not in it
        Sample again;
    };
    std::map<QString, Opens> opens;
    for (int run = 0; run < runs; ++run) {
        for (const int cold : {0, 1}) {
            // Both files must leave the cache, as the child opens both. The child of the warm pass
            // has ended by then, so no process is still using them.
            if (cold &&
                !(evictFromCache(set.locations.fileChild) && evictFromCache(set.locations.fileParent)))
                fail(u"cannot drop the files from the system cache"_s);
            QProcess child;
            // The child's messages appear on this process's standard error, so the reason for a
            // failure is seen; only its standard output is kept for reading.
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Starts this same program with its hidden option. --repeat takes on another meaning
            // there: the number of further opens, not the runs of the pages.
            child.start(QCoreApplication::applicationFilePath(),
                        {u"--measure-open"_s, set.folder, u"--repeat"_s, QString::number(reopenRuns)});
            // The wait ends after ten minutes. A child that hangs, crashes or returns anything but
            // 0 ends the run, as its figures would be incomplete.
            if (!child.waitForFinished(600'000) || child.exitStatus() != QProcess::NormalExit ||
                child.exitCode())
                fail(u"the open measurement failed"_s);
            const QStringList lines =
                QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            if (lines.size() != 2)
                fail(u"the open measurement printed something else"_s);
            for (const QString &line : lines) {
                const QStringList parts = line.simplified().split(u' ');
                // The label, the first open and the further ones: 22 words for 20 reopenings.
                if (parts.size() != reopenRuns + 2)
                    fail(u"the open measurement printed something else"_s);
                Opens &file = opens[parts[0]];
                file.first[cold].add(parts[1].toDouble());
                // The further opens are taken from the warm child only, so with the defaults of 5
                // runs and 20 reopenings they give 100 values for each file.
                if (!cold) {
                    for (qsizetype i = 2; i < parts.size(); ++i)
                        file.again.add(parts[i].toDouble());
                }
            }
        }
    }
    // The names must be the very labels the child prints, since they are used to look up the
    // times; an unknown one would yield an entry without values.
    const std::pair<QString, QString> files[] = {{u"Employee"_s, u"%1 recipients"_s.arg(set.recipients)},
                                                 {u"Payer"_s, u"%1 payers"_s.arg(set.payers)}};
    for (const auto &[label, what] : files) {
        const Opens &file = opens[label];
        report(set.name, u"first open in a new process, %1, file in the system cache"_s.arg(what),
               file.first[0]);
        report(set.name, u"first open in a new process, %1, file not in the system cache"_s.arg(what),
               file.first[1]);
        report(set.name, u"second open in the same process, %1"_s.arg(what), file.again);
    }
}

QString cpuModel()
{
    QFile cpuinfo(u"/proc/cpuinfo"_s);
    if (!cpuinfo.open(QIODevice::ReadOnly))
        return u"unknown"_s;
    // Takes the first processor's entry, on the assumption that the others are of the same model.
    // Systems whose list has no such line give "unknown".
    for (const QByteArray &line : cpuinfo.readAll().split('\n')) {
        if (line.startsWith("model name"))
            return QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed();
    }
    return u"unknown"_s;
}

QString loadAverage()
{
    QFile file(u"/proc/loadavg"_s);
    if (!file.open(QIODevice::ReadOnly))
        return u"unknown"_s;
    // The first three words are the averages over 1, 5 and 15 minutes: "0.52 0.58 0.59 1/389 4711"
    // gives "0.52 0.58 0.59". Printed at the start and the end, they show whether other work
    // disturbed the timings.
    return QString::fromUtf8(file.readAll()).section(u' ', 0, 2);
}

QString diskOf(const QString &folder)
{
    const QStorageInfo storage(folder);
    const QString device = QString::fromUtf8(storage.device());
    QString text = u"%1 (%2)"_s.arg(device, QString::fromUtf8(storage.fileSystemType()));
    // The system lists whole disks under this path, so for a partition or a file system without a
    // device the file is not found and the flag is simply left out. A flag of 1 means a spinning
    // disk.
    QFile rotational(u"/sys/block/%1/queue/rotational"_s.arg(QFileInfo(device).fileName()));
    if (rotational.open(QIODevice::ReadOnly))
        text += u", rotational flag %1"_s.arg(QString::fromUtf8(rotational.readAll()).trimmed());
    return text;
}

struct Options
{
    // These defaults are repeated by hand in the help texts in main(), so both have to be changed
    // together.
    qint64 payers = 100'000;
    qint64 recipients = 1'000'000;
    qint64 bigPayerRecipients = 10'000;
    // Used for the payers and for the recipients of the small set alike.
    qint64 small = 1'000;
    qint64 batch = 100'000;
    int repeat = 200;
    int insertRepeat = 200;
    int heavyRepeat = 5;
    QString dir;
    bool keep = false;
    QStringList only; // parts to run; empty: all
};

int run(const Options &options)
{
    // Made before the first store, so that a message during the setup also ends the run.
    FailOnMessage presenter;
    const QString base = options.dir.isEmpty() ? QDir::tempPath() : options.dir;
    if (!QDir().mkpath(base))
        fail(u"cannot make %1"_s.arg(base));
    QTemporaryDir root(QDir(base).absoluteFilePath(u"store_bench-XXXXXX"_s));
    if (!root.isValid())
        fail(u"no temporary folder in %1"_s.arg(base));
    // The folder is removed at the end of this function unless --keep was given, so the report on
    // kept files is printed only in that case.
    root.setAutoRemove(!options.keep);

    out() << u"store_bench: %1 processors (%2), SQLite %3, records on %4"_s.arg(QThread::idealThreadCount())
                 .arg(cpuModel(), QString::fromLatin1(sqlite3_libversion()))
                 .arg(g_server ? u"a PostgreSQL server"_s : u"SQLite files"_s)
          << Qt::endl;
    out() << u"files in %1 on %2"_s.arg(root.path(), diskOf(root.path())) << Qt::endl;
    out() << u"load average at the start: %1"_s.arg(loadAverage()) << Qt::endl;
    // A fixed seed, so that two runs with the same options work on the same values and their
    // figures can be compared.
    Generator gen(2008);

    DataSet large;
    large.name = u"%1/%2"_s.arg(options.payers).arg(options.recipients);
    large.folder = root.filePath(u"large"_s);
    large.payers = options.payers;
    large.recipients = options.recipients;
    large.bigPayer = options.payers; // the last payer holds the large list
    large.bigPayerRecipients = options.bigPayerRecipients;
    // One less than the payers, which keeps the last one free for the big list. This is why main()
    // asks for at least 2 payers.
    large.spreadOver = options.payers - 1;

    DataSet small;
    small.name = u"%1/%1"_s.arg(options.small);
    small.folder = root.filePath(u"small"_s);
    small.payers = options.small;
    small.recipients = options.small;
    // 1,000 recipients over 100 payers make about 10 each, the same as 990,000 over 99,999 in the
    // large set, so the two sets differ in size and not in the length of the lists.
    small.spreadOver = std::max<qint64>(1, options.small / 10); // as many per payer as in the large set

    const auto wanted = [&options](const QString &part) {
        return options.only.isEmpty() || options.only.contains(part);
    };
    // The batches write to files of their own, so running them alone skips the long setup.
    if (wanted(u"open"_s) || wanted(u"pages"_s) || wanted(u"insert"_s) || wanted(u"delete"_s)) {
        for (DataSet *set : {&large, &small}) {
            progress(u"building %1"_s.arg(set->name));
            build(*set, gen);
        }
    }
    if (wanted(u"open"_s) && g_server) {
        progress(u"the opens are measured on SQLite only"_s);
    } else if (wanted(u"open"_s)) {
        progress(u"opening in new processes"_s);
        measureOpens(large, options.heavyRepeat, 20);
    }
    // The order of the parts matters: the opens and pages come first, while the sets are as they
    // were built. The inserts then add records, and the deletes come after them because they take
    // away the big payer that the pages need.
    if (wanted(u"pages"_s)) {
        for (DataSet *set : {&large, &small}) {
            progress(u"pages of %1"_s.arg(set->name));
            measurePages(*set, gen, options.repeat);
        }
    }
    if (wanted(u"insert"_s)) {
        for (DataSet *set : {&large, &small}) {
            progress(u"single inserts into %1"_s.arg(set->name));
            measureSingleInsert(*set, gen, options.insertRepeat);
        }
    }
    if (wanted(u"delete"_s)) {
        for (DataSet *set : {&large, &small}) {
            progress(u"cascade deletes in %1"_s.arg(set->name));
            measureCascadeDelete(*set, gen, options.bigPayerRecipients, options.heavyRepeat);
        }
    }
    if (wanted(u"batch"_s)) {
        progress(u"batches"_s);
        measureBatch(root.path(), gen, options.batch, options.heavyRepeat);
    }

    out() << u"load average at the end: %1"_s.arg(loadAverage()) << Qt::endl << Qt::endl;
    printTable();
    for (const QString &note : std::as_const(notes()))
        out() << note << Qt::endl;
    // The peak over the whole life of this process, all parts together; the children that time the
    // opens are separate processes.
    out() << u"peak resident memory: %1 MiB"_s.arg(double(peakResidentKiB()) / 1024, 0, 'f', 1) << Qt::endl;
    if (options.keep)
        out() << u"files kept in "_s << root.path() << Qt::endl;
    return 0;
}

} // namespace

} // namespace t4e::bench

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"store_bench"_s);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Timings of the record store on synthetic payer and recipient files."_s);
    parser.addHelpOption();
    const QCommandLineOption payers(u"payers"_s, u"Payers in the large set (100000)."_s, u"N"_s);
    const QCommandLineOption recipients(u"recipients"_s, u"Recipients in the large set (1000000)."_s, u"N"_s);
    const QCommandLineOption big(u"big-payer"_s, u"Recipients of the payer that is deleted (10000)."_s,
                                 u"N"_s);
    const QCommandLineOption small(u"small"_s, u"Payers and recipients in the small set (1000)."_s, u"N"_s);
    const QCommandLineOption batch(u"batch"_s, u"Recipients written in one batch (100000)."_s, u"N"_s);
    const QCommandLineOption repeat(u"repeat"_s, u"Runs of each page measurement (200)."_s, u"N"_s);
    const QCommandLineOption inserts(u"inserts"_s, u"Single inserts per set (200)."_s, u"N"_s);
    const QCommandLineOption heavy(u"heavy-repeat"_s, u"Runs of batches, deletes and opens (5)."_s, u"N"_s);
    const QCommandLineOption dir(
        u"dir"_s, u"Folder for the temporary files (the system's temporary folder)."_s, u"DIR"_s);
    const QCommandLineOption keep(u"keep"_s, u"Keep the files afterwards."_s);
    const QCommandLineOption only(u"only"_s, u"Run only these parts: open, pages, insert, delete, batch."_s,
                                  u"PART,..."_s);
    const QCommandLineOption engine(u"engine"_s, u"sqlite or postgresql (T4E_BENCH_ENGINE, sqlite)."_s,
                                    u"ENGINE"_s);
    const QCommandLineOption server(
        u"server"_s, u"The PostgreSQL server (T4E_BENCH_SERVER; else a private one is started)."_s, u"URI"_s);
    QCommandLineOption measureOpen(u"measure-open"_s, u"Internal: time the opens of the files in DIR."_s,
                                   u"DIR"_s);
    // The option is for the program's own use by measureOpens() and so does not show up in --help.
    measureOpen.setFlags(QCommandLineOption::HiddenFromHelp);
    for (const QCommandLineOption &option : {payers, recipients, big, small, batch, repeat, inserts, heavy,
                                             dir, keep, only, engine, server, measureOpen})
        parser.addOption(option);
    // Ends the program by itself for --help and for unknown options, so the code below sees only
    // options that were added above.
    parser.process(app);

    // Gives the fallback when the option is absent. A value that is no number or lies below the
    // minimum ends the program with status 2, so a mistyped size is noticed before a long setup
    // begins.
    const auto number = [&parser](const QCommandLineOption &option, qint64 fallback, qint64 minimum) {
        if (!parser.isSet(option))
            return fallback;
        bool ok = false;
        const qint64 value = parser.value(option).toLongLong(&ok);
        if (!ok || value < minimum) {
            QTextStream(stderr) << u"store_bench: --%1 needs a number of at least %2"_s
                                       .arg(option.names().first())
                                       .arg(minimum)
                                << Qt::endl;
            std::exit(2);
        }
        return value;
    };
    // Handled before the other options and the choice of engine, since the child only opens files
    // that exist already and uses no server.
    if (parser.isSet(measureOpen))
        return t4e::bench::measureOpenChild(parser.value(measureOpen), int(number(repeat, 20, 1)));

    t4e::bench::Options options;
    options.payers = number(payers, options.payers, 2);
    options.bigPayerRecipients = number(big, options.bigPayerRecipients, 1);
    // Read after the big payer's number because it depends on it: at least one recipient must be
    // left over for the other payers, from whom the pages and inserts choose.
    options.recipients = number(recipients, options.recipients, options.bigPayerRecipients + 1);
    // At least 10, so that a tenth of it still gives one payer to spread the recipients over.
    options.small = number(small, options.small, 10);
    options.batch = number(batch, options.batch, 1);
    options.repeat = int(number(repeat, options.repeat, 1));
    options.insertRepeat = int(number(inserts, options.insertRepeat, 1));
    options.heavyRepeat = int(number(heavy, options.heavyRepeat, 1));
    options.dir = parser.value(dir);
    options.keep = parser.isSet(keep);
    options.only = parser.value(only).split(u',', Qt::SkipEmptyParts);
    // An unknown name is refused, because run() only asks whether the names it knows are in the
    // list; a misspelt part would be skipped without a word.
    for (const QString &part : options.only) {
        if (!QStringList{u"open"_s, u"pages"_s, u"insert"_s, u"delete"_s, u"batch"_s}.contains(part)) {
            QTextStream(stderr) << u"store_bench: unknown part %1"_s.arg(part) << Qt::endl;
            return 2;
        }
    }
    // The option goes before the environment variable, and without either the SQLite files are
    // used.
    const QString engineChoice = parser.isSet(engine) ? parser.value(engine)
                                 : qEnvironmentVariableIsSet("T4E_BENCH_ENGINE")
                                     ? qEnvironmentVariable("T4E_BENCH_ENGINE")
                                     : u"sqlite"_s;
    const std::optional<t4e::bench::BenchEngine> chosen = t4e::bench::engineNamed(engineChoice);
    if (!chosen) {
        QTextStream(stderr) << u"store_bench: --engine takes sqlite or postgresql"_s << Qt::endl;
        return 2;
    }
    // Owns the server for the rest of main(), so it stays reachable while run() works; g_server
    // only points to it and is null when the engine is SQLite.
    std::unique_ptr<t4e::bench::BenchServer> reached;
    if (*chosen == t4e::bench::BenchEngine::Postgres) {
        QString error;
        reached = t4e::bench::BenchServer::reach(
            parser.isSet(server) ? parser.value(server) : qEnvironmentVariable("T4E_BENCH_SERVER"), &error);
        if (!reached) {
            QTextStream(stderr) << u"store_bench: no PostgreSQL server: "_s << error << Qt::endl;
            // Status 1 tells a server that cannot be reached from a wrong option, which gives 2.
            return 1;
        }
        t4e::bench::g_server = reached.get();
    }
    const int status = t4e::bench::run(options);
    // Cleared before the owner is destroyed on return, so the global does not point to a server
    // that is gone.
    t4e::bench::g_server = nullptr;
    return status;
}
