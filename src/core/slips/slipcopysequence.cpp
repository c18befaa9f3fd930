/*
 * Steps through the ticked copy sets, with m_next remembering where the search resumes between
 * calls.
 */
#include "core/slips/slipcopysequence.h"

using namespace Qt::StringLiterals;

namespace t4e {

QString slipRunTitle(SlipCopySet set)
{
    static const QStringView names[] = {u"Recipient", u"Government", u"Payer", u"Office", u"Extra"};
    return u"T4E Slips - "_s + names[int(set)].toString();
}

SlipCopySequence::SlipCopySequence(SlipCopySets sets, bool previewFirst)
    : m_sets(sets), m_preview(previewFirst)
{
}

std::optional<SlipRun> SlipCopySequence::from(int set)
{
    // Indexed by SlipCopySet value, so the order must match the enum. With Payer and Extra ticked,
    // first() returns set 2 and leaves m_next at 3, next() returns set 4, and the call after that
    // finds nothing.
    const bool ticked[] = {m_sets.recipient, m_sets.government, m_sets.payer, m_sets.office, m_sets.extra};
    for (; set < 5; ++set) {
        if (!ticked[set])
            continue;
        m_next = set + 1;
        SlipRun run;
        run.set = SlipCopySet(set);
        run.layout = set == 0 ? SlipLayout::TwoUp : SlipLayout::ThreeUp;
        run.preview = m_preview;
        // After the first run the pages go straight to the printer.
        m_preview = false;
        return run;
    }
    m_next = 5;
    return std::nullopt;
}

std::optional<SlipRun> SlipCopySequence::first()
{
    return from(0);
}

std::optional<SlipRun> SlipCopySequence::next(SlipRunEnd last)
{
    // Moving m_next past the last set keeps a later next() from resuming an ended job.
    if (!last.completed || last.previewLeftWithoutPrinting) {
        m_next = 5;
        return std::nullopt;
    }
    return from(m_next);
}

} // namespace t4e
