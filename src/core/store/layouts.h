#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace t4e {

// Storage types of the record fields.
enum class FieldType : quint8 {
    Long,    // signed 32-bit
    Short,   // signed 16-bit
    UShort,  // unsigned 16-bit
    Byte,    // unsigned 8-bit: flags and small counts
    String,  // `size` Windows-1252 characters, blank-padded
    Decimal, // exact, `size` digits of which `places` after the point
};

struct FieldDef
{
    QStringView name; // without the file prefix: "SLIPNAME_01"
    FieldType type;
    int size = 0;   // string width, or decimal digits
    int places = 0; // decimal places (0 or 2)

    bool isText() const { return type == FieldType::String; }
    // Amounts (two decimals) are Money; every other number is a whole number.
    bool isAmount() const { return type == FieldType::Decimal && places > 0; }
    bool isWholeNumber() const { return !isText() && !isAmount(); }
    qint64 minimum() const;
    qint64 maximum() const; // in cents for amounts
};

// A named run of fields (a group has no storage of its own).
struct GroupDef
{
    QStringView name;
    int first; // field indices, inclusive
    int last;
};

struct KeyDef
{
    QStringView name;        // without the prefix: "KeySumName"
    QStringView description; // empty: the qualified key name
    std::vector<int> components;
    bool unique = false;
    bool nocase = false;
    bool primary = false;
    bool autoNumber = false; // the last component receives the next free number
};

// Every file the record store keeps.
enum class FileLabel {
    Payer,
    Employee,
    Users,
    Transmitter,
    Lookup,
    TagFile,
    TagSet,
    TagFilePos,
    PrintOne45,
    Payer2007,
    Employee2007BC,
};

struct FileLayout
{
    FileLabel label;
    QStringView labelName; // "Payer", "TagFile_"
    QStringView prefix;    // "PYR"
    QStringView table;     // SQL table name
    const std::vector<FieldDef> &fields;
    const std::vector<GroupDef> &groups;
    std::vector<KeyDef> keys;
    bool mayCreate = true; // a missing file is created empty on first use

    int fieldIndex(QStringView name) const;        // -1 when unknown; any letter case
    QString qualifiedField(int field) const;       // "PYR:SLIPNAME_01"
    QString qualifiedKey(const KeyDef &key) const; // "PYR:KeySumName"
    QString keyDescription(const KeyDef &key) const;
    const KeyDef *key(QStringView name) const;
    const KeyDef *autoKey() const; // nullptr for files without auto numbering
    int autoField() const;         // the auto-numbered field, or -1
};

const FileLayout &layoutOf(FileLabel label);
const std::vector<FileLabel> &allFileLabels();

// Field indices per file. The payer and recipient files of last year use
// the same layouts.
namespace pyr {
enum Field : int {
    AUTOINC,
    USER_ID,
    SLIPNAME_01,
    SLIPNAME_02,
    SLIPADDR_01,
    SLIPADDR_02,
    SLIPCITY,
    SLIPPCODE,
    SLIPPROV,
    SLIPCOUNTRY_CODE,
    YEAR,
    NUMBERONFILE,
    NUMBERSLIPST4E,
    MEMO,
    BUSNUMPD7A,
    REMITTANCE_T4,
    LANGUAGEISFRENCH,
    FILINGMETHOD,
    SUMMARYTYPE,
    T1013_CONSENT,
    FILERNAME_03,
    CONTACTDEFAULT,
    CONTACTNAME,
    CONTACTPHONE,
    CONTACTPHONEEXTN,
    CERTIFYDATE,
    CERTIFYDEFAULT,
    CERTIFYTITLE,
    PDL_SLIPPROV,
    PDL_SLIPCOUNTRY,
};
} // namespace pyr

namespace emp {
enum Field : int {
    PAYERAUTOINC,
    AUTOINC,
    USER_ID,
    SURNAME_1,
    GIVEN_1,
    INITIAL_1,
    NAME_01,
    NAME_02,
    ADDR_01,
    ADDR_02,
    CITY,
    PROV,
    PCODE,
    COUNTRY_CODE,
    SIN_1,
    PRINT_T4E,
    LANGUAGEISFRENCH,
    T4E_07_REPAYMENTRATE,
    T4E_14_TOTALBENEFITSPAID,
    T4E_15_REGULARBENEFITS,
    T4E_17_EMPLOYMENTBENEFITS,
    T4E_18_TAXEXEMPTBENEFITS,
    T4E_20_TUITIONTAXABLE,
    T4E_21_TUITIONNONTAXABLE,
    T4E_22_INCOMETAX,
    T4E_23_INCOMETAXQUE,
    T4E_24_NONRESIDENTTAX,
    T4E_26_OVERPAYMENTREPAID,
    T4E_27_REVERSAL_INCOMETAX,
    T4E_30_TOTALREPAYMENT,
    T4E_33_CONSOLIDATEDREVENUE,
    T4E_36_QUEPARENTAL,
    PDL_PROV,
    PDL_COUNTRY,
};
} // namespace emp

namespace usr {
enum Field : int {
    AUTOINC,
    USERNAME,
    TAXOFFICE,
    TAXOFFICENAME,
    CONTACTSURNAME,
    CONTACTGIVENNAME,
    CONTACTPHONE,
    CERTIFYTITLE,
    PATHLASTUSED,
    FIRMNAME1,
    FIRMNAME2,
    FIRMNAME3,
    FIRMNAME4,
    FIRMNAME5,
    FIRMPHONE,
};
} // namespace usr

namespace tra {
enum Field : int {
    AUTOINC,
    NAME01,
    NAME02,
    ADDR01,
    ADDR02,
    CITY,
    PROV,
    POSTCODE,
    TECHSEX,
    TECHNAME,
    TECHPHONE,
    TECHEXTENSION,
    TECHEMAIL,
    TECHFAX,
    ACCTGNAME,
    ACCTGPHONE,
    ACCTGEXTENSION,
    LANGUAGEISFRENCH,
    FEDMMNUMBER,
    FEDDATATYPE,
    FEDTRANSMITTERTYPE,
    QUENPNUMBER,
    QUEENTERPRISENUM,
    QUEIDENTIFIER,
    QUEDATATYPE,
    QUETRANSMITTERTYPE,
    QUERELEVESOURCE,
    SERIAL_R1_LASER,
    SERIAL_R3_LASER,
    SERIAL_R4_LASER,
    SERIAL_R24_LASER,
    SERIAL_R1_MFILE,
    SERIAL_R3_MFILE,
    SERIAL_R4_MFILE,
    SERIAL_R24_MFILE,
    PDL_PROV,
    PDL_COUNTRY,
};
} // namespace tra

namespace loo {
enum Field : int {
    AUTOINC,
    TOPIC,
    ABBREVIATION,
    DESC,
};
} // namespace loo

namespace one {
enum Field : int {
    AUTOINC,
    USER,
    TAGNUMBER,
    PAYERAUTOINC,
    NAME,
    RCPTAUTOINC,
};
} // namespace one

namespace ts {
enum Field : int {
    TBL,
    USR,
    SOURCE,
    DATE,
    COUNT,
    DESCRIPTION,
};
} // namespace ts

namespace tf {
enum Field : int {
    USR,
    TBL,
    PTR,
    VAL,
    PAYERAUTOINC,
    SUMNAME,
};
} // namespace tf

namespace tp {
enum Field : int {
    USR,
    TBL,
    POS,
    VAL,
};
} // namespace tp

} // namespace t4e
