/*
 * Runs a list window in which the pager, not the table, owns the position. Keys, wheel, toolbar
 * and locator move the pager; its signals reset the model and call followPage, which highlights
 * the row, updates the buttons and emits highlightChanged. Clicks in the table travel the other
 * way, into the pager. Actions meet in trigger(), which opens a form or closes the frame, and
 * closing reports once through finished whether a record was selected. After construction one of
 * the start() methods must run, to fit the page to the list's height and read the first rows.
 */
#include "widgets/services/browsewindow.h"

#include "core/forms/browsepager.h"
#include "core/store/recordfile.h"
#include "widgets/services/browsemodel.h"
#include "widgets/services/listform.h"
#include "widgets/services/windowpositions.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace t4e {

namespace {

constexpr int kFirstPageSize = 10; // until the list knows its height
constexpr int kCellPadding = 8;    // pixels around a column's text
constexpr int kWheelStep = 120;    // one notch of a mouse wheel

const BilingualText &captionOf(const BrowseButtonCaptions &captions, BrowseButton which)
{
    switch (which) {
    case BrowseButton::Insert:
        return captions.insert;
    case BrowseButton::Change:
        return captions.change;
    case BrowseButton::Delete:
        return captions.remove;
    case BrowseButton::Select:
        return captions.select;
    case BrowseButton::Close:
        break;
    }
    // Close leaves the switch to end here, so that every path returns a caption.
    return captions.close;
}

// The list of a browse: as wide as its columns, so that the window's first
// size shows every one (a table's own hint is a fixed small size).
class ColumnsWideTable : public QTableView
{
public:
    QSize sizeHint() const override
    {
        const QHeaderView *header = horizontalHeader();
        int columns = 0;
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section))
                continue;
            // The last column stretches: at least its heading or the default width.
            const bool stretched = header->stretchLastSection() && section == header->count() - 1;
            // A stretched section's actual size follows the table's present width and says nothing
            // about what it needs. With sections of 29 and 200 pixels and a last one whose heading
            // needs 60 against a default of 100, the sum is 329, to which the frame adds its two
            // edges.
            columns += stretched ? std::max(header->sectionSizeHint(section), header->defaultSectionSize())
                                 : header->sectionSize(section);
        }
        QSize hint = QTableView::sizeHint();
        hint.setWidth(std::max(hint.width(), columns + 2 * frameWidth()));
        return hint;
    }
};

constexpr BrowseButton kButtons[] = {BrowseButton::Insert, BrowseButton::Change, BrowseButton::Delete,
                                     BrowseButton::Select, BrowseButton::Close};

} // namespace

BrowseButtonCaptions BrowseButtonCaptions::standard()
{
    return {.insert = {u"&Insert"_s, u"&Insérer"_s},
            .change = {u"&Change"_s, u"&Changer"_s},
            .remove = {u"&Delete"_s, u"Suppri&mer"_s},
            .select = {u"&Select"_s, u"&Sélectionner"_s},
            .close = {u"Close"_s, u"&Fermer"_s}};
}

