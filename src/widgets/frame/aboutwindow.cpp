/*
 * Lays out the program's details as one block of text with two buttons, all worded from a single
 * AboutInfo made when the window is built. The legal notice uses that same copy, so its language
 * matches the window even after a switch.
 */
#include "widgets/frame/aboutwindow.h"

#include "core/base/messageservice.h"
#include "widgets/services/help.h"
#include "widgets/services/hostwindow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace t4e {

AboutWindow::AboutWindow(Language language, const IniFile &settings, bool distributor, QWidget *parent)
    : QWidget(parent), m_info(aboutInfo(settings, language, distributor))
{
    setObjectName(u"AboutWindow"_s);
    setWindowTitle(m_info.windowTitle);

    // The empty string leaves a blank line between the version and the line after it.
    QStringList lines = {m_info.programLine, m_info.purposeLine, m_info.versionLine, QString(),
                         m_info.byLine};
    lines += m_info.contact;
    m_text = new QLabel(lines.join(u'\n'));
    // Keeps Qt from reading characters such as "<" in the settings' text as markup.
    m_text->setTextFormat(Qt::PlainText);
    // Lets the user select and copy the contact details.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setWordWrap(true);

    m_legal = new QPushButton(m_info.legalButton);
    m_close = new QPushButton(m_info.closeButton);
    m_close->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_legal);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addStretch();
    // Adding the row to the window's layout also gives the buttons, made without a parent, their
    // owner.
    layout->addLayout(buttons);

    connect(m_legal, &QPushButton::clicked, this, &AboutWindow::showLegalNotice);
    connect(m_close, &QPushButton::clicked, this, [this] { closeHostWindow(this); });
    setHelpTopic(this, u"Overview.htm");
}

void AboutWindow::showLegalNotice()
{
    MessageRequest request;
    request.title = m_info.legalTitle;
    request.text = m_info.legalText;
    request.icon = MessageIcon::Information;
    MessageService::instance().show(request);
}

} // namespace t4e
