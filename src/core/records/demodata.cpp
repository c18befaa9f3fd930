/*
 * Fills a record store with made-up data that a seed repeats: an operator and a transmitter where
 * they are missing, then payers with their slips. One generator supplies the random values in a
 * fixed order, so adding, dropping or moving a draw changes the data that follow. Payers and slips
 * are written inside two batches. Each payer is inserted first to obtain its key, then its slips,
 * and then the payer is updated with the counts.
 */
#include "core/records/demodata.h"

#include "core/records/identifiers.h"
#include "core/records/lookupcodes.h"
#include "core/records/sliprules.h"
#include "core/records/transmitterrules.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"

#include <QStringList>
#include <algorithm>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

const QStringList &surnames()
{
    static const QStringList names = {u"Tremblay"_s,  u"Gagnon"_s,   u"Roy"_s,     u"Côté"_s,
                                      u"Bouchard"_s,  u"Smith"_s,    u"Brown"_s,   u"Wilson"_s,
                                      u"MacDonald"_s, u"Lévesque"_s, u"Nguyen"_s,  u"Singh"_s,
                                      u"O'Brien"_s,   u"Chen"_s,     u"Bélanger"_s};
    return names;
}

const QStringList &givenNames()
{
    static const QStringList names = {u"Marie"_s, u"Jean"_s,  u"Émilie"_s, u"Luc"_s,    u"Sarah"_s,
                                      u"David"_s, u"Chloé"_s, u"Amir"_s,   u"Noémie"_s, u"Paul"_s};
    return names;
}

// Places of the shipped lookup data (topic 4): a city, its province and the
// first letter of its postal codes.
struct Place
{
    const char16_t *city;
    const char16_t *province;
    qint64 provinceId;
    char16_t postalArea;
};
// The order matters: payers draw their city from the first two entries only, so those two must
// stay in British Columbia.
const Place kPlaces[] = {
    {u"Victoria", u"BC", 183, u'V'}, {u"Vancouver", u"BC", 183, u'V'}, {u"Calgary", u"AB", 184, u'T'},
    {u"Regina", u"SK", 185, u'S'},   {u"Winnipeg", u"MB", 186, u'R'},  {u"Toronto", u"ON", 187, u'M'},
    {u"Montréal", u"QC", 190, u'H'}, {u"Québec", u"QC", 190, u'G'},    {u"Halifax", u"NS", 192, u'B'},
};

// The engine's sequence for a seed is fixed by the C++ standard, but the distributions are left to
// each standard library. Equal seeds therefore give equal data with the same library, not
// necessarily with another.
class Generator
{
public:
    explicit Generator(quint64 seed) : m_engine(seed) {}
    // Gives 0 to bound - 1. The bound must be at least 1, since a distribution's low end may not
    // lie above its high end; pick therefore needs a list that is not empty.
    int below(int bound) { return int(std::uniform_int_distribution<int>(0, bound - 1)(m_engine)); }
    qint64 between(qint64 low, qint64 high)
    {
        return std::uniform_int_distribution<qint64>(low, high)(m_engine);
    }
    const QString &pick(const QStringList &list) { return list.at(below(int(list.size()))); }
    // The limit is in cents and can itself be drawn: 50000 allows amounts from 0.00 to 500.00.
    Money cents(qint64 high) { return Money::fromCents(between(0, high)); }

private:
    std::mt19937_64 m_engine;
};

void demoOperator(RecordStore &store)
{
    RecordFile *users = store.open(FileLabel::Users);
    if (!users)
        return;
    // An operator "Demo" that already exists is left as it is, so a second run neither duplicates
    // nor resets it.
    if (!users->fetch(*users->layout().key(u"KeyUserName"), {u"Demo"_s})) {
        Record op(users->layout());
        applyStartingValues(op, {});
        op.setText(usr::USERNAME, u"Demo");
        op.setText(usr::CONTACTGIVENNAME, u"Marie");
        op.setText(usr::CONTACTSURNAME, u"Tremblay");
        op.setNumber(usr::CONTACTPHONE, 2505551234);
        op.setText(usr::CERTIFYTITLE, u"Payroll manager");
        users->insert(op);
    }
    store.close(FileLabel::Users);
}

