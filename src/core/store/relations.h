#pragma once

#include "core/store/layouts.h"

#include <QStringView>
#include <utility>
#include <vector>

namespace t4e {

// What a relation does to the child records when the parent's linking
// fields change or the parent is deleted.
enum class RelationRule { Nothing, Cascade };

// How the records of two files belong together. The store applies the
// delete rule in RecordStore::deleteRecord; the others only describe how
// records join for listing.
struct Relation
{
    FileLabel parent;
    FileLabel child;
    QStringView childKey;
    std::vector<std::pair<int, int>> links; // parent field = child field
    RelationRule onChange;
    RelationRule onDelete;
};

const std::vector<Relation> &relations();

} // namespace t4e
