/*
 * Edits the stored transmitter record on two tabs, one for the organization and its contacts, one
 * for the filing data. The constructor makes a session with its own store, then the address
 * entries, then the widgets, then the hooks. open() must follow: it looks for a stored record,
 * settles whether the form inserts, changes or views, and starts the form, with prepare() as the
 * hook that readies the record. Most entries are bound to record fields; the salutation buttons
 * are not, and showSalutation() and a handler set in build() keep them in step with the record.
 */
#include "widgets/records/transmitterform.h"

#include "core/base/picture.h"
#include "core/records/entryrules.h"
#include "core/records/lookupcodes.h"
#include "core/records/transmitterrules.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "widgets/records/addressentries.h"
#include "widgets/records/lookuplists.h"
#include "widgets/services/dropdownlist.h"
#include "widgets/services/formrows.h"
#include "widgets/services/help.h"
#include "widgets/services/lookupentry.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

// The form's own session on the store. A child of the form, so it goes
// only after the form's record session and its lookup entries.
class TransmitterSession : public QObject
{
public:
    RecordStore store{currentStoreLocations()};
};

namespace {

const QString kExtension = u"@n4B"_s;
const QString kSerial = u"@n13"_s;
// Used for the federal and the Quebec number alike. The MM and NP shown beside those entries are
// fixed labels, so neither is part of what the user types.
const QString kTransmitterNumber = u"P######PB"_s;
const QString kQuebecIdentifier = u"P########## RS ####PB"_s;

// Button ids within the group; the record holds the letters M and F instead.
enum : int { Male, Female };

FormTitles transmitterTitles()
{
    FormTitles titles;
    titles.insert = {u"Adding the Transmitter"_s, u"Ajouter un transmetteur"_s};
    titles.change = {u"Changing the Transmitter"_s, u"Modification - données de transmetteur"_s};
    // Only the English title is replaced; reading titles.view.french back keeps the French text
    // that FormTitles starts with.
    titles.view = {u"View Record"_s, titles.view.french};
    return titles;
}

} // namespace

// The session is made before the form's base class, because EntryForm needs the store as its first
// argument. It has no parent yet; the constructor delegated to adopts it.
TransmitterForm::TransmitterForm(QWidget *parent) : TransmitterForm(new TransmitterSession, parent) {}

TransmitterForm::TransmitterForm(TransmitterSession *session, QWidget *parent)
    : EntryForm(session->store, FileLabel::Transmitter, u"UpdateTransmitter"_s, parent), m_session(session)
{
    // From here the form owns the session. Children are deleted in the QObject destructor, so the
    // store is still there while m_address and the EntryForm part are taken down.
    m_session->setParent(this);
    setObjectName(u"UpdateTransmitter"_s);
    setTitles(transmitterTitles());
    // Delete is not among them: this form adds, changes or shows the record.
    setServedRequests(ServedRequests::of({FormRequest::Insert, FormRequest::Change, FormRequest::View}));
    cancelButton()->setText(BilingualText{u"Cancel"_s, u"&Annuler"_s}.in(language()));
    // Must come before build(), which takes the province and country entries and the lookup file
    // from it.
    m_address = std::make_unique<AddressEntries>(
        *this, m_session->store, AddressFields{tra::PROV, tra::PDL_PROV, -1, tra::PDL_COUNTRY});
    build();
    setPrepareHook([this](Record &record) { prepare(record); });
    // No completion check of the address; an entry typed into and not
    // left is taken like the other fields.
    setCompletionHook([this](Record &) -> std::optional<FieldFailure> {
        m_address->acceptPending();
        return std::nullopt;
    });
    setHelpTopic(this, u"Transmitter.htm");
}

TransmitterForm::~TransmitterForm()
{
    // The address binding closes its lookup file in the form's store.
    m_address.reset();
}

// Holds the settings that the form's drop-down lists share, such as storing the value as text. The
// t4e:: qualifier is needed: inside the class the plain name finds this method, which hides the
// free function. build() passes 0 as firstValue for the correspondence language and 1 for the
// other lists.
DropDownList *TransmitterForm::bindLookupList(int field, qint64 topicNumber, int firstValue)
{
    return t4e::bindLookupList(*this, m_address->lookup(), field,
                               {.control = EntryControl::LookupList,
                                .topic = topicNumber,
                                .firstValue = firstValue,
                                .storedAsText = true});
}

