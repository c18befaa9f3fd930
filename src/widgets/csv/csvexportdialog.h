#pragma once

#include "core/csv/csvcolumns.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace t4e {

// The choices of an export to CSV.
struct CsvExportChoice
{
    CsvKind kind = CsvKind::Slips;
    qint64 payer = 0; // 0: every payer
    QString path;
};

// "Export to CSV": payers or slips, of every payer or of the current one,
// and the file they go into.
class CsvExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CsvExportDialog(QWidget *parent = nullptr);
    ~CsvExportDialog() override;

    static std::optional<CsvExportChoice> ask(QWidget *parent = nullptr);
    CsvExportChoice choice() const;

    QRadioButton *payersChoice() const { return m_payers; }
    QRadioButton *slipsChoice() const { return m_slips; }
    QRadioButton *allPayersChoice() const { return m_all; }
    QRadioButton *currentPayerChoice() const { return m_current; }
    QLineEdit *fileEntry() const { return m_file; }
    QPushButton *exportButton() const { return m_export; }

private:
    void browse();
    // False when the file exists and the user would rather keep it.
    bool mayWrite(const QString &path);

    QRadioButton *m_payers;
    QRadioButton *m_slips;
    QRadioButton *m_all;
    QRadioButton *m_current;
    QLineEdit *m_file;
    QPushButton *m_browse;
    QPushButton *m_export;
    QPushButton *m_cancel;
    QString m_replaceAgreed; // the file the file dialog already asked about
};

} // namespace t4e
