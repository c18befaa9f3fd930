#pragma once

#include "core/base/language.h"
#include "core/store/recordstore.h"

#include <QList>

namespace t4e {

// One fault the store check found, as one line that names the file, the
// record and what is wrong.
struct StoreProblem
{
    enum class Kind {
        Unreadable, // the file cannot be opened or read
        Damaged,    // SQLite's integrity check or the check of the keys found faults
        OrphanSlip,
        Counter,
        DanglingRow, // a tag or print row naming a record that does not exist
    };
    Kind kind = Kind::Damaged;
    BilingualText text;
    bool repaired = false;
    // Why a problem is left as it is after a repair.
    BilingualText whyLeft() const;
};

struct StoreCheck
{
    int filesChecked = 0; // the files present
    int serverFiles = 0;  // of those, the files a server keeps
    QList<StoreProblem> problems;
    // Passes not made because a file they read is damaged or unreadable.
    QList<BilingualText> skipped;
    bool repairFailed = false; // the store refused the repair (the user has been told)

    bool anyUnreadable() const;
    int repairedCount() const;
    int remainingCount() const;
};

// Checks every file of the store where `locations` puts them: the data
// directory's payer and recipient files and the working folder's files
// (operators, transmitter, tag files, print sequence, both lookup files).
// Each SQLite file gets SQLite's integrity check with the program's
// collations; a file a server keeps (a data directory on PostgreSQL) is
// checked for its table, read to the end, and its keys, the server keeping
// its own storage sound (checkServerFileHealth). Then, on either engine, the slips whose payer does not
// exist, the payer counters that differ from a recount by the totals window's rules, and the tag and print
// rows that name an operator, payer or recipient that does not exist. A missing file the store would create
// on first use is no fault and is not created; a missing lookup file is one (the program cannot make it).
// Nothing is changed, except with `repair`: then the payers' counters are recounted and written in one
// transaction through the store. Orphan slips, dangling rows and damaged files are never deleted or changed.
StoreCheck checkStore(const StoreLocations &locations, bool repair);

// The closing line of a check: how many files, problems, repairs, and
// what was read of the files on a server.
BilingualText storeCheckSummary(const StoreCheck &check, bool repair);

} // namespace t4e