BrowseWindow::BrowseWindow(BrowseSetup setup, QWidget *parent) : QWidget(parent), m_setup(std::move(setup))
{
    Q_ASSERT(m_setup.file && !m_setup.tabs.empty());
    const Language language = m_setup.language;
    setWindowTitle(m_setup.title.in(language));

    // The first tab's key only gives the pager something to start with; chooseTab(0) sets it again
    // together with the matching columns.
    m_pager = std::make_unique<BrowsePager>(*m_setup.file, *m_setup.tabs.front().key, m_setup.range,
                                            kFirstPageSize);
    m_model = new BrowseModel(*m_pager, m_setup.columns, language, this);

    m_tabs = new QTabBar;
    for (const BrowseTab &tab : m_setup.tabs)
        m_tabs->addTab(tab.caption.in(language));
    m_tabs->setVisible(m_setup.tabs.size() > 1);

    m_locator = new QLineEdit;

    m_list = new ColumnsWideTable;
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setTabKeyNavigation(false);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->horizontalHeader()->setSectionsClickable(false);
    // The list holds one page; the whole range is reached by paging.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *left = new QVBoxLayout;
    left->addWidget(m_tabs);
    left->addWidget(m_locator);
    left->addWidget(m_list, 1);
    m_side = new QVBoxLayout;
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(m_side);

    auto *buttons = new QHBoxLayout;
    m_buttonRow = buttons;
    buttons->addStretch(1);
    for (BrowseButton which : kButtons) {
        const QString caption = captionOf(m_setup.buttons, which).in(language);
        // An empty caption means the window does not have this button. Its slot stays null, and
        // trigger() then refuses the action from everywhere else too.
        if (caption.isEmpty())
            continue;
        auto *button = new QPushButton(caption);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, which] { trigger(which); });
        buttons->addWidget(button);
        m_buttons[int(which)] = button;
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(m_pager.get(), &BrowsePager::currentChanged, this, &BrowseWindow::followPage);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Clearing the selection reports an invalid index, which must not reach the pager.
                // A valid one comes back through followPage, where setting the same row again
                // emits nothing, so the two do not chase each other.
                if (current.isValid())
                    m_pager->setCurrent(current.row());
            });
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        // The pager is moved first because trigger() acts on the pager's current record.
        m_pager->setCurrent(index.row());
        trigger(m_setup.doubleClick);
    });
    // textEdited reports only the user's typing, so clearing the locator on a change of tab starts
    // no search.
    connect(m_locator, &QLineEdit::textEdited, this, [this](const QString &text) { m_pager->locate(text); });
    connect(m_tabs, &QTabBar::currentChanged, this, &BrowseWindow::chooseTab);

    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_locator->installEventFilter(this);
    // This comes last because it needs the pager, the model, the list, the locator and the
    // buttons. It is called by hand since the tab bar chose its first tab before the signal was
    // connected.
    chooseTab(0);
    setFocusProxy(m_list);
}

BrowseWindow::~BrowseWindow()
{
    destroyWindowBesideList(this);
    // A window deleted while shown is hidden by QWidget's destructor, after
    // the pager is gone: from here on the list neither reads the pager (its
    // resizes) nor asks the model for rows.
    m_list->viewport()->removeEventFilter(this);
    m_list->removeEventFilter(this);
    m_locator->removeEventFilter(this);
    m_list->setModel(nullptr);
}

void BrowseWindow::start()
{
    // The height is measured before the first positioning, so that the rows are read for the real
    // page size and not the provisional one.
    fitRows();
    m_pager->first();
}

void BrowseWindow::start(const Record &record)
{
    fitRows();
    m_pager->positionOn(record, 0);
}

QPushButton *BrowseWindow::button(BrowseButton which) const
{
    return m_buttons[int(which)];
}

QPushButton *BrowseWindow::addButton(const BilingualText &caption, std::function<void()> action)
{
    auto *button = new QPushButton(caption.in(m_setup.language));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
        // Added buttons do not pass through trigger(), so they check here that the window is
        // enabled.
        if (isEnabled())
            action();
    });
    // Position 0 is the stretch: the first added button goes to 1, the second to 2, so they keep
    // the order of the calls and stand before the standard buttons.
    m_buttonRow->insertWidget(1 + m_addedButtons++, button); // after the stretch
    return button;
}

void BrowseWindow::addSidePanel(QWidget *panel)
{
    m_side->addWidget(panel);
}

// Buttons, double click, Enter and the toolbar all come here. The result tells whether the action
// was carried out; it is false without a button, a form or a highlighted record where one is
// needed.
bool BrowseWindow::trigger(BrowseButton which)
{
    // A disabled list (its form is open) takes no action, from the toolbar neither.
    if (!m_buttons[int(which)] || !isEnabled())
        return false;
    switch (which) {
    case BrowseButton::Insert:
        if (!m_setup.form)
            return false;
        runForm(FormRequest::Insert);
        return true;
    case BrowseButton::Change:
    case BrowseButton::Delete:
        if (!m_pager->currentRecord() || !m_setup.form)
            return false;
        runForm(which == BrowseButton::Change ? FormRequest::Change : FormRequest::Delete);
        return true;
    case BrowseButton::Select:
        if (!m_pager->currentRecord())
            return false;
        // The record is copied before the window closes, because closeEvent reports a selection by
        // whether m_selected holds a value.
        m_selected = *m_pager->currentRecord();
        frameWindow()->close();
        return true;
    case BrowseButton::Close:
        // With nothing held, finished reports that no record was selected.
        m_selected.reset();
        frameWindow()->close();
        return true;
    }
    return false;
}

