/*
 * Describes the tables of the record store as data: for each file label its fields, field groups
 * and keys, with lookups by label, name and position. The vectors at the top feed makeLayouts(),
 * whose result is built once and then shared by layoutOf() and allFileLabels(). Fields are known
 * by their position in the vector, and groups and keys refer to them by constants such as
 * pyr::YEAR, so the order of a field vector and its constants must change together.
 */
#include "core/store/layouts.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// PYR
const std::vector<FieldDef> kPyrFields = {
    {u"AUTOINC", FieldType::Long, 0, 0},
    {u"USER_ID", FieldType::String, 8, 0},
    {u"SLIPNAME_01", FieldType::String, 30, 0},
    {u"SLIPNAME_02", FieldType::String, 30, 0},
    {u"SLIPADDR_01", FieldType::String, 30, 0},
    {u"SLIPADDR_02", FieldType::String, 30, 0},
    {u"SLIPCITY", FieldType::String, 26, 0},
    {u"SLIPPCODE", FieldType::String, 10, 0},
    {u"SLIPPROV", FieldType::String, 2, 0},
    {u"SLIPCOUNTRY_CODE", FieldType::String, 4, 0},
    {u"YEAR", FieldType::String, 4, 0},
    {u"NUMBERONFILE", FieldType::Short, 0, 0},
    {u"NUMBERSLIPST4E", FieldType::Short, 0, 0},
    {u"MEMO", FieldType::String, 255, 0},
    {u"BUSNUMPD7A", FieldType::Decimal, 13, 0},
    {u"REMITTANCE_T4", FieldType::Decimal, 11, 2},
    {u"LANGUAGEISFRENCH", FieldType::Byte, 0, 0},
    {u"FILINGMETHOD", FieldType::String, 1, 0},
    {u"SUMMARYTYPE", FieldType::String, 1, 0},
    {u"T1013_CONSENT", FieldType::String, 1, 0},
    {u"FILERNAME_03", FieldType::String, 30, 0},
    {u"CONTACTDEFAULT", FieldType::Byte, 0, 0},
    {u"CONTACTNAME", FieldType::String, 22, 0},
    {u"CONTACTPHONE", FieldType::Decimal, 11, 0},
    {u"CONTACTPHONEEXTN", FieldType::Decimal, 5, 0},
    {u"CERTIFYDATE", FieldType::Byte, 0, 0},
    {u"CERTIFYDEFAULT", FieldType::Byte, 0, 0},
    {u"CERTIFYTITLE", FieldType::String, 22, 0},
    {u"PDL_SLIPPROV", FieldType::Long, 0, 0},
    {u"PDL_SLIPCOUNTRY", FieldType::Long, 0, 0},
};
// A group is a run of neighbouring fields, given by its first and last member, both included.
// SLIP_NAME covers positions 2 to 9, and the next group starts at 10. A field inserted inside a
// run joins that group without any change here. AUTOINC and USER_ID stand before the first run and
// belong to none.
const std::vector<GroupDef> kPyrGroups = {
    {u"SLIP_NAME", pyr::SLIPNAME_01, pyr::SLIPCOUNTRY_CODE},
    {u"SLIP_MISC", pyr::YEAR, pyr::MEMO},
    {u"FED_SUMMARY", pyr::BUSNUMPD7A, pyr::SUMMARYTYPE},
    {u"SUMMARY_CERTIFICATION", pyr::T1013_CONSENT, pyr::CERTIFYTITLE},
    {u"PDLOOKUPVALUES", pyr::PDL_SLIPPROV, pyr::PDL_SLIPCOUNTRY},
};

