#include "ui/lookupentry.h"

#include "ui/textfieldvalidator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace t4e {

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
    connect(m_button, &QToolButton::clicked, this, [this] { choose(); });
    // Typed, not set: the validator's capitals clear the line edit's own
    // modified flag, so the entry keeps its own.
    connect(m_editor, &QLineEdit::textEdited, this, [this] { m_typed = true; });
    connect(m_editor, &QLineEdit::editingFinished, this, [this] {
        if (m_typed)
            acceptTyped();
    });
}

LookupEntry::~LookupEntry()
{
    // The editor loses its focus while the window goes, which must not
    // reach this half-destroyed entry.
    m_editor->disconnect(this);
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
