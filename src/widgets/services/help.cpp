/*
 * Opens the shared help window on a topic, the contents, the index or the search, and ties topics
 * to windows. A topic is kept as a dynamic property of its window, where both the F1 filter and
 * the walk in helpTopicOf() read it.
 */
#include "widgets/services/help.h"

#include "widgets/services/helpwindow.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr const char *topicProperty = "t4eHelpTopic";

HelpWindow *presentedWindow()
{
    HelpWindow *window = HelpWindow::shared();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// F1 reaches a window's filter only when no widget inside it used the key;
// the key travels outwards, so the innermost window with a topic answers
// first and the key goes no further.
class HelpKeyFilter : public QObject
{
public:
    // One filter serves every window, since it holds no state: the topic comes from the window
    // being watched.
    static HelpKeyFilter *instance()
    {
        static HelpKeyFilter filter;
        return &filter;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        const QString topic = watched->property(topicProperty).toString();
        // Left unhandled, the key goes on to the parent widget, whose own topic may answer.
        if (topic.isEmpty())
            return false;
        openHelpTopic(topic);
        return true;
    }
};

} // namespace

void openHelpTopic(QStringView topic)
{
    presentedWindow()->showTopic(topic);
}

void openHelpContents()
{
    presentedWindow()->showContents();
}

void openHelpIndex()
{
    presentedWindow()->showIndex();
}

void openHelpSearch()
{
    presentedWindow()->showSearch();
}

void setHelpTopic(QWidget *window, QStringView topic)
{
    if (!window)
        return;
    if (topic.isEmpty()) {
        // Setting an invalid QVariant removes a dynamic property altogether.
        window->setProperty(topicProperty, QVariant());
        window->removeEventFilter(HelpKeyFilter::instance());
        return;
    }
    window->setProperty(topicProperty, topic.toString());
    // Giving a window another topic leaves it with one registration of the filter, so one key
    // press opens one topic.
    window->removeEventFilter(HelpKeyFilter::instance());
    window->installEventFilter(HelpKeyFilter::instance());
}

QString helpTopicOf(const QWidget *widget)
{
    // The walk doesn't stop at window borders, so a dialog without a topic takes its parent's. A
    // null widget gives an empty topic.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QString topic = w->property(topicProperty).toString();
        if (!topic.isEmpty())
            return topic;
    }
    return {};
}

void openHelpFor(const QWidget *widget)
{
    const QString topic = helpTopicOf(widget);
    if (topic.isEmpty())
        openHelpContents();
    else
        openHelpTopic(topic);
}

} // namespace t4e
