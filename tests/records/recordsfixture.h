#pragma once

#include "core/session/globals.h"
#include "core/session/startup.h"
#include "support/recordingpresenter.h"
#include "widgets/services/browsewindow.h"

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace t4e::test {

// A started program of its own: a working folder that the start-up filled
// with the shipped lookup files, a settings folder, the globals and the
// English texts of the start; the messages are recorded.
struct StartedProgram
{
    QTemporaryDir dir;
    std::unique_ptr<RecordingPresenter> presenter;
    bool ok = false;

    StartedProgram()
    {
        QDir(dir.path()).mkpath(QStringLiteral("config"));
        ok = startProgram({dir.filePath(QStringLiteral("work")), dir.filePath(QStringLiteral("config")), {}})
                 .ok;
        presenter = std::make_unique<RecordingPresenter>();
    }
    ~StartedProgram()
    {
        presenter.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    QList<MessageId> messageNumbers() const
    {
        QList<MessageId> numbers;
        for (const MessageRequest &request : presenter->shown)
            numbers << request.number;
        return numbers;
    }
};

// The lookup browse a chooser opens waits in an event loop of its own:
// `act` runs on it once it is shown (and must close it). Should no browse
// show within a second, every lookup browse still open is closed so that
// the test does not hang. The answer tells whether `act` ran.
using BrowseAction = std::function<void(BrowseWindow *)>;

inline void pollForBrowse(BrowseAction act, std::shared_ptr<bool> seen, int attempts)
{
    QTimer::singleShot(20, [act = std::move(act), seen, attempts]() mutable {
        auto *browse = qobject_cast<BrowseWindow *>(QApplication::activeModalWidget());
        if (browse && browse->isVisible()) {
            *seen = true;
            act(browse);
            return;
        }
        if (attempts > 0) {
            pollForBrowse(std::move(act), seen, attempts - 1);
            return;
        }
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *open = qobject_cast<BrowseWindow *>(widget); open && open->isVisible())
                open->trigger(BrowseButton::Close);
        }
    });
}

// Escape pressed on a shown browse, once its window is active (the key
// reaches the browse's shortcut only then). True when it closed the browse;
// otherwise the browse is closed anyway so that the test fails, not hangs.
inline bool pressEscape(BrowseWindow *browse)
{
    browse->activateWindow();
    const bool active = QTest::qWaitForWindowActive(browse);
    QTest::keyClick(browse->list(), Qt::Key_Escape);
    const bool closed = !browse->isVisible();
    if (!closed)
        browse->trigger(BrowseButton::Close);
    return active && closed;
}

inline std::shared_ptr<bool> whenBrowseOpens(BrowseAction act)
{
    auto seen = std::make_shared<bool>(false);
    pollForBrowse(std::move(act), seen, 50);
    return seen;
}

} // namespace t4e::test
