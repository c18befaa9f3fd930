#pragma once

#include "core/base/language.h"

#include <QWidget>
#include <functional>

class QLabel;

namespace t4e {

class AddressBlock;
class Record;
class RecordFile;

// The captions the payer lists differ in.
struct PayerPanelCaptions
{
    BilingualText onFile;
    BilingualText slips;
    BilingualText notes;
};

// What the payer lists show of the highlighted payer beside the list: its
// five name-and-address lines, a group "Numbers" with its two counters and a
// group with its notes.
class PayerPanel : public QWidget
{
    Q_OBJECT

public:
    PayerPanel(const PayerPanelCaptions &captions, Language language, QWidget *parent = nullptr);

    // The payer's facts, or blanks without one; `lookup` gives the lookup
    // file, asked only for a payer outside North America (its country's
    // description); it may give nullptr.
    void showPayer(const Record *payer, const std::function<RecordFile *()> &lookup);

    AddressBlock *addressBlock() const { return m_address; }
    QLabel *onFileCount() const { return m_onFile; }
    QLabel *slipCount() const { return m_slips; }
    QLabel *notes() const { return m_notes; }

private:
    AddressBlock *m_address;
    QLabel *m_onFile;
    QLabel *m_slips;
    QLabel *m_notes;
};

} // namespace t4e
