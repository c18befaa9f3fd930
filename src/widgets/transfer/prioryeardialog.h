#pragma once

#include "core/transfer/prioryearimport.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace t4e {

// The choices of last year's import.
struct PriorYearChoice
{
    QString from;       // the folder of last year's files, ending with "/"
    quint8 options = 0; // packPriorYearOptions()
};

// "Transfer Prior Year's Data" (English in both languages): the three
// options, the folder of last year's files ("DataPathT4E07" of the
// settings, else the data directory) and the data directory it goes to.
// Continue writes the folder back to the settings and stays open with "No
// Data Available" when the folder holds no last year's payer file.
class PriorYearDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PriorYearDialog(QWidget *parent = nullptr);
    ~PriorYearDialog() override;

    // Shows the window; the choice when Continue closed it.
    static std::optional<PriorYearChoice> ask(QWidget *parent = nullptr);

    PriorYearChoice choice() const;
    QCheckBox *yearOption() const { return m_year; }
    QCheckBox *moneyOption() const { return m_money; }
    QCheckBox *emptySlipsOption() const { return m_empty; }
    QLineEdit *fromEntry() const { return m_from; }
    QLineEdit *toEntry() const { return m_to; }
    QPushButton *browseButton() const { return m_browse; }
    QPushButton *continueButton() const { return m_continue; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void tryContinue();

    QCheckBox *m_year;
    QCheckBox *m_money;
    QCheckBox *m_empty;
    QLineEdit *m_from;
    QLineEdit *m_to;
    QPushButton *m_browse;
    QPushButton *m_continue;
    QPushButton *m_cancel;
};

} // namespace t4e
