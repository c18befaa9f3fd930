#pragma once

#include "core/forms/lookupchoice.h"

#include <QWidget>
#include <optional>

class QCompleter;
class QLabel;
class QLineEdit;
class QToolButton;

namespace t4e {

// An entry for a code kept in a lookup list (a province, a country), with
// a button beside it. A typed code that matches a row takes that row; an
// unmatched code, or the button, opens the chooser; the entry is filled
// from a row only when the chooser ends with one. Until then the entry
// keeps the row it had. Tab, Enter and the button take the typed code
// before they do anything else; the completion list closes then, and
// whenever the entry loses its focus, hides or moves with its window.
class LookupEntry : public QWidget
{
    Q_OBJECT

public:
    explicit LookupEntry(int width, QWidget *parent = nullptr);
    ~LookupEntry() override;

    void setMatcher(LookupMatcher matcher) { m_matcher = std::move(matcher); }
    void setChooser(LookupChooser chooser) { m_chooser = std::move(chooser); }
    // Completion of what is typed, from the rows' codes or descriptions.
    void setCompleter(QCompleter *completer);

    QLineEdit *editor() const { return m_editor; }
    QToolButton *button() const { return m_button; }
    QLabel *descriptionLabel() const { return m_description; }

    const std::optional<LookupChoice> &choice() const { return m_choice; }
    void setChoice(const LookupChoice &choice);

    // The typed code: a matching row, or the chooser. True when the entry
    // then holds a row for that text.
    bool acceptTyped();
    // The button: the chooser, from the typed text.
    bool choose();

signals:
    void chosen(const t4e::LookupChoice &choice);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool take(const std::optional<LookupChoice> &choice);
    bool hasPendingText() const;
    void closeCompletions();
    void followWindow();

    QLineEdit *m_editor;
    QToolButton *m_button;
    QLabel *m_description;
    LookupMatcher m_matcher;
    LookupChooser m_chooser;
    std::optional<LookupChoice> m_choice;
    bool m_choosing = false;
    bool m_typed = false;
};

} // namespace t4e
