/*
 * Builds the form for one recipient's slip and keeps its derived fields in step while it is filled
 * in. The identification and address stand on the left and the numbered boxes on a tab at the
 * right. Field hooks work on the record as single fields are accepted: they judge the insurance
 * number, rebuild the name and recompute the two totals. When the form is completed, complete()
 * goes over the whole slip again in a fixed order and can still refuse it.
 */
#include "widgets/records/slipform.h"

#include "core/records/identifiers.h"
#include "core/records/payercounters.h"
#include "core/records/sliprules.h"
#include "core/session/globals.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "widgets/records/addressentries.h"
#include "widgets/records/ruledentries.h"
#include "widgets/services/formrows.h"
#include "widgets/services/help.h"
#include "widgets/services/lookupentry.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

const BilingualText kEntryError{u"Entry Error"_s, u"Erreur de saisie"_s};

// No overflow means no failure, so a hook can return the result directly. Otherwise the text comes
// from the rule that found the overflow, and only the title is added here.
std::optional<FieldFailure> overflowFailure(const std::optional<TotalOverflow> &overflow)
{
    if (!overflow)
        return std::nullopt;
    return FieldFailure::ownText(kEntryError, overflow->text);
}

} // namespace

SlipForm::SlipForm(RecordStore &store, qint64 payerId, QWidget *parent)
    : EntryForm(store, FileLabel::Employee, u"UpdateEmployee"_s, parent), m_payerId(payerId)
{
    setObjectName(u"updateEmployee"_s);
    setHelpTopic(this, u"UpdateEmployee.htm");
    setTitles(
        FormTitles::english(u"Adding an Employee"_s, u"Changing Employee Data"_s, u"Deleting an Employee"_s));
    cancelButton()->setText(u"Cancel"_s);
    // Needed before build(), which places this object's province and country entries in the
    // address group.
    m_address = std::make_unique<AddressEntries>(*this, store, kRecipientAddress, MismatchAlert::BeepFirst);
    build();
    installHooks();
    setPrepareHook([this](Record &record) { prepare(record); });
    setCompletionHook([this](Record &record) { return complete(record); });
    setCompanion(payerCountersCompanion());
}

SlipForm::~SlipForm()
{
    // The address entries work with a file in the store passed to the constructor, so that store
    // has to be alive until this point.
    m_address.reset();
}

void SlipForm::build()
{
    auto *columns = new QHBoxLayout(body());
    columns->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    left->addWidget(buildIdentification());
    left->addWidget(buildNameAndAddress());
    left->addStretch(1);
    columns->addLayout(left);

    m_tabs = new QTabWidget(body());
    m_tabs->setObjectName(u"slipTabs"_s);
    auto *boxes = new QWidget;
    // The page joins the window before its fields are bound, as in the payer form, so that they
    // can take their places in the tab order.
    m_tabs->addTab(boxes, u"       T&4E"_s);
    buildBoxesTab(boxes);
    columns->addWidget(m_tabs, 1);
}

QGroupBox *SlipForm::buildIdentification()
{
    auto *group = new QGroupBox(u"&Identification"_s, body());
    auto *rows = new QFormLayout(group);
    rows->addRow(bindRuledCheck(*this, emp::LANGUAGEISFRENCH, u"Correspondence in French?"_s));
    QLineEdit *identifier = bindRuledField(*this, emp::USER_ID);
    showCharacters(identifier, 7);
    rows->addRow(prompt(u"Internal identifier"_s, identifier), identifier);
    QLineEdit *sin = bindRuledField(*this, emp::SIN_1);
    sin->setToolTip(u"Box 22 - SIN for individuals, business number for others"_s);
    fitPattern(sin);
    rows->addRow(prompt(u"Social insurance number"_s, sin), sin);
    return group;
}

