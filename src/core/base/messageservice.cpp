/*
 * Builds standard messages from the table and passes them, like the program's own texts, through
 * show(), which either holds a notice back for the thread's deferral or gives it to the presenter.
 * Presenter, fatal handler and language are shared between threads under m_mutex, while the held
 * notices belong to one thread and need no lock. A fatal message ends the process only once it is
 * really shown, so a deferred one lets its caller run on.
 */
#include "core/base/messageservice.h"

#include "core/base/fatalendrelease.h"

#include <QMutexLocker>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

MessageIcon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Notice:
        return MessageIcon::Warning;
    case MessageKind::Question:
        return MessageIcon::Question;
    case MessageKind::Fatal:
    case MessageKind::ProgramError:
        return MessageIcon::Critical;
    }
    return MessageIcon::Warning;
}

// The notices held back on this thread while a deferral lives.
struct DeferredNotices
{
    int depth = 0;
    QList<MessageRequest> waiting;
};
thread_local DeferredNotices t_deferred;

// Decided by the buttons, not by the kind, so a window's own request with two buttons counts as a
// question as well.
bool isQuestion(const MessageRequest &request)
{
    return request.buttons.size() > 1;
}

} // namespace

MessageService::Deferral::Deferral()
{
    ++t_deferred.depth;
}

MessageService::Deferral::Deferral(QList<MessageRequest> &handOver) : Deferral()
{
    // Only the pointer is kept, so the list must outlive this deferral.
    m_handOver = &handOver;
}

MessageService::Deferral::~Deferral()
{
    // An inner deferral leaves its notices to the outermost one; a list given to an inner one
    // stays untouched.
    if (--t_deferred.depth > 0)
        return;
    if (m_handOver) {
        m_handOver->append(t_deferred.waiting);
        t_deferred.waiting.clear();
        return;
    }
    // Shown one by one; a notice shown here may itself start a transaction
    // whose own notices then wait for it.
    while (!t_deferred.waiting.isEmpty() && t_deferred.depth == 0)
        MessageService::instance().show(t_deferred.waiting.takeFirst());
}

MessageService &MessageService::instance()
{
    static MessageService service;
    return service;
}

void MessageService::installTable(Language language)
{
    QMutexLocker lock(&m_mutex);
    m_language = language;
}

Language MessageService::tableLanguage() const
{
    QMutexLocker lock(&m_mutex);
    return m_language;
}

void MessageService::setPresenter(MessagePresenter *presenter)
{
    QMutexLocker lock(&m_mutex);
    m_presenter = presenter;
}

void MessageService::setFatalHandler(FatalHandler handler)
{
    QMutexLocker lock(&m_mutex);
    m_onFatal = std::move(handler);
}

MessageRequest MessageService::compose(MessageId id, const MessageValues &values) const
{
    // tableLanguage() takes m_mutex, which is not recursive, so compose() must not be called with
    // it held.
    const auto definition = standardMessage(id, tableLanguage());
    MessageRequest request;
    request.number = id;
    if (!definition) {
        // A number outside the table is a programming error; say so rather
        // than show nothing.
        request.kind = MessageKind::ProgramError;
        request.icon = MessageIcon::Critical;
        request.title = u"Program Error"_s;
        request.text = u"Unknown standard message %1."_s.arg(int(id));
        return request;
    }
    request.kind = definition->kind;
    request.icon = iconFor(definition->kind);
    request.title = fillPlaceholders(definition->title, values);
    request.text = fillPlaceholders(definition->text, values);
    if (definition->kind == MessageKind::Question) {
        request.buttons = {MessageButton::Yes, MessageButton::No};
        request.defaultButton = MessageButton::Yes;
    }
    return request;
}

MessageButton MessageService::raise(MessageId id, const MessageValues &values)
{
    return show(compose(id, values));
}

MessageButton MessageService::show(const MessageRequest &request)
{
    if (t_deferred.depth > 0 && !isQuestion(request)) {
        t_deferred.waiting.append(request);
        // The caller gets the default answer before anyone has read the notice.
        return request.defaultButton;
    }
    MessagePresenter *presenter = nullptr;
    FatalHandler onFatal;
    {
        QMutexLocker lock(&m_mutex);
        presenter = m_presenter;
        // Copied, so a handler that installs another one does not destroy itself while it runs.
        onFatal = m_onFatal;
    }
    // The presenter may run a modal loop: never hold the lock across it.
    const MessageButton pressed = presenter ? presenter->present(request) : request.defaultButton;
    if (request.kind == MessageKind::Fatal) {
        if (onFatal) {
            onFatal(request);
        } else {
            // std::exit does not destroy the locals of the running functions, so the releases must
            // run before it.
            FatalEndRelease::releaseAll();
            std::fflush(nullptr);
            std::exit(3);
        }
    }
    return pressed;
}

QString fillPlaceholders(const QString &text, const MessageValues &values)
{
    struct Placeholder
    {
        QStringView name;
        const QString *value;
    };
    const Placeholder placeholders[] = {
        {u"%ErrorText", &values.errorText}, {u"%Message", &values.message}, {u"%Field", &values.field},
        {u"%File", &values.file},           {u"%Key", &values.key},
    };

    QString result;
    result.reserve(text.size());
    // The header does not advance i: a match skips the whole name, anything else one character.
    // With file "A.DAT", "%File." gives "A.DAT.", and an unknown "%X" is copied unchanged.
    for (qsizetype i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == u'%') {
            for (const Placeholder &p : placeholders) {
                if (QStringView(text).mid(i).startsWith(p.name)) {
                    result += *p.value;
                    i += p.name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            result += text[i++];
    }
    return result;
}

QString withLineBreaks(const QString &text)
{
    QString result = text;
    return result.replace(u'|', u'\n');
}

QString onOneLine(const QString &text)
{
    QString result = text;
    return result.replace(u'|', u' ');
}

} // namespace t4e
