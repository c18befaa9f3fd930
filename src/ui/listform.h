#pragma once

#include "data/record.h"
#include "ui/formrequest.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QEventLoop;
class QWidget;

namespace t4e {

class EntryForm;

// A list's form, run for one request and waited for; what a list's
// FormFunction returns.
//
// A delete asks first (message 11) and, once confirmed, is done by the form
// at once, without showing it. The other requests show the form: in the MDI
// area of the list's subwindow when the list lives in one, else as a window
// of its own, under `procedure` in the window-position file. The list is
// disabled until the form ends, so that it starts no second form; the frame
// and the other windows stay usable. Closing the list meanwhile closes the
// form first (Cancel, which may ask and be refused); the list's window is
// destroyed only after the form has ended.
FormResult runListForm(std::unique_ptr<EntryForm> form, FormRequest request,
                       const std::optional<Record> &highlighted, QWidget *list, const QString &procedure);

// The window of a list's form or of another of its procedures, shown and
// waited for the same way: `endsLoop` connects what ends the wait to the
// loop's quit(); the wait also ends when the content is destroyed.
// `onEnded` then reads the content (still alive), and the window goes.
void runBesideList(std::unique_ptr<QWidget> content, QWidget *list, const QString &procedure,
                   const std::function<void(QEventLoop &loop)> &endsLoop,
                   const std::function<void()> &onEnded = {});

} // namespace t4e