QGroupBox *SlipForm::buildNameAndAddress()
{
    auto *group = new QGroupBox(u"&Name && address"_s, body());
    auto *rows = new QFormLayout(group);
    QLineEdit *given = bindRuledField(*this, emp::GIVEN_1);
    rows->addRow(prompt(u"Given name"_s, given), given);
    QLineEdit *initial = bindRuledField(*this, emp::INITIAL_1);
    showCharacters(initial, 2);
    rows->addRow(prompt(u"Initial"_s, initial), initial);
    QLineEdit *surname = bindRuledField(*this, emp::SURNAME_1);
    rows->addRow(prompt(u"Surname"_s, surname), surname);
    QLineEdit *name = bindRuledField(*this, emp::NAME_01);
    // The name is put together from the three fields above by their hooks, so it is bound for
    // showing but cannot be typed in. The palette below changes only the disabled background, to a
    // pale colour that sets it apart from the other fields.
    name->setEnabled(false);
    name->setObjectName(u"recipientName"_s);
    QPalette light = name->palette();
    light.setColor(QPalette::Disabled, QPalette::Base, QColor(225, 255, 255));
    name->setPalette(light);
    rows->addRow(prompt(u"Name"_s, name), name);
    QLineEdit *address1 = bindRuledField(*this, emp::ADDR_01);
    QLineEdit *address2 = bindRuledField(*this, emp::ADDR_02);
    rows->addRow(prompt(u"Address"_s, address1), address1);
    rows->addRow(QString(), address2);
    QLineEdit *city = bindRuledField(*this, emp::CITY);
    rows->addRow(prompt(u"City"_s, city), city);
    LookupEntry *province = m_address->province();
    rows->addRow(prompt(u"Province"_s, province->editor()), province);
    QLineEdit *postCode = bindRuledField(*this, emp::PCODE);
    showCharacters(postCode, 11);
    rows->addRow(prompt(u"Postal code"_s, postCode), postCode);
    LookupEntry *country = m_address->country();
    rows->addRow(prompt(u"Country"_s, country->editor()), country);

    // The lookup entries take their places among the bound fields.
    const QList<QWidget *> order = {city,     province->editor(), province->button(),
                                    postCode, country->editor(),  country->button()};
    chainTabOrder(order);
    return group;
}

// The group must have a QFormLayout, since the cast does not check it; the helper in
// buildBoxesTab() gives each group one. The editor is returned for a caller that wants to adjust
// it further.
QLineEdit *SlipForm::bindAmount(QGroupBox *group, const QString &text, int field)
{
    QLineEdit *editor = bindRuledField(*this, field);
    showCharacters(editor, 14);
    static_cast<QFormLayout *>(group->layout())->addRow(prompt(text, editor), editor);
    return editor;
}

void SlipForm::buildBoxesTab(QWidget *tab)
{
    auto *grid = new QHBoxLayout(tab);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    grid->addLayout(left);
    grid->addLayout(right);
    const auto group = [tab](const QString &title) {
        auto *box = new QGroupBox(title, tab);
        // The new layout installs itself on the box and belongs to it, which is why no pointer is
        // kept; bindAmount() finds it again through the group.
        new QFormLayout(box);
        return box;
    };

    QGroupBox *benefits = group(u"&Benefits"_s);
    bindAmount(benefits, u"15 Regular && other"_s, emp::T4E_15_REGULARBENEFITS);
    bindAmount(benefits, u"17 Employment"_s, emp::T4E_17_EMPLOYMENTBENEFITS);
    bindAmount(benefits, u"18 Tax exempt"_s, emp::T4E_18_TAXEXEMPTBENEFITS);
    bindAmount(benefits, u"33 Consolidated revenue"_s, emp::T4E_33_CONSOLIDATEDREVENUE);
    bindAmount(benefits, u"36 Quebec parental"_s, emp::T4E_36_QUEPARENTAL);
    // A total may be bound like the other lines because the rule lookup accepts a derived field
    // where a line is asked for.
    bindAmount(benefits, u"14 Total paid"_s, emp::T4E_14_TOTALBENEFITSPAID);
    left->addWidget(benefits);

    QGroupBox *incomeTax = group(u"Income tax"_s);
    bindAmount(incomeTax, u"22 Income tax"_s, emp::T4E_22_INCOMETAX);
    bindAmount(incomeTax, u"23 Quebec Tax"_s, emp::T4E_23_INCOMETAXQUE);
    bindAmount(incomeTax, u"24 Non-resident tax"_s, emp::T4E_24_NONRESIDENTTAX);
    left->addWidget(incomeTax);
    left->addStretch(1);

    QGroupBox *miscellaneous = group(u"Miscellaneous"_s);
    // The rate is not an amount: it is 4 characters wide where bindAmount() gives 14, so its row
    // is added by hand.
    QLineEdit *rate = bindRuledField(*this, emp::T4E_07_REPAYMENTRATE);
    showCharacters(rate, 4);
    static_cast<QFormLayout *>(miscellaneous->layout())->addRow(prompt(u"07 Repayment Rate"_s, rate), rate);
    bindAmount(miscellaneous, u"20 Tuition taxable"_s, emp::T4E_20_TUITIONTAXABLE);
    bindAmount(miscellaneous, u"21 Tuition non-taxable"_s, emp::T4E_21_TUITIONNONTAXABLE);
    right->addWidget(miscellaneous);

    QGroupBox *repayment = group(u"Repayment"_s);
    bindAmount(repayment, u"26 Recovered or repaid"_s, emp::T4E_26_OVERPAYMENTREPAID);
    bindAmount(repayment, u"27 Tax reversal"_s, emp::T4E_27_REVERSAL_INCOMETAX);
    bindAmount(repayment, u"30 Total"_s, emp::T4E_30_TOTALREPAYMENT);
    right->addWidget(repayment);
    right->addStretch(1);
}

