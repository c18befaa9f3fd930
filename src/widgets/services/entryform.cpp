/*
 * Runs an entry form over one record: binds editors to its fields, shows it, checks what the user
 * enters and writes it. Typing marks a binding dirty; acceptField() moves the value into the
 * session's working record when the user leaves the field, at once for a choice or check box, and
 * for all fields on accept(). Editors are bound before start(), which sets their read-only state
 * and fills them. A successful accept() or cancel() ends in finish(), which keeps the last record,
 * drops the session and closes the window.
 */
#include "widgets/services/entryform.h"

#include "core/forms/dittomemory.h"
#include "core/forms/formsession.h"
#include "core/session/globals.h"
#include "core/store/recordrules.h"
#include "core/store/recordstore.h"
#include "widgets/services/dropdownlist.h"
#include "widgets/services/textfieldvalidator.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

const BilingualText kEntryErrorTitle{u"Entry Error"_s, u"Erreur de saisie"_s};
const BilingualText kDoesNotFit{u"This value does not fit the field."_s,
                                u"Cette valeur ne tient pas dans le champ."_s};

// The focus reasons that count as the user moving on. Pop-ups and window changes are left out, so
// a context menu does not check a half-typed field; so is OtherFocusReason, with which refuse()
// sends the cursor back.
bool leavesByUser(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
}

bool hasDigit(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); });
}

} // namespace

EntryForm::EntryForm(RecordStore &store, FileLabel label, QString formType, QWidget *parent)
    : QWidget(parent), m_store(store), m_label(label), m_formType(std::move(formType)),
      m_language(globals().language()), m_body(new QWidget(this)), m_ok(new QPushButton(u"OK"_s, this)),
      m_cancel(new QPushButton(BilingualText{u"Cancel"_s, u"Annuler"_s}.in(m_language), this))
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_body);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
}

EntryForm::~EntryForm()
{
    // The editors outlive this part of the form by a little: their last
    // focus and key events must not reach it.
    for (Binding &binding : m_bindings) {
        binding.widget->removeEventFilter(this);
        // The slots search m_bindings, which is destroyed before the QWidget base deletes the
        // child editors.
        binding.widget->disconnect(this);
    }
}

QLineEdit *EntryForm::bindField(int field, QStringView picture, EntryOptions options)
{
    const FieldDef &def = layoutOf(m_label).fields.at(std::size_t(field));
    const auto format = FieldFormat::make(def, picture, options);
    Q_ASSERT_X(format, "EntryForm::bindField", "the picture does not suit the field");
    if (!format)
        return nullptr;

    auto *editor = new QLineEdit(m_body);
    switch (format->kind()) {
    case FieldFormat::Kind::Text:
        // No maximum length of the line edit: it would cut a pasted text,
        // where the validator refuses it whole and says why.
        editor->setValidator(new TextFieldValidator(format->textRules(), options.upperCase, editor));
        break;
    case FieldFormat::Kind::Amount:
    case FieldFormat::Kind::WholeNumber:
        editor->setValidator(new NumberCharactersValidator(editor));
        editor->setAlignment(Qt::AlignRight);
        break;
    case FieldFormat::Kind::Pattern:
        editor->setInputMask(format->inputMask());
        break;
    }
    addBinding(Binding{.field = field, .widget = editor, .format = format, .line = editor});
    // textEdited reports the user's edits but not setText(), so showing a value neither marks the
    // field dirty nor runs this again from showPatternMask().
    connect(editor, &QLineEdit::textEdited, this, [this, editor] {
        Binding *binding = bindingOf(editor);
        if (!binding)
            return;
        binding->dirty = true;
        // Pasted through the Edit menu into a field blank for zero, which has
        // no mask until a key is typed: the digits take their places now.
        if (!editor->text().isEmpty())
            showPatternMask(*binding, true);
    });
    connect(editor, &QLineEdit::inputRejected, this, [this, editor] {
        if (Binding *binding = bindingOf(editor))
            showRefusedKey(*binding);
    });
    return editor;
}

// The values run parallel to the choices: choice 2 of the list stands for values.at(1). The two
// lengths must match, because readValue() indexes by the choice number.
DropDownList *EntryForm::bindChoice(int field, QStringView choices, const QList<Record::Value> &values)
{
    auto *list = new DropDownList(choices, m_body);
    Q_ASSERT_X(list->count() == values.size(), "EntryForm::bindChoice", "one value per choice");
    addBinding(Binding{.field = field, .widget = list, .list = list, .values = values});
    connect(list, &DropDownList::choiceAccepted, this, [this, list] { acceptAtOnce(list); });
    return list;
}

