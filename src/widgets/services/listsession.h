#pragma once

#include "core/store/recordstore.h"

#include <QObject>
#include <memory>

namespace t4e {

// A list window's own session on the record store. Made a child object of
// the window after the window's pager and model, which hold its files, so
// that it is destroyed after them.
class ListSession : public QObject
{
public:
    ListSession(std::unique_ptr<RecordStore> store, QObject *parent)
        : QObject(parent), m_store(std::move(store))
    {
    }

private:
    std::unique_ptr<RecordStore> m_store;
};

} // namespace t4e
