/*
 * Draws a caption as a link and handles mouse and keys itself; both end in open(), which calls
 * openWebAddress() and then emits opened().
 */
#include "widgets/services/linklabel.h"

#include "widgets/services/webaddress.h"

#include <QKeyEvent>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace t4e {

LinkLabel::LinkLabel(const QString &caption, const QUrl &url, QWidget *parent)
    : QLabel(parent), m_caption(caption), m_url(url)
{
    setTextFormat(Qt::RichText);
    // QLabel must not act on the link itself, as the event handlers below do so.
    setTextInteractionFlags(Qt::NoTextInteraction);
    // Escaped for HTML after the URL encoding: an "&" in the address becomes "&amp;" inside the
    // attribute.
    setText(u"<a href=\"%1\">%2</a>"_s.arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                           caption.toHtmlEscaped()));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(url.toString());
    setAccessibleName(caption);
}

bool LinkLabel::open()
{
    const bool done = openWebAddress(m_url);
    // Emitted whatever openWebAddress() answered.
    emit opened(m_url);
    return done;
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing the button outside the label gives up the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        open();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        open();
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

} // namespace t4e
