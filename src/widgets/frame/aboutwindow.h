#pragma once

#include "core/session/aboutinfo.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace t4e {

class IniFile;

// Help, About: the program, its version and who to contact (the maker, or
// the distributor in the distributor's variant); "&Legal" shows the legal
// notice through the message service.
class AboutWindow : public QWidget
{
    Q_OBJECT

public:
    AboutWindow(Language language, const IniFile &settings, bool distributor, QWidget *parent = nullptr);

    const AboutInfo &info() const { return m_info; }
    QLabel *textLabel() const { return m_text; }
    QPushButton *legalButton() const { return m_legal; }
    QPushButton *closeButton() const { return m_close; }

    void showLegalNotice();

private:
    AboutInfo m_info;
    QLabel *m_text = nullptr;
    QPushButton *m_legal = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace t4e
