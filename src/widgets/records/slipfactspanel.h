#pragma once

#include "core/base/language.h"

#include <QGroupBox>
#include <QStringList>
#include <utility>
#include <vector>

class QLabel;

namespace t4e {

class AddressBlock;
class Record;

// "The facts" beside the recipient lists: the highlighted slip's five
// name-and-address lines, then its repayment rate and amounts under their
// short box labels.
class SlipFactsPanel : public QGroupBox
{
    Q_OBJECT

public:
    SlipFactsPanel(int addressWidth, Language language, QWidget *parent = nullptr);

    // The slip's facts with the address lines its list shows, or blanks.
    void showSlip(const Record *slip, const QStringList &addressLines);

    AddressBlock *addressBlock() const { return m_address; }
    // The value shown for a slip field of slipFactBoxes().
    QLabel *boxValue(int field) const;

private:
    AddressBlock *m_address;
    std::vector<std::pair<int, QLabel *>> m_boxes;
};

} // namespace t4e
