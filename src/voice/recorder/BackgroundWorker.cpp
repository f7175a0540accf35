/*
 * Runs a job on a thread of its own, with an atomic flag as the gate that refuses a second one.
 */
#include "voice/recorder/BackgroundWorker.h"

namespace glimmerkey::voice
{
BackgroundWorker::~BackgroundWorker()
{
    join();
}

void BackgroundWorker::join()
{
    if (thread.joinable())
        thread.join();
}

bool BackgroundWorker::start (std::function<void()> job)
{
    if (busy.exchange (true))
        return false;
    // Assigning to a std::thread that is still joinable ends the program, even when its job has
    // finished.
    join();
    thread = std::thread ([this, work = std::move (job)] {
        work();
        busy.store (false);
    });
    return true;
}
} // namespace glimmerkey::voice
