#pragma once

#include "i18n/messageservice.h"

namespace t4e {

// Messages of a run without windows: one line on standard error,
// "t4e-cli: TITLE: TEXT", and the message's default answer.
class CliPresenter : public MessagePresenter
{
public:
    MessageButton present(const MessageRequest &request) override;
};

// Prints a text of the program's own in the same form.
void printCliMessage(const QString &title, const QString &text);

} // namespace t4e
