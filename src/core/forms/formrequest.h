#pragma once

#include "core/base/language.h"
#include "core/base/messageid.h"
#include "core/store/record.h"

#include <QString>
#include <functional>
#include <optional>

namespace t4e {

// What a list asks of the form of its file.
enum class FormRequest { Insert, Change, Delete, View };

// How a form ended. The caller acts only on a completed form.
enum class FormOutcome { Open, Completed, Cancelled };

// A form's window titles, one per request, in both languages.
struct FormTitles
{
    BilingualText insert{QStringLiteral("Adding a Record"), QStringLiteral("Ajout d'un enregistrement")};
    BilingualText change{QStringLiteral("Changing a Record"),
                         QStringLiteral("Modification d'un enregistrement")};
    BilingualText remove{QStringLiteral("Deleting a Record"),
                         QStringLiteral("Suppression d'un enregistrement")};
    BilingualText view{QStringLiteral("View Record"), QStringLiteral("Consultation d'un enregistrement")};

    const BilingualText &of(FormRequest request) const;

    // The titles of a form whose texts are English in both languages.
    static FormTitles english(const QString &insert, const QString &change, const QString &remove);
};

// The standard message that refuses a request a form does not serve;
// MessageId{} (0) for a view, which every form serves.
MessageId refusedRequestMessage(FormRequest request);

// The requests a form serves, as a set of flags.
class ServedRequests
{
public:
    static ServedRequests all() { return ServedRequests(0b1111); }
    static ServedRequests of(std::initializer_list<FormRequest> requests);

    bool serves(FormRequest request) const { return (m_bits & bit(request)) != 0; }

private:
    explicit ServedRequests(unsigned bits) : m_bits(bits) {}
    static unsigned bit(FormRequest request) { return 1u << unsigned(request); }
    unsigned m_bits;
};

// What a list learns of the form it called: whether it completed, and the
// record as written (the new or changed record, or the one deleted), so that
// the list can show it afterwards.
struct FormResult
{
    bool completed = false;
    std::optional<Record> record{};
};

// A list's form: the request and the highlighted record (nothing when the
// list is empty). The form reads, checks and writes the record itself and,
// whenever it ends, calls `done` with what it did; a list waits in no loop
// of its own, so forms of several lists end in any order.
using FormDone = std::function<void(const FormResult &)>;
using FormFunction =
    std::function<void(FormRequest, const std::optional<Record> &highlighted, FormDone done)>;

} // namespace t4e