void demoTransmitter(RecordStore &store)
{
    RecordFile *transmitters = store.open(FileLabel::Transmitter);
    if (!transmitters)
        return;
    // Any stored transmitter prevents the insert, not just one made here, so a user's own details
    // are kept.
    if (!storedTransmitter(*transmitters)) {
        Record transmitter(transmitters->layout());
        applyStartingValues(transmitter, {});
        transmitter.setText(tra::NAME01, u"Demo Payroll Services");
        transmitter.setText(tra::ADDR01, u"100 Government St");
        transmitter.setText(tra::CITY, u"Victoria");
        transmitter.setText(tra::PROV, u"BC");
        transmitter.setNumber(tra::PDL_PROV, lookupid::BritishColumbia);
        transmitter.setNumber(tra::PDL_COUNTRY, lookupid::Canada);
        transmitter.setText(tra::POSTCODE, u"V8W 1A1");
        transmitter.setText(tra::TECHNAME, u"Marie Tremblay");
        transmitter.setNumber(tra::TECHPHONE, 2505551234);
        transmitter.setText(tra::ACCTGNAME, u"Jean Roy");
        transmitter.setNumber(tra::ACCTGPHONE, 2505559876);
        transmitter.setNumber(tra::FEDMMNUMBER, 123456);
        // Runs when the fields are filled and before the insert, so it works on the finished
        // values and what it changes is stored.
        prepareTransmitterForForm(transmitter);
        transmitters->insert(transmitter);
    }
    store.close(FileLabel::Transmitter);
}

