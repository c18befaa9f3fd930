/*
 * The preview window of a report: a row of tools above the thumbnails and the page view. The
 * buttons, shortcuts, page entry and thumbnail list change the page through showPage(), which
 * limits the index and lets followPage() bring the other controls into line. Printing goes through
 * the function given to the constructor, and saving sends the same pages to a PDF file. Closing
 * the window reports through finished() whether the pages were printed.
 */
#include "widgets/report/reportpreviewwindow.h"

#include "core/base/messageservice.h"
#include "core/report/pdffile.h"
#include "widgets/report/pagethumbnails.h"
#include "widgets/report/pdffilechooser.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <array>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

// The zoom choices, in the order of the list.
constexpr std::array<PageZoom, 7> kZooms{{
    {PageZoom::Mode::FitWidth, 100},
    {PageZoom::Mode::FitPage, 100},
    {PageZoom::Mode::Percent, 50},
    {PageZoom::Mode::Percent, 75},
    {PageZoom::Mode::Percent, 100},
    {PageZoom::Mode::Percent, 150},
    {PageZoom::Mode::Percent, 200},
}};

constexpr int kMaxCopies = 99;

QToolButton *navigationButton(QWidget *parent, QStyle::StandardPixmap icon, const char *objectName)
{
    auto *button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    button->setObjectName(QString::fromLatin1(objectName));
    return button;
}

void showFailure(const QString &title, const QString &text)
{
    MessageRequest request;
    request.title = title;
    request.text = text;
    request.icon = MessageIcon::Warning;
    MessageService::instance().show(request);
}

} // namespace

// The thumbnails keep a reference to m_pages and the view a pointer to one of its elements, so the
// vector must not be changed or replaced while the window lives. Both are built on the member, not
// on the parameter, which has been moved from.
ReportPreviewWindow::ReportPreviewWindow(std::vector<ReportPage> pages, const QString &title,
                                         PrintPages print, QWidget *parent)
    : QWidget(parent, Qt::Window), m_pages(std::move(pages)), m_printPages(std::move(print)),
      m_view(new PageView(this)), m_thumbnails(new PageThumbnails(m_pages, this)),
      m_thumbnailView(new QListView(this))
{
    setWindowTitle(title);
    setObjectName(u"reportPreview"_s);
    m_view->setObjectName(u"pageView"_s);

    m_thumbnailView->setObjectName(u"thumbnails"_s);
    m_thumbnailView->setViewMode(QListView::IconMode);
    m_thumbnailView->setFlow(QListView::TopToBottom);
    m_thumbnailView->setWrapping(false);
    m_thumbnailView->setMovement(QListView::Static);
    m_thumbnailView->setUniformItemSizes(true);
    m_thumbnailView->setIconSize(PageThumbnails::pictureSize());
    m_thumbnailView->setSpacing(6);
    m_thumbnailView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_thumbnailView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_thumbnailView->setModel(m_thumbnails);
    m_thumbnailView->setFixedWidth(PageThumbnails::pictureSize().width() + 48);
    // Connected after setModel(), which gives the list a new selection model; a connection made
    // earlier would be to the wrong one.
    connect(m_thumbnailView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) {
                if (index.isValid())
                    showPage(index.row());
            });

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_thumbnailView);
    body->addWidget(m_view, 1);
    auto *layout = new QVBoxLayout(this);
    // Creates the widgets that retranslate(), setZoom() and showPage() use further down, so it has
    // to run before them.
    layout->addWidget(makeToolRow());
    layout->addLayout(body, 1);

    makeShortcuts();
    retranslate();
    resize(900, 760);
    // Follows retranslate(), which fills the zoom list: in an empty list no choice could be made
    // current.
    setZoom(kZooms.front());
    showPage(0);
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