QCheckBox *EntryForm::bindCheck(int field, const QString &text)
{
    auto *check = new QCheckBox(text, m_body);
    addBinding(Binding{.field = field, .widget = check, .check = check});
    // clicked, unlike toggled, is not emitted by setChecked(), so showing a record does not accept
    // the field.
    connect(check, &QCheckBox::clicked, this, [this, check] { acceptAtOnce(check); });
    return check;
}

QPlainTextEdit *EntryForm::bindMemo(int field)
{
    const FieldDef &def = layoutOf(m_label).fields.at(std::size_t(field));
    auto *memo = new QPlainTextEdit(m_body);
    memo->setTabChangesFocus(true);
    addBinding(Binding{.field = field,
                       .widget = memo,
                       .format = FieldFormat::make(def, {}, {.multiLine = true}),
                       .memo = memo});
    // textChanged also fires on setPlainText(), unlike a line edit's textEdited, so m_showing
    // marks the form's own writes.
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
        Binding *binding = bindingOf(memo);
        if (binding && !m_showing)
            binding->dirty = true;
    });
    return memo;
}

// Does nothing before start() has made a session, after the form has finished, or while accept()
// is running.
void EntryForm::acceptAtOnce(QObject *editor)
{
    Binding *binding = bindingOf(editor);
    if (!binding || !m_session || m_outcome != FormOutcome::Open || m_busy)
        return;
    binding->dirty = true;
    if (auto failure = acceptField(*binding))
        refuse(*failure, binding);
}

void EntryForm::addBinding(Binding binding)
{
    if (!m_bindings.empty())
        setTabOrder(m_bindings.back().widget, binding.widget);
    setTabOrder(binding.widget, m_ok);
    binding.widget->installEventFilter(this);
    m_bindings.push_back(std::move(binding));
}

void EntryForm::addRow(const BilingualText &prompt, QWidget *editor)
{
    // The layout is made with the first row and takes over m_body, so a form using addRow() must
    // not give m_body a layout of its own.
    if (!m_rows)
        m_rows = new QFormLayout(m_body);
    auto *label = new QLabel(prompt.in(m_language), m_body);
    label->setBuddy(editor);
    m_rows->addRow(label, editor);
}

// The field must be bound first: a hook for an unbound field is dropped without a sign.
void EntryForm::setFieldHook(int field, FieldHook hook)
{
    if (Binding *binding = bindingOfField(field))
        binding->hook = std::move(hook);
}

// Opens the form for one request. False means that it has already finished as Cancelled, with
// finished() emitted before start() returns, so connect to that signal first.
bool EntryForm::start(FormRequest request, const std::optional<Record> &record)
{
    m_request = request;
    setWindowTitle(m_titles.of(request).in(m_language));
    if (!m_served.serves(request)) {
        MessageService::instance().raise(refusedRequestMessage(request));
        finish(FormOutcome::Cancelled);
        return false;
    }
    m_session = std::make_unique<FormSession>(m_store, m_label, request);
    if (m_companion)
        m_session->setCompanion(*m_companion);
    if (!m_session->begin(record, globals().currentTaxYear)) {
        finish(FormOutcome::Cancelled);
        return false;
    }
    // Set once begin() has succeeded: accept(), cancel() and the field handlers act only while the
    // outcome is Open.
    m_outcome = FormOutcome::Open;
    if (m_prepare) {
        m_prepare(m_session->working());
        m_session->markOpened();
    }
    const bool editable = request == FormRequest::Insert || request == FormRequest::Change;
    for (Binding &binding : m_bindings) {
        // Read-only line edits and memos still let their text be selected and copied; lists and
        // check boxes have no such mode and are disabled.
        if (binding.line)
            binding.line->setReadOnly(!editable);
        else if (binding.memo)
            binding.memo->setReadOnly(!editable);
        else
            binding.widget->setEnabled(editable);
    }
    showAll();
    if (!m_bindings.empty())
        m_bindings.front().widget->setFocus(Qt::OtherFocusReason);
    return true;
}

// Reads the session's working record while there is one, then the copy that finish() kept, so a
// caller can still fetch the record after the form has closed.
const Record &EntryForm::record() const
{
    return m_session ? m_session->working() : *m_final;
}

Record &EntryForm::record()
{
    return m_session ? m_session->working() : *m_final;
}

QLineEdit *EntryForm::editorFor(int field) const
{
    for (const Binding &binding : m_bindings) {
        if (binding.field == field)
            return binding.line;
    }
    return nullptr;
}

QWidget *EntryForm::widgetFor(int field) const
{
    for (const Binding &binding : m_bindings) {
        if (binding.field == field)
            return binding.widget;
    }
    return nullptr;
}

