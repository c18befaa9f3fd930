#pragma once

#include <QString>

namespace t4e {

// The PostgreSQL client library is loaded when the program first speaks to
// a server, not when it starts: its chain of libraries (Kerberos, LDAP,
// OpenSSL and more) was two thirds of the loading time of every command,
// though most data directories are SQLite files. libpq's functions are
// called as declared in libpq-fe.h; libpqloading.cpp defines each one the
// program uses as a call into the loaded library.
//
// Whether the library is loaded (or could be now). Every path that reaches
// a server asks this first; when it cannot be loaded, `why` says so in the
// user's language and no libpq function may be called.
bool loadLibpq(QString *why);

} // namespace t4e
