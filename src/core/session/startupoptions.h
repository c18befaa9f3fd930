#pragma once

#include "core/session/startup.h"

#include <QCommandLineOption>

class QCommandLineParser;

namespace t4e {

// The options both programs take for the start: --workdir DIR, --config DIR
// and --data DIR (StartupOptions says what each one means).
class StartupOptionParser
{
public:
    // Adds the three options to `parser`, which must outlive this object.
    explicit StartupOptionParser(QCommandLineParser &parser);

    // What the parsed command line chose (empty for an option not given).
    StartupOptions options() const;

private:
    QCommandLineParser &m_parser;
    QCommandLineOption m_workDir;
    QCommandLineOption m_configDir;
    QCommandLineOption m_dataDir;
};

} // namespace t4e
