/*
 * Carries the alignment answer as a fixed nine-character text and applies its change to the
 * offsets kept in the settings. Encoding and decoding mirror each other, so the layout of one
 * action digit and two four-digit groups must change in both. Offsets pass through withinLimits
 * both when read and when changed.
 */
#include "core/printsettings/alignmentchange.h"

#include "core/printsettings/settingreads.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

using settingreads::kLabels;
// Added to each change so that -1000 to 1000 becomes 2000 to 4000: four digits and no sign.
constexpr int kNoChange = 3000;
constexpr qsizetype kAnswerLength = 9;
constexpr QStringView kCancelled = u"Cancel";
constexpr QStringView kRight = u"LaserXpos";
constexpr QStringView kDown = u"LaserYpos";

QString changeDigits(int change)
{
    const int bounded = qBound(-kLargestAlignmentChange, change, kLargestAlignmentChange);
    return u"%1"_s.arg(bounded + kNoChange, 4, 10, QChar(u'0'));
}

std::optional<int> changeOf(QStringView digits)
{
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    // "2000" gives -1000 and passes; "0000" gives -3000 and is refused, not clamped as in
    // encoding.
    const int change = digits.toInt() - kNoChange;
    if (change < -kLargestAlignmentChange || change > kLargestAlignmentChange)
        return std::nullopt;
    return change;
}

LabelOffsets withinLimits(LabelOffsets offsets)
{
    return {qBound(kLeftmostOffset, offsets.right, kLargestOffset),
            qBound(kUppermostOffset, offsets.down, kLargestOffset)};
}

} // namespace

QString encodeAlignmentChange(const AlignmentChange &change)
{
    if (change.action == AlignmentAction::Cancel)
        return kCancelled.toString().leftJustified(kAnswerLength, u' ');
    const QChar action = change.action == AlignmentAction::PrintTest ? u'0' : u'1';
    return action + changeDigits(change.right) + changeDigits(change.down);
}

std::optional<AlignmentChange> decodeAlignmentChange(QStringView text)
{
    if (text.size() != kAnswerLength)
        return std::nullopt;
    // Compared before the action digit is read, which would refuse the "C". Both changes are then
    // 0.
    if (text == kCancelled.toString().leftJustified(kAnswerLength, u' '))
        return AlignmentChange{};
    AlignmentChange change;
    if (text[0] == u'0')
        change.action = AlignmentAction::PrintTest;
    else if (text[0] == u'1')
        change.action = AlignmentAction::PrintData;
    else
        return std::nullopt;
    const std::optional<int> right = changeOf(text.mid(1, 4));
    const std::optional<int> down = changeOf(text.mid(5, 4));
    if (!right || !down)
        return std::nullopt;
    change.right = *right;
    change.down = *down;
    return change;
}

LabelOffsets withAlignmentChange(LabelOffsets offsets, const AlignmentChange &change)
{
    // The sum is limited, not the change: an offset of -200 changed by -100 ends at -250.
    return withinLimits({offsets.right + change.right, offsets.down + change.down});
}

LabelOffsets readLabelOffsets(const IniFile &settings)
{
    using settingreads::number;
    return withinLimits({number(settings, kLabels, kRight, 0, SHRT_MIN, SHRT_MAX),
                         number(settings, kLabels, kDown, 0, SHRT_MIN, SHRT_MAX)});
}

bool writeLabelOffsets(IniFile &settings, const LabelOffsets &offsets, QString *error)
{
    // The second key is tried only after the first succeeds, so a failure can leave a new right
    // offset beside the old down offset.
    return settings.setIntValue(kLabels, kRight, offsets.right, error) &&
           settings.setIntValue(kLabels, kDown, offsets.down, error);
}

} // namespace t4e
