#pragma once

namespace t4e {

// The frame's toolbar buttons, in their order. The frame does not act on
// them: it hands each press to the active child window.
enum class ToolbarCommand {
    FirstPage,
    PriorPage,
    PriorRecord,
    Locate,
    NextRecord,
    NextPage,
    LastPage,
    Select,
    Insert,
    Change,
    Delete,
    PreviousValue,
    Help,
};

// A child window that answers toolbar buttons. A window that has no use for
// a button ignores it (returns false).
class ToolbarTarget
{
public:
    virtual ~ToolbarTarget() = default;
    virtual bool handleToolbarCommand(ToolbarCommand command) = 0;
};

} // namespace t4e
