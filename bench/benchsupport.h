#pragma once

#include "core/base/messageservice.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace t4e::bench {

// A figure taken while the program reports a problem would time the failure:
// any message ends the run, except the one the measured job ends with.
class AbortOnMessage : public MessagePresenter
{
public:
    explicit AbortOnMessage(const char *program, QString expectedTitle = {})
        : m_program(program), m_expectedTitle(std::move(expectedTitle))
    {
    }
    MessageButton present(const MessageRequest &request) override
    {
        if (!m_expectedTitle.isEmpty() && request.title == m_expectedTitle)
            return request.defaultButton;
        std::fprintf(stderr, "%s: %s: %s\n", m_program, qPrintable(request.title), qPrintable(request.text));
        std::exit(1);
    }

private:
    const char *m_program;
    QString m_expectedTitle;
};

inline double milliseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace t4e::bench
