/*
 * Shows the payers a batch job can cover and lets the operator tag them. The static open checks
 * the operator, begins a selection session, tags the current payer if asked, and only then builds
 * and starts the window. The session's tag set is shared with the mark column of the list. The
 * base window runs the browsing and tagging, and this class supplies the tag value, the filter for
 * the job, the confirmation and the side panel.
 */
#include "widgets/selection/payerselectionwindow.h"

#include "core/forms/browsepager.h"
#include "core/selection/selection.h"
#include "core/selection/tagstore.h"
#include "core/session/currentpayer.h"
#include "core/session/globals.h"
#include "core/store/recordstore.h"
#include "widgets/records/payerpanel.h"
#include "widgets/services/help.h"

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Titles and captions are given in English and French, and the language field picks between them.
// The setup points at the payer file rather than owning it, so the file must stay open as long as
// the list uses it.
BrowseSetup payerSelectionSetup(RecordFile &payers, qint16 job, const std::shared_ptr<QSet<qint32>> &tagged)
{
    const Language language = globals().language();
    BrowseSetup setup;
    setup.procedure = u"TagPayers"_s;
    setup.title = {selectionOpeningTitle(SelectionList::Payers, job, Language::English),
                   selectionOpeningTitle(SelectionList::Payers, job, Language::French)};
    setup.language = language;
    setup.file = &payers;
    setup.columns = {
        tagMarkColumn(tagged),
        BrowseColumn::field({u"Payer name"_s, u"Nom de Sommaire"_s}, pyr::SLIPNAME_01, u"@s30", 30),
        BrowseColumn::field({u"Identifier"_s, u"Code de Tri"_s}, pyr::USER_ID, u"@s8", 10)};
    setup.tabs = {{{u"&Name"_s, u"&Nom"_s}, payers.layout().key(u"KeySumName"), {}},
                  {{u"Identifie&r"_s, u"Code de t&ri"_s}, payers.layout().key(u"KeyUser"), {}}};
    setup.buttons = {.close = {u"Cancel"_s, u"&Annuler"_s}};
    return setup;
}

// The current payer, pre-tagged; forgotten, with the status bar, when it
// is no longer on file.
std::optional<Record> preTagCurrentPayer(RecordFile &payers, TagStore &tags, qint16 job)
{
    // 0 means that no payer is current, so there is nothing to tag or forget.
    const qint32 current = globals().currentPayer;
    if (current == 0)
        return std::nullopt;
    std::optional<Record> payer = payers.fetchNumber(current);
    if (payer) {
        // The tag's value is the payer number as text, so payer 42 gets "42"; tagValue() gives the
        // same form for payers tagged in the list.
        tags.tagRecord(job, current, QString::number(current));
        return payer;
    }
    CurrentPayer::clear(); // the frame's status bar follows
    return std::nullopt;
}

} // namespace

PayerSelectionWindow *PayerSelectionWindow::open(qint16 job, bool preTag,
                                                 RecordStore::LocationProvider listedFrom)
{
    if (!operatorChosen())
        return nullptr;
    // This comes before the pre-tag because beginning a selection deletes the operator's earlier
    // picks for the job; a tag set sooner would be lost with them.
    std::optional<Session> session = beginSelection(job, FileLabel::Payer, std::move(listedFrom));
    if (!session)
        return nullptr;
    RecordFile &payers = *session->listed;
    const std::optional<Record> current =
        preTag ? preTagCurrentPayer(payers, *session->tags, job) : std::nullopt;

    // The setup takes the file and the tag set from the session, so it is built before the session
    // is moved into the window.
    BrowseSetup setup = payerSelectionSetup(payers, job, session->tagged);
    auto *window = new PayerSelectionWindow(std::move(setup), job, std::move(*session));
    // With a pre-tagged payer the list starts at that record. Starting waits until the object is
    // complete, so that virtual calls made on the way reach the overrides of this class.
    if (current)
        window->start(*current);
    else
        window->start();
    return window;
}

// The tax year is copied once, so the filter stays the same for the life of the window even if the
// global year changes.
PayerSelectionWindow::PayerSelectionWindow(BrowseSetup setup, qint16 job, Session session)
    : SelectionWindow(std::move(setup), SelectionList::Payers, job, std::move(session)),
      m_taxYear(globals().currentTaxYear)
{
    setObjectName(u"tagPayers"_s);
    setHelpTopic(this, u"TAgging.htm");
    const Language language = BrowseWindow::language();

    m_panel = new PayerPanel({.onFile = {u"On file"_s, u"Dossiers"_s},
                              .slips = {u"T4E"_s, u"T4"_s},
                              .notes = {u"Notes"_s, u"Notes"_s}},
                             language);
    addSidePanel(m_panel);

    connect(this, &BrowseWindow::highlightChanged, this, &PayerSelectionWindow::showPayer);
    // The signal reports later changes only, so the panel is filled once by hand.
    showPayer();
}

PayerSelectionWindow::~PayerSelectionWindow() = default;

QString PayerSelectionWindow::tagValue(const Record &record) const
{
    return QString::number(record.number(pyr::AUTOINC));
}

bool PayerSelectionWindow::listedForJob(const Record &record) const
{
    // Judges one record by the job and the stored tax year; a payer that fails is left out of the
    // list, though it may have been pre-tagged.
    return payerListedForJob(record, job(), m_taxYear);
}

qint64 PayerSelectionWindow::confirm()
{
    return confirmPayerSelection(store(), job());
}

void PayerSelectionWindow::showPayer()
{
    // The lookup file is passed as a function, so it is asked for just when the panel calls for
    // it.
    m_panel->showPayer(pager().currentRecord(), [this] { return lookupFile(); });
}

} // namespace t4e
