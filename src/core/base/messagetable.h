#pragma once

#include "core/base/language.h"
#include "core/base/messageid.h"

#include <QList>
#include <QString>
#include <optional>

namespace t4e {

// How a standard message behaves when it is shown.
enum class MessageKind {
    Notice,       // OK; the operation then fails or goes on as its caller says
    Question,     // Yes continues, No cancels
    Fatal,        // OK, then the program ends
    ProgramError, // OK; marks a programming error
};

// One message of the table in one language, placeholders not yet replaced:
// %File, %ErrorText, %Field, %Message, %Key. A "|" is a line break.
struct MessageDefinition
{
    MessageId id{};
    MessageKind kind = MessageKind::Notice;
    QString title;
    QString text;
};

// Nothing for an id the table does not hold (32, or one made from a number).
std::optional<MessageDefinition> standardMessage(MessageId id, Language language);
// Every id of the table, in the order of their numbers.
QList<MessageId> standardMessageIds();

} // namespace t4e
