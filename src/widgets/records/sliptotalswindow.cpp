/*
 * Counts and adds up the slips of one payer, shows the result as a column of labels and writes the
 * recounted figures to the payer. run() opens the files, lets the JobRunner drive countSlips(),
 * fills the labels and has the counters written. m_state ties the parts together: closeEvent()
 * refuses to close while a pass runs or a write is outstanding, and cancelRun() sets the state
 * that lets the close through. The store stays a member after run() because a later close may
 * still have to write through it.
 */
#include "widgets/records/sliptotalswindow.h"

#include "core/base/picture.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "widgets/services/hostwindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The totals as the window lists them: label, box (0: a count) and picture.
struct TotalRow
{
    QString label;
    int box; // an emp:: field, or -1 for "On file", -2 for "T4E slips"
    QString picture;
};
constexpr int kOnFile = -1;
constexpr int kSlipCount = -2;

// The row order is the order on screen, and m_values is filled in the same order, so showTotals()
// can pair the two by index. The list is built once, on first use.
const std::vector<TotalRow> &totalRows()
{
    static const std::vector<TotalRow> rows = {
        {u"On file"_s, kOnFile, u"@n7"_s},
        {u"14 Total benefits paid"_s, emp::T4E_14_TOTALBENEFITSPAID, u"@n14.2"_s},
        {u"15 Regular benefits"_s, emp::T4E_15_REGULARBENEFITS, u"@n14.2"_s},
        {u"17 Employment benefits"_s, emp::T4E_17_EMPLOYMENTBENEFITS, u"@n14.2"_s},
        {u"18 Tax exempt benefits"_s, emp::T4E_18_TAXEXEMPTBENEFITS, u"@n14.2"_s},
        {u"20 Tuition - taxable"_s, emp::T4E_20_TUITIONTAXABLE, u"@n14.2"_s},
        {u"21 Tuition non-taxable"_s, emp::T4E_21_TUITIONNONTAXABLE, u"@n14.2"_s},
        {u"23 Income tax Quebec"_s, emp::T4E_23_INCOMETAXQUE, u"@n14.2"_s},
        {u"24 Non-resident tax"_s, emp::T4E_24_NONRESIDENTTAX, u"@n14.2"_s},
        {u"27 Income tax reversal"_s, emp::T4E_27_REVERSAL_INCOMETAX, u"@n14.2"_s},
        {u"22 Income tax"_s, emp::T4E_22_INCOMETAX, u"@n14.2"_s},
        {u"26 Overpayment repaid"_s, emp::T4E_26_OVERPAYMENTREPAID, u"@n14.2"_s},
        {u"30 Total repayment"_s, emp::T4E_30_TOTALREPAYMENT, u"@n14.2"_s},
        {u"33 Consolidated revenue"_s, emp::T4E_33_CONSOLIDATEDREVENUE, u"@n-15.2"_s},
        {u"36 Quebec parental"_s, emp::T4E_36_QUEPARENTAL, u"@n-15.2"_s},
        {u"T4E slips"_s, kSlipCount, u"@n7"_s},
    };
    return rows;
}

QString shownValue(const TotalRow &row, const SlipTotals &totals)
{
    if (row.box == kOnFile)
        return formatPicture(row.picture, totals.onFile);
    if (row.box == kSlipCount)
        return formatPicture(row.picture, totals.slipCount);
    // The position of a field in totalledBoxes() is also the index of its sum in totals.boxes: a
    // field found third is read from boxes[2]. A box row added to totalRows() must therefore have
    // its field in totalledBoxes() too.
    const auto &boxes = totalledBoxes();
    const auto at = std::find(boxes.begin(), boxes.end(), row.box);
    return formatPicture(row.picture, totals.boxes[std::size_t(at - boxes.begin())]);
}

} // namespace

