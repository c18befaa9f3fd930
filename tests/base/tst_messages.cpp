/*
 * Checks the numbered standard messages in English and French and the service that composes and
 * raises them. The table tests read the messages directly; the others go through the
 * MessageService singleton, with a RecordingPresenter that keeps what would be shown and supplies
 * the answers. Because the language table and the presenter live in that shared service, a test
 * that changes either affects the ones after it unless it is put back.
 */
#include "core/base/messageservice.h"
#include "support/recordingpresenter.h"
#include "support/testmain.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace t4e;

// Makes the enum known to Qt's meta-type system, through which kinds_data() hands its values to
// kinds().
Q_DECLARE_METATYPE(t4e::MessageKind)

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row. Without it the French table
    // installed by the duplicate key test would stay for the tests that expect English.
    void cleanup() { MessageService::instance().installTable(Language::English); }

    void bothTablesHoldTheSameNumbers();
    void placeholdersAreKnownOnes();
    void duplicateKeyMessageInBothLanguages();
    void frenchMessageSixKeepsItsNoBreakSpace();
    void placeholdersAreFilledOnce();
    void kinds_data();
    void kinds();
    void questionReturnsTheAnswerGiven();
    void withoutPresenterTheDefaultAnswers();
    void lineBreaks();
    void unknownNumberIsReportedAsProgramError();
};

void TestMessages::bothTablesHoldTheSameNumbers()
{
    QList<MessageId> expected;
    // The numbers run from 1 to 53 with a gap at 32, so 52 messages are expected. The lists are
    // compared in order, so standardMessageIds() must return them ascending.
    for (int n = 1; n <= 53; ++n) {
        if (n != 32)
            expected.append(MessageId(n));
    }
    QCOMPARE(standardMessageIds(), expected);
    for (MessageId id : expected) {
        const auto english = standardMessage(id, Language::English);
        const auto french = standardMessage(id, Language::French);
        // QVERIFY leaves the function when it fails, so the lines below can dereference both
        // messages.
        QVERIFY(english && french);
        // The kind must not depend on the language, since it also decides the buttons and whether
        // the program ends, as kinds() shows.
        QCOMPARE(english->kind, french->kind);
        QVERIFY2(!english->title.isEmpty() && !english->text.isEmpty(), qPrintable(QString::number(int(id))));
        QVERIFY2(!french->title.isEmpty() && !french->text.isEmpty(), qPrintable(QString::number(int(id))));
    }
    // The gap has to give no message, not an empty one.
    QVERIFY(!standardMessage(MessageId(32), Language::English));
}

void TestMessages::placeholdersAreKnownOnes()
{
    // Takes the percent sign and all letters after it, so a misspelt "%Files" is caught whole and
    // fails, while the full stop after "%ErrorText." stays out of the match.
    static const QRegularExpression placeholder(u"%[A-Za-z]+"_s);
    const QStringList known = {u"%File"_s, u"%ErrorText"_s, u"%Field"_s, u"%Message"_s, u"%Key"_s};
    for (MessageId id : standardMessageIds()) {
        for (Language language : {Language::English, Language::French}) {
            const auto message = standardMessage(id, language);
            auto it = placeholder.globalMatch(message->title + message->text);
            while (it.hasNext()) {
                const QString found = it.next().captured();
                QVERIFY2(known.contains(found), qPrintable(u"message %1: %2"_s.arg(int(id)).arg(found)));
            }
        }
    }
}

void TestMessages::duplicateKeyMessageInBothLanguages()
{
    test::RecordingPresenter presenter;
    auto &service = MessageService::instance();
    service.raise(MessageId::DuplicateKey, {.message = u"USR:KeyUserName"_s});
    // The two raises are identical; only the table installed between them differs. A change of
    // table therefore takes effect at the next raise, and the service needs no other call.
    service.installTable(Language::French);
    service.raise(MessageId::DuplicateKey, {.message = u"USR:KeyUserName"_s});

    QCOMPARE(presenter.shown.size(), 2);
    QCOMPARE(presenter.shown[0].title, u"Duplicate Key Error"_s);
    QCOMPARE(presenter.shown[0].text,
             u"Adding this record creates a duplicate entry for the key: USR:KeyUserName"_s);
    QCOMPARE(presenter.shown[1].title, u"Erreur clé en double"_s);
    QCOMPARE(presenter.shown[1].text,
             u"L'ajout de cet enregistrement crée une entrée en double pour la clé: USR:KeyUserName"_s);
    // A duplicate key is reported without ending the program, in either language.
    QCOMPARE(presenter.fatalCount, 0);
}

void TestMessages::frenchMessageSixKeepsItsNoBreakSpace()
{
    const auto french = standardMessage(MessageId::CloseError, Language::French);
    // The French text has a no-break space and then a plain one after the full stop, where the
    // English has two plain ones. The escape keeps the first visible here; in the output the two
    // look alike.
    QCOMPARE(french->text, u"Le fichier %File n'a pu être fermé.\u00A0 Erreur: %ErrorText."_s);
    const auto english = standardMessage(MessageId::CloseError, Language::English);
    QCOMPARE(english->text, u"File %File could not be closed.  Error: %ErrorText."_s);
}

