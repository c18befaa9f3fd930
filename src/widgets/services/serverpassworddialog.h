#pragma once

#include "core/base/language.h"
#include "core/store/serverpassword.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace t4e {

// The question for the password of a PostgreSQL login that libpq found
// none for: the server and the user named, the server's reason when the
// last password was refused, a masked entry, OK and Cancel, in `language`.
class ServerPasswordDialog : public QDialog
{
    Q_OBJECT

public:
    ServerPasswordDialog(const ServerLogin &login, const QString &refusal, Language language,
                         QWidget *parent = nullptr);

    QString password() const;

    QLineEdit *entry() const { return m_entry; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QLineEdit *m_entry = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The desktop's provider: the dialog above, shown on the GUI thread (a job
// on another thread waits for the answer), in the interface language.
class DialogPasswordProvider final : public ServerPasswordProvider
{
public:
    std::optional<QString> password(const ServerLogin &login, const QString &refusal) override;
    Language language() const override;
};

} // namespace t4e
