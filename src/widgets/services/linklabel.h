#pragma once

#include <QLabel>
#include <QUrl>

namespace t4e {

// A caption shown as a web link, with the hand cursor. A click, or Space or
// Enter while it has the focus, opens its address in the user's browser
// (openWebAddress).
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    LinkLabel(const QString &caption, const QUrl &url, QWidget *parent = nullptr);

    const QString &caption() const { return m_caption; }
    const QUrl &url() const { return m_url; }

    // Opens the address; what openWebAddress answered.
    bool open();

signals:
    void opened(const QUrl &url);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_caption;
    QUrl m_url;
};

} // namespace t4e
