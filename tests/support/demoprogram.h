#pragma once

// The program started over folders of a test's own, as the desktop tests of
// the batch jobs start it.

#include "core/records/demodata.h"
#include "core/session/globals.h"
#include "core/session/operators.h"
#include "core/session/startup.h"
#include "core/session/storelocations.h"
#include "core/store/recordstore.h"
#include "support/storefixture.h"

#include <QDir>
#include <QString>

namespace t4e::test {

// Starts the program with the folders "work", "config" and "data" below
// `root`. False when the start failed. Run on the server (T4E_TEST_ENGINE,
// storefixture.h), the data folder names a database of its own on the
// test server, dropped at the next start; the last one goes with the test
// server (dropping it at the program's exit would run after the statics
// the connection needs are gone).
inline bool startProgramBelow(const QString &root)
{
    const QDir folder(root);
    folder.mkpath(QStringLiteral("config"));
    folder.mkpath(QStringLiteral("data"));
    if (testEngine() == TestEngine::Postgres) {
        static TestDatabase *database = nullptr;
        delete database;
        database = new TestDatabase();
        if (!database->isReady())
            qFatal("%s", qPrintable(database->failure()));
        if (!writeServerFileFor(*database, folder.filePath(QStringLiteral("data/"))))
            return false;
    }
    return startProgram({folder.filePath(QStringLiteral("work")), folder.filePath(QStringLiteral("config")),
                         folder.filePath(QStringLiteral("data"))})
        .ok;
}

// The same with the demo data set of `options`, its operator and its first
// payer made current. The first payer's number; 0 when something failed.
inline qint64 startProgramWithDemoData(const QString &root, const DemoOptions &options)
{
    if (!startProgramBelow(root))
        return 0;
    RecordStore store(currentStoreLocations());
    const DemoResult demo = makeDemoData(store, options, QStringLiteral("2008"));
    const qint32 user = onlyOperator(store);
    if (!demo.ok || user <= 0)
        return 0;
    SharedGlobals::instance().update([&](Globals &g) {
        g.user = user;
        g.currentPayer = qint32(demo.firstPayer);
    });
    return demo.firstPayer;
}

} // namespace t4e::test
