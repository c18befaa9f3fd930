/*
 * Asks for a shift of the labels in two directions and turns it, with the button pressed, into one
 * answer. Both print buttons go through endWith(), which notes the action and accepts; Cancel and
 * closing leave m_action at Cancel. As the window ends, the callback set up in open() asks
 * answer(), which encodes what change() reads from the two entries.
 */
#include "widgets/printsettings/labelalignmentdialog.h"

#include "widgets/services/help.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// A change in inches with two decimals and its sign ("@n-5.2").
QDoubleSpinBox *changeEntry(QWidget *parent, const QString &objectName)
{
    auto *entry = new QDoubleSpinBox(parent);
    entry->setObjectName(objectName);
    entry->setDecimals(2);
    entry->setRange(-1.0, 1.0);
    entry->setSingleStep(0.01);
    entry->setValue(0.0);
    entry->setAlignment(Qt::AlignRight);
    return entry;
}

// The entry's hundredths of an inch as thousandths, without the binary
// fraction of the spin box's double.
int thousandthsOf(const QDoubleSpinBox *entry)
{
    // Rounding must come before the factor 10: 0.29 * 100.0 is 28.999999999999996 in binary, which
    // qRound() makes 29 and so 290, where cutting it off would give 280. The range of the entries
    // keeps the result from -1000 to 1000.
    return qRound(entry->value() * 100.0) * 10;
}

} // namespace

LabelAlignmentDialog::LabelAlignmentDialog(QWidget *parent) : SettingsDialog(u"FnAlignment"_s, parent)
{
    setWindowTitle(tr("Alignment - Change in Inches"));
    setHelpTopic(this, u"Alignment.htm");

    m_right = changeEntry(this, u"rightChange"_s);
    m_down = changeEntry(this, u"downChange"_s);
    auto *changes = new QGridLayout;
    changes->addWidget(new QLabel(tr("Left"), this), 0, 0, Qt::AlignRight);
    changes->addWidget(m_right, 0, 1);
    changes->addWidget(new QLabel(tr("Right (+)"), this), 0, 2);
    changes->addWidget(new QLabel(tr("Up"), this), 1, 0, Qt::AlignRight);
    changes->addWidget(m_down, 1, 1);
    changes->addWidget(new QLabel(tr("Down (+)"), this), 1, 2);

    auto *note = new QLabel(tr("Do not use cumulative values"), this);
    note->setObjectName(u"cumulativeNote"_s);
    QPalette red = note->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    note->setPalette(red);
    note->setAlignment(Qt::AlignCenter);

    m_cancel = new QPushButton(tr("&Cancel"), this);
    m_test = new QPushButton(tr("Print &Xs && 9s"), this);
    m_data = new QPushButton(tr("Print &Data"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(changes);
    layout->addWidget(note);
    layout->addLayout(buttonRow({m_test, m_data, m_cancel}));

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_test, &QPushButton::clicked, this, [this] { endWith(AlignmentAction::PrintTest); });
    connect(m_data, &QPushButton::clicked, this, [this] { endWith(AlignmentAction::PrintData); });
}

LabelAlignmentDialog *LabelAlignmentDialog::open(QWidget *parent,
                                                 std::function<void(const QString &answer)> done)
{
    auto *window = new LabelAlignmentDialog(parent);
    // The outcome is ignored because the answer itself tells a cancel. The window can still be
    // read here, as its deletion waits for the event loop.
    openModal(window, [window, done = std::move(done)](FormOutcome) { done(window->answer()); });
    return window;
}

AlignmentChange LabelAlignmentDialog::change() const
{
    // A cancel drops whatever was typed and answers with a default AlignmentChange.
    if (m_action == AlignmentAction::Cancel)
        return {};
    return {m_action, thousandthsOf(m_right), thousandthsOf(m_down)};
}

void LabelAlignmentDialog::endWith(AlignmentAction action)
{
    // A change typed and not yet left (a button's accelerator) counts too.
    m_right->interpretText();
    m_down->interpretText();
    // Must be set before accept(), which emits ended() and has the answer read before it returns.
    m_action = action;
    accept();
}

} // namespace t4e
