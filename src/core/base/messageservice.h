#pragma once

#include "core/base/language.h"
#include "core/base/messagetable.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <functional>

namespace t4e {

enum class MessageButton { Ok, Yes, No, Cancel };
enum class MessageIcon { Information, Question, Warning, Critical };

// Values for the placeholders of a standard message.
struct MessageValues
{
    QString file{};      // %File: the external name of the file concerned
    QString errorText{}; // %ErrorText: the record store's error text
    QString field{};     // %Field: the field name
    QString message{};   // %Message: a range, a list, a key description, a name
    QString key{};       // %Key: the key's name
};

// What a presenter shows: a title and a text ("|" marks a line break), an
// icon, buttons and the default one. `number` is MessageId{} (0, no name)
// for texts that are not in the standard table (guards, confirmations of
// the windows).
struct MessageRequest
{
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::Information;
    QList<MessageButton> buttons = {MessageButton::Ok};
    MessageButton defaultButton = MessageButton::Ok;
    // The captions of `buttons`, in their order ("&Yes", "&No"); empty: the
    // standard captions of the regional settings.
    QStringList buttonCaptions{};
    MessageId number{};
    MessageKind kind = MessageKind::Notice;
};

// Shows a message and returns the button pressed. The desktop program shows
// a message box; the command-line program prints; tests record and answer.
class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    virtual MessageButton present(const MessageRequest &request) = 0;
};

// The one message service of the program. Every message box goes through
// it, so that a test or the command line can stand in for the user.
class MessageService
{
public:
    static MessageService &instance();

    // Replaces the table in force (English at start, the language switch
    // installs the other one).
    void installTable(Language language);
    Language tableLanguage() const;

    // Not owned; nullptr restores the default, which answers every message
    // with its default button without showing it.
    void setPresenter(MessagePresenter *presenter);

    // Called after a fatal message has been acknowledged; the default runs
    // the registered FatalEndRelease functions and ends the process with
    // exit status 3. Tests install one that records.
    using FatalHandler = std::function<void(const MessageRequest &)>;
    void setFatalHandler(FatalHandler handler);

    // The standard message `id` of the installed table with its
    // placeholders replaced, ready to show.
    MessageRequest compose(MessageId id, const MessageValues &values = {}) const;

    // Shows standard message `id`; returns Yes or No for a question, OK
    // otherwise. A fatal message ends the program after OK.
    MessageButton raise(MessageId id, const MessageValues &values = {});

    // Shows a text of the program's own (not from the table).
    MessageButton show(const MessageRequest &request);

    // While one of these lives on a thread, the notices that thread raises
    // (messages without a question, fatal ones too) wait and are shown, in
    // order, when the last one ends. The record store keeps one for the
    // length of each write transaction, so that no station waits on a lock
    // while a message box is open: the transaction ends, then the user reads.
    // A question cannot wait for its answer and is shown at once.
    //
    // Given a list, the outermost deferral hands the notices held back over
    // to it instead of showing them: for work on another thread whose
    // notices the caller shows once it has given up its own locks.
    class Deferral
    {
    public:
        Deferral();
        explicit Deferral(QList<MessageRequest> &handOver);
        ~Deferral();
        Deferral(const Deferral &) = delete;
        Deferral &operator=(const Deferral &) = delete;

    private:
        QList<MessageRequest> *m_handOver = nullptr;
    };

private:
    MessageService() = default;

    mutable QMutex m_mutex;
    Language m_language = Language::English;
    MessagePresenter *m_presenter = nullptr;
    FatalHandler m_onFatal;
};

// The placeholders of `text` replaced in one pass, so that a value that
// itself contains "%Message" is not replaced again.
QString fillPlaceholders(const QString &text, const MessageValues &values);

// "|" turned into the line breaks of a message box, or into blanks for one
// line of output.
QString withLineBreaks(const QString &text);
QString onOneLine(const QString &text);

} // namespace t4e