// The form gets a copy of the highlighted record, and so does the function called afterwards,
// because the pager's own record may change before the form ends.
void BrowseWindow::runForm(FormRequest request)
{
    std::optional<Record> highlighted;
    if (const Record *record = m_pager->currentRecord())
        highlighted = *record;
    // The form may end after this window has been destroyed; the guarded pointer is then null and
    // the outcome is dropped.
    QPointer<BrowseWindow> self = this;
    m_setup.form(request, highlighted, [self, highlighted](const FormResult &outcome) {
        if (self)
            self->showAfterForm(outcome, highlighted);
    });
}

void BrowseWindow::showAfterForm(const FormResult &outcome, const std::optional<Record> &highlighted)
{
    // The list shows the record the form wrote, or, when it wrote nothing,
    // the one highlighted before; others may have changed meanwhile.
    const std::optional<Record> &target = outcome.completed && outcome.record ? outcome.record : highlighted;
    // There is no target when, for instance, an insertion is abandoned in an empty list; the list
    // then goes to its first row.
    if (target)
        m_pager->positionOn(*target);
    else
        m_pager->first();
    m_list->setFocus();
}

bool BrowseWindow::handleToolbarCommand(ToolbarCommand command)
{
    switch (command) {
    case ToolbarCommand::FirstPage:
        m_pager->first();
        return true;
    case ToolbarCommand::PriorPage:
        m_pager->priorPage();
        return true;
    case ToolbarCommand::PriorRecord:
        m_pager->priorRecord();
        return true;
    case ToolbarCommand::Locate:
        m_locator->setFocus(Qt::ShortcutFocusReason);
        // The old text is selected so that typing replaces it.
        m_locator->selectAll();
        return true;
    case ToolbarCommand::NextRecord:
        m_pager->nextRecord();
        return true;
    case ToolbarCommand::NextPage:
        m_pager->nextPage();
        return true;
    case ToolbarCommand::LastPage:
        m_pager->last();
        return true;
    case ToolbarCommand::Select:
        return trigger(BrowseButton::Select);
    case ToolbarCommand::Insert:
        return trigger(BrowseButton::Insert);
    case ToolbarCommand::Change:
        return trigger(BrowseButton::Change);
    case ToolbarCommand::Delete:
        return trigger(BrowseButton::Delete);
    case ToolbarCommand::PreviousValue:
    case ToolbarCommand::Help:
        break;
    }
    // False covers the commands a list does not handle; those passed to trigger() return its
    // answer.
    return false;
}

void BrowseWindow::chooseTab(int index)
{
    // A tab bar reports -1 when it has no current tab.
    if (index < 0 || std::size_t(index) >= m_setup.tabs.size())
        return;
    const BrowseTab &tab = m_setup.tabs[std::size_t(index)];
    m_pager->setKey(*tab.key);
    m_model->setColumnOrder(tab.columns);
    const int charWidth = m_list->fontMetrics().averageCharWidth();
    for (int section = 0; section < m_model->columnCount(); ++section) {
        // Widths are given in average characters: 3 characters of 7 pixels plus the padding of 8
        // make 29 pixels. A width of 0 leaves the section as it is.
        if (const int width = m_model->columnAt(section).width; width > 0)
            m_list->setColumnWidth(section, width * charWidth + kCellPadding);
    }
    // The table's size hint is the sum of its columns, so the layout has to ask for it again.
    m_list->updateGeometry();
    followPage(); // the model was reset: highlight the current row again

    // The locator searches the first key component after the range.
    m_locator->clear();
    // The range fixes the leading key components, so its size is also the index of the first free
    // one. With one range value and a key of three components, the locator searches the second;
    // with three values nothing is left to search and it is disabled.
    const std::size_t free = std::size_t(m_setup.range.size());
    m_locator->setEnabled(free < tab.key->components.size());
    if (free < tab.key->components.size()) {
        const FieldDef &field = m_setup.file->layout().fields.at(std::size_t(tab.key->components[free]));
        // A text field limits the typing to its own size; other fields accept up to 20 characters.
        m_locator->setMaxLength(field.isText() ? field.size : 20);
    }
}

