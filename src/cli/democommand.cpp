/*
 * Fills the current store with generated payers and recipients, then prints both counts and the
 * first payer. Options come as name and value pairs and are all read before the store is set up,
 * so a malformed line leaves it untouched. An option left out keeps its default from DemoOptions.
 */
#include "cli/clipresenter.h"
#include "cli/commandhandlers.h"
#include "cli/commands.h"
#include "core/records/demodata.h"
#include "core/session/globals.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"

#include <QTextStream>
#include <limits>

using namespace Qt::StringLiterals;

namespace t4e::cli {

int demoCommand(const QStringList &arguments)
{
    DemoOptions options;
    const auto usage = [] {
        printCliMessage({}, u"demo [--payers N] [--recipients M] [--seed S]"_s);
        return UsageError;
    };
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size())
            return usage();
        bool ok = false;
        // The range test covers all three options, the seed included, and comes before the casts:
        // 32767 passes, while 32768, -1 and plain text give the usage line.
        const qint64 value = arguments[i + 1].toLongLong(&ok);
        // The payer's recipient count is a 16-bit field.
        if (!ok || value < 0 || value > std::numeric_limits<qint16>::max())
            return usage();
        if (arguments[i] == u"--payers")
            options.payers = int(value);
        else if (arguments[i] == u"--recipients")
            options.recipientsPerPayer = int(value);
        else if (arguments[i] == u"--seed")
            options.seed = quint64(value);
        else
            return usage();
    }
    RecordStore store(currentStoreLocations());
    const DemoResult result = makeDemoData(store, options, globals().currentTaxYear);
    if (!result.ok)
        return StoreError;
    QTextStream(stdout) << "payers=" << result.payers << '\n'
                        << "recipients=" << result.recipients << '\n'
                        << "first payer=" << result.firstPayer << '\n';
    return Done;
}

} // namespace t4e::cli
