#pragma once

#include <functional>

namespace t4e {

// What must not outlive the program when a fatal message ends it. The
// message service ends the process without unwinding the stack, so a lock
// a job holds would stay on disk and refuse every later job. Each instance
// registers its release for as long as it lives; the message service runs
// the registered releases just before it ends the process.
class FatalEndRelease
{
public:
    explicit FatalEndRelease(std::function<void()> release);
    ~FatalEndRelease();
    FatalEndRelease(const FatalEndRelease &) = delete;
    FatalEndRelease &operator=(const FatalEndRelease &) = delete;

    // Runs every registered release, the latest first, and forgets them.
    static void releaseAll();

private:
    std::function<void()> m_release;
};

} // namespace t4e
