/*
 * Holds the per-file rules for a record's contents: the values a new one starts with and the
 * checks its fields must pass. Both entry points choose their rule by the record's file label, and
 * the field indexes they then use are valid only for that kind of layout. The checks change
 * nothing; they return the first failure as data, leaving its display to the caller.
 */
#include "core/store/recordrules.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

void payerStart(Record &r, const QString &taxYear)
{
    r.setText(pyr::SLIPPROV, u"BC");
    r.setText(pyr::SLIPCOUNTRY_CODE, u"CAN");
    r.setText(pyr::YEAR, taxYear);
    r.setText(pyr::FILINGMETHOD, u"1");
    r.setText(pyr::SUMMARYTYPE, u"0");
    r.setText(pyr::T1013_CONSENT, u"2");
    r.setNumber(pyr::CONTACTDEFAULT, 1);
    r.setNumber(pyr::CERTIFYDATE, 1);
    r.setNumber(pyr::CERTIFYDEFAULT, 1);
    r.setNumber(pyr::PDL_SLIPPROV, 183);
    r.setNumber(pyr::PDL_SLIPCOUNTRY, 4);
}

void slipStart(Record &r)
{
    r.setText(emp::PROV, u"BC");
    r.setText(emp::COUNTRY_CODE, u"CAN");
    r.setNumber(emp::PDL_PROV, 183);
    r.setNumber(emp::PDL_COUNTRY, 4);
}

void transmitterStart(Record &r)
{
    r.setText(tra::PROV, u"QC");
    r.setText(tra::TECHSEX, u"M");
    r.setText(tra::LANGUAGEISFRENCH, u"0");
    r.setText(tra::FEDDATATYPE, u"1");
    r.setText(tra::FEDTRANSMITTERTYPE, u"1");
    r.setText(tra::QUEDATATYPE, u"1");
    r.setText(tra::QUETRANSMITTERTYPE, u"1");
    r.setText(tra::QUERELEVESOURCE, u"1");
    r.setNumber(tra::PDL_PROV, 183);
    r.setNumber(tra::PDL_COUNTRY, 1);
}

// Both bounds are allowed: with 0 and 100, a value of 100 passes, while 101 gives a failure whose
// text reads "0 .. 100". The field is named by the layout's prefix, a colon and `name`.
std::optional<FieldCheckFailure> outOfRange(const Record &r, int field, QStringView name, qint64 low,
                                            qint64 high)
{
    const qint64 value = r.number(field);
    if (value >= low && value <= high)
        return std::nullopt;
    return FieldCheckFailure{MessageId::ValueOutOfRange, field,
                             r.layout().prefix.toString() + u':' + name.toString(),
                             u"%1 .. %2"_s.arg(low).arg(high)};
}

} // namespace

void applyStartingValues(Record &record, const QString &taxYear)
{
    // Everything not named starts blank or zero.
    record.clear();
    // The labels without starting values are listed instead of left to a default, so that a
    // compiler that warns about unhandled enum values can point out a new label here.
    switch (record.label()) {
    case FileLabel::Payer:
    case FileLabel::Payer2007:
        payerStart(record, taxYear);
        break;
    case FileLabel::Employee:
    case FileLabel::Employee2007BC:
        slipStart(record);
        break;
    case FileLabel::Transmitter:
        transmitterStart(record);
        break;
    case FileLabel::Users:
    case FileLabel::Lookup:
    case FileLabel::TagFile:
    case FileLabel::TagSet:
    case FileLabel::TagFilePos:
    case FileLabel::PrintOne45:
        break;
    }
}

std::optional<FieldCheckFailure> checkRecord(const Record &record)
{
    switch (record.label()) {
    // Both labels are read through the same emp index, so the two layouts must keep this field at
    // the same position.
    case FileLabel::Employee:
    case FileLabel::Employee2007BC:
        return outOfRange(record, emp::T4E_07_REPAYMENTRATE, u"T4E_07_RepaymentRate", 0, 100);
    case FileLabel::Users:
        return outOfRange(record, usr::TAXOFFICE, u"TaxOffice", 0, 99);
    case FileLabel::Transmitter: {
        // Clipped because the stored text is padded to the field's width, which could keep it from
        // equalling a single letter. A blank value is refused too; a new record passes since
        // transmitterStart() sets "M".
        const QString sex = record.clippedText(tra::TECHSEX);
        if (sex == u"M" || sex == u"F")
            return std::nullopt;
        return FieldCheckFailure{MessageId::ValueNotInList, tra::TECHSEX, u"TRA:TechSex"_s,
                                 u"'Male','Female'"_s};
    }
    default:
        return std::nullopt;
    }
}

} // namespace t4e
