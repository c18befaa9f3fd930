#pragma once

#include <QString>

typedef struct pg_conn PGconn;

namespace t4e {

// A connection to the server `connectionString` names, made as libpq makes
// it (its password file, service file, environment) and, when the server
// asks for a password libpq has none for, with the password the session's
// provider gave (serverpassword.h): asked once a session, kept in memory
// only, asked again with the server's reason when refused. nullptr with
// the reason, in the interface language where it is the program's own,
// when no connection was made.
PGconn *connectToServer(const QString &connectionString, QString *errorText);

// Whether a connection made on this thread holds a transaction open: the
// person is not asked then (the action fails, and is asked for when done
// again), since nothing may stay locked while a person answers.
bool transactionOpenOnThisThread();

} // namespace t4e
