#pragma once

#include "core/base/messageservice.h"

#include <QList>
#include <deque>

namespace t4e::test {

// Stands in for the user: records every message and answers with the next
// scripted answer, or with the message's default button when none is left.
// Installs itself for its lifetime, and also catches the end of the program
// that a fatal message would cause.
class RecordingPresenter : public MessagePresenter
{
public:
    RecordingPresenter()
    {
        MessageService::instance().setPresenter(this);
        MessageService::instance().setFatalHandler([this](const MessageRequest &) { ++fatalCount; });
    }
    ~RecordingPresenter() override
    {
        MessageService::instance().setPresenter(nullptr);
        MessageService::instance().setFatalHandler({});
    }
    RecordingPresenter(const RecordingPresenter &) = delete;
    RecordingPresenter &operator=(const RecordingPresenter &) = delete;

    MessageButton present(const MessageRequest &request) override
    {
        shown.append(request);
        if (answers.empty())
            return request.defaultButton;
        const MessageButton answer = answers.front();
        answers.pop_front();
        return answer;
    }

    QList<MessageRequest> shown;
    std::deque<MessageButton> answers;
    int fatalCount = 0;
};

} // namespace t4e::test
