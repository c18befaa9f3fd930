#pragma once

#include "core/forms/formrequest.h"
#include "core/store/record.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace t4e {

class EntryForm;

// A list's form, run for one request; `done` gets its result when it ends.
//
// A delete asks first (message 11) and, once confirmed, is done by the form
// at once, without showing it; `done` is called before this returns. The
// other requests show the form: in the MDI area of the list's subwindow when
// the list lives in one, else as a window of its own, under `procedure` in
// the window-position file, and return at once. The list is disabled until
// the form ends, so that it starts no second form; the frame and the other
// windows, other lists' forms among them, stay usable and end on their own.
// Closing the list meanwhile closes the form first (Cancel, which may ask and
// be refused); the list's window is destroyed only after `done` has run.
void runListForm(std::unique_ptr<EntryForm> form, FormRequest request,
                 const std::optional<Record> &highlighted, QWidget *list, const QString &procedure,
                 FormDone done);

// The window of a list's form or of another of its procedures, shown the
// same way: `connectEnd` connects what ends the window (a signal of the
// content) to the function it is given; the window also ends when its
// content is destroyed. `onEnded` then reads the content (still alive when
// it ended by the signal), and the window goes.
void runBesideList(std::unique_ptr<QWidget> content, QWidget *list, const QString &procedure,
                   const std::function<void(const std::function<void()> &end)> &connectEnd,
                   std::function<void()> onEnded = {});

// Destroys at once the window shown beside `list`, if one is, without
// reading it: a list destroyed while its form is open (the frame closing
// down) takes the form with it, for the form reads through the list's
// session, which goes with the list.
void destroyWindowBesideList(QWidget *list);

} // namespace t4e
