#include "widgets/services/lookupentry.h"

#include "widgets/services/textfieldvalidator.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

bool leavesTheEntry(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

LookupEntry::LookupEntry(int width, QWidget *parent)
    : QWidget(parent), m_editor(new QLineEdit(this)), m_button(new QToolButton(this)),
      m_description(new QLabel(this))
{
    m_editor->setValidator(new TextFieldValidator({width}, true, m_editor));
    m_button->setText(u"..."_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    layout->addWidget(m_button);
    layout->addWidget(m_description, 1);
    connect(m_button, &QToolButton::clicked, this, [this] {
        closeCompletions();
        // A code typed before the button is taken first, as leaving the
        // entry takes it; the chooser then opens on it.
        if (m_typed && m_matcher)
            take(m_matcher(m_editor->text().trimmed()));
        choose();
    });
    // Typed, not set: the validator's capitals clear the line edit's own
    // modified flag, so the entry keeps its own.
    connect(m_editor, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    connect(m_editor, &QLineEdit::editingFinished, this, [this] {
        if (m_typed)
            acceptTyped();
    });
    m_editor->installEventFilter(this);
}

LookupEntry::~LookupEntry()
{
    // The editor loses its focus while the window goes, which must not
    // reach this half-destroyed entry.
    m_editor->disconnect(this);
    m_editor->removeEventFilter(this);
    for (QWidget *outer = parentWidget(); outer; outer = outer->parentWidget())
        outer->removeEventFilter(this);
}

void LookupEntry::setCompleter(QCompleter *completer)
{
    m_editor->setCompleter(completer);
    // Installed again, so that this entry sees the editor's events before
    // the completer does: a focus-out it keeps from the editor while its
    // list shows would leave the typed code untaken.
    m_editor->installEventFilter(this);
}

void LookupEntry::closeCompletions()
{
    QCompleter *completer = m_editor->completer();
    if (completer && completer->popup()->isVisible())
        completer->popup()->hide();
}

void LookupEntry::followWindow()
{
    // The list is a window of its own at the place it opened: when the
    // entry moves with a widget around it, the list closes.
    for (QWidget *outer = parentWidget(); outer; outer = outer->parentWidget()) {
        outer->installEventFilter(this);
        if (outer->isWindow())
            break;
    }
}

bool LookupEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Hide)
            closeCompletions();
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        if (leavesTheEntry(static_cast<QKeyEvent *>(event)->key())) {
            closeCompletions();
            if (m_typed)
                acceptTyped();
        }
        break;
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            closeCompletions();
        break;
    case QEvent::Hide:
        closeCompletions();
        break;
    case QEvent::Show:
        followWindow();
        break;
    default:
        break;
    }
    return false;
}

void LookupEntry::setChoice(const LookupChoice &choice)
{
    m_choice = choice;
    m_editor->setText(choice.code);
    m_typed = false;
    m_description->setText(choice.description);
}

bool LookupEntry::take(const std::optional<LookupChoice> &choice)
{
    if (!choice)
        return false;
    setChoice(*choice);
    emit chosen(*choice);
    return true;
}

bool LookupEntry::acceptTyped()
{
    closeCompletions();
    const QString typed = m_editor->text().trimmed();
    m_typed = false;
    if (m_choice && typed.compare(m_choice->code, Qt::CaseInsensitive) == 0)
        return true;
    if (m_matcher && take(m_matcher(typed)))
        return true;
    return choose();
}

bool LookupEntry::choose()
{
    if (!m_chooser || m_choosing)
        return false;
    m_choosing = true;
    const std::optional<LookupChoice> picked = m_chooser(m_editor->text().trimmed());
    m_choosing = false;
    if (take(picked))
        return true;
    // No row chosen: the entry shows again the row it holds.
    m_editor->setText(m_choice ? m_choice->code : QString());
    m_typed = false;
    return false;
}

} // namespace t4e
