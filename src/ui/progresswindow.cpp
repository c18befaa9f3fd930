/*
 * Runs a job on a worker thread while a local event loop keeps the window responsive, so run()
 * returns only when the job has ended. Progress travels from the worker to the window as queued
 * calls, and a cancel request travels back as a flag the job has to poll. m_reporter is set only
 * during a run, and the cancel and close handling depend on it.
 */
#include "ui/progresswindow.h"

#include "app/globals.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>

using namespace Qt::StringLiterals;

namespace t4e {

// The job's side: called on the worker thread, it hands each step to the
// window's thread and reads the cancel flag the window sets.
class ProgressWindow::Reporter : public JobProgress
{
public:
    explicit Reporter(ProgressWindow *window) : m_window(window) {}

    void setTotal(qint64 total) override { m_total = total; }
    void advance(qint64 done, const QString &text) override
    {
        // Copied now, so that a queued step keeps the total it was reported with even if the job
        // sets another.
        const qint64 total = m_total;
        QPointer<ProgressWindow> window = m_window;
        QMetaObject::invokeMethod(
            m_window,
            [window, done, total, text] {
                if (window)
                    window->show(done, total, text);
            },
            Qt::QueuedConnection);
    }
    bool cancelled() const override { return m_cancelled; }

    void cancel() { m_cancelled = true; }

private:
    ProgressWindow *m_window;
    std::atomic<qint64> m_total{0};
    // Atomic because the window's thread sets it while the worker reads it.
    std::atomic<bool> m_cancelled{false};
};

ProgressWindow::ProgressWindow(const QString &title, QWidget *parent)
    : QWidget(parent), m_thermometer(new QProgressBar(this)), m_percent(new QLabel(this)),
      m_text(new QLabel(this)),
      m_cancel(new QPushButton(BilingualText{u"Cancel"_s, u"Annuler"_s}.in(globals().language()), this))
{
    setWindowTitle(title);
    m_thermometer->setRange(0, 100);
    m_thermometer->setTextVisible(false);
    m_percent->setAlignment(Qt::AlignCenter);
    m_percent->setText(u"0%"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_thermometer);
    layout->addWidget(m_percent);
    layout->addWidget(m_text);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::requestCancel);
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::show(qint64 done, qint64 total, const QString &text)
{
    const int percent = percentOf(done, total);
    m_thermometer->setValue(percent);
    m_percent->setText(u"%1%"_s.arg(percent));
    m_text->setText(text);
}

JobEnd ProgressWindow::run(const Job &job)
{
    Reporter reporter(this);
    m_reporter = &reporter;
    m_cancel->setEnabled(true);
    // Qualified because the show() with progress arguments hides the inherited one.
    QWidget::show();

    JobEnd end = JobEnd::Failed;
    // The job's result and the reporter are captured by reference, which holds because run() waits
    // for the thread before either goes out of scope.
    QThread *worker = QThread::create([&] { end = job(reporter); });
    QEventLoop loop;
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // finished() is emitted shortly before the thread has really ended, and deleting a QThread
    // that still runs is fatal.
    worker->wait();
    delete worker;

    // The reporter is a local of this call, so the pointer is cleared before it dies; from here on
    // a close is accepted.
    m_reporter = nullptr;
    m_cancel->setEnabled(false);
    hide();
    return end;
}

void ProgressWindow::requestCancel()
{
    if (!m_reporter)
        return;
    // Only raises the flag: the window stays until the job notices and returns. The next run gets
    // a fresh reporter, so the request does not carry over.
    m_reporter->cancel();
    m_cancel->setEnabled(false);
}

bool ProgressWindow::isCancelRequested() const
{
    // False again once run() has returned, even after a cancelled job; the result of run() is what
    // tells how it ended.
    return m_reporter && m_reporter->cancelled();
}

void ProgressWindow::closeEvent(QCloseEvent *event)
{
    // Closing a running pass cancels it; the window goes when the job has stopped.
    if (m_reporter) {
        requestCancel();
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace t4e
