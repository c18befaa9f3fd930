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
    return request.defaultButton;
}

} // namespace t4e
