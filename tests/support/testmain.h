#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace t4e::test {

// Fresh settings, data and session folders for one test program, made before
// anything reads them: a test started from the build folder or by ctest
// never reads or writes the user's own settings, working folder or session.
class TestFolders
{
public:
    TestFolders()
    {
        point("XDG_CONFIG_HOME", m_config);
        point("XDG_DATA_HOME", m_data);
        point("XDG_RUNTIME_DIR", m_runtime);
        // Qt refuses a runtime folder that others may read.
        if (!QFile::setPermissions(m_runtime.path(),
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            m_ready = false;
        qunsetenv("T4E_WORKDIR");
        qunsetenv("T4E_CONFIG_DIR");
    }

    bool ready() const { return m_ready; }

private:
    void point(const char *variable, const QTemporaryDir &dir)
    {
        if (!dir.isValid()) {
            std::fprintf(stderr, "cannot make a temporary folder for %s\n", variable);
            m_ready = false;
            return;
        }
        qputenv(variable, QFile::encodeName(dir.path()));
    }

    QTemporaryDir m_config;
    QTemporaryDir m_data;
    QTemporaryDir m_runtime;
    bool m_ready = true;
};

} // namespace t4e::test

// QTEST_MAIN and its kin, with the test program's own folders set first.
#define T4E_TEST_MAIN_WITH(TestObject, ...)                                                                  \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        const t4e::test::TestFolders testFolders;                                                            \
        if (!testFolders.ready())                                                                            \
            return 1;                                                                                        \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

// A QApplication when the test links Qt Widgets, else a QGuiApplication.
#define T4E_TEST_MAIN(TestObject) T4E_TEST_MAIN_WITH(TestObject, QTEST_MAIN_SETUP())
#define T4E_TEST_GUILESS_MAIN(TestObject) T4E_TEST_MAIN_WITH(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define T4E_TEST_APPLESS_MAIN(TestObject) T4E_TEST_MAIN_WITH(TestObject)
