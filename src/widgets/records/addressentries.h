#pragma once

#include "core/forms/fieldfailure.h"
#include "core/forms/lookupchoice.h"
#include "core/records/addresscodes.h"
#include "core/store/record.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QCompleter;

namespace t4e {

class EntryForm;
class LookupEntry;
class RecordFile;
class RecordStore;

// How a refused address is signalled besides the message: the recipient
// form sounds the error beep first.
enum class MismatchAlert { MessageOnly, BeepFirst };

// The province and country entries of the payer, recipient and transmitter
// forms, bound to the form's record.
//
// The province entry (2 characters, topic 4) completes from the codes and
// takes lower case as upper case; the country entry (30 characters, topic 1)
// shows the country's description and completes from the descriptions. A
// value that matches no row, or the entry's button, opens PDL_BrowseByCode
// or PDL_BrowseByDesc. A row chosen is copied into the record (code and
// lookup id); after a province, the country is derived from it
// (DeriveCountryFromProvince): the country entry is read-only unless the
// province is "ZZ", and both entries get their normal colours back.
//
// The entries are children of the form's body, to be laid out by the form.
// The lookup file is opened in the form's store for the binding's life. The
// binding is a child of the form; a form that owns its store destroys the
// binding before the store.
class AddressEntries : public QObject
{
    Q_OBJECT

public:
    AddressEntries(EntryForm &form, RecordStore &store, AddressFields fields,
                   MismatchAlert alert = MismatchAlert::MessageOnly);
    ~AddressEntries() override;

    LookupEntry *province() const { return m_province; }
    LookupEntry *country() const { return m_country; }
    RecordFile *lookup() const { return m_lookup; }

    // Shows the record's province and country and derives the country
    // (or, with KeepCountry, keeps the record's country as it is, though
    // the entry opens or locks as the province says); the entries take
    // input only when the form edits. For the form's prepare hook, or after
    // the record was changed from outside.
    enum class OnOpening { DeriveCountry, KeepCountry };
    void prepare(Record &record, OnOpening country = OnOpening::DeriveCountry);

    // The country from the record's province, into the record and the
    // country entry (DeriveCountryFromProvince).
    void deriveCountry(Record &record);

    // A value typed into an entry and not yet accepted is accepted now (OK
    // accepts every entry). False when an entry was left as it was.
    bool acceptPending();

    // The form's completion check of the address (CheckProvinceCountry):
    // province "ZZ" with Canada or the United States is refused with the
    // cursor on the province entry, both entries red and the mismatch
    // message in the form's language; in every case the country code is
    // then taken again from the country's lookup row (RefreshCountryCode).
    std::optional<FieldFailure> check(Record &record);

    // Both entries red (a refused address), or back to normal.
    void markMismatch(bool refused);

private:
    void takeProvince(const LookupChoice &choice);
    void takeCountry(const LookupChoice &choice);
    void showProvince(const Record &record);
    void showCountry(const Record &record);
    void setEditable();
    QCompleter *completerOf(qint64 topicNumber, bool byCode);

    EntryForm &m_form;
    RecordStore &m_store;
    AddressFields m_fields;
    MismatchAlert m_alert;
    RecordFile *m_lookup = nullptr;
    QPointer<LookupEntry> m_province;
    QPointer<LookupEntry> m_country;
    bool m_countryEditable = false;
};

} // namespace t4e
