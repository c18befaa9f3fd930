#pragma once

#include "core/base/language.h"
#include "core/forms/browsecolumn.h"
#include "core/forms/formrequest.h"
#include "widgets/services/toolbarcommand.h"

#include <QVariantList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableView;

namespace t4e {

class BrowseModel;
class BrowsePager;
class RecordFile;
struct KeyDef;

// One sort order of a list, chosen by its tab: the key, whose first free
// component the locator searches, and the columns shown, in their order
// (indices into BrowseSetup::columns; empty: all of them).
struct BrowseTab
{
    BilingualText caption; // "&Name"
    const KeyDef *key = nullptr;
    std::vector<int> columns{};
};

enum class BrowseButton { Insert, Change, Delete, Select, Close };

// Captions of the buttons; a button whose caption is empty is not shown.
struct BrowseButtonCaptions
{
    BilingualText insert{};
    BilingualText change{};
    BilingualText remove{};
    BilingualText select{};
    BilingualText close{};

    // "&Insert", "&Change", "&Delete", "&Select", "Close" and their French.
    static BrowseButtonCaptions standard();
};

struct BrowseSetup
{
    QString procedure; // "BrowsePayers": the window's section of the window-position file
    BilingualText title;
    Language language = Language::English; // an open window keeps its language
    RecordFile *file = nullptr;            // of the caller's session
    QVariantList range{};                  // values of the leading key components
    std::vector<BrowseColumn> columns{};
    std::vector<BrowseTab> tabs{}; // at least one; the first is the default
    BrowseButtonCaptions buttons{};
    BrowseButton doubleClick = BrowseButton::Change; // Change or Select; Enter does the same
    FormFunction form{}; // Insert, Change and Delete call it; none: those buttons do nothing
};

// A list over one key of one file, meant to live in a subwindow of the main
// frame: tabs for the sort orders, a type-ahead locator, the list of one page
// and the buttons. Insert, Change and Delete call the caller's form with the
// request and the highlighted record, and the list is shown afterwards
// around the record the form wrote (after a delete, around its neighbour).
// Select keeps the highlighted record and closes the window completed;
// Close closes it without a choice.
//
// The arrow keys, Page Up/Down and Home/End (with Ctrl in the locator) move
// through the whole range by paging; text typed on the list goes to the
// locator. The list shows as many rows as its height holds. The window
// restores its size and position when first shown and saves them when it
// closes.
class BrowseWindow : public QWidget, public ToolbarTarget
{
    Q_OBJECT

public:
    explicit BrowseWindow(BrowseSetup setup, QWidget *parent = nullptr);
    ~BrowseWindow() override;

    // Shows the first page, or the page around `record` (the current payer).
    void start();
    void start(const Record &record);

    // The language the window opened in; an open window keeps it.
    Language language() const { return m_setup.language; }

    BrowsePager &pager() { return *m_pager; }
    BrowseModel &model() { return *m_model; }
    QTabBar *tabBar() const { return m_tabs; }
    QLineEdit *locator() const { return m_locator; }
    QTableView *list() const { return m_list; }
    QPushButton *button(BrowseButton which) const;

    // A widget beside the list that shows more of the highlighted record;
    // it follows highlightChanged().
    void addSidePanel(QWidget *panel);

    // A button of the caller's before the list's own buttons (after the
    // ones added before it); `action` runs when it is pressed, unless the
    // window is disabled.
    QPushButton *addButton(const BilingualText &caption, std::function<void()> action);

    // The record chosen with Select; nothing when closed otherwise.
    const std::optional<Record> &selected() const { return m_selected; }

    // Runs a button's action, as a press of it does; false when the window
    // has no such button, nothing to act on, or is disabled.
    bool trigger(BrowseButton which);

    bool handleToolbarCommand(ToolbarCommand command) override;

signals:
    void highlightChanged();
    void finished(bool completed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void runForm(FormRequest request);
    void showAfterForm(const FormResult &outcome, const std::optional<Record> &highlighted);
    void chooseTab(int index);
    void followPage();
    void fitRows();
    bool moveByKey(int key, Qt::KeyboardModifiers modifiers, bool inLocator);
    void updateButtons();
    QWidget *frameWindow();

    BrowseSetup m_setup;
    std::unique_ptr<BrowsePager> m_pager;
    BrowseModel *m_model = nullptr;
    QTabBar *m_tabs = nullptr;
    QLineEdit *m_locator = nullptr;
    QTableView *m_list = nullptr;
    QBoxLayout *m_side = nullptr;
    QPushButton *m_buttons[5] = {};
    QBoxLayout *m_buttonRow = nullptr;
    int m_addedButtons = 0;
    std::optional<Record> m_selected;
    bool m_geometryRestored = false;
    bool m_finished = false;
};

} // namespace t4e
