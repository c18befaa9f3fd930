/*
 * Builds the two-tab form that adds, changes, deletes or shows a payer, and keeps the session's
 * current payer in step with it. Text, check and list fields are bound through the entry rules
 * table, while the province and country come from the address entries and the year buttons write
 * to the record themselves. The constructor builds the pages and then installs three hooks: one
 * judges the remittance number, one fills the form from the record it is given, and one has the
 * last word when the form is completed. The two counters are shown but cannot be edited here.
 */
#include "widgets/records/payerform.h"

#include "core/base/picture.h"
#include "core/records/entryrules.h"
#include "core/records/identifiers.h"
#include "core/records/lookupcodes.h"
#include "core/records/payerrules.h"
#include "core/session/currentpayer.h"
#include "core/session/globals.h"
#include "widgets/records/addressentries.h"
#include "widgets/records/ruledentries.h"
#include "widgets/services/dropdownlist.h"
#include "widgets/services/formrows.h"
#include "widgets/services/help.h"
#include "widgets/services/lookupentry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The year's buttons and the counters' picture, as the entry rules give them.
const QStringList &taxYears()
{
    // The payer rules must hold an entry for YEAR, as the pointer is used directly. A year's
    // position in this list is also its button's id, so a reordered list moves the buttons and
    // their ids together.
    return entryRule(FileLabel::Payer, pyr::YEAR)->choices;
}

// The number goes through the picture of its own entry rule, so the counter looks the same
// wherever that rule is used; trimming drops the padding a picture may add on the left.
QString shownCounter(const Record &payer, int field)
{
    return formatPicture(entryRule(FileLabel::Payer, field)->picture, payer.number(field)).trimmed();
}

// A counter is not bound to its field: prepare() writes its text. Read-only and without focus, it
// takes no typing and the Tab key passes it by. It is made without a parent and gets one when its
// row is added to a laid-out page.
QLineEdit *counterDisplay(const char *name, const QString &tip)
{
    auto *display = new QLineEdit;
    display->setObjectName(QString::fromLatin1(name));
    display->setReadOnly(true);
    display->setFocusPolicy(Qt::NoFocus);
    display->setAlignment(Qt::AlignRight);
    display->setToolTip(tip);
    showCharacters(display, 7);
    return display;
}

} // namespace

PayerForm::PayerForm(RecordStore &store, QWidget *parent)
    : EntryForm(store, FileLabel::Payer, u"UpdatePayer"_s, parent)
{
    setObjectName(u"updatePayer"_s);
    setHelpTopic(this, u"UpdatePayer.htm");
    setTitles(FormTitles::english(u"Adding a Payer"_s, u"Changing Payer Data"_s, u"Deleting a Payer"_s));
    cancelButton()->setText(u"Cancel"_s);
    // This must come before build(): the name tab places the province and country entries, and the
    // misc tab asks for the lookup file.
    m_address = std::make_unique<AddressEntries>(*this, store, kPayerAddress);
    build();

    // The failure carries no text because the check is expected to have told the user itself; a
    // text here would bring up a second message for the same number.
    setFieldHook(pyr::BUSNUMPD7A, [](Record &record, int) -> std::optional<FieldFailure> {
        if (checkRemittanceNumber(record.number(pyr::BUSNUMPD7A)))
            return std::nullopt;
        return FieldFailure::alreadyShown();
    });
    setPrepareHook([this](Record &record) { prepare(record); });
    setCompletionHook([this](Record &record) -> std::optional<FieldFailure> {
        // A province or country still being typed is taken into the record first, so that the
        // check below judges what the user sees and not the value before it.
        m_address->acceptPending();
        if (auto refused = m_address->check(record))
            return refused;
        // Reached only once the address has passed, so a refused address leaves the current payer
        // as it was. The record is not yet written at this point; if an added payer is not saved
        // after all, the payer list puts the earlier current payer back when the form ends.
        CurrentPayer::set(qint32(record.number(pyr::AUTOINC)), record.clippedText(pyr::SLIPNAME_01));
        return std::nullopt;
    });
}

// Defined here because the header only declares AddressEntries, and a unique_ptr needs the
// complete type to delete it.
PayerForm::~PayerForm()
{
    // The address binding closes its lookup file in the list's store.
    m_address.reset();
}

// A year that is not offered gives index -1, for which the group has no button, so the result is
// nullptr. The third year offered has index 2 and gives the button with id 2.
QRadioButton *PayerForm::yearButton(const QString &year) const
{
    return qobject_cast<QRadioButton *>(m_years->button(int(taxYears().indexOf(year))));
}

void PayerForm::build()
{
    m_tabs = new QTabWidget(body());
    m_tabs->setObjectName(u"payerTabs"_s);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    // The pages are in the window before their fields are bound, so that
    // the fields can take their places in the tab order.
    auto *name = new QWidget;
    m_tabs->addTab(name, u"  &Name"_s);
    buildNameTab(name);
    auto *misc = new QWidget;
    m_tabs->addTab(misc, u"  &Misc"_s);
    buildMiscTab(misc);
}

