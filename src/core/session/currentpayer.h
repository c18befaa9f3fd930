#pragma once

#include <QObject>
#include <QString>

namespace t4e {

// The current payer (G:CurrentPayer and G:CurrentPayerName) as windows
// change it: the globals are set and changed() tells the frame, whose
// status bar names the payer. May be used from any thread; the signal
// reaches receivers on their own threads.
class CurrentPayer : public QObject
{
    Q_OBJECT

public:
    static CurrentPayer &instance();

    static void set(qint32 payerId, const QString &name);
    static void clear();
    static qint32 id();

signals:
    void changed();

private:
    CurrentPayer() = default;
};

} // namespace t4e
