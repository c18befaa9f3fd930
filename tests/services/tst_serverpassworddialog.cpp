/*
 * Checks the password dialog in two stages: first the widget alone, then the provider that opens
 * it and returns the answer. The first test builds the dialog directly with a language, types into
 * it and reads its labels, title and result. The second sets the language in the shared globals
 * and calls the provider, from the GUI thread or from a job's thread, while a timer plays the
 * user. That timer has to run before the provider is called, because the call returns only once
 * the dialog is answered.
 */
#include "core/session/globals.h"
#include "support/testmain.h"
#include "support/windowlook.h"
#include "widgets/services/serverpassworddialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace t4e;

// Qt Test keeps table cells as QVariant, so the enum needs a metatype before it can be a column
// type.
Q_DECLARE_METATYPE(t4e::Language)

namespace {

// The expected questions in the data table spell out these four values, so a change here has to be
// made there too.
const ServerLogin kLogin{u"dbserver.office"_s, u"5432"_s, u"office1"_s, u"office1db"_s};

// A missing label and an empty one both give an empty string, so the row without a refusal accepts
// either.
QString labelText(const QWidget &dialog, const QString &name)
{
    const auto *label = dialog.findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

} // namespace

// The desktop's question for a server password: the server and the user
// named, the server's reason after a refusal, a masked entry, in the
// interface language; the answer reaches a job waiting on another thread.
class TestServerPasswordDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void dialogNamesTheLoginAndMasks_data();
    void dialogNamesTheLoginAndMasks();
    void providerAnswers_data();
    void providerAnswers();
};

// Qt Test runs this after every data row, so a French row leaves no language behind in the shared
// globals for the next one.
void TestServerPasswordDialog::cleanup()
{
    SharedGlobals::instance().update([](Globals &g) { g.languageIsFrench = false; });
}

void TestServerPasswordDialog::dialogNamesTheLoginAndMasks_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("refusalLine");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("English, first question")
        << Language::English << QString() << u"PostgreSQL password"_s
        << u"The PostgreSQL server dbserver.office (port 5432) asks for the password of the user office1 for "
           u"the database office1db."_s
        << QString() << u"Cancel"_s;
    QTest::newRow("French, after a refusal")
        << Language::French << u"password authentication failed for user \"office1\""_s
        << u"Mot de passe PostgreSQL"_s
        << u"Le serveur PostgreSQL dbserver.office (port 5432) demande le mot de passe de l'utilisateur "
           u"office1 "
           u"pour la base office1db."_s
        << u"Le serveur a refusé le dernier mot de passe : password authentication failed for user "
           u"\"office1\""_s
        << u"Annuler"_s;
}

void TestServerPasswordDialog::dialogNamesTheLoginAndMasks()
{
    QFETCH(Language, language);
    QFETCH(QString, refusal);
    QFETCH(QString, title);
    QFETCH(QString, question);
    QFETCH(QString, refusalLine);
    QFETCH(QString, cancel);
    ServerPasswordDialog dialog(kLogin, refusal, language);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(labelText(dialog, u"question"_s), question);
    QCOMPARE(labelText(dialog, u"refusal"_s), refusalLine);
    QCOMPARE(dialog.cancelButton()->text(), cancel);
    QCOMPARE(dialog.entry()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(dialog.entry(), u"s3cret"_s);
    test::saveLook(dialog, u"serverpassword-"_s + (language == Language::French ? u"fr"_s : u"en"_s));
    // Nothing on the dialog shows what was typed.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        QVERIFY(!label->text().contains(u"s3cret"_s));
    // The dialog is never run with exec() here; clicking OK is enough to set the result and leave
    // the password readable.
    dialog.okButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.password(), u"s3cret"_s);
}

void TestServerPasswordDialog::providerAnswers_data()
{
    QTest::addColumn<bool>("fromJob");
    QTest::addColumn<bool>("french");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("GUI thread, OK, English") << false << false << false;
    QTest::newRow("GUI thread, Cancel, French") << false << true << true;
    QTest::newRow("job's thread, OK, French") << true << true << false;
    QTest::newRow("job's thread, Cancel, English") << true << false << true;
}

void TestServerPasswordDialog::providerAnswers()
{
    QFETCH(bool, fromJob);
    QFETCH(bool, french);
    QFETCH(bool, cancelled);
    // Set before the provider exists, since the language reaches it through the globals and not as
    // an argument.
    SharedGlobals::instance().update([french](Globals &g) { g.languageIsFrench = french; });
    DialogPasswordProvider provider;
    QCOMPARE(provider.language(), french ? Language::French : Language::English);

    QString shownTitle;
    QTimer answer;
    // The provider's call blocks this function, so the answer has to come from a timer that fires
    // inside the event loop. It polls every 10 ms because the dialog appears at an unknown moment.
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<ServerPasswordDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before typing, so that no later tick types into the dialog a second time.
        answer.stop();
        shownTitle = dialog->windowTitle();
        // Typed in the Cancel rows as well: they expect nullopt, which shows that cancelling
        // discards text already entered.
        QTest::keyClicks(dialog->entry(), u"typed"_s);
        (cancelled ? dialog->cancelButton() : dialog->okButton())->click();
    });
    answer.start();

    std::optional<QString> given;
    if (fromJob) {
        bool done = false;
        // The job writes to a local of this function by reference, so this function must not read
        // it until the job has finished.
        QThread *job = QThread::create([&] { given = provider.password(kLogin, {}); });
        // With this object as context the lambda runs on the GUI thread, so the flag is written
        // and read on one thread.
        connect(job, &QThread::finished, this, [&] { done = true; });
        job->start();
        // Keeps processing events while it waits; a plain wait() would stop the GUI thread from
        // showing the dialog the job is waiting for.
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        delete job;
    } else {
        given = provider.password(kLogin, {});
    }
    // The title stays empty if the timer never met a dialog, so this also proves that one was
    // shown.
    QCOMPARE(shownTitle, french ? u"Mot de passe PostgreSQL"_s : u"PostgreSQL password"_s);
    QCOMPARE(given, cancelled ? std::nullopt : std::optional<QString>(u"typed"_s));
}

T4E_TEST_MAIN(TestServerPasswordDialog)
#include "tst_serverpassworddialog.moc"
