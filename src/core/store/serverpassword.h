#pragma once

#include "core/base/language.h"

#include <QString>
#include <optional>

namespace t4e {

// Who a server connection logs in as, as libpq resolved it (the host is a
// socket folder for a local connection).
struct ServerLogin
{
    QString host;
    QString port;
    QString user;
    QString database;
};

// Asks a person for the password of a server login that libpq found none
// for (no password file or service file entry, no PGPASSWORD). The desktop
// sets one at start-up; the command-line tool sets none, and a login that
// needs a password then fails with a word on the password file.
class ServerPasswordProvider
{
public:
    virtual ~ServerPasswordProvider() = default;
    // The password for `login`; `refusal` is the server's reason when the
    // last one given was refused, empty at the first question. Nothing when
    // the person cancelled. Called with no store transaction of the
    // session's server connections open; may be called from any thread.
    virtual std::optional<QString> password(const ServerLogin &login, const QString &refusal) = 0;
    // The language of the program's message when the person cancelled.
    virtual Language language() const = 0;
};

// The provider of the session (nullptr: none), which outlives the store,
// and the language of the message on the password file when there is none.
// The passwords given before are forgotten: a new session begins.
void setServerPasswordProvider(ServerPasswordProvider *provider, Language language = Language::English);

} // namespace t4e
