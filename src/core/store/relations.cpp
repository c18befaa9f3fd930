#include "core/store/relations.h"

namespace t4e {

const std::vector<Relation> &relations()
{
    using enum RelationRule;
    // A relation a row: the parent, the child and the child's key; then the
    // links (parent field, child field), the change rule and the delete rule.
    // clang-format off
    static const std::vector<Relation> all = {
        {FileLabel::Payer, FileLabel::Employee, u"KeyPayer",
         {{pyr::AUTOINC, emp::PAYERAUTOINC}}, Nothing, Cascade},
        {FileLabel::TagSet, FileLabel::TagFile, u"PtrKey",
         {{ts::USR, tf::USR}, {ts::TBL, tf::TBL}}, Cascade, Cascade},
        {FileLabel::TagSet, FileLabel::TagFilePos, u"ValKey",
         {{ts::USR, tp::USR}, {ts::TBL, tp::TBL}}, Cascade, Cascade},
        {FileLabel::PrintOne45, FileLabel::Employee, u"KeyName",
         {{one::PAYERAUTOINC, emp::PAYERAUTOINC}, {one::NAME, emp::NAME_01},
          {one::RCPTAUTOINC, emp::AUTOINC}},
         Nothing, Nothing},
        {FileLabel::TagFile, FileLabel::Payer, u"KeyAutoInc",
         {{tf::PAYERAUTOINC, pyr::AUTOINC}}, Nothing, Nothing},
        {FileLabel::TagFile, FileLabel::Employee, u"KeyAutoInc",
         {}, Nothing, Nothing},
    };
    // clang-format on
    return all;
}

} // namespace t4e
