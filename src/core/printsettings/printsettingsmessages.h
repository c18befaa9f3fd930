#pragma once

#include "core/base/language.h"
#include "core/base/messageservice.h"

namespace t4e {

// The slip settings refuse to go on without a copy set to print; the label
// settings without a label, with the same words in English in both
// languages.
MessageRequest noCopyChosenMessage(Language language);
MessageRequest noLabelChosenMessage();

// The settings file could not take the choice: the window stays open with
// it. `error` names the file and the cause.
MessageRequest settingsNotSavedMessage(Language language, const QString &error);

} // namespace t4e