SlipTotalsWindow::SlipTotalsWindow(QWidget *parent)
    : QWidget(parent), m_thermometer(new QProgressBar(this)), m_percent(new QLabel(this)),
      m_cancel(new QPushButton(u"Cancel"_s, this)), m_close(new QPushButton(u"Close"_s, this)),
      m_runner(this, [this](qint64 done, qint64 total, const QString &) { showProgress(done, total); })
{
    setObjectName(u"showTotalsT4E"_s);
    setWindowTitle(u"Processing Records"_s);
    m_thermometer->setRange(0, 100);
    m_thermometer->setTextVisible(false);
    m_percent->setObjectName(u"percentText"_s);
    m_percent->setAlignment(Qt::AlignCenter);
    m_percent->setText(percentCompletedText(0));

    auto *grid = new QGridLayout;
    int line = 0;
    // m_totals is still as constructed here, so the labels show its starting values until run()
    // refills them.
    for (const TotalRow &row : totalRows()) {
        auto *value = new QLabel(this);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFont(QFont(u"Courier New"_s));
        value->setText(shownValue(row, m_totals));
        grid->addWidget(new QLabel(row.label, this), line, 0);
        grid->addWidget(value, line, 1);
        m_values.emplace_back(row.label, value);
        ++line;
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_thermometer);
    layout->addWidget(m_percent);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &SlipTotalsWindow::cancelRun);
    connect(m_close, &QPushButton::clicked, this, [this] { closeHostWindow(this); });
}

SlipTotalsWindow::~SlipTotalsWindow() = default;

// The label must match a row's text exactly, including the box number; otherwise the result is
// null.
QLabel *SlipTotalsWindow::valueOf(const QString &label) const
{
    for (const auto &[text, value] : m_values) {
        if (text == label)
            return value;
    }
    return nullptr;
}

bool SlipTotalsWindow::run()
{
    // Read once, so the recount and the later counter write concern the same payer even if the
    // current payer changes in between.
    m_payerId = globals().currentPayer;
    m_store = std::make_unique<RecordStore>(currentStoreLocations());
    m_payers = m_store->open(FileLabel::Payer);
    m_recipients = m_payers ? m_store->open(FileLabel::Employee) : nullptr;
    if (!m_recipients) {
        m_state = State::Finished;
        return false;
    }
    m_state = State::Running;
    const JobEnd end = m_runner.run([this](JobProgress &progress) {
        return countSlips(*m_recipients, *m_payers, m_payerId, progress, m_totals);
    });
    showTotals();
    // Cancel counts even where the pass itself reports Finished, so a late press still prevents
    // the write.
    if (end == JobEnd::Finished && !m_runner.cancelled()) {
        m_state = State::CountersPending;
        holdAndWriteCounters(); // the run's own close request
    } else {
        // Cancelled, or the store failed (its message has been shown): nothing is written.
        m_state = State::Finished;
        if (m_runner.cancelled())
            closeHostWindow(this);
    }
    return true;
}

void SlipTotalsWindow::showProgress(qint64 done, qint64 total)
{
    const int percent = percentOf(done, total);
    m_thermometer->setValue(percent);
    m_percent->setText(percentCompletedText(percent));
}

void SlipTotalsWindow::showTotals()
{
    for (std::size_t i = 0; i < totalRows().size(); ++i)
        m_values[i].second->setText(shownValue(totalRows()[i], m_totals));
}

// Moves the state on only when the write succeeds. After a failure it stays CountersPending, so
// the next close comes back here; if that write succeeds the window still stays up, and the close
// after it goes through.
void SlipTotalsWindow::holdAndWriteCounters()
{
    m_close->setFocus(Qt::OtherFocusReason);
    m_thermometer->setValue(100);
    m_percent->setText(globals().language() == Language::French ? u"Fini"_s : u"100% Complete"_s);
    // Paints at once instead of waiting for the event loop, so the final text is visible while the
    // store writes.
    repaint();
    // A failed write is told by the store; the next close tries again.
    if (storeCounters(*m_payers, m_payerId, m_totals))
        m_state = State::Finished;
}

void SlipTotalsWindow::cancelRun()
{
    if (m_state == State::Running) {
        m_runner.cancel(); // run() closes the window once the pass has stopped
        return;
    }
    // Must be set before the close is asked for; in CountersPending closeEvent() would write the
    // counters and refuse.
    m_state = State::Finished;
    closeHostWindow(this);
}

void SlipTotalsWindow::closeEvent(QCloseEvent *event)
{
    switch (m_state) {
    case State::Running: // held back: the run asks to close itself when done
        event->ignore();
        return;
    case State::CountersPending:
        holdAndWriteCounters();
        event->ignore();
        return;
    case State::Ready:
    case State::Finished:
        break;
    }
    event->accept();
    // Sent only for an accepted close; the slip list waits for it before reading its records
    // again.
    emit closed();
}

} // namespace t4e