// Runs once, from the constructor. A new entry needs three things here: a binding to its field, a
// row in its group and a place in the tab order at the end.
void TransmitterForm::build()
{
    const Language lang = language();
    const auto label = [lang](const BilingualText &text, QWidget *buddy, QWidget *parent) {
        auto *shown = new QLabel(text.in(lang), parent);
        shown->setBuddy(buddy);
        return shown;
    };

    m_tabs = new QTabWidget(body());
    m_tabs->setObjectName(u"transmitterTabs"_s);
    auto *bodyLayout = new QVBoxLayout(body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(m_tabs);

    // "  &General": organization and contacts.
    auto *general = new QWidget;
    auto *generalLayout = new QHBoxLayout(general);
    m_tabs->addTab(general, u"  &General"_s); // English in both languages

    auto *organization = new QGroupBox(BilingualText{u"Organization"_s, u"Société"_s}.in(lang), general);
    auto *org = new QFormLayout(organization);
    generalLayout->addWidget(organization);
    QLineEdit *name1 = bindField(tra::NAME01);
    QLineEdit *name2 = bindField(tra::NAME02);
    org->addRow(label({u"Name"_s, u"Nom"_s}, name1, organization), name1);
    org->addRow(QString(), name2);
    QLineEdit *address1 = bindField(tra::ADDR01);
    QLineEdit *address2 = bindField(tra::ADDR02);
    org->addRow(label({u"Address"_s, u"Adresse"_s}, address1, organization), address1);
    org->addRow(QString(), address2);
    QLineEdit *city = bindField(tra::CITY);
    org->addRow(label({u"City"_s, u"Ville"_s}, city, organization), city);
    // The entry comes from m_address and is only placed here. It consists of an editor and a
    // button, so the caption's buddy is the editor rather than the whole widget.
    LookupEntry *province = m_address->province();
    org->addRow(label({u"Province"_s, u"Province"_s}, province->editor(), organization), province);
    QLineEdit *postCode = bindField(tra::POSTCODE);
    org->addRow(label({u"Postal Code"_s, u"Code postal"_s}, postCode, organization), postCode);
    LookupEntry *country = m_address->country();
    org->addRow(label({u"Country"_s, u"Pays"_s}, country->editor(), organization), country);

    auto *contacts = new QGroupBox(BilingualText{u"Contacts"_s, u"Liaisons"_s}.in(lang), general);
    auto *con = new QFormLayout(contacts);
    generalLayout->addWidget(contacts);
    DropDownList *correspondence = bindLookupList(tra::LANGUAGEISFRENCH, topic::Language, 0);
    con->addRow(label({u"Language"_s, u"Langues"_s}, correspondence, contacts), correspondence);
    QLineEdit *fax = bindField(tra::TECHFAX, kPhonePicture);
    con->addRow(label({u"Fax"_s, u"Télécopieur"_s}, fax, contacts), fax);
    QLineEdit *email = bindField(tra::TECHEMAIL);
    con->addRow(label({u"E-Mail"_s, u"Courriel"_s}, email, contacts), email);
    // The captions are English in both languages. The pair has no bound field: the handler below
    // writes a choice to TECHSEX.
    m_male = new QRadioButton(u"Male"_s);
    m_female = new QRadioButton(u"Female"_s);
    m_male->setObjectName(u"salutationMale"_s);
    m_female->setObjectName(u"salutationFemale"_s);
    m_salutation = new QButtonGroup(this);
    m_salutation->addButton(m_male, Male);
    m_salutation->addButton(m_female, Female);
    con->addRow(label({u"Salutation"_s, u"Salutation"_s}, m_male, contacts),
                sideBySide(contacts, {m_male, m_female}));
    QLineEdit *techName = bindField(tra::TECHNAME);
    con->addRow(label({u"Technical"_s, u"Technique"_s}, techName, contacts), techName);
    QLineEdit *techPhone = bindField(tra::TECHPHONE, kPhonePicture);
    QLineEdit *techExtension = bindField(tra::TECHEXTENSION, kExtension);
    auto *techExtensionLabel = label({u"Extn"_s, u"Poste"_s}, techExtension, nullptr);
    con->addRow(label({u"Telephone"_s, u"Téléphone"_s}, techPhone, contacts),
                sideBySide(contacts, {techPhone, techExtensionLabel, techExtension}));
    QLineEdit *accountingName = bindField(tra::ACCTGNAME);
    con->addRow(label({u"Accounting"_s, u"Comptabilité"_s}, accountingName, contacts), accountingName);
    QLineEdit *accountingPhone = bindField(tra::ACCTGPHONE, kPhonePicture);
    QLineEdit *accountingExtension = bindField(tra::ACCTGEXTENSION, kExtension);
    auto *accountingExtensionLabel = label({u"Extn"_s, u"Poste"_s}, accountingExtension, nullptr);
    con->addRow(label({u"Telephone"_s, u"Téléphone"_s}, accountingPhone, contacts),
                sideBySide(contacts, {accountingPhone, accountingExtensionLabel, accountingExtension}));

    // "   &Filing data": federal, RL-1 serial numbers, Quebec.
    auto *filing = new QWidget;
    auto *filingLayout = new QVBoxLayout(filing);
    m_tabs->addTab(filing, BilingualText{u"   &Filing data"_s, u"   &Données de remise"_s}.in(lang));

    auto *federal = new QGroupBox(BilingualText{u"Federal"_s, u"Fédéral"_s}.in(lang), filing);
    auto *fed = new QFormLayout(federal);
    filingLayout->addWidget(federal);
    QLineEdit *mmNumber = bindField(tra::FEDMMNUMBER, kTransmitterNumber);
    auto *mm = new QLabel(u"MM"_s);
    mm->setObjectName(u"fixedTextMM"_s);
    fed->addRow(label({u"Number"_s, u"Numéro"_s}, mmNumber, federal), sideBySide(federal, {mm, mmNumber}));
    m_federalDataType = bindLookupList(tra::FEDDATATYPE, topic::DataTypeFederal, 1);
    fed->addRow(label({u"Data type"_s, u"Type de données"_s}, m_federalDataType, federal), m_federalDataType);
    DropDownList *federalType = bindLookupList(tra::FEDTRANSMITTERTYPE, topic::TransmitterTypeFederal, 1);
    fed->addRow(label({u"Transmitter type"_s, u"Transmetteur"_s}, federalType, federal), federalType);

    auto *serials =
        new QGroupBox(BilingualText{u"RL1 serial numbers"_s, u"Numéro de Série RL1"_s}.in(lang), filing);
    auto *ser = new QFormLayout(serials);
    filingLayout->addWidget(serials);
    QLineEdit *laser = bindField(tra::SERIAL_R1_LASER, kSerial);
    ser->addRow(label({u"Laser"_s, u"Laser"_s}, laser, serials), laser);
    QLineEdit *disk = bindField(tra::SERIAL_R1_MFILE, kSerial);
    ser->addRow(label({u"Disk filing"_s, u"Disquette"_s}, disk, serials), disk);

    auto *quebec = new QGroupBox(BilingualText{u"Quebec"_s, u"Québec"_s}.in(lang), filing);
    auto *que = new QFormLayout(quebec);
    filingLayout->addWidget(quebec);
    QLineEdit *npNumber = bindField(tra::QUENPNUMBER, kTransmitterNumber);
    auto *np = new QLabel(u"NP"_s);
    np->setObjectName(u"fixedTextNP"_s);
    que->addRow(label({u"Number"_s, u"Numéro"_s}, npNumber, quebec), sideBySide(quebec, {np, npNumber}));
    QLineEdit *enterprise = bindField(tra::QUEENTERPRISENUM);
    que->addRow(label({u"Enterprise number"_s, u"Numéro d'entreprise du Québec"_s}, enterprise, quebec),
                enterprise);
    DropDownList *quebecDataType = bindLookupList(tra::QUEDATATYPE, topic::DataTypeQuebec, 1);
    que->addRow(label({u"Data type"_s, u"Type de données"_s}, quebecDataType, quebec), quebecDataType);
    QLineEdit *identifier = bindField(tra::QUEIDENTIFIER, kQuebecIdentifier);
    que->addRow(label({u"Identifier"_s, u"Numéro d'identification"_s}, identifier, quebec), identifier);
    DropDownList *quebecType = bindLookupList(tra::QUETRANSMITTERTYPE, topic::TransmitterTypeQuebec, 1);
    que->addRow(label({u"Transmitter type"_s, u"Transmetteur"_s}, quebecType, quebec), quebecType);
    DropDownList *source = bindLookupList(tra::QUERELEVESOURCE, topic::SlipSourceQuebec, 1);
    que->addRow(label({u"Relevé source"_s, u"Provenance du relevé"_s}, source, quebec), source);
    filingLayout->addStretch(1);

    for (QLineEdit *pattern : {fax, techPhone, accountingPhone, mmNumber, npNumber, identifier})
        fitPattern(pattern);
    // Room for five digits plus 12 pixels, measured in the entry's own font: with digits 8 pixels
    // wide, 5 x 8 + 12 = 52.
    for (QLineEdit *extension : {techExtension, accountingExtension})
        extension->setMaximumWidth(extension->fontMetrics().horizontalAdvance(u"99999"_s) + 12);

    // A click or the arrow keys within the pair.
    connect(m_salutation, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Changing from Male to Female reports two toggles, Male off and Female on; only the one
        // switched on writes, here F. setChecked() in showSalutation() raises the same signal, so
        // this can also run while a record is being shown. The request and outcome tests keep a
        // viewed record, or a form no longer open, from being altered.
        const bool edits = request() == FormRequest::Insert || request() == FormRequest::Change;
        if (checked && outcome() == FormOutcome::Open && edits)
            record().setText(tra::TECHSEX, id == Female ? u"F" : u"M");
    });

    // Tab order as the form's table gives it: the entries that are not
    // bound fields take their places among the others.
    QList<QWidget *> order;
    // Province and country each take two stops, the editor and its button. The federal data type
    // keeps its place though open() disables it, as Qt passes over disabled widgets when Tab is
    // pressed.
    order << name1 << name2 << address1 << address2 << city << province->editor() << province->button()
          << postCode << country->editor() << country->button() << correspondence << fax << email << m_male
          << m_female << techName << techPhone << techExtension << accountingName << accountingPhone
          << accountingExtension << mmNumber << m_federalDataType << federalType << laser << disk << npNumber
          << enterprise << quebecDataType << identifier << quebecType << source << okButton()
          << cancelButton();
    chainTabOrder(order);
}

