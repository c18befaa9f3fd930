/*
 * Defines libpq's functions under their own names, so that callers link against these definitions
 * while the real code comes from a library opened at run time. A call enters one of the extern "C"
 * functions, which on its first use asks libpqFunction for the address in the loaded library,
 * keeps it in a function-local static and jumps through it from then on. They all share the single
 * library object behind libpq(). loadLibpq has to have returned true before the first such call,
 * since a wrapper that finds no library ends the program instead of returning an error.
 */
#include "core/store/libpqloading.h"

#include <QLibrary>
#include <QtGlobal>
#include <libpq-fe.h>

namespace t4e {

namespace {

// The one copy of the library, loaded once for the whole program and
// never unloaded (results and connections point into it).
QLibrary &libpq()
{
    // A static pointer has no destructor, so the object is still there when other statics are torn
    // down at exit and may close a connection through it.
    static QLibrary *const library = [] {
        // The 5 is the library's major version: on Linux this asks for libpq.so.5, the name
        // installed without the development package. Windows ignores it.
        auto *loaded = new QLibrary(QStringLiteral("pq"), 5);
        // The result is not looked at here; loadLibpq asks isLoaded() instead. This initialiser
        // runs once, so a failed load stays failed until the program is restarted.
        loaded->load();
        return loaded;
    }();
    return *library;
}

// Finds a function's address by name and gives it the type the caller asks for. Both failures are
// fatal because the wrappers return pointers, numbers or nothing, and have no common way to report
// one.
template <typename Function> Function libpqFunction(const char *name)
{
    QString why;
    if (!loadLibpq(&why))
        qFatal("libpq called without being loaded: %s", qPrintable(why));
    // resolve() returns an untyped function pointer. The macro derives Function from the header's
    // declaration, so the cast is right as long as header and library agree on the signature.
    const auto function = reinterpret_cast<Function>(libpq().resolve(name));
    if (!function)
        qFatal("libpq has no %s", name);
    return function;
}

} // namespace

// The first call does the loading, through libpq(); later ones only read the outcome. `why` may be
// null and is left untouched on success.
bool loadLibpq(QString *why)
{
    QLibrary &library = libpq();
    if (library.isLoaded())
        return true;
    if (why)
        *why = library.errorString();
    return false;
}

} // namespace t4e

