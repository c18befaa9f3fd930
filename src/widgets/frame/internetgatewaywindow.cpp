/*
 * Builds a small window with a prompt, a link and a close button; the captions and the link's
 * address are chosen once, in the constructor, from the language and settings passed in, so an
 * open window keeps the language it was built with.
 */
#include "widgets/frame/internetgatewaywindow.h"

#include "core/session/linksettings.h"
#include "widgets/services/help.h"
#include "widgets/services/hostwindow.h"
#include "widgets/services/linklabel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace t4e {

InternetGatewayWindow::InternetGatewayWindow(Language language, const IniFile &settings, QWidget *parent)
    : QWidget(parent)
{
    const bool french = language == Language::French;
    setObjectName(u"InternetGateways"_s);
    setWindowTitle(french ? u"Passerelle Internet"_s : u"InternetGateway"_s);

    m_prompt = new QLabel(french ? u"Pour déposer via l'internet, allez ici"_s
                                 : u"To file via the internet, go here"_s);
    m_authority = new LinkLabel(french ? u"Fédéral"_s : u"Canada Revenue Agency"_s,
                                webLinkAddress(settings, WebLink::InternetGateway, language));
    m_close = new QPushButton(french ? u"&Fermer"_s : u"Close"_s);
    m_close->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    // Giving the layout this window as parent installs it, and the widgets above, created without
    // a parent, become the window's children and are deleted with it.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_authority);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(m_close, &QPushButton::clicked, this, [this] { closeHostWindow(this); });
    setHelpTopic(this, u"InternetGateways.htm");
}

} // namespace t4e
