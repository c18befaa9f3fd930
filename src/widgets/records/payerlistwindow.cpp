/*
 * Runs the payer list with its side panel and decides which payer is current after a selection or
 * after a form has ended. open() makes a store for the list, and the constructor hands it to a
 * session object that belongs to the window. A change of highlight refills the panel. A form works
 * in the same store, and its result first settles the current payer and then goes on to the list's
 * own callback.
 */
#include "widgets/records/payerlistwindow.h"

#include "core/forms/browsepager.h"
#include "core/session/currentpayer.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "widgets/records/payerform.h"
#include "widgets/records/payerpanel.h"
#include "widgets/services/help.h"
#include "widgets/services/listform.h"
#include "widgets/services/listsession.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

const QString kPayerFormProcedure = u"UpdatePayer"_s;

BrowseSetup payerListSetup(RecordFile &payers, FormFunction form)
{
    BrowseSetup setup;
    setup.procedure = u"BrowsePayers"_s;
    setup.title = {u"Browse the Payers"_s, u"Parcourir les Payeurs"_s};
    setup.language = globals().language();
    setup.file = &payers;
    setup.columns = {
        BrowseColumn::field({u"Payer name"_s, u"Nom du payeur"_s}, pyr::SLIPNAME_01, u"@s30", 35),
        BrowseColumn::field({u"Identifier"_s, u"Code de tri"_s}, pyr::USER_ID, u"@s8"),
    };
    setup.tabs = {{{u"&Name"_s, u"&Nom"_s}, payers.layout().key(u"KeySumName"), {}},
                  {{u"Identifie&r"_s, u"Code de &tri"_s}, payers.layout().key(u"KeyUser"), {}}};
    setup.buttons = BrowseButtonCaptions::standard();
    setup.doubleClick = BrowseButton::Change;
    setup.form = std::move(form);
    return setup;
}

void makeCurrent(const Record &payer)
{
    CurrentPayer::set(qint32(payer.number(pyr::AUTOINC)), payer.clippedText(pyr::SLIPNAME_01));
}

} // namespace

PayerListWindow *PayerListWindow::open(QWidget *parent)
{
    // The store belongs to this list alone; if the payer file cannot be opened, it is destroyed
    // again on return.
    auto store = std::make_unique<RecordStore>(currentStoreLocations());
    RecordFile *payers = store->open(FileLabel::Payer);
    if (!payers)
        return nullptr;
    // A number of 0 or less means that no payer is current. A number whose payer is no longer on
    // file fetches nothing, and in both cases the list starts without a record to stand on.
    const qint32 current = globals().currentPayer;
    const std::optional<Record> currentPayer = current > 0 ? payers->fetchNumber(current) : std::nullopt;
    auto *list = new PayerListWindow(std::move(store), *payers, parent);
    if (currentPayer)
        list->start(*currentPayer);
    else
        list->start();
    return list;
}

PayerListWindow::PayerListWindow(std::unique_ptr<RecordStore> store, RecordFile &payers, QWidget *parent)
    : BrowseWindow(
          payerListSetup(payers,
                         [this](FormRequest request, const std::optional<Record> &highlighted,
                                FormDone done) { runPayerForm(request, highlighted, std::move(done)); }),
          parent),
      m_store(*store)
{
    setObjectName(u"browsePayers"_s);
    m_lookup = store->open(FileLabel::Lookup); // for the country of a foreign payer
    // The store changes owner here, so the lookup file has to be opened before this line. m_store
    // and the file pointers stay good, because moving the unique_ptr does not move the store
    // itself.
    new ListSession(std::move(store), this);
    setHelpTopic(this, u"BrowsePayers.htm");
    const Language language = globals().language();

    m_panel = new PayerPanel({.onFile = {u"On file"_s, u"Tous"_s},
                              .slips = {u"T4E"_s, u"T4E"_s},
                              .notes = {u"Notes"_s, u"Notes à vous-même"_s}},
                             language);
    addSidePanel(m_panel);

    connect(this, &BrowseWindow::highlightChanged, this, &PayerListWindow::showPayer);
    // A list closed without completion, or completed with nothing selected, leaves the current
    // payer alone.
    connect(this, &BrowseWindow::finished, this, [this](bool completed) {
        if (completed && selected())
            makeCurrent(*selected());
    });
    showPayer();
}

PayerListWindow::~PayerListWindow() = default;

PayerForm *PayerListWindow::openForm() const
{
    return m_form;
}

void PayerListWindow::runPayerForm(FormRequest request, const std::optional<Record> &highlighted,
                                   FormDone done)
{
    // This must be a copy, taken before the form exists: the form sets the current payer itself,
    // so a reference would show the new values by the time the form ends.
    const Globals before = globals();
    auto form = std::make_unique<PayerForm>(m_store);
    m_form = form.get();
    // The window may be gone when the form ends. The guarded pointer then skips followForm(),
    // while done is still called with the result.
    QPointer<PayerListWindow> self = this;
    runListForm(std::move(form), request, highlighted, this, kPayerFormProcedure,
                [self, request, highlighted, before, done = std::move(done)](const FormResult &result) {
                    if (self)
                        self->followForm(request, highlighted, before, result);
                    done(result);
                });
}

// Settles the current payer from how the form ended. Say payer 12 is current, and an add that has
// reserved number 40 is given up: 12 and its name come back from the copy. If the add is saved, 40
// becomes current.
void PayerListWindow::followForm(FormRequest request, const std::optional<Record> &highlighted,
                                 const Globals &before, const FormResult &result)
{
    switch (request) {
    case FormRequest::Insert:
        if (result.completed && result.record)
            makeCurrent(*result.record);
        else // the number the form reserved is never left current
            CurrentPayer::set(before.currentPayer, before.currentPayerName);
        break;
    // A change given up makes the payer current as the list had it highlighted, so a name typed in
    // the form and not saved does not stay behind in the session.
    case FormRequest::Change:
        if (result.completed && result.record)
            makeCurrent(*result.record);
        else if (highlighted)
            makeCurrent(*highlighted);
        break;
    case FormRequest::Delete:
        // Whichever payer was current is cleared, without comparing it with the deleted one. A
        // delete that was not completed changes nothing.
        if (result.completed)
            CurrentPayer::clear();
        break;
    case FormRequest::View:
        break;
    }
}

void PayerListWindow::showPayer()
{
    // The lookup file is passed as a function because the panel asks for it only when a payer's
    // country has to be described; it gives nullptr if the file did not open.
    m_panel->showPayer(pager().currentRecord(), [this] { return m_lookup; });
}

QWidget *createPayerList()
{
    return PayerListWindow::open();
}

} // namespace t4e