void SlipForm::installHooks()
{
    // The failure carries no text, as the check is expected to have shown its own message.
    setFieldHook(emp::SIN_1, [](Record &record, int) -> std::optional<FieldFailure> {
        if (checkSinNumber(record.number(emp::SIN_1)))
            return std::nullopt;
        return FieldFailure::alreadyShown();
    });
    // Accepting any one of the three parts builds the whole name again, so the order in which they
    // are filled in does not matter. This hook never refuses a field.
    for (int field : {emp::GIVEN_1, emp::INITIAL_1, emp::SURNAME_1}) {
        setFieldHook(field, [](Record &record, int) -> std::optional<FieldFailure> {
            applyRecipientName(record);
            return std::nullopt;
        });
    }
    // Accepting any of these five boxes recomputes the total of benefits from the record. If the
    // total overflows, the box just entered is refused, so the user learns of it there and not
    // first at OK. A further box that counts towards the total needs its field in this list.
    for (int field :
         {emp::T4E_15_REGULARBENEFITS, emp::T4E_17_EMPLOYMENTBENEFITS, emp::T4E_18_TAXEXEMPTBENEFITS,
          emp::T4E_33_CONSOLIDATEDREVENUE, emp::T4E_36_QUEPARENTAL}) {
        setFieldHook(field, [](Record &record, int) { return overflowFailure(applyTotalBenefits(record)); });
    }
    for (int field : {emp::T4E_26_OVERPAYMENTREPAID, emp::T4E_27_REVERSAL_INCOMETAX})
        setFieldHook(field, [](Record &record, int) { return overflowFailure(applyTotalRepayment(record)); });
    // Box 7's range is the file's own check of the field; the province's
    // country is derived by the address entries.
}

void SlipForm::prepare(Record &record)
{
    // A slip already on file keeps its payer and its values; only the address entries are set up
    // from it.
    if (request() != FormRequest::Insert) {
        m_address->prepare(record);
        return;
    }
    // A new slip belongs to the payer its list shows (or the current one),
    // and the preferred province and country stand as they are, even an
    // inconsistent pair.
    const Globals g = globals();
    // A payer number of 0 given to the constructor stands for none. With 7 given and payer 3
    // current, the slip belongs to 7; with 0 given it belongs to 3. The preferences are applied
    // before the address entries read the record.
    const qint64 payer = m_payerId != 0 ? m_payerId : qint64(g.currentPayer);
    applyRecipientPreferences(record, payer, g);
    m_address->prepare(record, AddressEntries::OnOpening::KeepCountry);
}

// Has the last word on a slip when the form is completed, and returns nothing when it may be
// saved. The steps run from the address through the derived boxes and the shared box limit to the
// payer, and the first refusal ends them, so the user meets one problem at a time.
std::optional<FieldFailure> SlipForm::complete(Record &record)
{
    // Takes away the marks of an earlier refused attempt, so that a slip corrected since then, or
    // refused now for another reason, does not still show them.
    markSharedBoxes(false);
    // A province or country still being typed must be in the record before it is checked.
    m_address->acceptPending();
    if (auto refused = m_address->check(record))
        return refused;
    // The derived boxes first: box 30 counts among the shared boxes, and a
    // refused slip shows them as they are, not as typed.
    if (const auto overflow = applySlipDerivations(record))
        return FieldFailure::ownText(kEntryError, overflow->text).at(overflow->field);
    // Filling exactly the number of places is allowed; one more is refused. With a limit of three,
    // for example, three boxes in use would pass and a fourth would not. The message is shown
    // here, so the failure only points to box 18 and brings no text.
    if (sharedBoxesInUse(record) > kSharedBoxPlaces) {
        markSharedBoxes(true);
        MessageService::instance().show(sharedBoxLimitMessage(language()));
        return FieldFailure::alreadyShown().at(emp::T4E_18_TAXEXEMPTBENEFITS);
    }

    // A slip is saved only under a payer that is still on file.
    if (RecordFile *payers = store().open(FileLabel::Payer)) {
        // The answer and the file's name are both taken before the payer file is closed, because
        // the pointer is not to be used after that.
        const bool payerOnFile = payers->fetchNumber(record.number(emp::PAYERAUTOINC)).has_value();
        const QString file = payers->externalName();
        store().close(FileLabel::Payer);
        // This failure names no field: the payer number is not among the fields of the form, so
        // there is no entry the user could correct.
        if (!payerOnFile) {
            MessageService::instance().raise(
                MessageId::Vanished, {.file = file, .errorText = u"the payer is no longer on file"_s});
            return FieldFailure::alreadyShown();
        }
    }
    return std::nullopt;
}

// Sets or removes the refused look on the shared boxes together and remembers which of the two
// holds. A shared box without an editor in this form is passed over.
void SlipForm::markSharedBoxes(bool refused)
{
    m_sharedMarked = refused;
    for (int field : sharedSlipBoxes()) {
        if (QLineEdit *editor = editorFor(field))
            markRefused(editor, refused);
    }
}

} // namespace t4e
