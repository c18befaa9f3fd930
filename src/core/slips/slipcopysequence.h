#pragma once

#include "core/slips/slippages.h"

#include <optional>

namespace t4e {

// The copy sets a slip job prints, as the print settings tick them.
struct SlipCopySets
{
    bool recipient = false; // two-up, copies 2 and 3
    bool government = false;
    bool payer = false;
    bool office = false;
    bool extra = false;
};

enum class SlipCopySet { Recipient, Government, Payer, Office, Extra };

// The name of a run's print job, which tells the sets apart in the print
// queue: "T4E Slips - Recipient", "T4E Slips - Government" and so on.
QString slipRunTitle(SlipCopySet set);

// One run of the job: the whole selection in one copy set.
struct SlipRun
{
    SlipCopySet set = SlipCopySet::Recipient;
    SlipLayout layout = SlipLayout::TwoUp;
    bool preview = false; // into the previewer first, else straight to print
};

// How a run ended, for the runs after it.
struct SlipRunEnd
{
    bool completed = false;                  // the run went through every slip
    bool previewLeftWithoutPrinting = false; // the user left the previewer without printing
};

// The order of a slip job's runs on plain paper: the recipient set two-up,
// then the Government, Payer, Office and Extra sets three-up, each over all
// the selected slips. Only the first run may be previewed (when the preview
// preference is on); a run that does not complete, or a preview left
// without printing, ends the job. Driven one run at a time, so that a
// window can wait for its previewer between two runs.
class SlipCopySequence
{
public:
    SlipCopySequence(SlipCopySets sets, bool previewFirst);

    // The first run; nothing when no set is ticked.
    std::optional<SlipRun> first();
    // The run after one that ended as `last`; nothing when the job is done.
    std::optional<SlipRun> next(SlipRunEnd last);

private:
    std::optional<SlipRun> from(int set);

    SlipCopySets m_sets;
    bool m_preview;
    int m_next = 0; // the next set to look at, in SlipCopySet order
};

} // namespace t4e
