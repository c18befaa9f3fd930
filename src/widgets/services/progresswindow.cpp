/*
 * Runs a job through m_runner behind a window that shows how far it is and can stop it. run()
 * shows the window and returns when the job has ended; meanwhile progress arrives in show(), and
 * both the button and closing the window lead to requestCancel(). A cancel is only a request: the
 * window stays until the job itself returns.
 */
#include "widgets/services/progresswindow.h"

#include "core/session/globals.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

// m_runner is initialised after the widgets its callback writes to, and destroyed before the base
// class deletes them; keep that order of members.
ProgressWindow::ProgressWindow(const QString &title, QWidget *parent)
    : QWidget(parent), m_thermometer(new QProgressBar(this)), m_percent(new QLabel(this)),
      m_text(new QLabel(this)),
      m_cancel(new QPushButton(BilingualText{u"Cancel"_s, u"Annuler"_s}.in(globals().language()), this)),
      m_runner(this, [this](qint64 done, qint64 total, const QString &text) { show(done, total, text); })
{
    setWindowTitle(title);
    m_thermometer->setRange(0, 100);
    m_thermometer->setTextVisible(false);
    m_percent->setAlignment(Qt::AlignCenter);
    m_percent->setText(percentCompletedText(0));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_thermometer);
    layout->addWidget(m_percent);
    layout->addWidget(m_text);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::requestCancel);
}

ProgressWindow::~ProgressWindow() = default;

QString ProgressWindow::percentText(int percent) const
{
    return m_percentSuffix.isEmpty() ? percentCompletedText(percent)
                                     : QString::number(percent) + m_percentSuffix;
}

void ProgressWindow::setPercentSuffix(const QString &suffix)
{
    m_percentSuffix = suffix;
    // Redraws the last number at once: with 40 shown, the suffix "% Printed" gives "40% Printed"
    // without waiting for the next report.
    m_percent->setText(percentText(m_percentShown));
}

void ProgressWindow::show(qint64 done, qint64 total, const QString &text)
{
    m_percentShown = percentOf(done, total);
    m_thermometer->setValue(m_percentShown);
    m_percent->setText(percentText(m_percentShown));
    m_text->setText(text);
}

JobEnd ProgressWindow::run(const Job &job)
{
    // The end of an earlier run left the button disabled.
    m_cancel->setEnabled(true);
    // Qualified because the private show() with three arguments hides the inherited one.
    QWidget::show();
    const JobEnd end = m_runner.run(job);
    m_cancel->setEnabled(false);
    hide();
    return end;
}

void ProgressWindow::requestCancel()
{
    // m_asking keeps out a second request, such as another close of the window, that comes in
    // while the question is up.
    if (!m_runner.running() || m_asking || m_runner.cancelled())
        return;
    m_cancel->setEnabled(false);
    if (m_confirmCancel) {
        m_asking = true;
        m_runner.pause();
        const bool confirmed = m_confirmCancel();
        if (confirmed)
            m_runner.cancel();
        // Needed for either answer, as a paused job could not go on to see the cancel. It follows
        // cancel(), so that the job does not take another step first.
        m_runner.resume();
        m_asking = false;
        // Refused: the pass goes on where it was, and may be cancelled again.
        if (!confirmed)
            m_cancel->setEnabled(m_runner.running());
        return;
    }
    m_runner.cancel();
}

bool ProgressWindow::isCancelRequested() const
{
    // A cancel counts only while a job runs.
    return m_runner.running() && m_runner.cancelled();
}

void ProgressWindow::closeEvent(QCloseEvent *event)
{
    // Closing a running pass cancels it; the window goes when the job has stopped.
    if (m_runner.running()) {
        requestCancel();
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace t4e
