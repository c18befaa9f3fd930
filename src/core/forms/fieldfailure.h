#pragma once

#include "core/base/language.h"
#include "core/base/messageservice.h"

#include <QString>

namespace t4e {

// Why a field or a whole form was refused: a standard message with its
// values, or a text of the form's own in both languages. The form shows
// it and puts the cursor back into the field.
struct FieldFailure
{
    MessageId number{}; // standard message; MessageId{} (0) for a text of our own
    MessageValues values{};
    BilingualText title{};
    BilingualText text{};
    int field = -1; // where a completion check puts the cursor; -1: where it is

    static FieldFailure standard(MessageId number, MessageValues values = {});
    static FieldFailure ownText(BilingualText title, BilingualText text);
    FieldFailure at(int cursorField) const;
    // A failure whose message its check has already shown (a check that
    // asks the user): only the cursor goes back.
    static FieldFailure alreadyShown() { return {}; }

    // Through the message service; own texts in `language`.
    void show(Language language) const;
};

} // namespace t4e
