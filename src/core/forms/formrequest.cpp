/*
 * Answers what a form needs to know about a request: its window title, the message that refuses
 * it, and whether it is in the set served. In both switches a view leaves by the break and gets
 * the value after the switch.
 */
#include "core/forms/formrequest.h"

namespace t4e {

const BilingualText &FormTitles::of(FormRequest request) const
{
    switch (request) {
    case FormRequest::Insert:
        return insert;
    case FormRequest::Change:
        return change;
    case FormRequest::Delete:
        return remove;
    case FormRequest::View:
        break;
    }
    return view;
}

MessageId refusedRequestMessage(FormRequest request)
{
    switch (request) {
    case FormRequest::Insert:
        return MessageId::FormCannotInsert;
    case FormRequest::Change:
        return MessageId::FormCannotUpdate;
    case FormRequest::Delete:
        return MessageId::FormCannotDelete;
    case FormRequest::View:
        break;
    }
    return {};
}

ServedRequests ServedRequests::of(std::initializer_list<FormRequest> requests)
{
    // View goes in first, so even an empty list serves it; a list with Insert alone gives 0b1001.
    unsigned bits = bit(FormRequest::View);
    for (FormRequest request : requests)
        bits |= bit(request);
    return ServedRequests(bits);
}

FormTitles FormTitles::english(const QString &insert, const QString &change, const QString &remove)
{
    // Each text is entered for both languages, and the view title is set as well, since its
    // default has a French text.
    FormTitles titles;
    titles.insert = {insert, insert};
    titles.change = {change, change};
    titles.remove = {remove, remove};
    titles.view = {QStringLiteral("View Record"), QStringLiteral("View Record")};
    return titles;
}

} // namespace t4e
