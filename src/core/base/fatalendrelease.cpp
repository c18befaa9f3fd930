#include "core/base/fatalendrelease.h"

#include <QMutex>
#include <algorithm>
#include <vector>

namespace t4e {

namespace {

struct Registry
{
    QMutex mutex;
    std::vector<FatalEndRelease *> entries;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

FatalEndRelease::FatalEndRelease(std::function<void()> release) : m_release(std::move(release))
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.entries.push_back(this);
}

FatalEndRelease::~FatalEndRelease()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.entries.erase(std::remove(r.entries.begin(), r.entries.end(), this), r.entries.end());
}

void FatalEndRelease::releaseAll()
{
    Registry &r = registry();
    // Held while the releases run, so that none of them is destroyed by its
    // owner's thread meanwhile.
    QMutexLocker lock(&r.mutex);
    for (auto it = r.entries.rbegin(); it != r.entries.rend(); ++it)
        (*it)->m_release();
    r.entries.clear();
}

} // namespace t4e