// Each function the program calls, as libpq-fe.h declares it, passed on to
// the loaded library; its address is looked up on the first call.
#define T4E_CALL_LIBPQ(name, ...)                                                                            \
    static const auto loaded = t4e::libpqFunction<decltype(&::name)>(#name);                                 \
    return loaded(__VA_ARGS__)

extern "C" {

// The lookup goes through the loaded library's handle, so it finds the library's function of this
// name and not this definition, which would call itself forever.
PQconninfoOption *PQconninfoParse(const char *conninfo, char **errmsg)
{
    T4E_CALL_LIBPQ(PQconninfoParse, conninfo, errmsg);
}

void PQconninfoFree(PQconninfoOption *connOptions)
{
    T4E_CALL_LIBPQ(PQconninfoFree, connOptions);
}

// Memory handed out by the library has to be released by the same library, as the program may use
// a different allocator, notably on Windows.
void PQfreemem(void *ptr)
{
    T4E_CALL_LIBPQ(PQfreemem, ptr);
}

PGconn *PQconnectdbParams(const char *const *keywords, const char *const *values, int expand_dbname)
{
    T4E_CALL_LIBPQ(PQconnectdbParams, keywords, values, expand_dbname);
}

int PQconnectionNeedsPassword(const PGconn *conn)
{
    T4E_CALL_LIBPQ(PQconnectionNeedsPassword, conn);
}

int PQconnectionUsedPassword(const PGconn *conn)
{
    T4E_CALL_LIBPQ(PQconnectionUsedPassword, conn);
}

char *PQdb(const PGconn *conn)
{
    T4E_CALL_LIBPQ(PQdb, conn);
}

char *PQuser(const PGconn *conn)
{
    T4E_CALL_LIBPQ(PQuser, conn);
}

char *PQhost(const PGconn *conn)
{
    T4E_CALL_LIBPQ(PQhost, conn);
}

char *PQport(const PGconn *conn)
{
    T4E_CALL_LIBPQ(PQport, conn);
}

ConnStatusType PQstatus(const PGconn *conn)
{
    T4E_CALL_LIBPQ(PQstatus, conn);
}

char *PQerrorMessage(const PGconn *conn)
{
    T4E_CALL_LIBPQ(PQerrorMessage, conn);
}

PQnoticeProcessor PQsetNoticeProcessor(PGconn *conn, PQnoticeProcessor proc, void *arg)
{
    T4E_CALL_LIBPQ(PQsetNoticeProcessor, conn, proc, arg);
}

void PQfinish(PGconn *conn)
{
    T4E_CALL_LIBPQ(PQfinish, conn);
}

PGTransactionStatusType PQtransactionStatus(const PGconn *conn)
{
    T4E_CALL_LIBPQ(PQtransactionStatus, conn);
}

PGresult *PQexec(PGconn *conn, const char *query)
{
    T4E_CALL_LIBPQ(PQexec, conn, query);
}

PGresult *PQexecParams(PGconn *conn, const char *command, int nParams, const Oid *paramTypes,
                       const char *const *paramValues, const int *paramLengths, const int *paramFormats,
                       int resultFormat)
{
    // The order has to be kept by hand: paramLengths and paramFormats have the same type, as do
    // nParams and resultFormat, so swapping them would compile without complaint.
    T4E_CALL_LIBPQ(PQexecParams, conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats,
                   resultFormat);
}

PGresult *PQprepare(PGconn *conn, const char *stmtName, const char *query, int nParams, const Oid *paramTypes)
{
    T4E_CALL_LIBPQ(PQprepare, conn, stmtName, query, nParams, paramTypes);
}

PGresult *PQexecPrepared(PGconn *conn, const char *stmtName, int nParams, const char *const *paramValues,
                         const int *paramLengths, const int *paramFormats, int resultFormat)
{
    T4E_CALL_LIBPQ(PQexecPrepared, conn, stmtName, nParams, paramValues, paramLengths, paramFormats,
                   resultFormat);
}

int PQsendQueryParams(PGconn *conn, const char *command, int nParams, const Oid *paramTypes,
                      const char *const *paramValues, const int *paramLengths, const int *paramFormats,
                      int resultFormat)
{
    T4E_CALL_LIBPQ(PQsendQueryParams, conn, command, nParams, paramTypes, paramValues, paramLengths,
                   paramFormats, resultFormat);
}

int PQsendQueryPrepared(PGconn *conn, const char *stmtName, int nParams, const char *const *paramValues,
                        const int *paramLengths, const int *paramFormats, int resultFormat)
{
    T4E_CALL_LIBPQ(PQsendQueryPrepared, conn, stmtName, nParams, paramValues, paramLengths, paramFormats,
                   resultFormat);
}

// A libpq too old for pipeline mode still loads under the same major version. As addresses are
// looked up on first use, the missing function is noticed here and not by loadLibpq.
int PQenterPipelineMode(PGconn *conn)
{
    T4E_CALL_LIBPQ(PQenterPipelineMode, conn);
}

int PQexitPipelineMode(PGconn *conn)
{
    T4E_CALL_LIBPQ(PQexitPipelineMode, conn);
}

int PQpipelineSync(PGconn *conn)
{
    T4E_CALL_LIBPQ(PQpipelineSync, conn);
}

PGresult *PQgetResult(PGconn *conn)
{
    T4E_CALL_LIBPQ(PQgetResult, conn);
}

ExecStatusType PQresultStatus(const PGresult *res)
{
    T4E_CALL_LIBPQ(PQresultStatus, res);
}

char *PQresultErrorField(const PGresult *res, int fieldcode)
{
    T4E_CALL_LIBPQ(PQresultErrorField, res, fieldcode);
}

char *PQcmdStatus(PGresult *res)
{
    T4E_CALL_LIBPQ(PQcmdStatus, res);
}

char *PQcmdTuples(PGresult *res)
{
    T4E_CALL_LIBPQ(PQcmdTuples, res);
}

int PQntuples(const PGresult *res)
{
    T4E_CALL_LIBPQ(PQntuples, res);
}

int PQnfields(const PGresult *res)
{
    T4E_CALL_LIBPQ(PQnfields, res);
}

char *PQgetvalue(const PGresult *res, int tup_num, int field_num)
{
    T4E_CALL_LIBPQ(PQgetvalue, res, tup_num, field_num);
}

int PQgetlength(const PGresult *res, int tup_num, int field_num)
{
    T4E_CALL_LIBPQ(PQgetlength, res, tup_num, field_num);
}

void PQclear(PGresult *res)
{
    T4E_CALL_LIBPQ(PQclear, res);
}

} // extern "C"
