#pragma once

#include "core/base/jobprogress.h"
#include "widgets/services/jobrunner.h"

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace t4e {

// The window of a long pass: its title, a thermometer, the percentage, a
// line saying what is being worked on, and Cancel. run() does the job on a
// worker thread while this window keeps answering, so Cancel is always
// heard; the job sees it through JobProgress::cancelled() and stops at its
// next step.
class ProgressWindow : public QWidget
{
    Q_OBJECT

public:
    using Job = std::function<JobEnd(JobProgress &progress)>;

    explicit ProgressWindow(const QString &title, QWidget *parent = nullptr);
    ~ProgressWindow() override;

    // Shows the window, runs the job and returns what the job says of its
    // end (a job that saw the cancel returns JobEnd::Cancelled).
    JobEnd run(const Job &job);

    // Asks the running job to stop, as the button does.
    void requestCancel();

    // Cancel asks `confirm` first, on this window's thread: false lets the
    // pass go on where it was. While the question is up the job waits at
    // its next JobProgress::cancelled() check. Empty: Cancel stops at once.
    using CancelConfirmation = std::function<bool()>;
    void setCancelConfirmation(CancelConfirmation confirm) { m_confirmCancel = std::move(confirm); }

    // The percentage line: the number followed by `suffix` ("% Completed").
    void setPercentSuffix(const QString &suffix);
    bool isCancelRequested() const;

    QProgressBar *thermometer() const { return m_thermometer; }
    QLabel *percentLabel() const { return m_percent; }
    QLabel *textLabel() const { return m_text; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void show(qint64 done, qint64 total, const QString &text);
    QString percentText(int percent) const;

    QProgressBar *m_thermometer;
    QLabel *m_percent;
    QLabel *m_text;
    QPushButton *m_cancel;
    JobRunner m_runner;
    CancelConfirmation m_confirmCancel;
    QString m_percentSuffix; // empty: percentCompletedText
    int m_percentShown = 0;
    bool m_asking = false;
};

} // namespace t4e
