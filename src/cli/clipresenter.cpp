/*
 * Writes each message as one line on standard error in the local encoding, and answers questions
 * without a user, changing a repeated answer so that a retry loop can end.
 */
#include "cli/clipresenter.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace t4e {

void printCliMessage(const QString &title, const QString &text)
{
    const QString line =
        u"t4e-cli: "_s + (title.isEmpty() ? QString() : onOneLine(title) + u": "_s) + onOneLine(text) + u'\n';
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

MessageButton CliPresenter::present(const MessageRequest &request)
{
    printCliMessage(request.title, request.text);
    // With fewer than two buttons there is nothing to choose. Such a message also breaks the row
    // of repeated questions, so counting starts again at 1.
    if (request.buttons.size() < 2) {
        m_lastQuestion.clear();
        return request.defaultButton;
    }
    const QString question = request.title + u'\n' + request.text;
    m_timesAnswered = question == m_lastQuestion ? m_timesAnswered + 1 : 1;
    m_lastQuestion = question;
    // With kRepeatedAnswers at 2, the first and second asking get the default button; the third
    // reaches the loop, which returns the first button that differs from it.
    if (m_timesAnswered <= kRepeatedAnswers)
        return request.defaultButton;
    for (MessageButton button : request.buttons) {
        if (button != request.defaultButton)
            return button;
    }
    return request.defaultButton;
}

} // namespace t4e
