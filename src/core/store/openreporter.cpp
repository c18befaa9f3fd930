/*
 * Turns the problems met while opening a file into messages, in one of two styles chosen by
 * makeOpenReporter. The window style raises a numbered message and returns to the caller, which
 * then decides what to do. The report style composes its own text and follows it with a fatal
 * closing message. Callers see only the OpenReporter interface, and askRebuild is the one call
 * whose answer steers them.
 */
#include "core/store/openreporter.h"

#include "core/base/messageservice.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

class WindowRules : public OpenReporter
{
public:
    void missing(const QString &file) override
    {
        MessageService::instance().raise(MessageId::OpenError,
                                         {.file = file, .errorText = u"the file does not exist"_s});
    }
    void creationFailed(const QString &file, const QString &error) override
    {
        MessageService::instance().raise(MessageId::CreateError, {.file = file, .errorText = error});
    }
    void readOnly(const QString &file) override
    {
        MessageService::instance().raise(MessageId::AccessDenied, {.file = file});
    }
    void invalidFile(const QString &file, const QString &error) override { otherFailure(file, error); }
    // Shows the message and then agrees to the rebuild whatever the user does; there is no way to
    // decline.
    bool askRebuild(const QString &file) override
    {
        MessageService::instance().raise(MessageId::InvalidKey, {.file = file});
        return true;
    }
    void rebuildFailed(const QString &file, const QString &error) override
    {
        MessageService::instance().raise(MessageId::KeyBuildError, {.file = file, .errorText = error});
    }
    void otherFailure(const QString &file, const QString &error) override
    {
        MessageService::instance().raise(MessageId::OpenError, {.file = file, .errorText = error});
    }
};

// The printed reports speak English only and end the program with a
// closing line after the message.
class ReportRules : public OpenReporter
{
public:
    // Worded as a failed creation: for PAYER.DAT the text reads "Error: (the file does not exist)
    // creating PAYER.DAT.  Press OK to end this application."
    void missing(const QString &file) override { creationFailed(file, u"the file does not exist"_s); }
    void creationFailed(const QString &file, const QString &error) override
    {
        stop(u"File Creation Error"_s,
             u"Error: ("_s + error + u") creating "_s + file + u".  Press OK to end this application."_s,
             u"File Creation Error!"_s);
    }
    void readOnly(const QString &) override {} // reports only read
    void invalidFile(const QString &file, const QString &error) override
    {
        stop(u"Invalid File"_s,
             u"Error: ("_s + error + u") accessing "_s + file + u".  Press OK to end this application."_s,
             u"Invalid File!"_s);
    }
    bool askRebuild(const QString &file) override
    {
        const MessageButton answer = MessageService::instance().show(
            {.title = u"Invalid Key"_s,
             .text = file + u" key file is invalid.  Do you want to rebuild the key?"_s,
             .icon = MessageIcon::Question,
             .buttons = {MessageButton::Yes, MessageButton::No},
             .defaultButton = MessageButton::Yes,
             .kind = MessageKind::Question});
        // Anything but Yes counts as a refusal and leads to the closing message.
        if (answer == MessageButton::Yes)
            return true;
        closeProgram(u"Invalid Key!"_s);
        return false;
    }
    void rebuildFailed(const QString &file, const QString &error) override
    {
        stop(u"Key Rebuild Error"_s,
             u"Error: ("_s + error + u") repairing key for "_s + file +
                 u".  Press OK to end this application."_s,
             u"Error Rebuilding Key!"_s);
    }
    void otherFailure(const QString &file, const QString &error) override
    {
        stop(u"File Access Error"_s, u"File ("_s + file + u") could not be opened.  Error: "_s + error + u'.',
             u"Disk Error"_s);
    }

private:
    // Shows the explanation first and the closing line second, so the user has read the cause
    // before the fatal message appears.
    static void stop(const QString &title, const QString &text, const QString &closing)
    {
        MessageService::instance().show(
            {.title = title, .text = text, .icon = MessageIcon::Warning, .kind = MessageKind::Notice});
        closeProgram(closing);
    }
    // Nothing here exits by itself: ending the program is left to how MessageService treats a
    // message of kind Fatal. That is why askRebuild still returns a value after calling this.
    static void closeProgram(const QString &closing)
    {
        MessageService::instance().show({.title = u"T4E - 2008"_s,
                                         .text = closing,
                                         .icon = MessageIcon::Critical,
                                         .kind = MessageKind::Fatal});
    }
};

} // namespace

// Rules other than Reports get the window style. The caller owns the reporter, which holds no
// state of its own.
std::unique_ptr<OpenReporter> makeOpenReporter(OpenRules rules)
{
    if (rules == OpenRules::Reports)
        return std::make_unique<ReportRules>();
    return std::make_unique<WindowRules>();
}

} // namespace t4e