// EMP
const std::vector<FieldDef> kEmpFields = {
    {u"PAYERAUTOINC", FieldType::Long, 0, 0},
    {u"AUTOINC", FieldType::Long, 0, 0},
    {u"USER_ID", FieldType::String, 6, 0},
    {u"SURNAME_1", FieldType::String, 30, 0},
    {u"GIVEN_1", FieldType::String, 20, 0},
    {u"INITIAL_1", FieldType::String, 1, 0},
    {u"NAME_01", FieldType::String, 45, 0},
    {u"NAME_02", FieldType::String, 45, 0},
    {u"ADDR_01", FieldType::String, 30, 0},
    {u"ADDR_02", FieldType::String, 30, 0},
    {u"CITY", FieldType::String, 26, 0},
    {u"PROV", FieldType::String, 2, 0},
    {u"PCODE", FieldType::String, 10, 0},
    {u"COUNTRY_CODE", FieldType::String, 4, 0},
    {u"SIN_1", FieldType::Long, 0, 0},
    {u"PRINT_T4E", FieldType::Byte, 0, 0},
    {u"LANGUAGEISFRENCH", FieldType::Byte, 0, 0},
    {u"T4E_07_REPAYMENTRATE", FieldType::Byte, 0, 0},
    {u"T4E_14_TOTALBENEFITSPAID", FieldType::Decimal, 9, 2},
    {u"T4E_15_REGULARBENEFITS", FieldType::Decimal, 7, 2},
    {u"T4E_17_EMPLOYMENTBENEFITS", FieldType::Decimal, 7, 2},
    {u"T4E_18_TAXEXEMPTBENEFITS", FieldType::Decimal, 7, 2},
    {u"T4E_20_TUITIONTAXABLE", FieldType::Decimal, 7, 2},
    {u"T4E_21_TUITIONNONTAXABLE", FieldType::Decimal, 7, 2},
    {u"T4E_22_INCOMETAX", FieldType::Decimal, 9, 2},
    {u"T4E_23_INCOMETAXQUE", FieldType::Decimal, 7, 2},
    {u"T4E_24_NONRESIDENTTAX", FieldType::Decimal, 7, 2},
    {u"T4E_26_OVERPAYMENTREPAID", FieldType::Decimal, 9, 2},
    {u"T4E_27_REVERSAL_INCOMETAX", FieldType::Decimal, 9, 2},
    {u"T4E_30_TOTALREPAYMENT", FieldType::Decimal, 9, 2},
    {u"T4E_33_CONSOLIDATEDREVENUE", FieldType::Decimal, 9, 2},
    {u"T4E_36_QUEPARENTAL", FieldType::Decimal, 9, 2},
    {u"PDL_PROV", FieldType::Long, 0, 0},
    {u"PDL_COUNTRY", FieldType::Long, 0, 0},
};
// PAYERAUTOINC, AUTOINC and USER_ID, positions 0 to 2, are in no group; the four runs then cover
// positions 3 to 33 without a gap.
const std::vector<GroupDef> kEmpGroups = {
    {u"EMPLOYEE_NAME", emp::SURNAME_1, emp::SIN_1},
    {u"SLIP_MISC", emp::PRINT_T4E, emp::LANGUAGEISFRENCH},
    {u"T4_SLIPAMOUNTS", emp::T4E_07_REPAYMENTRATE, emp::T4E_36_QUEPARENTAL},
    {u"PDL_LOOKUP", emp::PDL_PROV, emp::PDL_COUNTRY},
};

// USR
const std::vector<FieldDef> kUsrFields = {
    {u"AUTOINC", FieldType::Long, 0, 0},           {u"USERNAME", FieldType::String, 35, 0},
    {u"TAXOFFICE", FieldType::Byte, 0, 0},         {u"TAXOFFICENAME", FieldType::String, 14, 0},
    {u"CONTACTSURNAME", FieldType::String, 14, 0}, {u"CONTACTGIVENNAME", FieldType::String, 8, 0},
    {u"CONTACTPHONE", FieldType::Decimal, 11, 0},  {u"CERTIFYTITLE", FieldType::String, 22, 0},
    {u"PATHLASTUSED", FieldType::String, 80, 0},   {u"FIRMNAME1", FieldType::String, 35, 0},
    {u"FIRMNAME2", FieldType::String, 35, 0},      {u"FIRMNAME3", FieldType::String, 35, 0},
    {u"FIRMNAME4", FieldType::String, 35, 0},      {u"FIRMNAME5", FieldType::String, 35, 0},
    {u"FIRMPHONE", FieldType::Decimal, 11, 0},
};
// PATHLASTUSED lies between the two runs, after CERTIFYTITLE and before FIRMNAME1, so it is in
// neither group.
const std::vector<GroupDef> kUsrGroups = {
    {u"DEFAULTS", usr::TAXOFFICE, usr::CERTIFYTITLE},
    {u"CONSENTFORM", usr::FIRMNAME1, usr::FIRMPHONE},
};

