#pragma once

#include "core/store/record.h"

#include <QMutex>
#include <QString>
#include <map>
#include <optional>

namespace t4e {

// The last record saved through each kind of form, for the run of the
// program: the ditto key recalls a field's value from it. Forms of one
// kind (the payer form, the operator form) share one record.
class DittoMemory
{
public:
    static DittoMemory &instance();

    void remember(const QString &formType, const Record &saved);
    std::optional<Record::Value> value(const QString &formType, int field) const;
    void forget(const QString &formType);

private:
    DittoMemory() = default;
    mutable QMutex m_mutex;
    std::map<QString, Record> m_saved;
};

} // namespace t4e
