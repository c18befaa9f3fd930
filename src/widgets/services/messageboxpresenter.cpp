/*
 * Turns a MessageRequest into a modal QMessageBox and the pressed button back into a
 * MessageButton. present() first makes sure it is on the GUI thread, calling itself there when a
 * worker asks, then fills the box through the mapping functions, runs it and translates the
 * answer. The mapping to Qt's buttons and the switch that maps back must stay in step, for an
 * answer that switch does not know becomes the request's default.
 */
#include "widgets/services/messageboxpresenter.h"

#include "core/session/languageswitch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    }
    // Reached by a value with no case above: the box then has no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton boxButton(MessageButton button)
{
    switch (button) {
    case MessageButton::Ok:
        return QMessageBox::Ok;
    case MessageButton::Yes:
        return QMessageBox::Yes;
    case MessageButton::No:
        return QMessageBox::No;
    case MessageButton::Cancel:
        return QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The standard button texts come with the regional settings of the language.
QString buttonText(MessageButton button, Language language)
{
    // Any language but French gets the English texts.
    const bool french = language == Language::French;
    switch (button) {
    case MessageButton::Ok:
        return u"OK"_s;
    case MessageButton::Yes:
        return french ? u"&Oui"_s : u"&Yes"_s;
    case MessageButton::No:
        return french ? u"&Non"_s : u"&No"_s;
    case MessageButton::Cancel:
        return french ? u"Annuler"_s : u"Cancel"_s;
    }
    return {};
}

} // namespace

MessageButton MessageBoxPresenter::present(const MessageRequest &request)
{
    // A job's pass on a worker thread raises its messages there: the box is
    // shown by the GUI thread while the worker waits for the answer.
    QCoreApplication *application = QCoreApplication::instance();
    // Widgets may live only on the GUI thread, and a blocking queued call from that thread to
    // itself would deadlock, so the threads are compared first.
    if (application && QThread::currentThread() != application->thread()) {
        MessageButton pressed = request.defaultButton;
        // `request` and `pressed` may be captured by reference because the call returns only after
        // the lambda has run. On the GUI thread the test above fails, so the inner present() goes
        // on to show the box.
        QMetaObject::invokeMethod(
            application, [this, &request, &pressed] { pressed = present(request); },
            Qt::BlockingQueuedConnection);
        return pressed;
    }

    QApplication::beep();

    QMessageBox box(boxIcon(request.icon), onOneLine(request.title), withLineBreaks(request.text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    const Language language = languageSettings().regionalSettings;
    for (qsizetype i = 0; i < request.buttons.size(); ++i) {
        const MessageButton button = request.buttons[i];
        // value() gives an empty string past the end of the list, so there may be fewer captions
        // than buttons: with Yes and No and the single caption "Print", the box shows "Print" and
        // the language's own text for No.
        const QString caption = request.buttonCaptions.value(i);
        box.addButton(boxButton(button))->setText(caption.isEmpty() ? buttonText(button, language) : caption);
    }
    // Added before the default is set, since setDefaultButton() finds only buttons the box already
    // has.
    if (request.buttons.isEmpty())
        box.addButton(QMessageBox::Ok);
    box.setDefaultButton(boxButton(request.defaultButton));
    // Escape answers No for a question, OK otherwise.
    if (request.buttons.contains(MessageButton::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (request.buttons.contains(MessageButton::No))
        box.setEscapeButton(QMessageBox::No);

    box.exec();
    // The box is asked for the standard button, not the text, so custom captions do not change the
    // answer.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return MessageButton::Yes;
    case QMessageBox::No:
        return MessageButton::No;
    case QMessageBox::Cancel:
        return MessageButton::Cancel;
    case QMessageBox::Ok:
        return MessageButton::Ok;
    default:
        return request.defaultButton;
    }
}

} // namespace t4e