// Brings table and buttons into line with the pager. A negative row means the page has no current
// record, so nothing stays highlighted.
void BrowseWindow::followPage()
{
    const int row = m_pager->current();
    QItemSelectionModel *selection = m_list->selectionModel();
    if (row >= 0)
        selection->setCurrentIndex(m_model->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selection->clear();
    updateButtons();
    // Sent last, so that receivers find the selection and the buttons already up to date.
    emit highlightChanged();
}

void BrowseWindow::updateButtons()
{
    const bool highlighted = m_pager->currentRecord() != nullptr;
    const bool form = bool(m_setup.form);
    // Buttons left out of the setup are null, hence the test before each use.
    if (QPushButton *insert = m_buttons[int(BrowseButton::Insert)])
        insert->setEnabled(form);
    if (QPushButton *change = m_buttons[int(BrowseButton::Change)])
        change->setEnabled(form && highlighted);
    if (QPushButton *remove = m_buttons[int(BrowseButton::Delete)])
        remove->setEnabled(form && highlighted);
    if (QPushButton *select = m_buttons[int(BrowseButton::Select)])
        select->setEnabled(highlighted);
}

void BrowseWindow::fitRows()
{
    const int rowHeight = qMax(1, m_list->verticalHeader()->defaultSectionSize());
    // Only whole rows count: 205 pixels at 30 a row give 6. The lower bounds prevent a division by
    // zero and an empty page while the list has no height yet.
    m_pager->setPageSize(qMax(1, m_list->viewport()->height() / rowHeight));
}

// Returns whether the key was used. On false the event goes on, so Home in the locator still
// reaches the text cursor.
bool BrowseWindow::moveByKey(int key, Qt::KeyboardModifiers modifiers, bool inLocator)
{
    // In the locator, Home and End move the cursor in the text unless Ctrl is held.
    const bool ends = !inLocator || modifiers.testFlag(Qt::ControlModifier);
    switch (key) {
    case Qt::Key_Up:
        m_pager->priorRecord();
        return true;
    case Qt::Key_Down:
        m_pager->nextRecord();
        return true;
    case Qt::Key_PageUp:
        m_pager->priorPage();
        return true;
    case Qt::Key_PageDown:
        m_pager->nextPage();
        return true;
    case Qt::Key_Home:
        if (ends)
            m_pager->first();
        return ends;
    case Qt::Key_End:
        if (ends)
            m_pager->last();
        return ends;
    default:
        return false;
    }
}

bool BrowseWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()) {
        if (event->type() == QEvent::Resize) {
            // The resize is not used up: the call below lets the table handle it too.
            fitRows();
        } else if (event->type() == QEvent::Wheel) {
            const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
            // A delta of 240 moves two records, 30 still moves one, and 0, as in a purely sideways
            // turn, moves none. A positive delta goes towards the start of the list.
            for (int steps = qMax(1, qAbs(delta) / kWheelStep); delta != 0 && steps > 0; --steps)
                delta > 0 ? m_pager->priorRecord() : m_pager->nextRecord();
            // The turn is used up, so the table does not also scroll within the page.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if ((watched == m_list || watched == m_locator) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (moveByKey(key->key(), key->modifiers(), watched == m_locator))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter does what a double click does, on the highlighted record.
            trigger(m_setup.doubleClick);
            return true;
        }
        // Typing on the list types into the locator.
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Keys held with Ctrl, Alt or Meta and keys without a printable character are left to the
        // table.
        if (watched == m_list && m_locator->isEnabled() && !command && !key->text().isEmpty() &&
            key->text().front().isPrint()) {
            m_locator->setFocus(Qt::OtherFocusReason);
            // The same event is passed on, so the first character typed is not lost. It comes
            // through this filter again with the locator as its target, and is then not forwarded
            // a second time.
            QCoreApplication::sendEvent(m_locator, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Inside the main frame the window sits in an MDI sub-window, and it is that one which must be
// closed, moved and measured.
QWidget *BrowseWindow::frameWindow()
{
    if (auto *subWindow = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return subWindow;
    return this;
}

void BrowseWindow::showEvent(QShowEvent *event)
{
    // This waits for the first show because only then is the window sure to be in its frame; later
    // shows keep the size the user has given it.
    if (!m_geometryRestored) {
        m_geometryRestored = true;
        restoreWindowGeometry(frameWindow(), m_setup.procedure);
    }
    QWidget::showEvent(event);
}

void BrowseWindow::closeEvent(QCloseEvent *event)
{
    saveWindowGeometry(frameWindow(), m_setup.procedure);
    // A window can be closed more than once, but finished must be emitted a single time, with the
    // selection as it stood at the first closing.
    if (!m_finished) {
        m_finished = true;
        emit finished(m_selected.has_value());
    }
    event->accept();
}

} // namespace t4e
