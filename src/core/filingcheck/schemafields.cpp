/*
 * Translates the name of an XML element into the field name a user knows, in English or French.
 * Each part of the submission has its own table, because the same element comes from different
 * fields: addr_l1_txt is ADDR01 for the transmitter, ADDR_01 on a slip and SLIPADDR_01 in a
 * summary. schemaFieldName() picks the table by part, searches it, and fills in the box number
 * where the entry has one.
 */
#include "core/filingcheck/schemafields.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

struct ElementField
{
    // The views point at string literals, which last as long as the program, so the tables can be
    // constexpr.
    QStringView element;
    QStringView english;
    QStringView french;
    // The box number that replaces %1 in both names: 14 turns "box %1" into "box 14". Negative
    // means the names are used as they stand.
    int box = -1;
};

// clang-format off
constexpr ElementField kTransmitter[] = {
    {u"trnmtr_nbr", u"transmitter number", u"numéro de transmetteur"},
    {u"trnmtr_tcd", u"FEDTRANSMITTERTYPE", u"FEDTRANSMITTERTYPE"},
    {u"summ_cnt", u"number of summaries", u"nombre de sommaires"},
    {u"lang_cd", u"LANGUAGEISFRENCH", u"LANGUAGEISFRENCH"},
    {u"l1_nm", u"NAME01", u"NAME01"}, {u"l2_nm", u"NAME02", u"NAME02"},
    {u"addr_l1_txt", u"ADDR01", u"ADDR01"}, {u"addr_l2_txt", u"ADDR02", u"ADDR02"},
    {u"cty_nm", u"CITY", u"CITY"}, {u"prov_cd", u"PROV", u"PROV"},
    {u"cntry_cd", u"COUNTRY", u"COUNTRY"}, {u"pstl_cd", u"POSTCODE", u"POSTCODE"},
    {u"cntc_nm", u"TECHNAME", u"TECHNAME"},
    {u"cntc_area_cd", u"technical contact's telephone", u"téléphone de la personne-ressource technique"},
    {u"cntc_phn_nbr", u"technical contact's telephone", u"téléphone de la personne-ressource technique"},
};
// The order of entries does not matter, as long as an element appears once. An entry with a box
// number needs %1 in both languages, or the number has nowhere to go.
constexpr ElementField kSlip[] = {
    {u"snm", u"SURNAME_1", u"SURNAME_1"}, {u"gvn_nm", u"GIVEN_1", u"GIVEN_1"},
    {u"init", u"INITIAL_1", u"INITIAL_1"},
    {u"addr_l1_txt", u"ADDR_01", u"ADDR_01"}, {u"addr_l2_txt", u"ADDR_02", u"ADDR_02"},
    {u"cty_nm", u"CITY", u"CITY"}, {u"prov_cd", u"PROV", u"PROV"},
    {u"cntry_cd", u"COUNTRY_CODE", u"COUNTRY_CODE"}, {u"pstl_cd", u"PCODE", u"PCODE"},
    {u"sin", u"SIN", u"NAS"}, {u"rcpnt_nbr", u"USER_ID", u"USER_ID"},
    {u"bn", u"payer's business number", u"numéro d'entreprise du payeur"},
    {u"rpay_rt", u"box %1", u"case %1", 7},
    {u"ben_pay_amt", u"box %1", u"case %1", 14}, {u"regu_oth_ben_amt", u"box %1", u"case %1", 15},
    {u"empt_supt_amt", u"box %1", u"case %1", 17}, {u"tx_tuit_amt", u"box %1", u"case %1", 20},
    {u"non_tx_tuit_amt", u"box %1", u"case %1", 21}, {u"itx_ddct_amt", u"box %1", u"case %1", 22},
    {u"qc_itx_ddct_amt", u"box %1", u"case %1", 23}, {u"tx_xmpt_ben_amt", u"box %1", u"case %1", 18},
    {u"nr_tx_ddct_amt", u"box %1", u"case %1", 24}, {u"opay_rpay_amt", u"box %1", u"case %1", 26},
    {u"rev_itx_ddct_amt", u"box %1", u"case %1", 27}, {u"rpay_amt", u"box %1", u"case %1", 30},
    {u"pay_con_rev_amt", u"box %1", u"case %1", 33}, {u"qmpb_amt", u"box %1", u"case %1", 35},
    {u"ppip_ben_pay_amt", u"box %1", u"case %1", 36},
};
// The area code and the number share one field name, so a complaint about either leads to the same
// telephone.
constexpr ElementField kSummary[] = {
    {u"l1_nm", u"SLIPNAME_01", u"SLIPNAME_01"}, {u"l2_nm", u"SLIPNAME_02", u"SLIPNAME_02"},
    {u"l3_nm", u"FILERNAME_03", u"FILERNAME_03"},
    {u"addr_l1_txt", u"SLIPADDR_01", u"SLIPADDR_01"}, {u"addr_l2_txt", u"SLIPADDR_02", u"SLIPADDR_02"},
    {u"cty_nm", u"SLIPCITY", u"SLIPCITY"}, {u"prov_cd", u"SLIPPROV", u"SLIPPROV"},
    {u"cntry_cd", u"SLIPCOUNTRY_CODE", u"SLIPCOUNTRY_CODE"}, {u"pstl_cd", u"SLIPPCODE", u"SLIPPCODE"},
    {u"cntc_nm", u"CONTACTNAME", u"CONTACTNAME"},
    {u"cntc_area_cd", u"contact's telephone", u"téléphone de la personne-ressource"},
    {u"cntc_phn_nbr", u"contact's telephone", u"téléphone de la personne-ressource"},
    {u"tx_yr", u"YEAR", u"YEAR"}, {u"slp_cnt", u"number of slips", u"nombre de feuillets"},
    {u"bn", u"business number", u"numéro d'entreprise"},
    {u"tot_ben_amt", u"total of box %1", u"total de la case %1", 14},
    {u"tot_regu_oth_amt", u"total of box %1", u"total de la case %1", 15},
    {u"tot_empt_supt_amt", u"total of box %1", u"total de la case %1", 17},
    {u"tot_itx_amt", u"total of box %1", u"total de la case %1", 22},
    {u"tot_qc_itx_amt", u"total of box %1", u"total de la case %1", 23},
    {u"tot_tx_tuit_amt", u"total of box %1", u"total de la case %1", 20},
    {u"non_tx_tuit_tamt", u"total of box %1", u"total de la case %1", 21},
    {u"tot_nr_tx_ddct_amt", u"total of box %1", u"total de la case %1", 24},
};
// clang-format on

template <std::size_t N> const ElementField *find(const ElementField (&table)[N], QStringView element)
{
    for (const ElementField &entry : table) {
        // The comparison is exact and case-sensitive, so an element must be spelled in the table
        // just as it is in the submission.
        if (entry.element == element)
            return &entry;
    }
    return nullptr;
}

} // namespace

QString schemaFieldName(SchemaPart part, QStringView element, Language language)
{
    // Whatever is neither Transmitter nor Slip is looked up as Summary; a new part would need its
    // own branch.
    const ElementField *entry = part == SchemaPart::Transmitter ? find(kTransmitter, element)
                                : part == SchemaPart::Slip      ? find(kSlip, element)
                                                                : find(kSummary, element);
    // Not an error: an element without an entry is shown under its own name.
    if (!entry)
        return element.toString();
    const QString name = (language == Language::French ? entry->french : entry->english).toString();
    // Names without a box skip arg(), which would find no %1 in them and log a warning.
    return entry->box < 0 ? name : name.arg(entry->box);
}

} // namespace t4e
