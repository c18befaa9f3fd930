/*
 * Builds the entry form of one operator. The constructor does all the work: it binds the fields to
 * the record, lays them out as an upper part and a contact group, and installs a completion hook
 * that refuses a name another operator already has. The hook keeps a reference to the store, which
 * therefore has to outlive the form.
 */
#include "widgets/records/operatorform.h"

#include "core/base/picture.h"
#include "core/session/operators.h"
#include "core/store/recordstore.h"
#include "widgets/services/formrows.h"
#include "widgets/services/help.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr int kNameShown = 22;  // of the 35 characters the name holds
constexpr int kPhoneShown = 14; // "(613) 555-1234"

} // namespace

OperatorForm::OperatorForm(RecordStore &store, QWidget *parent)
    : EntryForm(store, FileLabel::Users, u"UpdateOperator"_s, parent)
{
    setObjectName(u"updateOperator"_s);
    setHelpTopic(this, u"Operators.htm");
    FormTitles titles;
    titles.insert = {u"Adding An Operator"_s, u"Ajouter un opérateur"_s};
    titles.change = {u"Changing Operator Data"_s, u"Modification des données d'opérateur"_s};
    titles.remove = {u"Deleting An Operator"_s, u"Suppression d'un opérateur"_s};
    titles.view = {u"View Record"_s, u"Consultation de l'opérateur"_s};
    setTitles(titles);
    // Read once, so that the captions below all come out in the same language.
    const Language shown = language();

    // Bound in tab order.
    QLineEdit *name = bindField(usr::USERNAME, u"@s35");
    QLineEdit *title = bindField(usr::CERTIFYTITLE, u"@s22");
    QLineEdit *givenName = bindField(usr::CONTACTGIVENNAME, u"@s8");
    QLineEdit *surname = bindField(usr::CONTACTSURNAME, u"@s14");
    QLineEdit *phone = bindField(usr::CONTACTPHONE, kPhonePicture);
    // Sets how much is visible, not how much fits: the name still takes the 35 characters of its
    // picture while showing about 22.
    showCharacters(name, kNameShown);
    showCharacters(title, 22);
    showCharacters(givenName, 8);
    showCharacters(surname, 14);
    showCharacters(phone, kPhoneShown);

    auto *upper = new QFormLayout;
    upper->addRow(prompt(BilingualText{u"&Operator"_s, u"&Opérateur"_s}.in(shown), name), name);
    upper->addRow(prompt(BilingualText{u"Certification title"_s, u"Titre d'attestation"_s}.in(shown), title),
                  title);

    // Created without a parent; adding it to the body's layout further down gives it one.
    m_contact = new QGroupBox(BilingualText{u"&Contact"_s, u"&Liaison"_s}.in(shown));
    m_contact->setObjectName(u"contactGroup"_s);
    auto *contact = new QFormLayout(m_contact);
    contact->addRow(prompt(BilingualText{u"Given name"_s, u"Prénom"_s}.in(shown), givenName), givenName);
    contact->addRow(prompt(BilingualText{u"Surname"_s, u"Nom de famille"_s}.in(shown), surname), surname);
    contact->addRow(prompt(BilingualText{u"Telephone"_s, u"Téléphone"_s}.in(shown), phone), phone);

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(upper);
    layout->addWidget(m_contact);

    okButton()->setText(u"&OK"_s);
    cancelButton()->setText(BilingualText{u"Cancel"_s, u"&Annuler"_s}.in(shown));

    // The name is the list's unique order: say so at the name rather than
    // after the write (the store still refuses a name another station
    // takes meanwhile, with the same message).
    setCompletionHook([&store](Record &record) -> std::optional<FieldFailure> {
        const qint32 other = operatorNamed(store, record.clippedText(usr::USERNAME));
        // 0 means that nobody has the name, and the record's own number that the name is
        // unchanged. If operator 7 is saved under a name that belongs to 7, it passes; if the name
        // belongs to 3, it is refused.
        if (other == 0 || other == record.number(usr::AUTOINC))
            return std::nullopt;
        const FileLayout &layout = layoutOf(FileLabel::Users);
        // The message names the key by its description from the layout, and at() ties the failure
        // to the name field.
        return FieldFailure::standard(MessageId::DuplicateKey,
                                      {.message = layout.keyDescription(*layout.key(u"KeyUserName"))})
            .at(usr::USERNAME);
    });
}

} // namespace t4e
