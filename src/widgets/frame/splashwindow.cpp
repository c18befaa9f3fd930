/*
 * Shows the start window and reports its end once. showEvent centres it and starts the countdown;
 * the timeout, a click or losing activation leads to close(), and closeEvent stops the timer and
 * emits closed(), while WA_DeleteOnClose sees to the deletion.
 */
#include "widgets/frame/splashwindow.h"

#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

SplashWindow::SplashWindow(QWidget *parent, std::chrono::milliseconds timeout)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_timeout(timeout)
{
    setObjectName(u"splash"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);

    auto *title = new QLabel(u"T4E - 2008"_s, this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 2.0);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    auto *subtitle = new QLabel(u"Statement of Employment Insurance and Other Benefits\n"
                                u"État des prestations d'assurance-emploi et autres prestations"_s,
                                this);
    subtitle->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(subtitle);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::close);
}

void SplashWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred over the frame, or the screen when there is none.
    const QRect over = parentWidget() ? parentWidget()->frameGeometry() : screen()->availableGeometry();
    // rect().center() is the distance from the corner to the middle: for a 300 x 200 window it is
    // (149, 99), so a centre at (500, 400) puts the corner at (351, 301).
    move(over.center() - rect().center());
    // A further show event does not restart a countdown already running.
    if (!m_timer.isActive())
        m_timer.start(m_timeout);
    activateWindow();
}

void SplashWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    m_timer.stop();
    // Deletion is deferred, so another close event could still arrive; the flag keeps the signal
    // from going out twice.
    if (!m_closed) {
        m_closed = true;
        emit closed();
    }
}

void SplashWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        close();
    else
        QWidget::mousePressEvent(event);
}

void SplashWindow::mouseDoubleClickEvent(QMouseEvent *)
{
    close();
}

// The close is queued so that it runs after the deactivation has been handled, not in the middle
// of it.
bool SplashWindow::event(QEvent *event)
{
    // Losing the focus: another window (the frame, another program) became
    // active.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return QWidget::event(event);
}

} // namespace t4e