// TRA
const std::vector<FieldDef> kTraFields = {
    {u"AUTOINC", FieldType::Long, 0, 0},
    {u"NAME01", FieldType::String, 30, 0},
    {u"NAME02", FieldType::String, 30, 0},
    {u"ADDR01", FieldType::String, 30, 0},
    {u"ADDR02", FieldType::String, 30, 0},
    {u"CITY", FieldType::String, 28, 0},
    {u"PROV", FieldType::String, 2, 0},
    {u"POSTCODE", FieldType::String, 10, 0},
    {u"TECHSEX", FieldType::String, 1, 0},
    {u"TECHNAME", FieldType::String, 22, 0},
    {u"TECHPHONE", FieldType::Decimal, 11, 0},
    {u"TECHEXTENSION", FieldType::Decimal, 5, 0},
    {u"TECHEMAIL", FieldType::String, 28, 0},
    {u"TECHFAX", FieldType::Decimal, 11, 0},
    {u"ACCTGNAME", FieldType::String, 22, 0},
    {u"ACCTGPHONE", FieldType::Decimal, 11, 0},
    {u"ACCTGEXTENSION", FieldType::UShort, 0, 0},
    {u"LANGUAGEISFRENCH", FieldType::String, 1, 0},
    {u"FEDMMNUMBER", FieldType::Long, 0, 0},
    {u"FEDDATATYPE", FieldType::String, 1, 0},
    {u"FEDTRANSMITTERTYPE", FieldType::String, 1, 0},
    {u"QUENPNUMBER", FieldType::Long, 0, 0},
    {u"QUEENTERPRISENUM", FieldType::String, 10, 0},
    {u"QUEIDENTIFIER", FieldType::Decimal, 15, 0},
    {u"QUEDATATYPE", FieldType::String, 1, 0},
    {u"QUETRANSMITTERTYPE", FieldType::String, 1, 0},
    {u"QUERELEVESOURCE", FieldType::String, 1, 0},
    {u"SERIAL_R1_LASER", FieldType::Long, 0, 0},
    {u"SERIAL_R3_LASER", FieldType::Long, 0, 0},
    {u"SERIAL_R4_LASER", FieldType::Long, 0, 0},
    {u"SERIAL_R24_LASER", FieldType::Long, 0, 0},
    {u"SERIAL_R1_MFILE", FieldType::Long, 0, 0},
    {u"SERIAL_R3_MFILE", FieldType::Long, 0, 0},
    {u"SERIAL_R4_MFILE", FieldType::Long, 0, 0},
    {u"SERIAL_R24_MFILE", FieldType::Long, 0, 0},
    {u"PDL_PROV", FieldType::Long, 0, 0},
    {u"PDL_COUNTRY", FieldType::Long, 0, 0},
};
// The runs follow one another from position 1 to the last field, leaving only AUTOINC outside.
// LANGUAGEISFRENCH, which closes SENDER, is a one-character String in this table, while the payer
// and employee tables hold a Byte under that name.
const std::vector<GroupDef> kTraGroups = {
    {u"SENDER", tra::NAME01, tra::LANGUAGEISFRENCH},
    {u"FEDERAL", tra::FEDMMNUMBER, tra::FEDTRANSMITTERTYPE},
    {u"QUEBEC", tra::QUENPNUMBER, tra::QUERELEVESOURCE},
    {u"SERIALNUMBERS", tra::SERIAL_R1_LASER, tra::SERIAL_R24_MFILE},
    {u"PDLOOKUPVALUES", tra::PDL_PROV, tra::PDL_COUNTRY},
};

// LOO
const std::vector<FieldDef> kLooFields = {
    {u"AUTOINC", FieldType::Long, 0, 0},
    {u"TOPIC", FieldType::Long, 0, 0},
    {u"ABBREVIATION", FieldType::String, 4, 0},
    {u"DESC", FieldType::String, 35, 0},
};
// No groups: the fields are reached one by one.
const std::vector<GroupDef> kLooGroups = {};

// ONE
const std::vector<FieldDef> kOneFields = {
    {u"AUTOINC", FieldType::Long, 0, 0},    {u"USER", FieldType::Long, 0, 0},
    {u"TAGNUMBER", FieldType::Short, 0, 0}, {u"PAYERAUTOINC", FieldType::Long, 0, 0},
    {u"NAME", FieldType::String, 45, 0},    {u"RCPTAUTOINC", FieldType::Long, 0, 0},
};
const std::vector<GroupDef> kOneGroups = {};

// TS_
const std::vector<FieldDef> kTsFields = {
    {u"TBL", FieldType::Short, 0, 0},      {u"USR", FieldType::Long, 0, 0},
    {u"SOURCE", FieldType::String, 50, 0}, {u"DATE", FieldType::Long, 0, 0},
    {u"COUNT", FieldType::Long, 0, 0},     {u"DESCRIPTION", FieldType::String, 250, 0},
};
const std::vector<GroupDef> kTsGroups = {};

