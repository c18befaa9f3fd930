#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace t4e {

// File, Datapath (GetDataPath): the window "Data files" that shows the data
// directory, lets the user pick another folder or make a new one, and makes
// the folder shown the data directory on OK. Cancel after a change asks
// whether to abandon it. Texts in the interface language of its opening.
class DataPathWindow : public QWidget
{
    Q_OBJECT

public:
    explicit DataPathWindow(QWidget *parent = nullptr);

    // The directory shown (ends with "/") and the one at opening.
    const QString &shownDirectory() const { return m_shown; }
    const QString &openingDirectory() const { return m_opening; }

    QLabel *promptLabel() const { return m_prompt; }
    QLabel *directoryLabel() const { return m_directory; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *selectButton() const { return m_select; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void select();
    void create();
    void ok();
    void cancel();
    void showDirectory(const QString &directory);

    QString m_opening;
    QString m_shown;
    QLabel *m_prompt = nullptr;
    QLabel *m_directory = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_select = nullptr;
    QPushButton *m_create = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace t4e
