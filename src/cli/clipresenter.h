#pragma once

#include "core/base/messageservice.h"

namespace t4e {

// Messages of a run without windows: one line on standard error,
// "t4e-cli: TITLE: TEXT", and the message's default answer. A question asked
// again and again (the store's "Try Again?" while another station keeps a
// file locked) gets its default answer only kRepeatedAnswers times in a
// row; then the other one, so that the command ends instead of looping.
class CliPresenter : public MessagePresenter
{
public:
    static constexpr int kRepeatedAnswers = 2;
    MessageButton present(const MessageRequest &request) override;

private:
    QString m_lastQuestion;
    int m_timesAnswered = 0;
};

// Prints a text of the program's own in the same form.
void printCliMessage(const QString &title, const QString &text);

} // namespace t4e
