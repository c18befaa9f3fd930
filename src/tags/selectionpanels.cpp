/*
 * Builds the plain-text labels beside the selection lists and fills the address block, whose size
 * and text share the same limits of lines and characters.
 */
#include "tags/selectionpanels.h"

#include <QFontDatabase>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr int kAddressWidth = 35; // characters of a line
constexpr int kAddressLines = 5;

} // namespace

QLabel *valueLabel(const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *addressLabel()
{
    QLabel *label = valueLabel(u"addressBlock"_s);
    label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(label->font());
    // Reserves the full block in the label's own font, so it is set after the font and short
    // addresses do not shrink it.
    label->setMinimumSize(metrics.horizontalAdvance(QString(kAddressWidth, u'M')),
                          metrics.lineSpacing() * kAddressLines);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void showAddressLines(QLabel *label, const QStringList &lines)
{
    QStringList shown;
    // Missing lines become blank and extra ones are dropped: three lines given show as three plus
    // two blanks.
    for (qsizetype i = 0; i < kAddressLines; ++i)
        shown << (i < lines.size() ? lines.at(i).left(kAddressWidth) : QString());
    label->setText(shown.join(u'\n'));
}

} // namespace t4e