EntryForm::Binding *EntryForm::bindingOf(const QObject *editor)
{
    for (Binding &binding : m_bindings) {
        if (binding.widget == editor)
            return &binding;
    }
    return nullptr;
}

EntryForm::Binding *EntryForm::bindingOfField(int field)
{
    for (Binding &binding : m_bindings) {
        if (binding.field == field)
            return &binding;
    }
    return nullptr;
}

// Puts a value into the editor without touching the record or the dirty flag; the overload without
// a value shows the working record's and clears the flag.
void EntryForm::showValue(Binding &binding, const Record::Value &value)
{
    if (binding.line) {
        const QString text = binding.format->display(value);
        showPatternMask(binding, !text.isEmpty());
        binding.line->setText(text);
        binding.line->setCursorPosition(0);
    } else if (binding.memo) {
        const QScopedValueRollback showing(m_showing, true);
        binding.memo->setPlainText(binding.format->display(value));
    } else if (binding.check) {
        binding.check->setChecked(std::get<qint64>(value) != 0);
    } else {
        // A stored value that is none of the choices shows no choice.
        const qsizetype index = binding.values.indexOf(value);
        binding.list->setCurrentIndex(int(index));
    }
}

void EntryForm::showPatternMask(Binding &binding, bool shown)
{
    // The mask shows the picture's separators even when no digit is typed:
    // a pattern field shows it only once a key is typed into it or while it
    // holds a number, so that blank for zero is blank, with the cursor too.
    if (!binding.line || binding.format->kind() != FieldFormat::Kind::Pattern)
        return;
    const QString mask = shown ? binding.format->inputMask() : QString();
    // Without this return each key press in a pattern field would set the text again and move the
    // cursor.
    if (binding.line->inputMask() == mask)
        return;
    const QString text = binding.line->text();
    binding.line->setInputMask(mask);
    // Hiding the mask throws the text away, so callers either know the field is blank or set its
    // text afterwards.
    if (!shown) {
        binding.line->clear(); // its separators without a digit
        return;
    }
    binding.line->setText(text); // digits set without the mask take their places
    if (text.isEmpty())
        binding.line->setCursorPosition(0);
}

// Decides whether a field goes blank when it is left. With a picture that is blank for zero, "0"
// has a digit, reads as 0 and displays as an empty text, so the answer is yes.
bool EntryForm::showsBlankWhenLeft(const Binding &binding) const
{
    // A "0" left for OK or another tab is accepted only later, but shows as
    // the zero it is now.
    const QString text = binding.line->displayText();
    if (!hasDigit(text))
        return true;
    if (binding.format->kind() != FieldFormat::Kind::Pattern)
        return false;
    const FieldEntry entry = binding.format->read(text);
    return entry.value && binding.format->display(*entry.value).isEmpty();
}

void EntryForm::showValue(Binding &binding)
{
    showValue(binding, m_session->working().value(binding.field));
    binding.dirty = false;
}

void EntryForm::showAll()
{
    for (Binding &binding : m_bindings)
        showValue(binding);
}

std::optional<FieldFailure> EntryForm::readValue(const Binding &binding, Record::Value &value) const
{
    if (binding.list) {
        const int choice = binding.list->choice();
        // No choice made: the field keeps what it holds.
        value = choice > 0 ? binding.values.at(choice - 1) : m_session->working().value(binding.field);
        return std::nullopt;
    }
    if (binding.check) {
        value = qint64(binding.check->isChecked() ? 1 : 0);
        return std::nullopt;
    }
    if (binding.memo) {
        const FieldEntry entry = binding.format->read(binding.memo->toPlainText());
        if (!entry.value)
            return FieldFailure::ownText(kEntryErrorTitle, entry.refusal);
        value = *entry.value;
        return std::nullopt;
    }
    // text() leaves out a mask's unfilled places, which would close up the digits around a gap;
    // displayText() keeps the gap for read() to judge.
    const bool pattern = binding.format->kind() == FieldFormat::Kind::Pattern;
    const FieldEntry entry =
        binding.format->read(pattern ? binding.line->displayText() : binding.line->text());
    if (!entry.value)
        return FieldFailure::ownText(kEntryErrorTitle, entry.refusal);
    value = *entry.value;
    return std::nullopt;
}

