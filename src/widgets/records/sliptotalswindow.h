#pragma once

#include "core/records/payercounters.h"
#include "widgets/services/jobrunner.h"

#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace t4e {

class RecordFile;
class RecordStore;

// ShowTotalsT4E, "Processing Records": reads the current payer's slips one
// by one with a thermometer and Cancel, then stays open showing the number
// of recipients on file, the printed slips and the fourteen box totals over
// the printed slips.
//
// The first close request once the slips are read (the run's own, or an
// earlier press of Close) is held back: the percentage becomes "100%
// Complete" ("Fini" in French), the payer's two counters take the recounted
// values and are written, and the window stays open; the next close closes
// it. When that write fails, each further close tries it again. Cancel, at
// any time, closes without writing anything. The window's texts are English
// in both interface languages, but for the final percentage.
class SlipTotalsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SlipTotalsWindow(QWidget *parent = nullptr);
    ~SlipTotalsWindow() override;

    // Notes the current payer and reads its slips; returns once they are
    // read (or the run was cancelled) with the window still up. False when
    // the files could not be opened (the message has been shown).
    bool run();

    enum class State { Ready, Running, CountersPending, Finished };
    State state() const { return m_state; }
    const SlipTotals &totals() const { return m_totals; }

    QProgressBar *thermometer() const { return m_thermometer; }
    QLabel *percentLabel() const { return m_percent; }
    // The value shown beside a label ("On file", "14 Total benefits paid", "T4E slips").
    QLabel *valueOf(const QString &label) const;
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *closeButton() const { return m_close; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showProgress(qint64 done, qint64 total);
    void showTotals();
    void holdAndWriteCounters();
    void cancelRun();

    std::unique_ptr<RecordStore> m_store;
    RecordFile *m_payers = nullptr;
    RecordFile *m_recipients = nullptr;
    qint64 m_payerId = 0;
    SlipTotals m_totals;
    State m_state = State::Ready;
    QProgressBar *m_thermometer;
    QLabel *m_percent;
    std::vector<std::pair<QString, QLabel *>> m_values;
    QPushButton *m_cancel;
    QPushButton *m_close;
    JobRunner m_runner;
};

} // namespace t4e
