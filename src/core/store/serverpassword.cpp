#include "core/store/serverpassword.h"

#include "core/store/serverlogin.h"

#include <QHash>
#include <libpq-fe.h>
#include <mutex>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The session's passwords by connection string, and who asks for them.
struct PasswordState
{
    std::mutex mutex;
    ServerPasswordProvider *provider = nullptr;
    Language language = Language::English;
    QHash<QString, QString> passwords;
    std::mutex asking; // one question at a time
};

PasswordState &passwordState()
{
    static PasswordState state;
    return state;
}

std::optional<QString> sessionPassword(const QString &connectionString)
{
    PasswordState &state = passwordState();
    const std::lock_guard lock(state.mutex);
    const auto found = state.passwords.constFind(connectionString);
    if (found == state.passwords.constEnd())
        return std::nullopt;
    return *found;
}

void keepPassword(const QString &connectionString, const std::optional<QString> &password)
{
    PasswordState &state = passwordState();
    const std::lock_guard lock(state.mutex);
    if (password)
        state.passwords.insert(connectionString, *password);
    else
        state.passwords.remove(connectionString);
}

// The connection string as the database name to expand, then the password
// where one is given: a later keyword wins over the string's own.
PGconn *connectWith(const QByteArray &conninfo, const std::optional<QString> &password)
{
    const QByteArray passwordBytes = password ? password->toUtf8() : QByteArray();
    const char *keywords[] = {"dbname", password ? "password" : nullptr, nullptr};
    const char *values[] = {conninfo.constData(), password ? passwordBytes.constData() : nullptr, nullptr};
    return PQconnectdbParams(keywords, values, 1);
}

QString loginName(const ServerLogin &login)
{
    return u"%1@%2:%3/%4"_s.arg(login.user, login.host, login.port, login.database);
}

// The program's own messages end without a full stop: the store's messages
// put the error inside a sentence of their own.

BilingualText noPasswordText(const ServerLogin &login)
{
    return {u"The PostgreSQL server asks for the password of %1, and the PostgreSQL password file holds "
            u"none: add the line \"host:port:database:user:password\" to ~/.pgpass (chmod 600)."_s.arg(
                loginName(login)),
            u"Le serveur PostgreSQL demande le mot de passe de %1, et le fichier des mots de passe de "
            u"PostgreSQL n'en contient aucun : ajoutez la ligne « hôte:port:base:utilisateur:mot de passe » "
            u"à ~/.pgpass (chmod 600)."_s.arg(loginName(login))};
}

BilingualText cancelledText(const ServerLogin &login)
{
    return {u"No password was given for %1: the data directory on the PostgreSQL server cannot be opened. "
            u"Nothing was changed"_s.arg(loginName(login)),
            u"Aucun mot de passe n'a été donné pour %1 : le répertoire de données sur le serveur PostgreSQL "
            u"ne peut pas être ouvert. Rien n'a été modifié"_s.arg(loginName(login))};
}

BilingualText inTransactionText(const ServerLogin &login)
{
    return {
        u"The PostgreSQL server asks for the password of %1 in the middle of a change: the change was not "
        u"made. Do it again to be asked for the password"_s.arg(loginName(login)),
        u"Le serveur PostgreSQL demande le mot de passe de %1 au milieu d'une modification : la "
        u"modification n'a pas été faite. Recommencez-la pour que le mot de passe vous soit demandé"_s.arg(
            loginName(login))};
}

} // namespace

void setServerPasswordProvider(ServerPasswordProvider *provider, Language language)
{
    PasswordState &state = passwordState();
    const std::lock_guard lock(state.mutex);
    state.provider = provider;
    state.language = language;
    state.passwords.clear(); // a new session
}

PGconn *connectToServer(const QString &connectionString, QString *errorText)
{
    PasswordState &state = passwordState();
    const QByteArray conninfo = connectionString.toUtf8();
    std::optional<QString> password = sessionPassword(connectionString);
    for (;;) {
        PGconn *conn = connectWith(conninfo, password);
        if (conn && PQstatus(conn) == CONNECTION_OK) {
            if (password)
                keepPassword(connectionString, password);
            return conn;
        }
        const QString reason = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : u"out of memory"_s;
        // A password is wanted when libpq had none, or when the one the
        // session gave was refused (one from the password file is not ours
        // to replace).
        const bool wanted =
            conn && (PQconnectionNeedsPassword(conn) || (password && PQconnectionUsedPassword(conn)));
        const ServerLogin login =
            conn ? ServerLogin{QString::fromUtf8(PQhost(conn)), QString::fromUtf8(PQport(conn)),
                               QString::fromUtf8(PQuser(conn)), QString::fromUtf8(PQdb(conn))}
                 : ServerLogin{};
        PQfinish(conn);
        if (!wanted) {
            *errorText = reason;
            return nullptr;
        }

        const std::lock_guard asking(state.asking);
        // Another connection of the session may have had its answer while
        // this one waited: that one is tried before asking.
        const std::optional<QString> kept = sessionPassword(connectionString);
        if (kept && kept != password) {
            password = kept;
            continue;
        }
        keepPassword(connectionString, std::nullopt);
        ServerPasswordProvider *provider = nullptr;
        Language language = Language::English;
        {
            const std::lock_guard lock(state.mutex);
            provider = state.provider;
            language = state.language;
        }
        if (!provider) {
            *errorText = noPasswordText(login).in(language) + u" ("_s + reason + u')';
            return nullptr;
        }
        if (transactionOpenOnThisThread()) {
            *errorText = inTransactionText(login).in(provider->language());
            return nullptr;
        }
        password = provider->password(login, password ? reason : QString());
        if (!password) {
            *errorText = cancelledText(login).in(provider->language());
            return nullptr;
        }
    }
}

} // namespace t4e
