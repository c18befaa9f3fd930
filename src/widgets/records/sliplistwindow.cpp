/*
 * Shows one payer's slips as a browse list, with the facts of the highlighted slip and a totals
 * button beside it. open() makes the store and fixes the payer; the constructor hands the store to
 * a ListSession, and the slip forms work on that same store. Edit requests come back from the base
 * class through the lambda given to slipListSetup() and end in runSlipForm(). Highlight changes
 * redraw the facts, and closing the totals window makes the list read its records again.
 */
#include "widgets/records/sliplistwindow.h"

#include "core/forms/browsepager.h"
#include "core/records/payercounters.h"
#include "core/records/sliprules.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "widgets/records/slipfactspanel.h"
#include "widgets/records/slipform.h"
#include "widgets/records/sliptotalswindow.h"
#include "widgets/services/help.h"
#include "widgets/services/listform.h"
#include "widgets/services/listsession.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

const QString kSlipFormProcedure = u"UpdateEmployee"_s;
const QString kTotalsProcedure = u"ShowTotalsT4E"_s;
constexpr int kFactsWidth = 45; // characters of a name line

BrowseSetup slipListSetup(RecordFile &recipients, qint64 payerId, FormFunction form)
{
    BrowseSetup setup;
    setup.procedure = u"BrowseT4Edata"_s;
    setup.title = {u"Browse the Employee File"_s, u"Parcourir les Employés"_s};
    setup.language = globals().language();
    setup.file = &recipients;
    // Both tabs stay within this payer; they differ only in the key that orders them.
    setup.range = {payerId};
    setup.columns = {
        BrowseColumn::field({u"Name"_s, u"Nom"_s}, emp::NAME_01, u"@s45", 30),
        BrowseColumn::field({u"Identifier"_s, u"Code de tri"_s}, emp::USER_ID, u"@s6"),
    };
    setup.tabs = {{{u"&Name"_s, u"&Nom"_s}, recipients.layout().key(u"KeyName"), {}},
                  {{u"Identifie&r"_s, u"Code de &tri"_s}, recipients.layout().key(u"KeyUser"), {}}};
    BrowseButtonCaptions buttons = BrowseButtonCaptions::standard();
    buttons.select = {}; // a slip is not chosen from this list
    setup.buttons = buttons;
    setup.form = std::move(form);
    return setup;
}

} // namespace

// Returns null when the recipient file cannot be opened; the unique_ptr then frees the store.
SlipListWindow *SlipListWindow::open(QWidget *parent)
{
    auto store = std::make_unique<RecordStore>(currentStoreLocations());
    RecordFile *recipients = store->open(FileLabel::Employee);
    if (!recipients)
        return nullptr;
    // The list keeps the payer of its opening, whichever becomes current later.
    auto *list = new SlipListWindow(std::move(store), *recipients, globals().currentPayer, parent);
    list->start();
    return list;
}

// The base class is built before m_store and m_payerId, so the lambda may capture this but must
// not be called until both are set. m_store refers to the object behind the pointer, which stays
// in place when the body moves the unique_ptr into the ListSession.
SlipListWindow::SlipListWindow(std::unique_ptr<RecordStore> store, RecordFile &recipients, qint64 payerId,
                               QWidget *parent)
    : BrowseWindow(
          slipListSetup(recipients, payerId,
                        [this](FormRequest request, const std::optional<Record> &highlighted, FormDone done) {
                            runSlipForm(request, highlighted, std::move(done));
                        }),
          parent),
      m_store(*store), m_payerId(payerId)
{
    setObjectName(u"browseEmployees"_s);
    new ListSession(std::move(store), this);
    setHelpTopic(this, u"BrowseEmployees.htm");
    const Language language = globals().language();

    auto *panel = new QWidget;
    auto *side = new QVBoxLayout(panel);
    side->setContentsMargins(0, 0, 0, 0);

    auto *totals = new QGroupBox(BilingualText{u"Totals"_s, u"Totaux"_s}.in(language), panel);
    totals->setObjectName(u"totalsGroup"_s);
    auto *totalsLayout = new QVBoxLayout(totals);
    m_totals = new QPushButton(u"T4E"_s, totals);
    m_totals->setObjectName(u"totalsButton"_s);
    totalsLayout->addWidget(m_totals);
    side->addWidget(totals);

    m_facts = new SlipFactsPanel(kFactsWidth, language, panel);
    side->addWidget(m_facts, 1);
    addSidePanel(panel);

    connect(m_totals, &QPushButton::clicked, this, &SlipListWindow::showTotals);
    connect(this, &BrowseWindow::highlightChanged, this, &SlipListWindow::showFacts);
    showFacts();
}

SlipListWindow::~SlipListWindow() = default;

SlipForm *SlipListWindow::openForm() const
{
    return m_form;
}

SlipTotalsWindow *SlipListWindow::openTotals() const
{
    return m_totalsWindow;
}

void SlipListWindow::runSlipForm(FormRequest request, const std::optional<Record> &highlighted, FormDone done)
{
    // The form writes its payer's counters with the slip.
    auto form = std::make_unique<SlipForm>(m_store, m_payerId);
    // Noted before the unique_ptr is moved away. The QPointer turns null by itself once the form
    // is deleted.
    m_form = form.get();
    runListForm(std::move(form), request, highlighted, this, kSlipFormProcedure, std::move(done));
}

void SlipListWindow::showTotals()
{
    auto window = std::make_unique<SlipTotalsWindow>();
    SlipTotalsWindow *totals = window.get();
    m_totalsWindow = totals;
    // The list may be gone when the totals window closes; the QPointer lets the last callback
    // notice that, where a captured this would dangle.
    QPointer<SlipListWindow> self = this;
    runBesideList(
        std::move(window), this, kTotalsProcedure,
        [totals](const std::function<void()> &end) {
            // Connected before the run is queued, because a cancelled run closes the window from
            // inside run(). Queuing lets this function return before the long pass begins, and
            // with totals as context the call is dropped if the window is deleted first.
            QObject::connect(totals, &SlipTotalsWindow::closed, totals, end);
            QMetaObject::invokeMethod(
                totals, [totals] { totals->run(); }, Qt::QueuedConnection);
        },
        [self] {
            if (self) {
                self->pager().refresh();
                self->showFacts();
            }
        });
}

void SlipListWindow::showFacts()
{
    // Null when there is no current record; the panel then gets null and an empty list of lines.
    const Record *slip = pager().currentRecord();
    m_facts->showSlip(slip, slip ? recipientFactLines(*slip) : QStringList());
}

QWidget *createSlipList()
{
    return SlipListWindow::open();
}

} // namespace t4e
