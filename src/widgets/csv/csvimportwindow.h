#pragma once

#include "core/csv/csvimport.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QCheckBox;

namespace t4e {

// "Import from CSV": the file and what it holds, the column map guessed
// from its header (each column's first value beside the field it goes
// into, any of which the user may change), then "Check", which runs the
// import without writing and shows what would happen, then "Import",
// offered only after a check of the map as it stands. Slips go into the
// current payer, or into the payer each row names.
class CsvImportWindow : public QDialog
{
    Q_OBJECT

public:
    explicit CsvImportWindow(QWidget *parent = nullptr);
    ~CsvImportWindow() override;

    // Reads the file and shows its guessed map (or why it cannot be read).
    void loadFile(const QString &path);
    // The map as the window shows it.
    ColumnMap columnMap() const;

    QRadioButton *payersChoice() const { return m_payers; }
    QRadioButton *slipsChoice() const { return m_slips; }
    QLineEdit *fileEntry() const { return m_file; }
    QLabel *encodingLabel() const { return m_encoding; }
    QCheckBox *currentPayerOption() const { return m_currentPayer; }
    QTableWidget *mapTable() const { return m_table; }
    QComboBox *fieldChoice(int column) const;
    QPushButton *checkButton() const { return m_check; }
    QPushButton *importButton() const { return m_import; }
    QPlainTextEdit *reportView() const { return m_report; }

private:
    CsvKind kind() const;
    void showMap();
    void mapChanged();
    void run(bool dryRun);
    void showReport(const CsvImportReport &report);
    void browse();

    CsvImportFile m_read;
    QRadioButton *m_payers;
    QRadioButton *m_slips;
    QLineEdit *m_file;
    QPushButton *m_browse;
    QLabel *m_encoding;
    QCheckBox *m_currentPayer;
    QTableWidget *m_table;
    QPushButton *m_check;
    QPushButton *m_import;
    QPushButton *m_close;
    QPlainTextEdit *m_report;
};

} // namespace t4e
