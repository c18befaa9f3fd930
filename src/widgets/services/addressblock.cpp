/*
 * Shows a fixed number of address lines as one plain-text label, sized in advance so that its
 * minimum does not depend on the text.
 */
#include "widgets/services/addressblock.h"

#include <QFontDatabase>

using namespace Qt::StringLiterals;

namespace t4e {

AddressBlock::AddressBlock(int width, QWidget *parent) : QLabel(parent), m_width(width)
{
    setObjectName(u"addressBlock"_s);
    setTextFormat(Qt::PlainText);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(font());
    setMinimumSize(metrics.horizontalAdvance(QString(width, u'M')), metrics.lineSpacing() * kLines);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    showLines({});
}

void AddressBlock::showLines(const QStringList &lines)
{
    QStringList shown;
    // Missing lines become empty ones and surplus lines are dropped, so lines() can split the text
    // back into exactly kLines parts.
    for (qsizetype i = 0; i < kLines; ++i)
        shown << (i < lines.size() ? lines.at(i).left(m_width) : QString());
    setText(shown.join(u'\n'));
}

QStringList AddressBlock::lines() const
{
    return text().split(u'\n');
}

} // namespace t4e
