#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTest>
#include <QWidget>

namespace t4e::test {

// A window drawn into a PNG file beside the test's build ("looks/NAME.png"),
// to be looked at.
inline void saveLook(QWidget &window, const QString &name)
{
    window.show();
    QCoreApplication::processEvents();
    const QString folder =
        qEnvironmentVariable("T4E_TEST_BINARY_DIR", QDir::tempPath()) + QStringLiteral("/looks");
    QDir().mkpath(folder);
    QVERIFY(window.grab().save(folder + u'/' + name + QStringLiteral(".png")));
}

} // namespace t4e::test
