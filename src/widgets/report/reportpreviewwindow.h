#pragma once

#include "core/report/reportpage.h"
#include "widgets/report/pageview.h"

#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace t4e {

class PageThumbnails;

// Prints the pages of a run `copies` times; false with `failure` (in the
// user's language) when they could not be printed.
using PrintPages = std::function<bool(const std::vector<ReportPage> &, int copies, QString *failure)>;

// The previewer: the pages of one run, a page at a time, with a strip of
// small pages beside it, zoom, Print with a number of copies, Save as PDF
// and Close. It keeps the pages in their recorded form and draws only the
// page it shows and the small pages in view, so a long run previews in the
// memory of its pages. finished() says, when it closes, whether the pages
// were printed: a print that succeeded closes it as printed; Close and Esc
// as not printed; a failed print shows why and leaves it open.
class ReportPreviewWindow : public QWidget
{
    Q_OBJECT

public:
    // `title`: "Report Preview" or "Forms Preview" (English in both languages).
    ReportPreviewWindow(std::vector<ReportPage> pages, const QString &title, PrintPages print,
                        QWidget *parent = nullptr);
    ~ReportPreviewWindow() override;

    static constexpr QStringView kReportTitle = u"Report Preview";
    static constexpr QStringView kFormsTitle = u"Forms Preview";

    const std::vector<ReportPage> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    // The page shown, from 0.
    int currentPage() const { return m_current; }
    void showPage(int index);
    void setZoom(PageZoom zoom);

    void print();
    void saveAsPdf();

    PageView *pageView() const { return m_view; }
    QListView *thumbnailView() const { return m_thumbnailView; }
    PageThumbnails *thumbnails() const { return m_thumbnails; }
    QSpinBox *pageEntry() const { return m_pageEntry; }
    QLabel *pageCountLabel() const { return m_pageCount; }
    QComboBox *zoomChoice() const { return m_zoomChoice; }
    QSpinBox *copiesEntry() const { return m_copies; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *closeButton() const { return m_close; }
    QToolButton *firstButton() const { return m_first; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QToolButton *lastButton() const { return m_last; }

signals:
    void finished(bool printed);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeToolRow();
    void makeShortcuts();
    void retranslate();
    void followPage();
    void zoomChosen(int index);

    std::vector<ReportPage> m_pages;
    PrintPages m_printPages;
    int m_current = 0;
    bool m_printed = false;
    bool m_finished = false;

    PageView *m_view;
    PageThumbnails *m_thumbnails;
    QListView *m_thumbnailView;
    QToolButton *m_first = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    QSpinBox *m_pageEntry = nullptr;
    QLabel *m_pageCount = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QComboBox *m_zoomChoice = nullptr;
    QLabel *m_copiesLabel = nullptr;
    QSpinBox *m_copies = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace t4e