// TF_
const std::vector<FieldDef> kTfFields = {
    {u"USR", FieldType::Long, 0, 0},          {u"TBL", FieldType::Short, 0, 0},
    {u"PTR", FieldType::Long, 0, 0},          {u"VAL", FieldType::String, 10, 0},
    {u"PAYERAUTOINC", FieldType::Long, 0, 0}, {u"SUMNAME", FieldType::String, 47, 0},
};
// The run takes in the last two fields, positions 4 and 5. Both are also components of PayerKey,
// there in the opposite order.
const std::vector<GroupDef> kTfGroups = {
    {u"TILVOADDITIONS", tf::PAYERAUTOINC, tf::SUMNAME},
};

// TP_
const std::vector<FieldDef> kTpFields = {
    {u"USR", FieldType::Long, 0, 0},
    {u"TBL", FieldType::Short, 0, 0},
    {u"POS", FieldType::String, 256, 0},
    {u"VAL", FieldType::String, 10, 0},
};
const std::vector<GroupDef> kTpGroups = {};
// Keys: name, description (empty = the key's name), components, unique,
// nocase, primary, auto.
std::vector<KeyDef> payerKeys()
{
    // KeySumName and KeyUser are not declared unique, but they end in AUTOINC, so payers with the
    // same name or user ID still have a fixed order among themselves, by number. KeySumName
    // ignores case and KeyUser does not: "abc" and "ABC" are one place in the first and two in the
    // second.
    return {
        {u"KeyAutoInc", {}, {pyr::AUTOINC}, true, true, true, true},
        {u"KeySumName", {}, {pyr::SLIPNAME_01, pyr::AUTOINC}, false, true, false, false},
        {u"KeyUser", {}, {pyr::USER_ID, pyr::AUTOINC}, false, false, false, false},
    };
}

std::vector<KeyDef> slipKeys()
{
    // Three of these keys start with PAYERAUTOINC, which keeps the slips of one payer together.
    // KeyName and KeyUser can be unique because AUTOINC closes them: two slips of payer 7 named
    // "SMITH", numbered 12 and 15, give (7, SMITH, 12) and (7, SMITH, 15). Without the number the
    // second slip would be refused. The primary key is KeyAutoInc, third in the list, so code must
    // look at the flags and not at the position.
    return {
        {u"KeyName", {}, {emp::PAYERAUTOINC, emp::NAME_01, emp::AUTOINC}, true, false, false, false},
        {u"KeyUser", {}, {emp::PAYERAUTOINC, emp::USER_ID, emp::AUTOINC}, true, false, false, false},
        {u"KeyAutoInc", {}, {emp::AUTOINC}, true, false, true, true},
        {u"KeyPayer", {}, {emp::PAYERAUTOINC, emp::AUTOINC}, false, false, false, false},
    };
}

