/*
 * Runs connection attempts against a real PostgreSQL server and checks when a password question is
 * put to the installed provider, what it is told, and which error comes back. initTestCase()
 * creates a role with a known password and derives a second URI for it; the tests connect with
 * that URI, or with the server's own URI where no question is expected. Each test installs a
 * scripted provider on its stack before connecting, then counts the recorded logins to see how
 * often it was asked. The provider setting and the libpq environment variables are process-wide,
 * so init() resets the variables and each test sets its own provider.
 */
#include "core/store/pgconnection.h"
#include "core/store/serverpassword.h"
#include "support/storefixture.h"
#include "support/testmain.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// Lets Language be a test data column in refusals_data() and be read back by QFETCH.
Q_DECLARE_METATYPE(t4e::Language)

namespace {

// Goes unescaped into a quoted SQL literal and into a password file line, so it must hold no
// single quote, colon or backslash.
constexpr char kRight[] = "right horse battery";

// Answers the questions from a list, and records each one.
class ScriptedProvider final : public ServerPasswordProvider
{
public:
    explicit ScriptedProvider(QList<std::optional<QString>> answers, Language language = Language::English)
        : m_answers(std::move(answers)), m_language(language)
    {
    }
    std::optional<QString> password(const ServerLogin &login, const QString &refusal) override
    {
        // Recorded before answering, so logins.size() counts cancelled questions too.
        logins << login;
        refusals << refusal;
        // An exhausted list answers like a cancel, so one question too many ends the attempt
        // instead of crashing on takeFirst().
        return m_answers.isEmpty() ? std::nullopt : m_answers.takeFirst();
    }
    Language language() const override { return m_language; }

    QList<ServerLogin> logins;
    QStringList refusals;

private:
    QList<std::optional<QString>> m_answers;
    Language m_language;
};

} // namespace

// A login that needs a password libpq has none for (the test server's
// role "pwrole", password authentication on its socket): the session's
// provider is asked exactly then, once a session, again with the server's
// reason after a wrong password; cancelling, or having no provider, fails
// with the program's message in the user's language.
class TestServerPassword : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each test and each data row, so a PGPASSWORD or PGPASSFILE set by one row can't
    // answer for the next. The nonexistent path also keeps the developer's own password file out
    // of the result.
    void init();
    void cleanupTestCase();

    void wrongThenRightIsAskedTwiceThenKept();
    void noQuestionWhenLibpqHasThePassword_data();
    void noQuestionWhenLibpqHasThePassword();
    void refusals_data();
    void refusals();
    void noQuestionWhileATransactionIsOpen();

private:
    QString m_serverUri;
    QString m_passwordUri;
};

void TestServerPassword::initTestCase()
{
    QString reason;
    m_serverUri = test::testServerUri(&reason);
    QVERIFY2(!m_serverUri.isEmpty(), qPrintable(reason));
    const std::unique_ptr<PgConnection> admin = PgConnection::connect(m_serverUri, &reason);
    QVERIFY2(admin, qPrintable(reason));
    // The DROP clears a role left behind by a run that never reached cleanupTestCase().
    QVERIFY2(admin->exec(u"DROP ROLE IF EXISTS pwrole; CREATE ROLE pwrole LOGIN PASSWORD '%1'"_s.arg(
                 QLatin1StringView(kRight))),
             qPrintable(admin->errorText()));
    m_passwordUri = QString(m_serverUri).replace(u"user=t4e"_s, u"user=pwrole"_s);
    // replace() changes nothing if the URI lacks "user=t4e"; stopping here keeps the tests from
    // silently connecting as the ordinary role.
    QVERIFY(m_passwordUri != m_serverUri);
}

void TestServerPassword::init()
{
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", "/nonexistent/pgpass");
}

void TestServerPassword::cleanupTestCase()
{
    // The last provider was a local of a finished test, so the pointer is cleared before
    // connecting again.
    setServerPasswordProvider(nullptr);
    QString reason;
    if (const std::unique_ptr<PgConnection> admin = PgConnection::connect(m_serverUri, &reason))
        admin->exec(u"DROP ROLE IF EXISTS pwrole"_s);
}