void PayerForm::buildNameTab(QWidget *tab)
{
    auto *rows = new QFormLayout(tab);

    QLineEdit *identifier = bindRuledField(*this, pyr::USER_ID);
    identifier->setToolTip(u"Your internal identifier"_s);
    showCharacters(identifier, 9);
    auto *internal = new QLabel(u"Internal only"_s);
    rows->addRow(prompt(u"Identifier"_s, identifier), sideBySide(tab, {identifier, internal}));

    QLineEdit *name1 = bindRuledField(*this, pyr::SLIPNAME_01);
    QLineEdit *name2 = bindRuledField(*this, pyr::SLIPNAME_02);
    rows->addRow(prompt(u"Payer"_s, name1), name1);
    rows->addRow(QString(), name2);
    QLineEdit *address1 = bindRuledField(*this, pyr::SLIPADDR_01);
    QLineEdit *address2 = bindRuledField(*this, pyr::SLIPADDR_02);
    rows->addRow(prompt(u"Address"_s, address1), address1);
    rows->addRow(QString(), address2);
    QLineEdit *city = bindRuledField(*this, pyr::SLIPCITY);
    rows->addRow(prompt(u"City"_s, city), city);
    // The address entries own the binding of this entry and of the country below; the form only
    // gives them a row. The prompt is tied to the editor inside the entry, not to the entry as a
    // whole, so its shortcut lands where one can type.
    LookupEntry *province = m_address->province();
    rows->addRow(prompt(u"Prov/State"_s, province->editor()), province);
    QLineEdit *postCode = bindRuledField(*this, pyr::SLIPPCODE);
    showCharacters(postCode, 11);
    rows->addRow(prompt(u"Postal Code"_s, postCode), postCode);
    LookupEntry *country = m_address->country();
    rows->addRow(prompt(u"Country"_s, country->editor()), country);

    m_slips = counterDisplay("slipCount", u"Number of Slips to be printed - internal"_s);
    rows->addRow(new QLabel(u"T4E slips"_s), m_slips);
    m_onFile = counterDisplay("onFileCount", u"Number of recipients on file - internal"_s);
    rows->addRow(new QLabel(u"Employees on file"_s), m_onFile);

    auto *yearBox = new QWidget(tab);
    auto *yearRow = new QHBoxLayout(yearBox);
    yearRow->setContentsMargins(0, 0, 0, 0);
    m_years = new QButtonGroup(this);
    // The tab order at the end of this method names buttons 0, 1 and 2, so the rules must offer at
    // least three years. A fourth would get a button here but no place in that chain until it is
    // added there.
    for (int i = 0; i < taxYears().size(); ++i) {
        auto *button = new QRadioButton(taxYears().at(i), yearBox);
        button->setObjectName(u"taxYear"_s + taxYears().at(i));
        m_years->addButton(button, i);
        yearRow->addWidget(button);
    }
    yearRow->addStretch(1);
    rows->addRow(prompt(u"&Taxation year"_s, m_years->button(0)), yearBox);
    // A change of year toggles two buttons, one off and one on, and only the one going on stores
    // its year. The other conditions keep the record untouched while a payer is viewed or deleted
    // and once the form has its outcome. When showYear() checks a button during a change, the same
    // year is simply stored again.
    connect(m_years, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        const bool edits = request() == FormRequest::Insert || request() == FormRequest::Change;
        if (checked && outcome() == FormOutcome::Open && edits)
            record().setText(pyr::YEAR, taxYears().at(id));
    });

    QPlainTextEdit *memo = bindMemo(pyr::MEMO);
    memo->setToolTip(u"Notes to yourself"_s);
    // Room for four lines in the memo's own font and 12 pixels more: with a line spacing of 16 the
    // height is 4 * 16 + 12 = 76 pixels.
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4 + 12);
    rows->addRow(prompt(u"&Memo"_s, memo), memo);

    // Tab order: the lookup entries and the year buttons take their places
    // among the bound fields.
    const QList<QWidget *> order = {identifier,
                                    name1,
                                    name2,
                                    address1,
                                    address2,
                                    city,
                                    province->editor(),
                                    province->button(),
                                    postCode,
                                    country->editor(),
                                    country->button(),
                                    m_years->button(0),
                                    m_years->button(1),
                                    m_years->button(2),
                                    memo};
    chainTabOrder(order);
}

