/*
 * Shows the recipients of the current payer for a job and lets the operator tag them. The static
 * open needs a chosen operator and a current payer before it begins the selection session, whose
 * file and tag set feed the list. The base window does the browsing and tagging, while this class
 * decides which slips are listed, confirms the picks and keeps a side panel in step with the
 * highlighted slip. The country is looked up just for addresses outside North America.
 */
#include "widgets/selection/recipientselectionwindow.h"

#include "core/forms/browsepager.h"
#include "core/records/lookupcodes.h"
#include "core/selection/selection.h"
#include "core/selection/selectionfacts.h"
#include "core/selection/tagstore.h"
#include "core/session/globals.h"
#include "core/store/recordstore.h"
#include "widgets/records/slipfactspanel.h"
#include "widgets/services/help.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr int kAddressWidth = 35; // as the recipient labels print the lines

BrowseSetup recipientSelectionSetup(RecordFile &recipients, qint16 job, qint32 payer,
                                    const std::shared_ptr<QSet<qint32>> &tagged)
{
    BrowseSetup setup;
    setup.procedure = u"TagRecipients"_s;
    setup.title = {selectionOpeningTitle(SelectionList::Recipients, job, Language::English),
                   selectionOpeningTitle(SelectionList::Recipients, job, Language::French)};
    setup.language = globals().language();
    setup.file = &recipients;
    // Limits the list to the slips of one payer; both tabs below sort within that range.
    setup.range = {qint64(payer)};
    setup.columns = {tagMarkColumn(tagged),
                     BrowseColumn::field({u"Name"_s, u"Nom"_s}, emp::NAME_01, u"@s45", 36),
                     BrowseColumn::field({u"Identifier"_s, u"Code de Tri"_s}, emp::USER_ID, u"@s6", 10)};
    setup.tabs = {{{u"&Name"_s, u"&Nom"_s}, recipients.layout().key(u"KeyName"), {}},
                  {{u"Identifie&r"_s, u"Code de t&ri"_s}, recipients.layout().key(u"KeyUser"), {}}};
    setup.buttons = {.close = {u"Cancel"_s, u"&Annuler"_s}};
    return setup;
}

} // namespace

RecipientSelectionWindow *RecipientSelectionWindow::open(qint16 job)
{
    if (!operatorChosen())
        return nullptr;
    // One copy of the globals serves the whole call, so the payer that is checked is also the one
    // whose recipients are listed.
    const Globals values = globals();
    // Without a current payer there is no range to list, so the message appears before a session
    // is begun and earlier picks are left alone.
    if (values.currentPayer == 0) {
        MessageService::instance().show(payerRequiredMessage(values.language()));
        return nullptr;
    }
    std::optional<Session> session = beginSelection(job, FileLabel::Employee);
    if (!session)
        return nullptr;
    // Built before the session is moved away on the next line, because it reads the listed file
    // and the tag set from it.
    BrowseSetup setup = recipientSelectionSetup(*session->listed, job, values.currentPayer, session->tagged);
    auto *window = new RecipientSelectionWindow(std::move(setup), job, std::move(*session));
    // Called on the finished object, so virtual calls such as the job filter reach this class and
    // not the base.
    window->start();
    return window;
}

RecipientSelectionWindow::RecipientSelectionWindow(BrowseSetup setup, qint16 job, Session session)
    : SelectionWindow(std::move(setup), SelectionList::Recipients, job, std::move(session))
{
    setObjectName(u"tagRecipients"_s);
    setHelpTopic(this, u"BrowseRecipients.htm");
    const Language language = BrowseWindow::language();

    m_facts = new SlipFactsPanel(kAddressWidth, language);
    addSidePanel(m_facts);

    connect(this, &BrowseWindow::highlightChanged, this, &RecipientSelectionWindow::showRecipient);
    // Puts the panel in a defined state before the first highlight change arrives; with no current
    // record yet it is simply emptied.
    showRecipient();
}

RecipientSelectionWindow::~RecipientSelectionWindow() = default;

QString RecipientSelectionWindow::tagValue(const Record &) const
{
    return {}; // a recipient's tag holds no value
}

bool RecipientSelectionWindow::listedForJob(const Record &record) const
{
    // The job alone decides here; the payer needs no test because the range has already limited
    // the records.
    return recipientListedForJob(record, job());
}

qint64 RecipientSelectionWindow::confirm()
{
    return confirmRecipientSelection(store(), job());
}

void RecipientSelectionWindow::showRecipient()
{
    // The record is null when nothing is highlighted, for example in an empty list. The panel is
    // then cleared so that it does not go on showing the previous slip.
    const Record *slip = pager().currentRecord();
    if (!slip) {
        m_facts->showSlip(nullptr, {});
        return;
    }
    // The lookup file is opened for the outside North America code alone. For other provinces, or
    // when the file cannot be had, the pointer is null and the address is built with an empty
    // country.
    RecordFile *lookup = slip->clippedText(emp::PROV) == kOutsideNorthAmerica ? lookupFile() : nullptr;
    const QString country = lookup ? countryDescription(*lookup, slip->number(emp::PDL_COUNTRY),
                                                        slip->clippedText(emp::COUNTRY_CODE))
                                   : QString();
    // The country is passed in as text, so the address lines are made the same way whether or not
    // a description was found.
    m_facts->showSlip(slip, recipientAddressLines(*slip, country));
}

} // namespace t4e