// A slip: mostly regular benefits with tax; some with employment benefits,
// tuition, repayments, or only a non-resident tax (not printed).
Record demoSlip(Generator &random, const FileLayout &layout, qint64 payer)
{
    Record slip(layout);
    applyStartingValues(slip, {});
    // The payer's key exists only after its insert, which is why slips are made afterwards.
    slip.setNumber(emp::PAYERAUTOINC, payer);
    slip.setText(emp::SURNAME_1, random.pick(surnames()));
    slip.setText(emp::GIVEN_1, random.pick(givenNames()));
    slip.setText(emp::INITIAL_1, QString(QChar(u'A' + random.below(26))));
    slip.setText(emp::ADDR_01, u"%1 %2 St"_s.arg(random.between(1, 9999)).arg(random.pick(surnames())));
    const Place &place = kPlaces[random.below(int(std::size(kPlaces)))];
    slip.setText(emp::CITY, QStringView(place.city));
    slip.setText(emp::PROV, QStringView(place.province));
    slip.setNumber(emp::PDL_PROV, place.provinceId);
    // The letters A and B are fixed and only the digits are drawn: area V with 8, 1 and 4 gives
    // "V8A 1B4".
    slip.setText(emp::PCODE, u"%1%2A %3B%4"_s.arg(QChar(place.postalArea))
                                 .arg(random.below(10))
                                 .arg(random.below(10))
                                 .arg(random.below(10)));
    slip.setNumber(emp::SIN_1, withCheckDigit(random.between(10'000'000, 99'999'999)));
    slip.setNumber(emp::LANGUAGEISFRENCH, place.provinceId == lookupid::Quebec ? 1 : 0);

    // One draw decides the kind of slip. 0, one chance in twenty, gives the non-resident tax
    // alone; 1 to 4 each add something to the regular benefits and income tax; 5 does so only if
    // the place drawn is in Quebec; 6 to 19 add nothing.
    const int kind = random.below(20);
    if (kind == 0) {
        slip.setAmount(emp::T4E_24_NONRESIDENTTAX, random.cents(50000));
    } else {
        slip.setAmount(emp::T4E_15_REGULARBENEFITS, random.cents(2'000'000));
        slip.setAmount(emp::T4E_22_INCOMETAX, random.cents(300'000));
        slip.setNumber(emp::T4E_07_REPAYMENTRATE, kind == 1 ? 30 : 0);
        if (kind == 2)
            slip.setAmount(emp::T4E_17_EMPLOYMENTBENEFITS, random.cents(500'000));
        if (kind == 3) {
            slip.setAmount(emp::T4E_20_TUITIONTAXABLE, random.cents(300'000));
            slip.setAmount(emp::T4E_21_TUITIONNONTAXABLE, random.cents(100'000));
        }
        if (kind == 4) {
            slip.setAmount(emp::T4E_26_OVERPAYMENTREPAID, random.cents(100'000));
            slip.setAmount(emp::T4E_27_REVERSAL_INCOMETAX, random.cents(20'000));
        }
        if (kind == 5 && place.provinceId == lookupid::Quebec) {
            slip.setAmount(emp::T4E_23_INCOMETAXQUE, random.cents(200'000));
            slip.setAmount(emp::T4E_36_QUEPARENTAL, random.cents(400'000));
        }
    }
    // Comes after all the amounts, so that the derived fields reflect the finished slip.
    applySlipDerivations(slip);
    return slip;
}

} // namespace

// Tries the ten possible last digits and returns the first number that isValidSin accepts. For
// 12345678 the mod-10 sum of the eight digits is 38, so the check digit is 2 and the result
// 123456782.
qint64 withCheckDigit(qint64 eightDigits)
{
    for (int check = 0; check < 10; ++check) {
        if (isValidSin(eightDigits * 10 + check))
            return eightDigits * 10 + check;
    }
    return 0; // not reached: one digit always completes the mod-10 sum
}

DemoResult makeDemoData(RecordStore &store, const DemoOptions &options, const QString &taxYear)
{
    DemoResult result;
    Generator random(options.seed);
    // These two draw no random values, so whether they insert anything does not alter the payers
    // and slips that a seed gives. They also run before the batches begin.
    demoOperator(store);
    demoTransmitter(store);

    RecordFile *payers = store.open(FileLabel::Payer);
    // Recipients are opened only if the payers were, so the one test below covers both files.
    RecordFile *recipients = payers ? store.open(FileLabel::Employee) : nullptr;
    if (!recipients)
        return result;
    auto payerBatch = payers->beginBatch();
    // The same pattern again: a missing payer batch leaves the slip batch null, and one test
    // covers both.
    auto slipBatch = payerBatch ? recipients->beginBatch() : nullptr;
    if (!slipBatch)
        return result;

    for (int p = 0; p < options.payers; ++p) {
        Record payer(payers->layout());
        applyStartingValues(payer, taxYear);
        // The number is padded to five digits, so the first payer is D00001.
        payer.setText(pyr::USER_ID, u"D%1"_s.arg(p + 1, 5, 10, QChar(u'0')));
        payer.setText(pyr::SLIPNAME_01, u"%1 %2 Ltd"_s.arg(random.pick(surnames())).arg(p + 1));
        payer.setText(pyr::SLIPADDR_01, u"%1 Main St"_s.arg(random.between(1, 999)));
        // Payers keep the province of the record's starting values (British Columbia).
        payer.setText(pyr::SLIPCITY, QStringView(kPlaces[random.below(2)].city));
        payer.setText(pyr::SLIPPCODE, u"V8V 1A1");
        // The nine-digit number moves four places to the left and ends in 0001: 123456782 becomes
        // 1234567820001.
        payer.setNumber(pyr::BUSNUMPD7A, withCheckDigit(random.between(10'000'000, 99'999'999)) * 10000 + 1);
        payer.setText(pyr::CONTACTNAME, u"Marie Tremblay");
        payer.setNumber(pyr::CONTACTPHONE, 2505551234);
        if (!payers->insert(payer))
            return result;
        // Read only after the insert, when the record has its key.
        if (p == 0)
            result.firstPayer = payer.number(pyr::AUTOINC);

        qint64 printed = 0;
        std::vector<Record> slips;
        // A negative count is raised to 0 first; cast directly to an unsigned size it would ask
        // for an enormous reservation.
        slips.reserve(std::size_t(std::max(options.recipientsPerPayer, 0)));
        for (int r = 0; r < options.recipientsPerPayer; ++r) {
            slips.push_back(demoSlip(random, recipients->layout(), payer.number(pyr::AUTOINC)));
            // Adds up the field's values instead of counting slips, so a slip with 0 here does not
            // raise the payer's total.
            printed += slips.back().number(emp::PRINT_T4E);
        }
        // Fewer slips stored than built ends the run with `ok` still false.
        if (recipients->insertAll(slips) != qsizetype(slips.size()))
            return result;
        // The update takes both the record as inserted and the changed one, so the counts go into
        // a copy.
        Record counted = payer;
        counted.setNumber(pyr::NUMBERONFILE, options.recipientsPerPayer);
        counted.setNumber(pyr::NUMBERSLIPST4E, printed);
        if (payers->update(payer, counted).outcome != UpdateOutcome::Written)
            return result;
        ++result.payers;
        result.recipients += options.recipientsPerPayer;
    }
    // The batch begun last is finished first. If that fails, the payer batch is not finished
    // either and `ok` stays false. The early returns above finish neither batch but may leave
    // counts in the result, so callers must test `ok` before using them.
    result.ok = slipBatch->finish() && payerBatch->finish();
    return result;
}

} // namespace t4e
