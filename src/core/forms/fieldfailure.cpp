/*
 * Builds refusals and shows them. The number tells the two kinds apart: ownText() leaves it at 0,
 * so that show() passes over the standard message and uses the texts.
 */
#include "core/forms/fieldfailure.h"

namespace t4e {

FieldFailure FieldFailure::standard(MessageId number, MessageValues values)
{
    return FieldFailure{number, std::move(values), {}, {}, -1};
}

FieldFailure FieldFailure::ownText(BilingualText title, BilingualText text)
{
    return FieldFailure{{}, {}, std::move(title), std::move(text), -1};
}

FieldFailure FieldFailure::at(int cursorField) const
{
    // Works on a copy, so the failure it is called on keeps its own field.
    FieldFailure moved = *this;
    moved.field = cursorField;
    return moved;
}

void FieldFailure::show(Language language) const
{
    if (number != MessageId{}) {
        MessageService::instance().raise(number, values);
        return;
    }
    // alreadyShown() arrives here with neither number nor text, and nothing is shown a second
    // time.
    if (text.english.isEmpty())
        return;
    MessageService::instance().show(
        {.title = title.in(language), .text = text.in(language), .icon = MessageIcon::Warning});
}

} // namespace t4e
