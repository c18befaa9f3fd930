#pragma once

#include "core/base/language.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace t4e {

class IniFile;
class LinkLabel;

// XML Service, Internet Gateway: the link to the tax authority's internet
// filing page, in the interface language.
class InternetGatewayWindow : public QWidget
{
    Q_OBJECT

public:
    InternetGatewayWindow(Language language, const IniFile &settings, QWidget *parent = nullptr);

    QLabel *promptLabel() const { return m_prompt; }
    LinkLabel *authorityLink() const { return m_authority; }
    QPushButton *closeButton() const { return m_close; }

private:
    QLabel *m_prompt = nullptr;
    LinkLabel *m_authority = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace t4e
