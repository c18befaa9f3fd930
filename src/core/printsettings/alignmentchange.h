#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace t4e {

class IniFile;

// What the alignment window answers: cancel the job, print a test row, or
// print the labels; with a test or the labels, the change the user typed,
// in thousandths of an inch (right and down positive). Each change is one
// inch at most either way; the window takes hundredths.
enum class AlignmentAction { Cancel, PrintTest, PrintData };

struct AlignmentChange
{
    AlignmentAction action = AlignmentAction::Cancel;
    int right = 0;
    int down = 0;

    friend bool operator==(const AlignmentChange &, const AlignmentChange &) = default;
};

inline constexpr int kLargestAlignmentChange = 1000;

// The window's answer as the label jobs take it, nine characters:
// "Cancel" and three blanks, or the action's digit (0 test row, 1 labels)
// and the two changes as four digits each, thousandths plus 3000 ("3250" a
// quarter inch right or down, "2900" a tenth left or up). A change beyond
// one inch is written as one inch.
QString encodeAlignmentChange(const AlignmentChange &change);

// Nothing for a text that is not such an answer (wrong length, action or
// digits, a change beyond one inch).
std::optional<AlignmentChange> decodeAlignmentChange(QStringView text);

// Where the labels print, moved from the stock's own place ("LaserXpos",
// "LaserYpos" of section "Labels"), in thousandths of an inch.
struct LabelOffsets
{
    int right = 0;
    int down = 0;

    friend bool operator==(const LabelOffsets &, const LabelOffsets &) = default;
};

// How far a sheet may be moved: a quarter inch left or about a fifth up
// keeps the first label on the page; an inch right or down is the most.
inline constexpr int kLeftmostOffset = -250;
inline constexpr int kUppermostOffset = -198;
inline constexpr int kLargestOffset = 1000;

// The offsets after a change the user typed, kept within the limits above.
LabelOffsets withAlignmentChange(LabelOffsets offsets, const AlignmentChange &change);

// Absent keys are 0; a value outside 16 bits counts as absent, one outside
// the limits is read as the nearest limit.
LabelOffsets readLabelOffsets(const IniFile &settings);
bool writeLabelOffsets(IniFile &settings, const LabelOffsets &offsets, QString *error = nullptr);

} // namespace t4e
