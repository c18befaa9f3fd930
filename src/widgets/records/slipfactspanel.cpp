/*
 * Shows one slip's address and box values beside a list. The constructor makes a caption and a
 * value label for each box of the shared table and remembers the value labels by field number;
 * showSlip() and boxValue() both work from that memory, so a box added to the table appears here
 * without further code.
 */
#include "widgets/records/slipfactspanel.h"

#include "core/base/picture.h"
#include "core/records/slipfactlabels.h"
#include "core/store/record.h"
#include "widgets/services/addressblock.h"
#include "widgets/services/formrows.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The field's definition chooses the picture: an amount is shown with two decimals, another field
// as a whole number of up to three digits. The field number must exist in the slip's layout, as
// at() throws otherwise.
QString boxText(const Record &slip, int field)
{
    const FieldDef &def = slip.layout().fields.at(std::size_t(field));
    if (def.isAmount())
        return formatPicture(u"@n12.2", slip.amount(field)).trimmed();
    return formatPicture(u"@n3", slip.number(field)).trimmed();
}

} // namespace

SlipFactsPanel::SlipFactsPanel(int addressWidth, Language language, QWidget *parent)
    : QGroupBox(BilingualText{u"The facts"_s, u"Les données"_s}.in(language), parent),
      m_address(new AddressBlock(addressWidth, this))
{
    setObjectName(u"factsGroup"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_address);
    auto *boxes = new QGridLayout;
    int row = 0;
    for (const SlipFactBox &box : slipFactBoxes()) {
        QLabel *caption = valueLabel(u"boxLabel%1"_s.arg(box.field), this);
        caption->setText(box.label.in(language));
        QLabel *value = valueLabel(u"box%1"_s.arg(box.field), this);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        boxes->addWidget(caption, row, 0);
        boxes->addWidget(value, row, 1);
        m_boxes.emplace_back(box.field, value);
        ++row;
    }
    layout->addLayout(boxes);
    layout->addStretch(1);
}

// Gives nullptr for a field that has no box in the panel, so a caller with a field from elsewhere
// must test the result.
QLabel *SlipFactsPanel::boxValue(int field) const
{
    for (const auto &[shown, label] : m_boxes) {
        if (shown == field)
            return label;
    }
    return nullptr;
}

void SlipFactsPanel::showSlip(const Record *slip, const QStringList &addressLines)
{
    // Without a slip the address is blanked too, even if lines were passed along.
    m_address->showLines(slip ? addressLines : QStringList());
    for (const auto &[field, label] : m_boxes)
        label->setText(slip ? boxText(*slip, field) : QString());
}

} // namespace t4e
