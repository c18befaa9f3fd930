/*
 * Builds the window that composes an XML file name, keeping the random number and the submission
 * number together in m_choice. Both slots that change a number follow the same order: write
 * m_choice, show the number again, then rebuildName(), since the name is worked out from m_choice
 * and not from the entries. OK takes the typed number once more, checks the whole choice and
 * closes only if it passes. ask() wraps all this in one modal call.
 */
#include "widgets/filing/submissionnamedialog.h"

#include "core/session/globals.h"
#include "widgets/services/formrows.h"
#include "widgets/services/help.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The random number as the window shows it: four digits, a blank, four digits.
QString shownRandomNumber(qint32 number)
{
    // The split counts from the left and pads nothing, so it relies on an eight-digit number:
    // 12345678 is shown as "1234 5678".
    const QString digits = QString::number(number);
    return digits.left(4) + u' ' + digits.mid(4);
}

// Both entries pass through here at each OK, so one that has been put right since the last try
// must lose its yellow again.
void markFault(QLineEdit *entry, bool fault)
{
    if (!fault) {
        entry->setPalette(QPalette()); // back to the normal colours
        return;
    }
    // Starts from the entry's own palette so that only the background changes and the text keeps
    // its colour.
    QPalette palette = entry->palette();
    palette.setColor(QPalette::Base, SubmissionNameDialog::faultColour());
    entry->setPalette(palette);
}

} // namespace

QColor SubmissionNameDialog::faultColour()
{
    return QColor(Qt::yellow);
}

SubmissionNameDialog::SubmissionNameDialog(QWidget *parent) : QDialog(parent)
{
    const Globals g = globals();
    const Language lang = g.language();
    m_taxYear = g.currentTaxYear;
    // The language is taken once, when the window is built; a later switch does not reach these
    // captions.
    const auto text = [lang](const QString &english, const QString &french) {
        return BilingualText{english, french}.in(lang);
    };
    setWindowTitle(text(u"Magnetic Media File Name"_s, u"Nom du fichier de supports magnétiques"_s));
    setHelpTopic(this, u"XML_Federal.htm");

    auto *constant = new QGroupBox(text(u"Constant"_s, u"Constant"_s), this);
    auto *constantForm = new QFormLayout(constant);
    constantForm->addRow(text(u"Type of return"_s, u"Genre de déclaration"_s),
                         new QLabel(u"T4E"_s, constant));
    constantForm->addRow(text(u"Tax year"_s, u"Année d'imposition"_s), new QLabel(m_taxYear, constant));

    auto *variable = new QGroupBox(text(u"Variable"_s, u"Variable"_s), this);
    auto *variableForm = new QFormLayout(variable);
    m_draw = new QPushButton(text(u"Click here"_s, u"Cliquer ici"_s), variable);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the submission
    // entry would then click one of them, here drawing another number. With all three switched
    // off, Enter only finishes the entry.
    m_draw->setAutoDefault(false);
    variableForm->addRow(m_draw);
    m_random = new QLineEdit(variable);
    m_random->setReadOnly(true);
    variableForm->addRow(text(u"Random number"_s, u"Numéro au hasard"_s), m_random);
    m_submission = new QLineEdit(variable);
    // The pattern also matches an empty entry, so editingFinished comes for it too and the number
    // becomes 0.
    m_submission->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\d{0,3}"_s), m_submission));
    variableForm->addRow(text(u"Submission number"_s, u"Numéro de submission"_s), m_submission);

    auto *xml = new QGroupBox(text(u"XML"_s, u"XML"_s), this);
    auto *xmlForm = new QFormLayout(xml);
    m_fileName = new QLineEdit(xml);
    m_fileName->setReadOnly(true);
    m_fileName->setMaxLength(25);
    xmlForm->addRow(text(u"File name"_s, u"Nom du fichier"_s), m_fileName);

    m_cancel = new QPushButton(text(u"Cancel"_s, u"&Annuler"_s), this);
    m_ok = new QPushButton(u"OK"_s, this);
    m_cancel->setAutoDefault(false);
    m_ok->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(constant);
    layout->addWidget(variable);
    layout->addWidget(xml);
    layout->addLayout(buttons);

    connect(m_draw, &QPushButton::clicked, this, &SubmissionNameDialog::drawRandomNumber);
    connect(m_submission, &QLineEdit::editingFinished, this, &SubmissionNameDialog::acceptSubmissionNumber);
    connect(m_ok, &QPushButton::clicked, this, &SubmissionNameDialog::checkAndClose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Every filing starts from the placeholder and submission 1.
    m_choice = {kRandomPlaceholder, 1};
    m_random->setText(shownRandomNumber(m_choice.randomNumber));
    m_submission->setText(u"001"_s);
    // Needs m_choice and m_taxYear set, as the name is made from both.
    rebuildName();
    // Every name has as many characters (eight digits, three digits).
    fitText(m_fileName, fileName());
}

// The entry loses its focus while the window is taken apart, which would
// accept it into a window that is half gone.
SubmissionNameDialog::~SubmissionNameDialog()
{
    disconnect(m_submission, nullptr, this, nullptr);
}

std::optional<SubmissionChoice> SubmissionNameDialog::ask(QWidget *parent)
{
    SubmissionNameDialog window(parent);
    // The window lives on the stack, so the choice is returned by value before it is destroyed.
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.choice();
}

QString SubmissionNameDialog::fileName() const
{
    return xmlFileName(m_taxYear, m_choice);
}

void SubmissionNameDialog::drawRandomNumber()
{
    // The qualifier is needed: inside the class the bare name means this method, not the free
    // function that returns the number.
    m_choice.randomNumber = t4e::drawRandomNumber();
    m_random->setText(shownRandomNumber(m_choice.randomNumber));
    rebuildName();
    m_submission->setFocus();
}

void SubmissionNameDialog::acceptSubmissionNumber()
{
    // Three digits fit the entry; the number itself is 8-bit, so a value
    // above 255 is kept as typed and refused on OK.
    m_choice.submissionNumber = m_submission->text().toInt();
    // Pads to three digits: 7 becomes "007", and an empty entry, read as 0, becomes "000".
    m_submission->setText(u"%1"_s.arg(m_choice.submissionNumber, 3, 10, QChar(u'0')));
    rebuildName();
}

void SubmissionNameDialog::rebuildName()
{
    m_fileName->setText(fileName());
    m_fileName->setCursorPosition(0); // from its first letter, should the entry be narrower
}

void SubmissionNameDialog::checkAndClose()
{
    // Taken again here so that the check sees the text as it stands, even if the entry has not
    // lost its focus. When it has, repeating the step changes nothing.
    acceptSubmissionNumber();
    const ChoiceCheck check = checkSubmissionChoice(m_choice);
    markFault(m_random, !check.randomNumberOk);
    markFault(m_submission, !check.submissionNumberOk);
    if (!check.ok()) {
        m_submission->setFocus();
        return;
    }
    // Sets the result to Accepted, which ask() and outcome() go by.
    accept();
}

} // namespace t4e