QWidget *ReportPreviewWindow::makeToolRow()
{
    auto *row = new QWidget(this);
    m_first = navigationButton(row, QStyle::SP_MediaSkipBackward, "buttonFirstPage");
    m_previous = navigationButton(row, QStyle::SP_MediaSeekBackward, "buttonPreviousPage");
    m_next = navigationButton(row, QStyle::SP_MediaSeekForward, "buttonNextPage");
    m_last = navigationButton(row, QStyle::SP_MediaSkipForward, "buttonLastPage");
    m_pageEntry = new QSpinBox(row);
    m_pageEntry->setObjectName(u"pageEntry"_s);
    // With no pages the range is still 1 to 1, not an upside-down 1 to 0.
    m_pageEntry->setRange(1, std::max(1, pageCount()));
    // Without this, typing 12 would first show page 1. The value now counts when Enter is pressed
    // or the entry loses the focus.
    m_pageEntry->setKeyboardTracking(false);
    m_pageEntry->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pageEntry->setAlignment(Qt::AlignRight);
    m_pageEntry->setMinimumWidth(m_pageEntry->fontMetrics().horizontalAdvance(u"00000"_s) + 12);
    m_pageCount = new QLabel(row);
    m_pageCount->setObjectName(u"pageCount"_s);
    m_zoomLabel = new QLabel(row);
    m_zoomChoice = new QComboBox(row);
    m_zoomChoice->setObjectName(u"zoomChoice"_s);
    m_zoomLabel->setBuddy(m_zoomChoice);
    m_copiesLabel = new QLabel(row);
    m_copies = new QSpinBox(row);
    m_copies->setObjectName(u"copiesEntry"_s);
    m_copies->setRange(1, kMaxCopies);
    m_copiesLabel->setBuddy(m_copies);
    m_print = new QPushButton(row);
    m_print->setObjectName(u"buttonPrint"_s);
    // Without a print function the button stays disabled, and the Ctrl+P shortcut follows the
    // button's state.
    m_print->setEnabled(bool(m_printPages));
    m_save = new QPushButton(row);
    m_save->setObjectName(u"buttonSavePdf"_s);
    m_close = new QPushButton(row);
    m_close->setObjectName(u"buttonClose"_s);

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_first, m_previous, m_pageEntry, m_pageCount, m_next, m_last})
        layout->addWidget(widget);
    layout->addSpacing(16);
    layout->addWidget(m_zoomLabel);
    layout->addWidget(m_zoomChoice);
    layout->addStretch(1);
    layout->addWidget(m_copiesLabel);
    layout->addWidget(m_copies);
    layout->addWidget(m_print);
    layout->addWidget(m_save);
    layout->addWidget(m_close);

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_current - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_current + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    // The entry counts from 1, showPage() from 0.
    connect(m_pageEntry, &QSpinBox::valueChanged, this, [this](int number) { showPage(number - 1); });
    // activated comes only from the user's choice, so setting the index in setZoom() or
    // retranslate() does not call zoomChosen().
    connect(m_zoomChoice, &QComboBox::activated, this, &ReportPreviewWindow::zoomChosen);
    connect(m_print, &QPushButton::clicked, this, &ReportPreviewWindow::print);
    connect(m_save, &QPushButton::clicked, this, &ReportPreviewWindow::saveAsPdf);
    connect(m_close, &QPushButton::clicked, this, &ReportPreviewWindow::close);
    return row;
}

void ReportPreviewWindow::makeShortcuts()
{
    // Each shortcut belongs to the window and works whichever of its widgets has the focus.
    const auto add = [this](QKeySequence keys, auto slot) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    add(QKeySequence(Qt::Key_PageUp), [this] { showPage(m_current - 1); });
    add(QKeySequence(Qt::Key_PageDown), [this] { showPage(m_current + 1); });
    add(QKeySequence(Qt::Key_Home), [this] { showPage(0); });
    add(QKeySequence(Qt::Key_End), [this] { showPage(pageCount() - 1); });
    add(QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
        if (m_print->isEnabled())
            print();
    });
    add(QKeySequence(Qt::Key_Escape), [this] { close(); });
}

