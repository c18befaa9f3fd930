#pragma once

#include "core/store/recordstore.h"

namespace t4e {

// The files a pass over the filing selection reads besides the payers: the
// recipients, the lookup codes, the transmitter and the operators, opened on
// one session and closed together when this goes.
class FilingFiles
{
public:
    explicit FilingFiles(RecordStore &store);
    ~FilingFiles();
    FilingFiles(const FilingFiles &) = delete;
    FilingFiles &operator=(const FilingFiles &) = delete;

    // False when one could not be opened (the store has told the user).
    bool opened() const { return m_users != nullptr; }
    RecordFile &recipients() const { return *m_recipients; }
    RecordFile &lookup() const { return *m_lookup; }
    RecordFile &transmitters() const { return *m_transmitters; }
    RecordFile &users() const { return *m_users; }

private:
    RecordStore &m_store;
    RecordFile *m_recipients = nullptr;
    RecordFile *m_lookup = nullptr;
    RecordFile *m_transmitters = nullptr;
    RecordFile *m_users = nullptr;
};

} // namespace t4e