void TestMessages::placeholdersAreFilledOnce()
{
    // The error text itself contains "%Message", and .message has a value too. Replacing one name
    // after another would turn it into "disk full (0 .. 100)"; it has to come out unchanged.
    const MessageValues values{.file = u"T4EP080.TPS"_s,
                               .errorText = u"disk full (%Message)"_s,
                               .field = u"EMP:SIN_1"_s,
                               .message = u"0 .. 100"_s,
                               .key = u"PYR:KeyAutoInc"_s};
    // "%Other" is no known name and stays as written.
    QCOMPARE(fillPlaceholders(u"%File|%ErrorText|%Field|%Message|%Key|%Other"_s, values),
             u"T4EP080.TPS|disk full (%Message)|EMP:SIN_1|0 .. 100|PYR:KeyAutoInc|%Other"_s);

    // Values the message does not mention, here .field and .message, are ignored. The bars stay in
    // the composed text; lineBreaks() covers turning them into breaks.
    const MessageRequest request = MessageService::instance().compose(MessageId::AutoNumberError, values);
    QCOMPARE(request.text, u"Attempts to automatically number this record have failed.|File: T4EP080.TPS|"
                           u"Key: PYR:KeyAutoInc|Error: disk full (%Message).|Try Again?"_s);
}

void TestMessages::kinds_data()
{
    // A row gives a message, its kind and whether raising it must end the program. Among these
    // rows only the fatal ones do so; a program error is shown like a notice.
    QTest::addColumn<MessageId>("id");
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<bool>("endsProgram");
    QTest::newRow("1 notice") << MessageId::ReadError << MessageKind::Notice << false;
    QTest::newRow("11 question") << MessageId::ConfirmDelete << MessageKind::Question << false;
    QTest::newRow("12 fatal") << MessageId::CreateError << MessageKind::Fatal << true;
    QTest::newRow("26 fatal") << MessageId::OpenError << MessageKind::Fatal << true;
    QTest::newRow("29 fatal") << MessageId::KeyBuildError << MessageKind::Fatal << true;
    QTest::newRow("35 question") << MessageId::AutoNumberError << MessageKind::Question << false;
    QTest::newRow("42 program error") << MessageId::FileNotOpened << MessageKind::ProgramError << false;
}

void TestMessages::kinds()
{
    QFETCH(MessageId, id);
    QFETCH(MessageKind, kind);
    QFETCH(bool, endsProgram);
    test::RecordingPresenter presenter;
    // No answer is queued in the presenter, so a question is expected to come back as Yes and the
    // other kinds as Ok.
    const MessageButton pressed = MessageService::instance().raise(id, {.file = u"USERS"_s});
    // Checked before the entry is read: exactly one message per raise, and the index 0 below needs
    // it.
    QCOMPARE(presenter.shown.size(), 1);
    QCOMPARE(presenter.shown[0].kind, kind);
    QCOMPARE(presenter.fatalCount, endsProgram ? 1 : 0);
    if (kind == MessageKind::Question) {
        QCOMPARE(presenter.shown[0].buttons, (QList<MessageButton>{MessageButton::Yes, MessageButton::No}));
        QCOMPARE(pressed, MessageButton::Yes);
    } else {
        QCOMPARE(presenter.shown[0].buttons, QList<MessageButton>{MessageButton::Ok});
        QCOMPARE(pressed, MessageButton::Ok);
    }
}

void TestMessages::questionReturnsTheAnswerGiven()
{
    test::RecordingPresenter presenter;
    // Answers are handed out in order, one per raise. No comes first because it differs from the
    // Yes a question gives when nothing is queued, so the test shows that the queued answer is the
    // one returned.
    presenter.answers = {MessageButton::No, MessageButton::Yes};
    QCOMPARE(MessageService::instance().raise(MessageId::ConfirmDelete), MessageButton::No);
    QCOMPARE(MessageService::instance().raise(MessageId::ConfirmCancel), MessageButton::Yes);
    QCOMPARE(presenter.shown[0].title, u"Confirm Delete"_s);
    QCOMPARE(presenter.shown[1].title, u"Changes will be lost!"_s);
}

void TestMessages::withoutPresenterTheDefaultAnswers()
{
    // Clears the presenter so that the result does not hang on one registered by an earlier test.
    // With nobody to ask, raise() returns at once with the message's default: Yes for the first
    // message, Ok for the second.
    MessageService::instance().setPresenter(nullptr);
    QCOMPARE(MessageService::instance().raise(MessageId::RecordAdded), MessageButton::Yes);
    QCOMPARE(MessageService::instance().raise(MessageId::ChangedByOther), MessageButton::Ok);
}

void TestMessages::lineBreaks()
{
    const QString text = MessageService::instance()
                             .compose(MessageId::InsertError, {.file = u"USERS"_s, .errorText = u"5"_s})
                             .text;
    // Each bar of the composed text becomes a newline here and a single blank in onOneLine(), so
    // the same message suits a window or a one-line entry.
    QCOMPARE(withLineBreaks(text),
             u"An error was experienced during the creation of a record.\nFile: USERS\nError: 5."_s);
    QCOMPARE(onOneLine(text),
             u"An error was experienced during the creation of a record. File: USERS Error: 5."_s);
}

void TestMessages::unknownNumberIsReportedAsProgramError()
{
    test::RecordingPresenter presenter;
    // 32 is the gap in the table. Raising it still has to show one message, of the program error
    // kind, whose text names the number so that the faulty call can be found.
    MessageService::instance().raise(MessageId(32));
    QCOMPARE(presenter.shown.size(), 1);
    QCOMPARE(presenter.shown[0].kind, MessageKind::ProgramError);
    QVERIFY(presenter.shown[0].text.contains(u"32"_s));
}

T4E_TEST_APPLESS_MAIN(TestMessages)
#include "tst_messages.moc"
