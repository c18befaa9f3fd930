#pragma once

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace t4e {

class LookupEntry;
class RecordFile;
class RecordStore;

// File, Preferences: the default province (a lookup entry over the province
// and state list), the shading of list reports and the two preview choices.
// The controls change the shared globals as they are used, so other windows
// see a change at once; "Close" checks the province, derives the country and
// writes the seven keys of the settings file. A blank, "ZZ" or unknown
// province keeps the window open with the entry marked for correction.
class PreferencesWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PreferencesWindow(QWidget *parent = nullptr);
    ~PreferencesWindow() override;

    LookupEntry *provinceEntry() const { return m_province; }
    QCheckBox *greenBarBox() const { return m_greenBar; }
    QCheckBox *previewFormsBox() const { return m_previewForms; }
    QCheckBox *previewReportsBox() const { return m_previewReports; }
    QPushButton *closeButton() const { return m_close; }
    // Whether the province entry is marked for correction.
    bool provinceMarked() const { return m_marked; }

private:
    void closeChecked();
    void markProvince(bool marked);

    std::unique_ptr<RecordStore> m_store;
    RecordFile *m_lookup = nullptr;
    LookupEntry *m_province = nullptr;
    QCheckBox *m_greenBar = nullptr;
    QCheckBox *m_previewForms = nullptr;
    QCheckBox *m_previewReports = nullptr;
    QPushButton *m_close = nullptr;
    bool m_marked = false;
};

} // namespace t4e
