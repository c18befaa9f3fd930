/*
 * Keeps the chosen printer and tray in m_choice and mirrors them in read-only entries, which are
 * not read back. setChoice() replaces both parts and hands the tray on to setPaperTray(), which
 * the settings windows also call alone when other paper is picked. The paper text comes from
 * outside and is no part of the choice.
 */
#include "widgets/printsettings/printerpanel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// Wide enough for a printer's name and the longest tray and paper names.
constexpr int kShownCharacters = 26;

QLineEdit *shownValue(QWidget *parent)
{
    auto *entry = new QLineEdit(parent);
    entry->setReadOnly(true);
    entry->setFocusPolicy(Qt::NoFocus);
    // With an average character of 7 pixels this gives 182.
    entry->setMinimumWidth(entry->fontMetrics().averageCharWidth() * kShownCharacters);
    return entry;
}

} // namespace

PrinterPanel::PrinterPanel(const Options &options, QWidget *parent) : QWidget(parent), m_options(options)
{
    auto *printerGroup = new QGroupBox(text(QT_TR_NOOP("Printer")), this);
    m_select = new QPushButton(text(QT_TR_NOOP("&Select a Different One")), printerGroup);
    m_select->setObjectName(u"selectPrinter"_s);
    // A push button in a dialog would otherwise become the default while it has the focus, in
    // place of the window's own.
    m_select->setAutoDefault(false);

    auto *current = new QGroupBox(text(QT_TR_NOOP("Current selection")), printerGroup);
    auto *rows = new QFormLayout(current);
    m_printer = shownValue(current);
    m_tray = shownValue(current);
    rows->addRow(text(QT_TR_NOOP("Printer")), m_printer);
    rows->addRow(text(QT_TR_NOOP("Paper tray")), m_tray);
    if (options.showsPaper) {
        m_paper = shownValue(current);
        rows->addRow(text(QT_TR_NOOP("Paper used is")), m_paper);
    }

    auto *printerLayout = new QVBoxLayout(printerGroup);
    printerLayout->addWidget(m_select, 0, Qt::AlignLeft);
    printerLayout->addWidget(current);
    printerLayout->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(printerGroup);

    connect(m_select, &QPushButton::clicked, this, &PrinterPanel::selectPrinter);
}

QString PrinterPanel::text(const char *source) const
{
    // tr() gets a variable here, so the texts must be marked with QT_TR_NOOP where they are
    // written for lupdate to find them.
    return m_options.translated ? tr(source) : QString::fromUtf8(source);
}

void PrinterPanel::setChoice(const PrinterChoice &choice)
{
    m_choice = choice;
    m_printer->setText(choice.printerName);
    // setText() leaves the cursor at the end, which would show only the tail of a long name.
    m_printer->setCursorPosition(0);
    setPaperTray(choice.paperBin);
}

void PrinterPanel::setPaperTray(int paperBin)
{
    m_choice.paperBin = paperBin;
    m_tray->setText(trayName(paperBin, m_options.naming).in(m_options.language));
}

void PrinterPanel::setPaperText(const QString &text)
{
    // Without the paper line m_paper is null and the text is dropped.
    if (m_paper)
        m_paper->setText(text);
}

void PrinterPanel::selectPrinter()
{
    // A cancelled set-up changes nothing.
    if (const std::optional<PrinterChoice> chosen = setUpPrinter(window(), m_choice))
        setChoice(*chosen);
}

} // namespace t4e
