/*
 * Builds a list column from a field number and a display picture. The parsed picture is captured
 * in the text function, which looks up the field's type in the layout of the record it is given
 * and formats the value accordingly.
 */
#include "core/forms/browsecolumn.h"

#include "core/base/picture.h"

namespace t4e {

BrowseColumn BrowseColumn::field(BilingualText title, int field, QStringView picture, int width)
{
    const std::optional<Picture> parsed = Picture::parse(picture);
    Q_ASSERT_X(parsed, "BrowseColumn::field", "not a display picture");
    // Alignment follows the picture's kind, not the field's type, as there is no record here to
    // ask.
    const bool text = parsed && parsed->kind() == Picture::Kind::String;
    BrowseColumn column{.title = std::move(title),
                        .text = [parsed, field](const Record &record) -> QString {
                            // A picture that does not parse leaves the cells blank where asserts
                            // are off.
                            if (!parsed)
                                return {};
                            const FieldDef &def = record.layout().fields.at(std::size_t(field));
                            if (def.isText())
                                return parsed->format(record.clippedText(field));
                            if (def.isAmount())
                                return parsed->format(record.amount(field));
                            return parsed->format(record.number(field));
                        },
                        .alignment = (text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                        .width = width};
    return column;
}

} // namespace t4e
