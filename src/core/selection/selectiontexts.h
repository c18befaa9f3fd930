#pragma once

#include "core/base/language.h"
#include "core/base/messageservice.h"

#include <QString>

namespace t4e {

// What a selection window lists: payers, or the recipients of the current payer.
enum class SelectionList { Payers, Recipients };

// "Select for " and the job's name, at most 50 characters: the start of
// every title of a selection window. An unknown job has no name.
QString selectionTitleBase(qint16 job, Language language);
// The title a selection window opens with: "... - All Payers".
QString selectionOpeningTitle(SelectionList list, qint16 job, Language language);
// The title after a press of the show-tagged button: the base and
// " Tagged Payers Only" when only tagged rows show, " All Payers" when all
// show again (without the " -" of the opening title).
QString selectionShowTitle(SelectionList list, qint16 job, Language language, bool taggedOnly);

// The actions of a selection window, in the order of its buttons.
enum class SelectionAction {
    TagOne,
    UntagOne,
    FlipOne,
    PrevTag,
    NextTag,
    TagAll,
    UntagAll,
    FlipAll,
    ShowTagged,
    Continue,
};
// A button's caption; the show-tagged button's while all rows show.
const BilingualText &selectionActionCaption(SelectionAction action);
// The show-tagged button's caption while only tagged rows show: "Sho&w All".
const BilingualText &showAllCaption();

// The messages of the selection windows, in `language`.
MessageRequest operatorRequiredMessage(Language language);
MessageRequest payerRequiredMessage(Language language);
MessageRequest noMoreTaggedMessage(SelectionList list, Language language);
// Asked at Continue when nothing was chosen: Yes cancels the job, No (the
// default) goes back to the list.
MessageRequest noRecordsSelectedQuestion(Language language);

} // namespace t4e