std::vector<FileLayout> makeLayouts()
{
    // The order of the push_back calls is the order in which allFileLabels() gives the labels. In
    // each entry the third value is the prefix for qualified names, and the closing false, where
    // there is one, is mayCreate.
    std::vector<FileLayout> layouts;
    // The key list comes from a function because the Payer2007 entry below needs the same one; a
    // change to payerKeys() reaches both.
    layouts.push_back({FileLabel::Payer, u"Payer", u"PYR", u"Payer", kPyrFields, kPyrGroups, payerKeys()});
    layouts.push_back(
        {FileLabel::Employee, u"Employee", u"EMP", u"Employee", kEmpFields, kEmpGroups, slipKeys()});
    // KeyUserName is unique but heeds case, so "Smith" and "SMITH" can both stand in the table.
    layouts.push_back({FileLabel::Users,
                       u"Users",
                       u"USR",
                       u"Users",
                       kUsrFields,
                       kUsrGroups,
                       {
                           {u"KeyAutoInc", {}, {usr::AUTOINC}, true, true, true, true},
                           {u"KeyUserName", {}, {usr::USERNAME}, true, false, false, false},
                       }});
    // The only key is the record number, so no other order of the records is declared.
    layouts.push_back({FileLabel::Transmitter,
                       u"Transmitter",
                       u"TRA",
                       u"Transmitter",
                       kTraFields,
                       kTraGroups,
                       {{u"KeyAutoInc", {}, {tra::AUTOINC}, true, false, true, true}}});
    // Key_Code and Key_Desc are unique within a topic and ignore case: topic 3 cannot hold both
    // "on" and "ON", but topic 4 may hold "ON" as well. With mayCreate false, the health check
    // does not report an empty lookup file as Missing.
    layouts.push_back({FileLabel::Lookup,
                       u"Lookup",
                       u"LOO",
                       u"Lookup",
                       kLooFields,
                       kLooGroups,
                       {
                           {u"KeyAutoInc", {}, {loo::AUTOINC}, true, true, true, true},
                           {u"Key_Code", {}, {loo::TOPIC, loo::ABBREVIATION}, true, true, false, false},
                           {u"Key_Desc", {}, {loo::TOPIC, loo::DESC}, true, true, false, false},
                       },
                       false});
    // The primary key is made of three fields and no key is auto-numbered, so autoKey() gives
    // nullptr and autoField() -1 for this layout. PayerKey is the one key with a description of
    // its own; keyDescription() returns that text in place of "TF_:PayerKey".
    layouts.push_back({FileLabel::TagFile,
                       u"TagFile_",
                       u"TF_",
                       u"TagFile_",
                       kTfFields,
                       kTfGroups,
                       {
                           {u"PtrKey", {}, {tf::USR, tf::TBL, tf::PTR}, true, true, true, false},
                           {u"ValKey", {}, {tf::USR, tf::TBL, tf::VAL}, false, true, false, false},
                           {u"PayerKey",
                            u"Payer summary name key",
                            {tf::USR, tf::TBL, tf::SUMNAME, tf::PAYERAUTOINC},
                            false,
                            true,
                            false,
                            false},
                       }});
    // The primary key is TBL alone, so a TBL value occurs once in the whole table, whichever USR
    // the row carries. The other two keys only add orders that start with USR.
    layouts.push_back(
        {FileLabel::TagSet,
         u"TagSet_",
         u"TS_",
         u"TagSet_",
         kTsFields,
         kTsGroups,
         {
             {u"TblKey", {}, {ts::TBL}, true, false, true, false},
             {u"UsrTblKey", {}, {ts::USR, ts::TBL}, false, true, false, false},
             {u"UsrSourceDateKey", {}, {ts::USR, ts::SOURCE, ts::DATE}, false, true, false, false},
         }});
    // A POS value occurs once for each pair of USR and TBL, case ignored, while ValKey lets VAL
    // repeat within the pair.
    layouts.push_back({FileLabel::TagFilePos,
                       u"TagFilePos_",
                       u"TP_",
                       u"TagFilePos_",
                       kTpFields,
                       kTpGroups,
                       {
                           {u"PosKey", {}, {tp::USR, tp::TBL, tp::POS}, true, true, true, false},
                           {u"ValKey", {}, {tp::USR, tp::TBL, tp::VAL}, false, true, false, false},
                       }});
    // KeyPrintSeq holds every field but AUTOINC. It is not unique, so the same line may be present
    // twice, told apart by its AUTOINC.
    layouts.push_back({FileLabel::PrintOne45,
                       u"PrintOne45",
                       u"ONE",
                       u"PrintOne45",
                       kOneFields,
                       kOneGroups,
                       {
                           {u"KeyAutoInc", {}, {one::AUTOINC}, true, true, true, true},
                           {u"KeyPrintSeq",
                            {},
                            {one::USER, one::TAGNUMBER, one::PAYERAUTOINC, one::NAME, one::RCPTAUTOINC},
                            false,
                            true,
                            false,
                            false},
                       }});
    // Last year's files were written by the previous edition: the same
    // tables, seen under labels of their own, never created.
    layouts.push_back(
        {FileLabel::Payer2007, u"Payer2007", u"P070", u"Payer", kPyrFields, kPyrGroups, payerKeys(), false});
    // The table name and keys are those of the Employee entry, but the prefix differs, so the same
    // key is "EMP:KeyName" there and "C070:KeyName" here.
    layouts.push_back({FileLabel::Employee2007BC, u"Employee2007BC", u"C070", u"Employee", kEmpFields,
                       kEmpGroups, slipKeys(), false});
    return layouts;
}

const std::vector<FileLayout> &layouts()
{
    // Built on the first call and kept until the program ends, so the references from layoutOf()
    // and the pointers from key() and autoKey() into these layouts stay valid between calls.
    static const std::vector<FileLayout> all = makeLayouts();
    return all;
}

} // namespace

