#pragma once

#include "i18n/language.h"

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
    int number = 0;
    MessageKind kind = MessageKind::Notice;
    QString title;
    QString text;
};

std::optional<MessageDefinition> standardMessage(int number, Language language);
QList<int> standardMessageNumbers();

} // namespace t4e
