/*
 * Opens the four files in a chain and closes again those that did open.
 */
#include "core/filing/filingfiles.h"

namespace t4e {

FilingFiles::FilingFiles(RecordStore &store) : m_store(store)
{
    // Each open is tried only after the one before succeeded, so a non-null m_users proves all
    // four are open.
    m_recipients = store.open(FileLabel::Employee);
    m_lookup = m_recipients ? store.open(FileLabel::Lookup) : nullptr;
    m_transmitters = m_lookup ? store.open(FileLabel::Transmitter) : nullptr;
    m_users = m_transmitters ? store.open(FileLabel::Users) : nullptr;
}

FilingFiles::~FilingFiles()
{
    // After a chain that broke part way, the null pointers mark the files not to close.
    for (auto [file, label] : {std::pair{m_recipients, FileLabel::Employee},
                               {m_lookup, FileLabel::Lookup},
                               {m_transmitters, FileLabel::Transmitter},
                               {m_users, FileLabel::Users}}) {
        if (file)
            m_store.close(label);
    }
}

} // namespace t4e
