#pragma once

#include "core/base/messageservice.h"

namespace t4e {

// Shows the program's messages as message boxes: the title, the text with
// "|" as line breaks, the icon, the buttons with their default, after the
// system beep that matches the icon.
class MessageBoxPresenter : public MessagePresenter
{
public:
    MessageButton present(const MessageRequest &request) override;
};

} // namespace t4e
