#pragma once

#include "core/base/language.h"
#include "core/forms/fieldfailure.h"
#include "core/forms/fieldformat.h"
#include "core/forms/formrequest.h"
#include "core/forms/formsession.h"
#include "core/store/layouts.h"
#include "core/store/record.h"
#include "widgets/services/toolbarcommand.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace t4e {

class DropDownList;
class FormSession;
class RecordStore;

// The base of every entry form: fields bound to the record's fields
// through their pictures, a check per accepted field, OK and Cancel.
//
// A form is a child window of the frame (put into an MDI subwindow, or
// shown on its own), not a modal dialog: the list that opened it waits
// for finished(), while the frame and the other lists stay usable.
//
// A field is accepted when the user leaves it after typing, and again by
// OK, which accepts every field in tab order, stops at the first one that
// fails with the cursor in it, then runs the completion check, then
// writes. Cancel writes nothing (a new record's reserved number is given
// back) and asks first when something was changed. The ditto key (Ctrl+'
// or Ctrl+H, or the toolbar's previous-value button) recalls into the
// field with the cursor its value in the last record saved through a form
// of the same kind; after another station's change was shown instead of
// the user's, it recalls the user's own entry.
class EntryForm : public QWidget, public ToolbarTarget
{
    Q_OBJECT

public:
    // A check when a field is accepted; the record already holds the new
    // value and may be changed further (other fields are shown again).
    using FieldHook = std::function<std::optional<FieldFailure>(Record &record, int field)>;
    // The form's check at OK, after every field.
    using CompletionHook = std::function<std::optional<FieldFailure>(Record &record)>;
    // The form's own preparation of the record when it opens (new-record
    // defaults, corrections), before the fields show it.
    using PrepareHook = std::function<void(Record &record)>;

    // `formType` names the kind of form for the ditto values ("UpdatePayer").
    EntryForm(RecordStore &store, FileLabel label, QString formType, QWidget *parent = nullptr);
    ~EntryForm() override;

    void setTitles(const FormTitles &titles) { m_titles = titles; }
    void setServedRequests(ServedRequests served) { m_served = served; }

    // A line edit for a record field, in tab order after those bound
    // before it; laid out by the caller or with addRow().
    QLineEdit *bindField(int field, QStringView picture = {}, EntryOptions options = {});
    // A drop-down list for a record field: choice n (from 1) of `choices`
    // ("English|French") stores values[n - 1]. A choice is taken into the
    // record, and checked, as soon as the user picks it.
    DropDownList *bindChoice(int field, QStringView choices, const QList<Record::Value> &values);
    // A check box for a flag field (0 or 1), taken and checked as soon as
    // it is clicked.
    QCheckBox *bindCheck(int field, const QString &text);
    // A multi-line text for a text field (notes); Tab leaves it. Refused at
    // acceptance when longer than the field or not storable.
    QPlainTextEdit *bindMemo(int field);
    void addRow(const BilingualText &prompt, QWidget *editor);
    // The area above the buttons, for forms that lay out their own fields.
    QWidget *body() const { return m_body; }

    void setFieldHook(int field, FieldHook hook);
    void setCompletionHook(CompletionHook hook) { m_completion = std::move(hook); }
    // Runs in start(), once the record is read or numbered. What it changes
    // is no entry of the user's: Cancel does not ask about it (and writes
    // nothing), OK writes it with the rest.
    void setPrepareHook(PrepareHook hook) { m_prepare = std::move(hook); }
    // Another file's change that OK writes together with the record.
    void setCompanion(FormSession::Companion companion) { m_companion = std::move(companion); }

    // Opens the form on a request. An insert numbers a new record; the
    // other requests work on `record` as the caller read it. False (and the
    // form ended cancelled) when the form does not serve the request
    // (messages 23, 41, 14) or the record could not be prepared. A delete
    // does not ask again: the list has asked before opening the form. The
    // store must outlive the form.
    bool start(FormRequest request, const std::optional<Record> &record = std::nullopt);

    FileLabel label() const { return m_label; }
    FormRequest request() const { return m_request; }
    FormOutcome outcome() const { return m_outcome; }
    Language language() const { return m_language; }
    // The record as the form holds it: once completed, as it was written.
    const Record &record() const;
    Record &record();
    QLineEdit *editorFor(int field) const;
    QWidget *widgetFor(int field) const;
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    // OK and Cancel, as the buttons do them. True when the form ended.
    bool accept();
    bool cancel();
    // The ditto key on the field with the cursor. False when there is
    // nothing to recall there.
    bool recallPrevious();

    bool handleToolbarCommand(ToolbarCommand command) override;

signals:
    void finished(t4e::FormOutcome outcome);

protected:
    // The store the form reads and writes through (the list's session).
    RecordStore &store() const { return m_store; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // One bound field: a line edit or a multi-line text with its format, a
    // drop-down list with the value of each choice, or a check box.
    struct Binding
    {
        int field;
        QWidget *widget;
        std::optional<FieldFormat> format{};
        QLineEdit *line = nullptr;
        DropDownList *list = nullptr;
        QCheckBox *check = nullptr;
        QPlainTextEdit *memo = nullptr;
        QList<Record::Value> values{};
        FieldHook hook{};
        bool dirty = false; // changed by the user since it was last accepted
    };

    Binding *bindingOf(const QObject *editor);
    Binding *bindingOfField(int field);
    std::optional<FieldFailure> acceptField(Binding &binding);
    void refuse(const FieldFailure &failure, Binding *binding);
    void showChangedSince(const Record &before, const Binding *accepted);
    void addBinding(Binding binding);
    std::optional<FieldFailure> readValue(const Binding &binding, Record::Value &value) const;
    void showPatternMask(Binding &binding, bool shown);
    // Whether a field the cursor leaves shows blank: nothing typed, or zero
    // under a picture blank when zero.
    bool showsBlankWhenLeft(const Binding &binding) const;
    void showValue(Binding &binding, const Record::Value &value);
    void showValue(Binding &binding);
    void showAll();
    bool hasUnsavedEntries() const;
    void finish(FormOutcome outcome);
    void showRefusedKey(Binding &binding);
    void acceptAtOnce(QObject *editor);
    bool isDittoKey(const QEvent *event) const;

    RecordStore &m_store;
    FileLabel m_label;
    QString m_formType;
    FormTitles m_titles;
    ServedRequests m_served = ServedRequests::all();
    Language m_language;
    FormRequest m_request = FormRequest::View;
    FormOutcome m_outcome = FormOutcome::Open;
    std::unique_ptr<FormSession> m_session;
    std::optional<Record> m_final;
    std::vector<Binding> m_bindings;
    FieldHook m_noHook;
    CompletionHook m_completion;
    PrepareHook m_prepare;
    std::optional<FormSession::Companion> m_companion;
    QWidget *m_body;
    QFormLayout *m_rows = nullptr;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    bool m_busy = false;
    bool m_closing = false;
    bool m_showing = false; // a value is being shown, not typed
};

} // namespace t4e
