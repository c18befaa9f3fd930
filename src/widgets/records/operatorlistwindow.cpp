/*
 * Lists the operators beside a panel with the highlighted one's contact, and sets the current user
 * when the list ends. open() creates the store and passes it to the window, which hands it on to a
 * ListSession and keeps only a reference. Highlight changes refresh the panel, form requests run
 * an operator form on the same store, and the end of the list leads to chooseCurrentOperator,
 * which updates the shared globals.
 */
#include "widgets/records/operatorlistwindow.h"

#include "core/base/picture.h"
#include "core/forms/browsepager.h"
#include "core/records/operatorrules.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "widgets/records/operatorform.h"
#include "widgets/services/formrows.h"
#include "widgets/services/help.h"
#include "widgets/services/listform.h"
#include "widgets/services/listsession.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

const QString kProcedure = u"BrowseOperators"_s;
const QString kOperatorFormProcedure = u"UpdateOperator"_s;

BrowseSetup operatorListSetup(RecordFile &users)
{
    BrowseSetup setup;
    setup.procedure = kProcedure;
    setup.title = {u"Browse the Operators"_s, u"Parcourir les opérateurs"_s};
    setup.language = globals().language();
    setup.file = &users;
    const BilingualText operatorTitle{u"Operator"_s, u"Opérateur"_s};
    setup.columns = {BrowseColumn::field(operatorTitle, usr::USERNAME, u"@s35")};
    setup.tabs = {{operatorTitle, users.layout().key(u"KeyUserName"), {}}};
    setup.buttons = BrowseButtonCaptions::standard();
    return setup;
}

// Lets the form function be added within the base class initializer, where the setup must be
// passed complete.
BrowseSetup withForm(BrowseSetup setup, FormFunction form)
{
    setup.form = std::move(form);
    return setup;
}

} // namespace

OperatorListWindow *OperatorListWindow::open(QWidget *parent)
{
    auto store = std::make_unique<RecordStore>(currentStoreLocations());
    RecordFile *users = store->open(FileLabel::Users);
    // The store is released on this return, and the caller gets null instead of a window.
    if (!users)
        return nullptr;
    const qint32 current = globals().user;
    // A user number of 0 or less stands for no current operator. A number whose row is gone gives
    // an empty result too, and the list then starts without a given row.
    const std::optional<Record> currentOperator = current > 0 ? users->fetchNumber(current) : std::nullopt;
    auto *list = new OperatorListWindow(std::move(store), *users, parent);
    if (currentOperator)
        list->start(*currentOperator);
    else
        list->start();
    return list;
}

// The function passed to the base class captures this before the window is fully built, so it must
// not be called until construction is over. m_store is bound before the body moves the pointer
// away.
OperatorListWindow::OperatorListWindow(std::unique_ptr<RecordStore> store, RecordFile &users, QWidget *parent)
    : BrowseWindow(
          withForm(operatorListSetup(users),
                   [this](FormRequest request, const std::optional<Record> &highlighted, FormDone done) {
                       runOperatorForm(request, highlighted, std::move(done));
                   }),
          parent),
      m_store(*store)
{
    setObjectName(u"browseOperators"_s);
    // Takes the store over. Moving the pointer leaves the store itself in place, so m_store and
    // users remain valid.
    new ListSession(std::move(store), this);
    setHelpTopic(this, u"Operators.htm");

    const Language language = globals().language();
    m_contact = new QGroupBox(BilingualText{u"Summary contact"_s, u"Liaison Sommaire"_s}.in(language));
    m_contact->setObjectName(u"summaryContact"_s);
    // The labels get their parent from the group's layout below.
    m_contactName = valueLabel(u"contactName"_s, nullptr);
    m_contactPhone = valueLabel(u"contactPhone"_s, nullptr);
    m_certifyTitle = valueLabel(u"certifyTitle"_s, nullptr);
    auto *lines = new QVBoxLayout(m_contact);
    lines->addWidget(m_contactName);
    lines->addWidget(m_contactPhone);
    lines->addWidget(m_certifyTitle);
    lines->addStretch(1);
    addSidePanel(m_contact);

    connect(this, &BrowseWindow::highlightChanged, this, &OperatorListWindow::showContact);
    connect(this, &BrowseWindow::finished, this, &OperatorListWindow::chooseCurrentOperator);
    // Fills the panel once by hand, as no highlight change has been reported yet.
    showContact();
}

OperatorListWindow::~OperatorListWindow() = default;

void OperatorListWindow::runOperatorForm(FormRequest request, const std::optional<Record> &highlighted,
                                         FormDone done)
{
    auto form = std::make_unique<OperatorForm>(m_store);
    // Taken before the move, which leaves the local pointer empty.
    m_form = form.get();
    runListForm(std::move(form), request, highlighted, this, kOperatorFormProcedure, std::move(done));
}

OperatorForm *OperatorListWindow::openForm() const
{
    return m_form;
}

void OperatorListWindow::showContact()
{
    const Record *highlighted = pager().currentRecord();
    // With no row highlighted, as in an empty list, the panel is cleared so that it does not keep
    // the previous operator's data.
    if (!highlighted) {
        m_contactName->clear();
        m_contactPhone->clear();
        m_certifyTitle->clear();
        return;
    }
    m_contactName->setText(operatorContactLine(*highlighted));
    m_contactPhone->setText(formatPicture(kPhonePicture, highlighted->number(usr::CONTACTPHONE)).trimmed());
    m_certifyTitle->setText(highlighted->clippedText(usr::CERTIFYTITLE));
}

void OperatorListWindow::chooseCurrentOperator(bool completed)
{
    // The present user is the default. With user 3, selecting operator 5 gives 5, while closing
    // the list gives 3.
    qint32 chosen = globals().user;
    if (completed && selected())
        chosen = qint32(selected()->number(usr::AUTOINC));
    // Asked in both cases, even when the list was closed without a choice, and its answer is what
    // becomes the current user.
    const qint32 current = currentOperatorAfterList(m_store, chosen);
    SharedGlobals::instance().update([current](Globals &values) { values.user = current; });
}

} // namespace t4e