// Takes one field from its editor into the working record. The value is stored before the checks
// because they look at the whole record, so a refused one stays there with dirty not cleared;
// accept() checks the field again before it commits.
std::optional<FieldFailure> EntryForm::acceptField(Binding &binding)
{
    if (binding.line && !binding.line->text().isEmpty())
        showPatternMask(binding, true);
    Record &record = m_session->working();
    Record::Value value = record.value(binding.field);
    if (auto failure = readValue(binding, value))
        return failure;
    const Record before = record;
    if (!storeValue(record, binding.field, value))
        return FieldFailure::ownText(kEntryErrorTitle, kDoesNotFit);
    // The file's own check of this field (a range, a list of values).
    if (const auto check = checkRecord(record); check && check->field == binding.field)
        return FieldFailure::standard(check->message, {.field = check->fieldName, .message = check->detail});
    if (binding.hook) {
        if (auto failure = binding.hook(record, binding.field))
            return failure;
    }
    binding.dirty = false;
    // A pattern field shows the number it took: "0" typed is blank.
    if (binding.line && binding.format->kind() == FieldFormat::Kind::Pattern)
        showValue(binding);
    showChangedSince(before, &binding);
    return std::nullopt;
}

// Replaces what is typed in the fields whose values differ from `before`. The accepted field is
// left out, since showing it again would send its cursor to the start.
void EntryForm::showChangedSince(const Record &before, const Binding *accepted)
{
    // A check may have set other fields (derived values): show them again.
    const Record &record = m_session->working();
    for (Binding &other : m_bindings) {
        if (&other != accepted && before.value(other.field) != record.value(other.field))
            showValue(other);
    }
}

void EntryForm::refuse(const FieldFailure &failure, Binding *binding)
{
    failure.show(m_language);
    if (binding)
        binding->widget->setFocus(Qt::OtherFocusReason);
}

// Accepts the bound fields in their order, runs the completion check over the whole record, then
// commits. True only when the record was written; otherwise the form stays open.
bool EntryForm::accept()
{
    if (m_outcome != FormOutcome::Open || !m_session || m_busy)
        return false;
    m_busy = true;
    // m_busy blocks a second accept(), a cancel() and field acceptance while a message is up. It
    // is reset after finish() has emitted finished(), so a slot must not delete the form directly,
    // but use deleteLater().
    const auto done = qScopeGuard([this] { m_busy = false; });

    if (m_request == FormRequest::Insert || m_request == FormRequest::Change) {
        for (Binding &binding : m_bindings) {
            if (auto failure = acceptField(binding)) {
                refuse(*failure, &binding);
                return false;
            }
        }
        if (m_completion) {
            const Record before = m_session->working();
            auto failure = m_completion(m_session->working());
            showChangedSince(before, nullptr); // also when it refuses: the form stays open
            if (failure) {
                refuse(*failure, bindingOfField(failure->field));
                return false;
            }
        }
    }

    switch (m_session->commit()) {
    case FormSession::Commit::Written:
        // Remembered before finish(), which resets the session this reads.
        if (m_request == FormRequest::Insert || m_request == FormRequest::Change)
            DittoMemory::instance().remember(m_formType, m_session->working());
        finish(FormOutcome::Completed);
        return true;
    case FormSession::Commit::Conflict:
        // The other station's values are shown; the ditto key brings back
        // the user's own, field by field.
        showAll();
        return false;
    case FormSession::Commit::Vanished:
    case FormSession::Commit::Failed:
        break;
    }
    return false;
}

// Typed text reaches the working record only through acceptField(), so the record's changes and
// the dirty flags must both be asked.
bool EntryForm::hasUnsavedEntries() const
{
    if (m_session && m_session->hasChanges())
        return true;
    for (const Binding &binding : m_bindings) {
        if (binding.dirty)
            return true;
    }
    return false;
}

// False while the form stays open because the user declined or accept() is still running. A
// request that edits nothing is cancelled without a question.
bool EntryForm::cancel()
{
    if (m_outcome != FormOutcome::Open || !m_session || m_busy)
        return false;
    const bool editable = m_request == FormRequest::Insert || m_request == FormRequest::Change;
    if (editable && hasUnsavedEntries() &&
        MessageService::instance().raise(MessageId::ConfirmCancel) != MessageButton::Yes)
        return false;
    m_session->cancel();
    finish(FormOutcome::Cancelled);
    return true;
}

// Ends the form. The outcome is set and the record copied before the signal, so that slots see the
// final state and a close from one of them passes closeEvent() without a question.
void EntryForm::finish(FormOutcome outcome)
{
    m_outcome = outcome;
    if (m_session) {
        m_final = m_session->working();
        m_session.reset();
    }
    emit finished(outcome);
    // closeEvent() got here through cancel() and is closing the window already.
    if (m_closing)
        return;
    if (auto *subwindow = qobject_cast<QMdiSubWindow *>(parentWidget()))
        subwindow->close();
    else
        close();
}