void PayerForm::buildMiscTab(QWidget *tab)
{
    auto *columns = new QHBoxLayout(tab);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    // The three drop-down lists below share the lookup file of the address entries. It can be
    // nullptr, which is why prepare() tests it before use.
    RecordFile *lookup = m_address->lookup();

    auto *summary = new QGroupBox(u"&Summary"_s, tab);
    auto *sum = new QFormLayout(summary);
    QLineEdit *remittances = bindRuledField(*this, pyr::REMITTANCE_T4);
    remittances->setToolTip(u"Summary box 32"_s);
    showCharacters(remittances, 15);
    sum->addRow(prompt(u"Remittances"_s, remittances), remittances);
    QLineEdit *remittanceNumber = bindRuledField(*this, pyr::BUSNUMPD7A);
    remittanceNumber->setToolTip(u"Payroll remittance number"_s);
    fitPattern(remittanceNumber);
    sum->addRow(prompt(u"Remittance number"_s, remittanceNumber), remittanceNumber);
    DropDownList *language = bindRuledList(*this, lookup, pyr::LANGUAGEISFRENCH);
    sum->addRow(prompt(u"Language"_s, language), language);
    DropDownList *method = bindRuledList(*this, lookup, pyr::FILINGMETHOD);
    sum->addRow(prompt(u"Filing method"_s, method), method);
    DropDownList *type = bindRuledList(*this, lookup, pyr::SUMMARYTYPE);
    sum->addRow(prompt(u"Summary type"_s, type), type);
    left->addWidget(summary);

    auto *contact = new QGroupBox(u"&Contact"_s, tab);
    auto *con = new QFormLayout(contact);
    QCheckBox *defaultName = bindRuledCheck(*this, pyr::CONTACTDEFAULT, u"Use default name?"_s);
    con->addRow(defaultName);
    QLineEdit *contactName = bindRuledField(*this, pyr::CONTACTNAME);
    con->addRow(prompt(u"Name"_s, contactName), contactName);
    QLineEdit *phone = bindRuledField(*this, pyr::CONTACTPHONE);
    QLineEdit *extension = bindRuledField(*this, pyr::CONTACTPHONEEXTN);
    fitPattern(phone);
    fitPattern(extension);
    // "&&" shows one ampersand.
    con->addRow(prompt(u"Telephone && extension"_s, phone), sideBySide(contact, {phone, extension}));
    left->addWidget(contact);
    left->addStretch(1);

    auto *certification = new QGroupBox(u"C&ertification"_s, tab);
    auto *cert = new QFormLayout(certification);
    cert->addRow(bindRuledCheck(*this, pyr::CERTIFYDATE, u"Print date?"_s));
    cert->addRow(bindRuledCheck(*this, pyr::CERTIFYDEFAULT, u"Use default title?"_s));
    QLineEdit *title = bindRuledField(*this, pyr::CERTIFYTITLE);
    cert->addRow(prompt(u"Title"_s, title), title);
    right->addWidget(certification);

    auto *disk = new QGroupBox(u"&T619 disk filing"_s, tab);
    auto *dsk = new QFormLayout(disk);
    QLineEdit *mailContact = bindRuledField(*this, pyr::FILERNAME_03);
    dsk->addRow(prompt(u"Mail contact"_s, mailContact), mailContact);
    right->addWidget(disk);
    right->addStretch(1);
}

void PayerForm::prepare(Record &record)
{
    // Only a new payer takes the preferences; one on file keeps its own values. They go in before
    // anything is shown, because the address entries, the year buttons and the counters below read
    // the record as it then stands.
    if (request() == FormRequest::Insert && m_address->lookup())
        applyPayerPreferences(record, *m_address->lookup(), globals());
    m_address->prepare(record);
    showYear(record);
    m_slips->setText(shownCounter(record, pyr::NUMBERSLIPST4E));
    m_onFile->setText(shownCounter(record, pyr::NUMBERONFILE));
    // The payer being changed is the current one while its form is open.
    if (request() == FormRequest::Change)
        CurrentPayer::set(qint32(record.number(pyr::AUTOINC)), record.clippedText(pyr::SLIPNAME_01));
}

// Shows the record's year on the buttons. It has to be called for each record the form is given,
// since the buttons are not bound fields and do not follow the record by themselves.
void PayerForm::showYear(const Record &record)
{
    const qsizetype index = taxYears().indexOf(record.clippedText(pyr::YEAR));
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the buttons are set. A year that is not offered gives index -1, which matches no id
    // and leaves them all unchecked; with the group still exclusive, an earlier choice would stay
    // and show a wrong year.
    m_years->setExclusive(false);
    for (QAbstractButton *button : m_years->buttons())
        button->setChecked(m_years->id(button) == index);
    m_years->setExclusive(true);
    // The same two requests that let the toggle handler store a year also enable the buttons; keep
    // both tests alike, or a button could be clicked without effect.
    const bool edits = request() == FormRequest::Insert || request() == FormRequest::Change;
    for (QAbstractButton *button : m_years->buttons())
        button->setEnabled(edits);
}

} // namespace t4e