// Sets the texts both at construction and after a change of language, so it must be safe to
// repeat: the zoom list is emptied and filled again in the order of kZooms, on which setZoom() and
// zoomChosen() rely for their indexes.
void ReportPreviewWindow::retranslate()
{
    m_first->setToolTip(tr("First page"));
    m_previous->setToolTip(tr("Previous page"));
    m_next->setToolTip(tr("Next page"));
    m_last->setToolTip(tr("Last page"));
    m_pageEntry->setToolTip(tr("Page number"));
    m_pageCount->setText(tr("of %1").arg(pageCount()));
    m_zoomLabel->setText(tr("&Zoom:"));
    // Read before clear() loses it. On the first call the list is empty and the index is -1, which
    // becomes 0.
    const int zoom = std::max(0, m_zoomChoice->currentIndex());
    m_zoomChoice->clear();
    for (const PageZoom &choice : kZooms) {
        switch (choice.mode) {
        case PageZoom::Mode::FitWidth:
            m_zoomChoice->addItem(tr("Fit width"));
            break;
        case PageZoom::Mode::FitPage:
            m_zoomChoice->addItem(tr("Fit page"));
            break;
        case PageZoom::Mode::Percent:
            m_zoomChoice->addItem(tr("%1%").arg(choice.percent));
            break;
        }
    }
    m_zoomChoice->setCurrentIndex(zoom);
    m_copiesLabel->setText(tr("C&opies:"));
    m_print->setText(tr("&Print"));
    m_save->setText(tr("Save as P&DF..."));
    m_close->setText(tr("&Close"));
}

void ReportPreviewWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ReportPreviewWindow::showPage(int index)
{
    // Besides having nothing to show, an empty run would give std::clamp an upper bound of -1,
    // below its lower one, which is undefined.
    if (m_pages.empty())
        return;
    // Callers may step past either end: in a run of 5 pages, index -1 shows page 0 and index 5
    // shows page 4.
    m_current = std::clamp(index, 0, pageCount() - 1);
    followPage();
}

void ReportPreviewWindow::followPage()
{
    m_view->setPage(&m_pages[std::size_t(m_current)]);
    // Otherwise setValue() would emit valueChanged and call showPage() again from within this
    // update.
    const QSignalBlocker entry(m_pageEntry);
    m_pageEntry->setValue(m_current + 1);
    const QModelIndex row = m_thumbnails->index(m_current);
    // Ends the loop between list and window. Setting the current row emits currentChanged, which
    // comes back here through showPage(), but by then the row is already current. A row the user
    // picked in the list is not scrolled either.
    if (m_thumbnailView->currentIndex() != row) {
        m_thumbnailView->setCurrentIndex(row);
        m_thumbnailView->scrollTo(row);
    }
    // On a single page, index 0 of 1, all four buttons are disabled.
    m_first->setEnabled(m_current > 0);
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(m_current < pageCount() - 1);
    m_last->setEnabled(m_current < pageCount() - 1);
}

void ReportPreviewWindow::setZoom(PageZoom zoom)
{
    // Mode and percentage must both match an entry. A zoom outside the list, such as 120 percent,
    // still reaches the view, while the list keeps its former choice.
    const auto chosen = std::find(kZooms.begin(), kZooms.end(), zoom);
    if (chosen != kZooms.end())
        m_zoomChoice->setCurrentIndex(int(chosen - kZooms.begin()));
    m_view->setZoom(zoom);
}

void ReportPreviewWindow::zoomChosen(int index)
{
    if (index >= 0 && index < int(kZooms.size()))
        m_view->setZoom(kZooms[std::size_t(index)]);
}

void ReportPreviewWindow::print()
{
    if (!m_printPages)
        return;
    QString failure;
    // On failure the window stays open, so the user can try again; the general text is used only
    // when the print function gave no reason.
    if (!m_printPages(m_pages, m_copies->value(), &failure)) {
        showFailure(tr("Print"), failure.isEmpty() ? tr("The pages could not be printed.") : failure);
        return;
    }
    // Set before close(), because closeEvent() passes it on with finished().
    m_printed = true;
    close();
}

void ReportPreviewWindow::saveAsPdf()
{
    const QString suggested = QDir::current().filePath(windowTitle() + u".pdf"_s);
    const std::optional<QString> path = choosePdfFile(this, suggested);
    // Cancelling is not a failure, so no message is shown.
    if (!path)
        return;
    PdfFile pdf(*path, windowTitle());
    // Saving neither closes the window nor counts as printing: finished() still reports false if
    // nothing was printed.
    if (!sendPages(m_pages, pdf))
        showFailure(tr("Save as PDF"), pdf.failure());
}

void ReportPreviewWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_finished)
        return;
    // Set before the signal, so that a slot which closes the window again, or a later second
    // close, does not emit finished() twice.
    m_finished = true;
    emit finished(m_printed);
}

} // namespace t4e