// An open form closes by way of cancel(), so the window's close button asks as Cancel does, and
// declining keeps the window open.
void EntryForm::closeEvent(QCloseEvent *event)
{
    m_closing = true;
    if (m_outcome == FormOutcome::Open && m_session && !cancel())
        event->ignore();
    else
        event->accept();
    m_closing = false;
}

// Fills the focused field with an earlier value: the user's own entry if the session kept one,
// otherwise what DittoMemory holds for this form type. Beeps when there is no value or the field
// cannot be edited.
bool EntryForm::recallPrevious()
{
    const bool editable = m_request == FormRequest::Insert || m_request == FormRequest::Change;
    Binding *binding = bindingOf(focusWidget());
    if (!binding || !editable || m_outcome != FormOutcome::Open || !m_session) {
        QApplication::beep();
        return false;
    }
    const auto &own = m_session->ownEntries();
    const std::optional<Record::Value> value =
        own ? std::optional<Record::Value>(own->value(binding->field))
            : DittoMemory::instance().value(m_formType, binding->field);
    if (!value) {
        QApplication::beep();
        return false;
    }
    showValue(*binding, *value);
    // Set by hand, since none of the editors' handlers marks a value that the form itself shows.
    binding->dirty = true;
    // A choice is taken as soon as it is made, a recalled one too.
    if (binding->list || binding->check) {
        if (auto failure = acceptField(*binding)) {
            refuse(*failure, binding);
            return false;
        }
    }
    return true;
}

bool EntryForm::handleToolbarCommand(ToolbarCommand command)
{
    if (command != ToolbarCommand::PreviousValue)
        return false;
    recallPrevious();
    return true;
}

// Takes only KeyPress and ShortcutOverride events, which are both QKeyEvent; the cast is
// unchecked. Ctrl must be the sole modifier besides the keypad flag: Ctrl+H matches, Ctrl+Shift+H
// does not.
bool EntryForm::isDittoKey(const QEvent *event) const
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::ControlModifier && (key->key() == Qt::Key_Apostrophe || key->key() == Qt::Key_H);
}

bool EntryForm::eventFilter(QObject *watched, QEvent *event)
{
    Binding *binding = bindingOf(watched);
    if (!binding)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepting the override makes Qt deliver the key as a KeyPress here instead of triggering
        // a menu shortcut with the same keys.
        if (isDittoKey(event)) {
            event->accept(); // ours, as a key press
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (isDittoKey(event)) {
            recallPrevious();
            return true;
        }
        showPatternMask(*binding, true); // typed before the field had the focus
        // In an empty pattern field the first digit goes first, wherever
        // a click left the cursor.
        if (binding->line && binding->format->kind() == FieldFormat::Kind::Pattern &&
            !hasDigit(binding->line->displayText()))
            binding->line->setCursorPosition(0);
        break;
    case QEvent::FocusIn:
        break; // a field blank for zero stays blank until a key is typed
    case QEvent::FocusOut: {
        // Leaving a field after typing accepts it, unless the user goes to
        // OK (which accepts every field) or Cancel (which writes nothing).
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *next = QApplication::focusWidget();
        // Qt moves the focus before it sends FocusOut, so focusWidget() is already the next
        // widget, or null when the focus leaves the application.
        const bool withinForm = next && isAncestorOf(next) && next != m_ok && next != m_cancel;
        if (binding->dirty && leavesByUser(reason) && withinForm && !m_busy && m_session &&
            m_outcome == FormOutcome::Open) {
            if (auto failure = acceptField(*binding)) {
                // After the focus change has ended, so that the cursor stays.
                const int field = binding->field;
                QMetaObject::invokeMethod(
                    this, [this, field, shown = *failure] { refuse(shown, bindingOfField(field)); },
                    Qt::QueuedConnection);
            }
        }
        if (binding->line && showsBlankWhenLeft(*binding))
            showPatternMask(*binding, false);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Explains a rejected key in a tooltip under the field. A text validator's own refusal() goes
// before the format's text; a reason without English text shows nothing.
void EntryForm::showRefusedKey(Binding &binding)
{
    if (!binding.line)
        return;
    BilingualText reason = binding.format->refusedKeyText();
    if (const auto *text = qobject_cast<const TextFieldValidator *>(binding.line->validator()))
        reason = text->refusal();
    if (reason.english.isEmpty())
        return;
    QToolTip::showText(binding.line->mapToGlobal(QPoint(0, binding.line->height())), reason.in(m_language),
                       binding.line);
}

} // namespace t4e