void TestServerPassword::wrongThenRightIsAskedTwiceThenKept()
{
    // The first question takes "wrong", the second takes kRight, and a third would find the list
    // empty and be cancelled.
    ScriptedProvider provider({u"wrong"_s, QString::fromLatin1(kRight)});
    setServerPasswordProvider(&provider);
    QString error;
    const std::unique_ptr<PgConnection> first = PgConnection::connect(m_passwordUri, &error);
    QVERIFY2(first, qPrintable(error));
    QCOMPARE(provider.logins.size(), 2);
    QCOMPARE(provider.logins.at(0).user, u"pwrole"_s);
    QCOMPARE(provider.logins.at(0).database, u"postgres"_s);
    QVERIFY(!provider.logins.at(0).host.isEmpty());
    QCOMPARE(provider.refusals.at(0), QString()); // the first question has no reason
    QVERIFY2(provider.refusals.at(1).contains(u"password authentication failed"_s),
             qPrintable(provider.refusals.at(1)));
    QVERIFY(!provider.refusals.at(1).contains(u"wrong"_s)); // the password itself is not told

    // The session keeps it: the next connection asks nobody.
    const std::unique_ptr<PgConnection> second = PgConnection::connect(m_passwordUri, &error);
    QVERIFY2(second, qPrintable(error));
    QCOMPARE(provider.logins.size(), 2);
    // Shows that the kept password logged in as pwrole itself; the cast turns the boolean into 1.
    QCOMPARE(second->scalar(u"SELECT CAST(current_user = 'pwrole' AS INTEGER)"_s).toLongLong(), 1);

    // A new session (another provider) asks again.
    ScriptedProvider next({std::nullopt});
    setServerPasswordProvider(&next);
    // Had the earlier password survived the change of provider, this would connect without a
    // question.
    QVERIFY(!PgConnection::connect(m_passwordUri, &error));
    QCOMPARE(next.logins.size(), 1);
}

void TestServerPassword::noQuestionWhenLibpqHasThePassword_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("PGPASSWORD") << u"environment"_s;
    QTest::newRow("password file") << u"file"_s;
    QTest::newRow("a role without password authentication") << u"trust"_s;
}

void TestServerPassword::noQuestionWhenLibpqHasThePassword()
{
    QFETCH(QString, how);
    // Must outlive the connection attempt, because the password file inside is removed with it.
    QTemporaryDir dir;
    QString uri = m_passwordUri;
    if (how == u"environment") {
        qputenv("PGPASSWORD", kRight);
    } else if (how == u"file") {
        QFile file(dir.filePath(u"pgpass"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The fields are host, port, database, user and password; the stars match any server.
        file.write("*:*:*:pwrole:"_ba + kRight + '\n');
        file.close();
        // On Unix, libpq ignores a password file that group or others can access.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        qputenv("PGPASSFILE", file.fileName().toLocal8Bit());
    } else {
        uri = m_serverUri;
    }
    // If a question were asked after all, this answer would be refused by the server and the count
    // below would no longer be 0.
    ScriptedProvider provider({u"wrong"_s});
    setServerPasswordProvider(&provider);
    QString error;
    QVERIFY2(PgConnection::connect(uri, &error), qPrintable(error));
    QCOMPARE(provider.logins.size(), 0);
}

void TestServerPassword::refusals_data()
{
    QTest::addColumn<bool>("withProvider");
    QTest::addColumn<Language>("language");
    // Each text stops at the "@", since what follows depends on the server in use.
    QTest::addColumn<QString>("expected"); // the message's start
    QTest::newRow("no provider, English")
        << false << Language::English << u"The PostgreSQL server asks for the password of pwrole@"_s;
    QTest::newRow("no provider, French")
        << false << Language::French << u"Le serveur PostgreSQL demande le mot de passe de pwrole@"_s;
    QTest::newRow("cancelled, English")
        << true << Language::English << u"No password was given for pwrole@"_s;
    QTest::newRow("cancelled, French")
        << true << Language::French << u"Aucun mot de passe n'a été donné pour pwrole@"_s;
}

void TestServerPassword::refusals()
{
    QFETCH(bool, withProvider);
    QFETCH(Language, language);
    QFETCH(QString, expected);
    ScriptedProvider provider({std::nullopt}, language);
    // Without a provider there is no language() to call, so the language is passed here as well.
    setServerPasswordProvider(withProvider ? &provider : nullptr, language);
    QString error;
    QVERIFY(!PgConnection::connect(m_passwordUri, &error));
    QVERIFY2(error.startsWith(expected), qPrintable(error));
    QVERIFY(error.contains(withProvider ? u"PostgreSQL"_s : u"~/.pgpass"_s));
    // A cancel ends the attempt: one question, not a second try as after a wrong password.
    QCOMPARE(provider.logins.size(), withProvider ? 1 : 0);
}

void TestServerPassword::noQuestionWhileATransactionIsOpen()
{
    ScriptedProvider provider({QString::fromLatin1(kRight)});
    setServerPasswordProvider(&provider);
    QString error;
    const std::unique_ptr<PgConnection> open = PgConnection::connect(m_serverUri, &error);
    QVERIFY2(open, qPrintable(error));
    // The transaction is open on a different connection from the one about to be refused, so the
    // rule reaches across connections.
    QVERIFY(open->beginTransaction(StoreConnection::Lock::Immediate));
    QVERIFY(!PgConnection::connect(m_passwordUri, &error));
    QVERIFY2(error.contains(u"in the middle of a change"_s), qPrintable(error));
    QCOMPARE(provider.logins.size(), 0);
    // Once it has ended, the person is asked.
    open->rollbackTransaction();
    // The refused attempt left the single scripted answer unused, so it is still there for this
    // question.
    QVERIFY2(PgConnection::connect(m_passwordUri, &error), qPrintable(error));
    QCOMPARE(provider.logins.size(), 1);
}

T4E_TEST_GUILESS_MAIN(TestServerPassword)
#include "tst_serverpassword.moc"
