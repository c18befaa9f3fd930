#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace t4e {

// A field of a fixed-format filing record: its first position (counted
// from 1, as the tax authority's tables count) and its width in bytes.
struct FixedField
{
    int pos;
    int width;

    // The field's bytes within `record` (shorter when the record is).
    QByteArrayView in(QByteArrayView record) const
    {
        const qsizetype start = qMin<qsizetype>(pos - 1, record.size());
        return record.sliced(start, qMin<qsizetype>(width, record.size() - start));
    }
};

// Every record of "TERCTTAX.001" is this long; the summary work file
// "RCSumsT4E" adds a bookkeeping group of its own.
inline constexpr int kFilingRecordSize = 432;
inline constexpr int kSummaryWorkRecordSize = 532;

// The transmitter record, type "915".
namespace rct {
inline constexpr QByteArrayView kType = "915";
inline constexpr FixedField RCTTYPE{1, 3};
inline constexpr FixedField FEDDATATYPE{4, 1};
inline constexpr FixedField TRANSMITTERALPHA{5, 2};
inline constexpr FixedField TRANSMITTERNUMERIC{7, 6};
inline constexpr FixedField TRANSMITTERID{5, 8}; // "MM" and the six digits
inline constexpr FixedField FEDTRANSMITTERTYPE{13, 1};
inline constexpr FixedField SUMMARYCOUNT{14, 6};
inline constexpr FixedField NAME01{20, 30};
inline constexpr FixedField NAME02{50, 30};
inline constexpr FixedField ADDR01{80, 30};
inline constexpr FixedField ADDR02{110, 30};
inline constexpr FixedField CITY{140, 28};
inline constexpr FixedField PROV{168, 2};
inline constexpr FixedField COUNTRY_CODE{170, 3};
inline constexpr FixedField POSTCODE{173, 10};
inline constexpr FixedField TECHNAME{183, 22};
inline constexpr FixedField TECHPHONE{205, 10};
inline constexpr FixedField LANGCODE{215, 1};
} // namespace rct

// The slip record, type "190".
namespace slip {
inline constexpr QByteArrayView kType = "190";
inline constexpr FixedField RCTTYPE{1, 3};
inline constexpr FixedField SURNAME_1{4, 20};
inline constexpr FixedField GIVEN_1{24, 12};
inline constexpr FixedField INITIAL_1{36, 1};
inline constexpr FixedField ADDR_01{37, 30};
inline constexpr FixedField ADDR_02{67, 30};
inline constexpr FixedField CITY{97, 28};
inline constexpr FixedField PROV{125, 2};
inline constexpr FixedField COUNTRY_CODE{127, 3};
inline constexpr FixedField PCODE{130, 10};
inline constexpr FixedField SIN_1{140, 9};
inline constexpr FixedField USER_ID{149, 20};
inline constexpr FixedField REMITTANCENUMBER{169, 15};
inline constexpr FixedField REPORTCODE{184, 1};
inline constexpr FixedField T4E_07_REPAYMENTRATE{185, 3};
inline constexpr FixedField T4E_14_TOTALBENEFITSPAID{188, 9};
inline constexpr FixedField T4E_15_REGULARBENEFITS{197, 9};
inline constexpr FixedField T4E_17_EMPLOYMENTBENEFITS{215, 9};
inline constexpr FixedField T4E_22_INCOMETAX{242, 9};
inline constexpr FixedField T4E_23_INCOMETAXQUE{251, 9};
inline constexpr FixedField AMENDMENTCODE{260, 2};
inline constexpr int kNoteSlots = 6;
// Other-information slot 0..5: a two-digit code and a nine-digit amount.
constexpr FixedField noteCode(int slot)
{
    return {262 + 11 * slot, 2};
}
constexpr FixedField noteAmount(int slot)
{
    return {264 + 11 * slot, 9};
}
inline constexpr FixedField T4E_20_TUITIONTAXABLE{328, 9};
inline constexpr FixedField T4E_21_TUITIONNONTAXABLE{337, 9};
} // namespace slip

// The summary record, type "391", and its bookkeeping group in "RCSumsT4E".
namespace sums {
inline constexpr QByteArrayView kType = "391";
inline constexpr FixedField RCTTYPE{1, 3};
inline constexpr FixedField REMITTANCENUMBER{4, 15};
inline constexpr FixedField SLIPNAME_01{19, 30};
inline constexpr FixedField SLIPNAME_02{49, 30};
inline constexpr FixedField FILERNAME_03{79, 30};
inline constexpr FixedField SLIPADDR_01{109, 30};
inline constexpr FixedField SLIPADDR_02{139, 30};
inline constexpr FixedField SLIPCITY{169, 28};
inline constexpr FixedField SLIPPROV{197, 2};
inline constexpr FixedField SLIPCOUNTRY_CODE{199, 3};
inline constexpr FixedField SLIPPCODE{202, 10};
inline constexpr FixedField ACCTGNAME{212, 22};
inline constexpr FixedField ACCTGPHONE{234, 10};
inline constexpr FixedField YEAR{244, 4};
inline constexpr FixedField NUMBERSLIPS{248, 7};
inline constexpr FixedField REPORTCODE{255, 1};
inline constexpr FixedField T4E_14_TOTALBENEFITSPAID{256, 13};
inline constexpr FixedField T4E_15_REGULARBENEFITS{269, 13};
inline constexpr FixedField FILLER_01{282, 13};
inline constexpr FixedField T4E_17_EMPLOYMENTBENEFITS{295, 13};
inline constexpr FixedField FILLER_02{308, 13};
inline constexpr FixedField T4E_20_TUITIONTAXABLE{321, 13};
inline constexpr FixedField T4E_22_INCOMETAX{334, 13};
inline constexpr FixedField T4E_23_INCOMETAXQUE{347, 13};
inline constexpr FixedField T4E_24_NONRESIDENTTAX{360, 13};
inline constexpr FixedField FILLER_03{373, 39};
inline constexpr FixedField T4E_21_TUITIONNONTAXABLE{412, 13};
inline constexpr FixedField TILVOPAYERUSER_ID{522, 8};
inline constexpr FixedField TILVORCTDISKNUMBER{530, 3};
} // namespace sums

} // namespace t4e
