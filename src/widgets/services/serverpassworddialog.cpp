/*
 * Asks the user for a database password and hands it to the caller, or nothing on Cancel. For each
 * request DialogPasswordProvider::password() builds a new ServerPasswordDialog, runs it modally on
 * the GUI thread and reads the entry after OK; a call from another thread blocks until then. The
 * texts are English and French pairs, and the provider's language() picks which one is shown.
 */
#include "widgets/services/serverpassworddialog.h"

#include "core/session/globals.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

const BilingualText kTitle{u"PostgreSQL password"_s, u"Mot de passe PostgreSQL"_s};
const BilingualText kQuestion{
    u"The PostgreSQL server %1 (port %2) asks for the password of the user %3 for the database %4."_s,
    u"Le serveur PostgreSQL %1 (port %2) demande le mot de passe de l'utilisateur %3 pour la base %4."_s};
const BilingualText kRefused{u"The server refused the last password: %1"_s,
                             u"Le serveur a refusé le dernier mot de passe : %1"_s};
const BilingualText kKept{u"The password is kept in memory until the program ends; it is never written."_s,
                          u"Le mot de passe est gardé en mémoire jusqu'à la fin du programme ; il n'est "
                          u"jamais écrit."_s};
const BilingualText kLabel{u"&Password:"_s, u"&Mot de passe :"_s};
const BilingualText kOk{u"OK"_s, u"OK"_s};
const BilingualText kCancel{u"Cancel"_s, u"Annuler"_s};

// Plain text keeps a "<" in a server's message or a name from being read as markup. The label
// starts without a parent; the layout it is added to gives it to the dialog.
QLabel *wrappedLabel(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ServerPasswordDialog::ServerPasswordDialog(const ServerLogin &login, const QString &refusal,
                                           Language language, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"ServerPassword"_s);
    setWindowTitle(kTitle.in(language));
    auto *layout = new QVBoxLayout(this);
    // One arg() call fills the four markers in a single pass. A user named "a%4" is shown as such,
    // where chained calls would put the database name into it.
    layout->addWidget(wrappedLabel(
        kQuestion.in(language).arg(login.host, login.port, login.user, login.database), u"question"_s));
    if (!refusal.isEmpty())
        layout->addWidget(wrappedLabel(kRefused.in(language).arg(refusal), u"refusal"_s));

    m_entry = new QLineEdit;
    m_entry->setObjectName(u"passwordEntry"_s);
    m_entry->setEchoMode(QLineEdit::Password);
    m_entry->setMinimumWidth(m_entry->fontMetrics().averageCharWidth() * 30);
    auto *form = new QFormLayout;
    // The form layout makes the entry the label's buddy, so the letter after "&" reaches it: Alt+P
    // in English, Alt+M in French.
    form->addRow(kLabel.in(language), m_entry);
    layout->addLayout(form);
    layout->addWidget(wrappedLabel(kKept.in(language), u"kept"_s));

    m_ok = new QPushButton(kOk.in(language));
    // Enter in the entry then presses OK.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(kCancel.in(language));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // The wrapped labels would otherwise let the dialog shrink to a narrow column.
    setMinimumWidth(m_entry->fontMetrics().averageCharWidth() * 70);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString ServerPasswordDialog::password() const
{
    return m_entry->text();
}

std::optional<QString> DialogPasswordProvider::password(const ServerLogin &login, const QString &refusal)
{
    const Language shown = language();
    const auto ask = [&]() -> std::optional<QString> {
        ServerPasswordDialog dialog(login, refusal, shown, QApplication::activeWindow());
        // Cancel and an empty entry stay distinct: the first gives nullopt, an accepted empty
        // entry gives an empty string.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.password();
    };
    // The GUI thread must ask directly, because a blocking queued call to its own thread would
    // never return.
    if (QThread::currentThread() == qApp->thread())
        return ask();
    // A job's thread waits while the GUI thread asks.
    std::optional<QString> answer;
    // `answer` and `ask` are used by reference across threads; both outlive the lambda because
    // this call waits for it.
    QMetaObject::invokeMethod(
        qApp, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return answer;
}

Language DialogPasswordProvider::language() const
{
    return globals().language();
}

} // namespace t4e
