#pragma once

#include "core/base/language.h"

#include <QWidget>

class QPushButton;

namespace t4e {

class IniFile;
class LinkLabel;

// Help, Government Guides: two links to the tax authority's pages on
// filing, opened in the browser in the interface language. The window's own
// texts are English in both languages.
class GovernmentGuidesWindow : public QWidget
{
    Q_OBJECT

public:
    GovernmentGuidesWindow(Language language, const IniFile &settings, QWidget *parent = nullptr);

    LinkLabel *internetFilingLink() const { return m_internetFiling; }
    LinkLabel *disketteFilingLink() const { return m_disketteFiling; }
    QPushButton *closeButton() const { return m_close; }

private:
    LinkLabel *m_internetFiling = nullptr;
    LinkLabel *m_disketteFiling = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace t4e
