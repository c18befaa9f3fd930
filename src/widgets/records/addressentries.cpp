/*
 * Ties a province entry and a country entry to a form's record through the lookup file. A row
 * chosen in an entry arrives in takeProvince or takeCountry, which write it to the record; a
 * province goes on through deriveCountry, which may replace the country and decides whether the
 * country entry can be edited. prepare takes the opposite path, from the record to the entries.
 * check accepts pending text before it tests the pair, so the test covers what was typed last.
 * Without a lookup file the entries fall back on the record's own values.
 */
#include "widgets/records/addressentries.h"

#include "core/base/cp1252.h"
#include "core/records/addresscodes.h"
#include "core/records/lookupcodes.h"
#include "core/store/recordfile.h"
#include "core/store/recordstore.h"
#include "widgets/records/lookupbrowse.h"
#include "widgets/services/entryform.h"
#include "widgets/services/formrows.h"
#include "widgets/services/lookupentry.h"
#include "widgets/services/textfieldvalidator.h"

#include <QApplication>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr int kProvinceWidth = 2;
constexpr int kCountryWidth = 30;
constexpr int kEditorPadding = 12; // pixels around an entry's text

// Letter case does not count: "on" typed over a shown "ON" is the same text, so acceptPending
// leaves that entry alone.
bool sameText(const QString &a, const QString &b)
{
    return cp1252::clipped(a).compare(cp1252::clipped(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// The binding belongs to the form, the entries to the form's body, so either side can be destroyed
// first. The entries are therefore held through QPointer.
AddressEntries::AddressEntries(EntryForm &form, RecordStore &store, AddressFields fields, MismatchAlert alert)
    : QObject(&form), m_form(form), m_store(store), m_fields(fields), m_alert(alert),
      m_lookup(store.open(FileLabel::Lookup)), m_province(new LookupEntry(kProvinceWidth, form.body())),
      m_country(new LookupEntry(kCountryWidth, form.body()))
{
    m_province->setObjectName(u"provinceEntry"_s);
    m_country->setObjectName(u"countryEntry"_s);
    // The country entry shows descriptions as they are written.
    m_country->editor()->setValidator(new TextFieldValidator({kCountryWidth}, false, m_country->editor()));
    m_country->descriptionLabel()->hide();
    // As wide as their characters: a code, a country's name.
    QLineEdit *code = m_province->editor();
    // Measured with four wide capitals although a code has two characters, which leaves room
    // whatever the letters.
    code->setFixedWidth(code->fontMetrics().horizontalAdvance(u"MMMM"_s) + kEditorPadding);
    QLineEdit *name = m_country->editor();
    name->setMinimumWidth(name->fontMetrics().averageCharWidth() * kCountryWidth + kEditorPadding);
    setEditable(); // nothing to edit before the form starts
    if (!m_lookup)
        return; // the message has been shown; the entries hold what the record holds

    // The matchers and choosers set from here on keep a reference to the lookup file. They must be
    // emptied before the file is closed, as the destructor does.
    m_province->setMatcher(lookupMatcher(*m_lookup, topic::ProvinceOrState, LookupShows::Code));
    m_province->setChooser(
        lookupChooser(LookupBrowse::ByCode, *m_lookup, topic::ProvinceOrState, LookupShows::Code, &form));
    m_country->setMatcher(lookupMatcher(*m_lookup, topic::Country, LookupShows::Description));
    m_country->setChooser(lookupChooser(LookupBrowse::ByDescription, *m_lookup, topic::Country,
                                        LookupShows::Description, &form));
    // The completion texts are read once, here. The matchers search the file at each call instead,
    // so they also find a row that was added later.
    m_province->setCompleter(completerOf(topic::ProvinceOrState, true));
    m_country->setCompleter(completerOf(topic::Country, false));

    connect(m_province, &LookupEntry::chosen, this, &AddressEntries::takeProvince);
    connect(m_country, &LookupEntry::chosen, this, &AddressEntries::takeCountry);
}

AddressEntries::~AddressEntries()
{
    // The entries may outlive the binding by a little while the form goes:
    // nothing of theirs may call back into it.
    for (LookupEntry *entry : {m_province.data(), m_country.data()}) {
        // Null when the form's body has already deleted its entries.
        if (!entry)
            continue;
        entry->disconnect(this);
        entry->setMatcher({});
        entry->setChooser({});
    }
    // Pairs with the open in the constructor, and is skipped when that open failed. It comes last
    // because the functions just cleared refer to this file.
    if (m_lookup)
        m_store.close(FileLabel::Lookup);
}

QCompleter *AddressEntries::completerOf(qint64 topicNumber, bool byCode)
{
    // The key sets both the order of the texts and the column they are taken from below.
    const KeyDef *key = m_lookup->layout().key(byCode ? u"Key_Code" : u"Key_Desc");
    QStringList texts;
    // A topic holds at most a few hundred rows.
    for (const Record &row : m_lookup->page({.key = key, .range = {topicNumber}, .limit = 1000}))
        texts << row.clippedText(byCode ? loo::ABBREVIATION : loo::DESC);
    LookupEntry *entry = byCode ? m_province.data() : m_country.data();
    // The editor is the parent, so the completer goes with it.
    auto *completer = new QCompleter(texts, entry->editor());
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    // Key order is the file's collation, not the completer's: searched
    // as it stands, a few hundred rows at most.
    completer->setModelSorting(QCompleter::UnsortedModel);
    return completer;
}

void AddressEntries::prepare(Record &record, OnOpening country)
{
    // A copy, because deriveCountry can overwrite the country fields that KeepCountry has to put
    // back.
    const Record opened = record;
    deriveCountry(record); // shows both entries
    if (country == OnOpening::KeepCountry) {
        // A negative field number means that the record has no country code field; only the id is
        // kept then.
        if (m_fields.countryCode >= 0)
            record.setText(m_fields.countryCode, opened.text(m_fields.countryCode));
        record.setNumber(m_fields.countryId, opened.number(m_fields.countryId));
        // Shown again, since deriveCountry has already displayed the derived country. Whether the
        // entry is locked stays as derived.
        showCountry(record);
    }
}

void AddressEntries::setEditable()
{
    const FormRequest request = m_form.request();
    const bool edits = request == FormRequest::Insert || request == FormRequest::Change;
    m_province->editor()->setReadOnly(!edits);
    m_province->button()->setEnabled(edits);
    // The country needs both an editing form and a province that allows it. The flag starts as
    // false and is set only from the lookup file, so without that file the country entry stays
    // locked.
    const bool country = edits && m_countryEditable;
    m_country->editor()->setReadOnly(!country);
    m_country->button()->setEnabled(country);
}

void AddressEntries::showProvince(const Record &record)
{
    const QString code = record.clippedText(m_fields.province);
    const qint64 id = record.number(m_fields.provinceId);
    std::optional<Record> row;
    if (m_lookup) {
        // The id is tried first, but the record's code decides: if the id leads to "QC" while the
        // record says "ON", the row is searched again by "ON". When that finds nothing, the bare
        // code and id are shown as they stand.
        row = m_lookup->fetchNumber(id);
        if (!row || !sameText(row->text(loo::ABBREVIATION), code))
            row = findLookupCode(*m_lookup, topic::ProvinceOrState, code);
    }
    m_province->setChoice(row ? lookupChoiceOf(*row, LookupShows::Code) : LookupChoice{code, id, {}});
}

void AddressEntries::showCountry(const Record &record)
{
    const qint64 id = record.number(m_fields.countryId);
    const std::optional<Record> row = m_lookup ? m_lookup->fetchNumber(id) : std::nullopt;
    if (row) {
        m_country->setChoice(lookupChoiceOf(*row, LookupShows::Description));
        return;
    }
    // An id that names no row: the code, where the record keeps one.
    const QString code = m_fields.countryCode >= 0 ? record.clippedText(m_fields.countryCode) : QString();
    m_country->setChoice({code, id, {}});
}

void AddressEntries::deriveCountry(Record &record)
{
    if (m_lookup) {
        const DerivedCountry derived = deriveCountryFromProvince(*m_lookup, record.text(m_fields.province));
        if (derived.country) {
            // Without a derived country the record keeps the one it had.
            if (m_fields.countryCode >= 0)
                record.setText(m_fields.countryCode, derived.country->clippedText(loo::ABBREVIATION));
            record.setNumber(m_fields.countryId, derived.country->number(loo::AUTOINC));
        }
        m_countryEditable = derived.editable;
    }
    // Must follow the assignment of m_countryEditable, which it reads.
    setEditable();
    markMismatch(false);
    showProvince(record);
    showCountry(record);
}

void AddressEntries::takeProvince(const LookupChoice &choice)
{
    // Once the form has an outcome its record is no longer changed from here.
    if (m_form.outcome() != FormOutcome::Open)
        return;
    Record &record = m_form.record();
    // Code and id go in before deriveCountry, which reads the province from the record and not
    // from the choice.
    record.setText(m_fields.province, choice.code);
    record.setNumber(m_fields.provinceId, choice.id);
    deriveCountry(record);
}

void AddressEntries::takeCountry(const LookupChoice &choice)
{
    if (m_form.outcome() != FormOutcome::Open)
        return;
    Record &record = m_form.record();
    record.setNumber(m_fields.countryId, choice.id);
    // choice.code holds the description here, because the country entry shows descriptions. The
    // abbreviation has to come from the row itself, fetched by id.
    if (m_fields.countryCode >= 0 && m_lookup) {
        if (const auto row = m_lookup->fetchNumber(choice.id))
            record.setText(m_fields.countryCode, row->clippedText(loo::ABBREVIATION));
    }
    markMismatch(false);
}

bool AddressEntries::acceptPending()
{
    bool taken = true;
    // The province comes first, since choosing one can change the country and lock or unlock its
    // entry. A refusal does not end the loop: both entries get their turn.
    for (LookupEntry *entry : {m_province.data(), m_country.data()}) {
        if (entry->editor()->isReadOnly())
            continue;
        const QString shown = entry->choice() ? entry->choice()->code : QString();
        if (!sameText(entry->editor()->text(), shown) && !entry->acceptTyped())
            taken = false;
    }
    return taken;
}

std::optional<FieldFailure> AddressEntries::check(Record &record)
{
    // The result is not needed: the test below goes by what the record holds afterwards.
    acceptPending();
    QString countryCode;
    // The code comes from the record where it has one, otherwise from the row its country id
    // names. It stays empty when neither is available.
    if (m_fields.countryCode >= 0) {
        countryCode = record.clippedText(m_fields.countryCode);
    } else if (m_lookup) {
        if (const auto row = m_lookup->fetchNumber(record.number(m_fields.countryId)))
            countryCode = row->clippedText(loo::ABBREVIATION);
    }
    std::optional<FieldFailure> failure;
    const QString province = record.clippedText(m_fields.province);
    if (isProvinceCountryMismatch(province, countryCode)) {
        if (m_alert == MismatchAlert::BeepFirst)
            QApplication::beep();
        m_province->editor()->setFocus(Qt::OtherFocusReason);
        markMismatch(true);
        // Called for its message alone. The entries are already red and the cursor placed when it
        // appears, and alreadyShown passes on that the user has been told.
        checkProvinceCountry(province, countryCode, m_form.language()); // the message
        failure = FieldFailure::alreadyShown();
    }
    // Runs after the test, so a refused address has its code refreshed too, and the country entry
    // then shows the refreshed record.
    if (m_fields.countryCode >= 0 && m_lookup) {
        refreshCountryCode(record, *m_lookup, m_fields.countryCode, m_fields.countryId);
        showCountry(record);
    }
    return failure;
}

void AddressEntries::markMismatch(bool refused)
{
    markRefused(m_province->editor(), refused);
    markRefused(m_country->editor(), refused);
}

} // namespace t4e
