/*
 * Builds a window with two links and a Close button. The link addresses are worked out once, in
 * the constructor, from the language and settings passed in, so a language switch does not change
 * the links of a window already open.
 */
#include "widgets/frame/governmentguideswindow.h"

#include "core/session/linksettings.h"
#include "widgets/services/help.h"
#include "widgets/services/hostwindow.h"
#include "widgets/services/linklabel.h"

#include <QBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace t4e {

// settings is read here and not kept as a member, so the caller may pass a temporary.
GovernmentGuidesWindow::GovernmentGuidesWindow(Language language, const IniFile &settings, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"GovtGuides"_s);
    setWindowTitle(u"Internet Guides"_s);

    m_internetFiling = new LinkLabel(u"T4E Internet Filing"_s,
                                     webLinkAddress(settings, WebLink::InternetFilingGuide, language));
    m_disketteFiling = new LinkLabel(u"T4E Diskette Filing"_s,
                                     webLinkAddress(settings, WebLink::DisketteFilingGuide, language));
    m_close = new QPushButton(u"Close"_s);
    m_close->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_internetFiling);
    layout->addWidget(m_disketteFiling);
    layout->addStretch();
    layout->addLayout(buttons);

    // With this as the context object, the connection ends with the window and the captured
    // pointer cannot outlive it.
    connect(m_close, &QPushButton::clicked, this, [this] { closeHostWindow(this); });
    setHelpTopic(this, u"InternetGateways.htm");
}

} // namespace t4e
