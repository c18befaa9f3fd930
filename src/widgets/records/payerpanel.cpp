/*
 * Shows one payer's address, counters and notes as plain labels beside a list. The constructor
 * lays the labels out once, with the captions the calling list supplies, and showPayer() then
 * rewrites them all on each call, so nothing of the payer shown before stays behind.
 */
#include "widgets/records/payerpanel.h"

#include "core/records/lookupcodes.h"
#include "core/records/payerrules.h"
#include "core/store/layouts.h"
#include "core/store/record.h"
#include "widgets/services/addressblock.h"
#include "widgets/services/formrows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {
constexpr int kAddressWidth = 35;
}

// The three value labels are made without naming a parent; adding them to the layouts of the two
// groups below gives them one, and with it an owner.
PayerPanel::PayerPanel(const PayerPanelCaptions &captions, Language language, QWidget *parent)
    : QWidget(parent), m_address(new AddressBlock(kAddressWidth, this)),
      m_onFile(valueLabel(u"onFileCount"_s)), m_slips(valueLabel(u"slipCount"_s)),
      m_notes(valueLabel(u"payerNotes"_s))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_address);

    auto *numbers = new QGroupBox(BilingualText{u"Numbers"_s, u"Nombre"_s}.in(language), this);
    numbers->setObjectName(u"numbersGroup"_s);
    auto *numberRows = new QFormLayout(numbers);
    numberRows->addRow(captions.onFile.in(language), m_onFile);
    numberRows->addRow(captions.slips.in(language), m_slips);
    layout->addWidget(numbers);

    auto *notes = new QGroupBox(captions.notes.in(language), this);
    notes->setObjectName(u"notesGroup"_s);
    m_notes->setWordWrap(true);
    m_notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    (new QVBoxLayout(notes))->addWidget(m_notes, 1);
    // The notes group alone has a stretch factor, so spare height goes to the notes and not to the
    // address or the counters.
    layout->addWidget(notes, 1);
}

void PayerPanel::showPayer(const Record *payer, const std::function<RecordFile *()> &lookup)
{
    if (!payer) {
        m_address->showLines({});
        m_onFile->clear();
        m_slips->clear();
        m_notes->clear();
        return;
    }
    // The country stays empty unless the province code marks the payer as outside North America.
    // It also stays empty when the lookup file is not available; the other address lines are shown
    // all the same.
    QString country;
    if (payer->clippedText(pyr::SLIPPROV) == kOutsideNorthAmerica) {
        if (RecordFile *file = lookup())
            country = countryDescription(*file, payer->number(pyr::PDL_SLIPCOUNTRY),
                                         payer->clippedText(pyr::SLIPCOUNTRY_CODE));
    }
    m_address->showLines(payerAddressLines(*payer, country));
    m_onFile->setText(QString::number(payer->number(pyr::NUMBERONFILE)));
    m_slips->setText(QString::number(payer->number(pyr::NUMBERSLIPST4E)));
    m_notes->setText(payer->clippedText(pyr::MEMO));
}

} // namespace t4e