// Without a request, a stored record leads to Change and none leads to Insert; Change or View with
// nothing stored also becomes Insert. False means that the file could not be opened or that
// start() refused, and the caller then disposes of the form. The federal data type is disabled
// only after a successful start.
bool TransmitterForm::open(std::optional<FormRequest> request)
{
    RecordStore &store = m_session->store;
    RecordFile *transmitters = store.open(FileLabel::Transmitter);
    if (!transmitters)
        return false; // the message has been shown
    // Held in a local value, so the file can be closed again before start() receives the record.
    const std::optional<Record> stored = storedTransmitter(*transmitters);
    store.close(FileLabel::Transmitter);

    FormRequest asked = request.value_or(stored ? FormRequest::Change : FormRequest::Insert);
    if (!stored && (asked == FormRequest::Change || asked == FormRequest::View))
        asked = FormRequest::Insert; // nothing to change yet
    if (!start(asked, stored))
        return false;
    // Always "original": shown, never chosen.
    m_federalDataType->setEnabled(false);
    return true;
}

// The order matters. For a new record the preferred province goes in first, so the steps after it
// work on a record that has it, and the salutation is shown last, from the prepared record.
// Without a lookup file the province step is skipped, as it is for Change and View.
void TransmitterForm::prepare(Record &record)
{
    if (request() == FormRequest::Insert && m_address->lookup()) {
        const Globals g = globals();
        applyTransmitterProvince(record, *m_address->lookup(), g.defaultProv, g.defaultProvPDL);
    }
    prepareTransmitterForForm(record);
    m_address->prepare(record);
    showSalutation(record);
}

// An exclusive group does not let its checked button be switched off, so exclusivity is lifted
// while both buttons are set; otherwise a blank value would leave the earlier choice standing.
// With F, Male goes off and Female on; with a blank both are off.
void TransmitterForm::showSalutation(const Record &record)
{
    const QString sex = record.clippedText(tra::TECHSEX);
    // Neither button for a value that is none of the two (the store refuses it).
    m_salutation->setExclusive(false);
    m_male->setChecked(sex == u"M");
    m_female->setChecked(sex == u"F");
    m_salutation->setExclusive(true);
    // In View the buttons show the value but cannot be pressed.
    const bool edits = request() == FormRequest::Insert || request() == FormRequest::Change;
    m_male->setEnabled(edits);
    m_female->setEnabled(edits);
}

// The caller receives a form that has already been started. When open() fails the form is deleted
// here, and its session and store go with it.
QWidget *createTransmitterWindow()
{
    auto *form = new TransmitterForm;
    if (!form->open()) {
        delete form;
        return nullptr;
    }
    return form;
}

} // namespace t4e
