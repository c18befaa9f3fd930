#pragma once

#include <QTimer>
#include <QWidget>
#include <chrono>

namespace t4e {

// The small window of the start that shows the program's title.
// It closes by itself after `timeout`, on a left, right or double click, when
// it loses the focus, or when the frame closes it on the first command.
// closed() is emitted once, whatever closed it; the window then deletes
// itself.
class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(QWidget *parent = nullptr,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5));

    std::chrono::milliseconds timeout() const { return m_timeout; }

signals:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    std::chrono::milliseconds m_timeout;
    QTimer m_timer;
    bool m_closed = false;
};

} // namespace t4e