qint64 FieldDef::minimum() const
{
    // Smallest whole number the type holds. Long and Short take the full signed range, and Decimal
    // mirrors its maximum, so 5 digits run from -99999 to 99999. A String has no numeric range and
    // gives 0 at both ends.
    switch (type) {
    case FieldType::Long:
        return std::numeric_limits<qint32>::min();
    case FieldType::Short:
        return std::numeric_limits<qint16>::min();
    case FieldType::UShort:
    case FieldType::Byte:
    case FieldType::String:
        return 0;
    case FieldType::Decimal:
        return -maximum();
    }
    return 0;
}

qint64 FieldDef::maximum() const
{
    // The switch has no default, so a compiler that warns about unhandled enumerators will point
    // here and to minimum() when a field type is added.
    switch (type) {
    case FieldType::Long:
        return std::numeric_limits<qint32>::max();
    case FieldType::Short:
        return std::numeric_limits<qint16>::max();
    case FieldType::UShort:
        return std::numeric_limits<quint16>::max();
    case FieldType::Byte:
        return std::numeric_limits<quint8>::max();
    case FieldType::String:
        return 0;
    case FieldType::Decimal: {
        qint64 limit = 1;
        // Ten to the power of size, less one: size 5 goes from 1 to 100000 and gives 99999. The
        // number of decimals plays no part, so a field of 9 digits with 2 decimals gives
        // 999999999, its digits counted without the point. The widest field here has 15 digits;
        // qint64 has room for 18, and a size of 19 would overflow.
        for (int i = 0; i < size; ++i)
            limit *= 10;
        return limit - 1;
    }
    }
    return 0;
}

int FileLayout::fieldIndex(QStringView name) const
{
    // Case is ignored, but the name must be bare: "year" finds YEAR, while "PYR:YEAR" gives -1.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString FileLayout::qualifiedField(int field) const
{
    // Position 10 of the Payer layout gives "PYR:YEAR". The -1 of a failed fieldIndex() must not
    // be passed on: as an unsigned index it is far out of range, and at() throws.
    return prefix.toString() + u':' + fields.at(std::size_t(field)).name.toString();
}

QString FileLayout::qualifiedKey(const KeyDef &key) const
{
    // The key is not looked up, so one taken from another layout would get this layout's prefix.
    return prefix.toString() + u':' + key.name.toString();
}

QString FileLayout::keyDescription(const KeyDef &key) const
{
    // The description is optional; an empty one falls back to the qualified name, such as
    // "PYR:KeyUser".
    return key.description.isEmpty() ? qualifiedKey(key) : key.description.toString();
}

const KeyDef *FileLayout::key(QStringView name) const
{
    // Takes both spellings, bare and qualified, in any case: "keyuser" and "PYR:KeyUser" find the
    // same payer key. A name with another layout's prefix finds nothing, so "EMP:KeyUser" asked of
    // Payer gives nullptr. The pointer leads into this layout's own list and lives no longer than
    // it.
    for (const KeyDef &k : keys) {
        if (k.name.compare(name, Qt::CaseInsensitive) == 0 ||
            qualifiedKey(k).compare(name, Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

const KeyDef *FileLayout::autoKey() const
{
    // No layout above has more than one auto-numbered key, so the first one found is the only one.
    // The three tag layouts have none, and callers must expect nullptr.
    for (const KeyDef &k : keys) {
        if (k.autoNumber)
            return &k;
    }
    return nullptr;
}

int FileLayout::autoField() const
{
    // The number is the last component of the key. For Employee this gives 1, not 0, because
    // PAYERAUTOINC comes before AUTOINC in that table.
    const KeyDef *k = autoKey();
    return k ? k->components.back() : -1;
}

const FileLayout &layoutOf(FileLabel label)
{
    // Each label needs its entry in makeLayouts(). One without an entry runs past the loop into
    // Q_UNREACHABLE, where behaviour is undefined, so there is no error value for a caller to
    // test.
    for (const FileLayout &layout : layouts()) {
        if (layout.label == label)
            return layout;
    }
    Q_UNREACHABLE();
}

const std::vector<FileLabel> &allFileLabels()
{
    // Taken from the layouts themselves, so a new entry there appears here without a second list
    // to maintain. The lambda runs once, on the first call.
    static const std::vector<FileLabel> labels = [] {
        std::vector<FileLabel> result;
        for (const FileLayout &layout : layouts())
            result.push_back(layout.label);
        return result;
    }();
    return labels;
}

} // namespace t4e
