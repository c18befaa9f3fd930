/*
 * Registers the three folder options with the caller's parser and later reads them back as a
 * StartupOptions value.
 */
#include "core/session/startupoptions.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

namespace t4e {

StartupOptionParser::StartupOptionParser(QCommandLineParser &parser)
    : m_parser(parser),
      m_workDir(u"workdir"_s, u"Working folder (default: T4E_WORKDIR, else ~/.local/share/t4e)."_s, u"DIR"_s),
      m_configDir(u"config"_s,
                  u"Folder of Tilvo.ini and T4e08.INI (default: T4E_CONFIG_DIR, else ~/.config)."_s,
                  u"DIR"_s),
      m_dataDir(u"data"_s, u"Data directory for this run only (the settings file is not changed)."_s,
                u"DIR"_s)
{
    parser.addOptions({m_workDir, m_configDir, m_dataDir});
}

StartupOptions StartupOptionParser::options() const
{
    // The order follows the fields of StartupOptions, which are filled by position. The parser
    // must have processed the command line before this call.
    return {m_parser.value(m_workDir), m_parser.value(m_configDir), m_parser.value(m_dataDir)};
}

} // namespace t4e
