#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace glimmerkey::model
{
/** Destroys what an edit has let go of on a thread of its own: the undo steps a new step
    pushes out and the notes a command over thousands of notes replaced are tens of thousands
    of small blocks, and the message thread would otherwise wait for every one of them to be
    freed before the window shows the edit. Whatever is handed over must be owned outright or
    shared only through thread-safe counts (cells, shared lists); nothing else may still point
    into it. Editing side only: never the audio thread (handing over allocates). */
class LateRelease
{
public:
    /** The one release thread of the process; it starts on first use and sleeps while idle. */
    static LateRelease& shared();

    LateRelease() = default;
    /** Destroys whatever is still waiting, then stops the thread. */
    ~LateRelease();

    LateRelease (const LateRelease&) = delete;
    LateRelease& operator= (const LateRelease&) = delete;

    /** Takes `garbage` over; it is destroyed on the release thread soon after. */
    template <typename T>
    void release (T&& garbage)
    {
        post (std::make_unique<Holder<std::decay_t<T>>> (std::forward<T> (garbage)));
    }

    /** release(), and once it is destroyed the heap's pages it leaves free go back to the system:
        for a release of hundreds of megabytes (a whole sketch's spare cells) that the program
        has no use for again soon. */
    template <typename T>
    void releaseAndGiveBack (T&& garbage)
    {
        post (std::make_unique<Holder<std::decay_t<T>>> (std::forward<T> (garbage)), true);
    }

    /** Hands `garbage` over as release() does; with no room to hand it over, it is destroyed
        here, as it goes (freeing asks for no memory): for a caller that must not fail. */
    template <typename T>
    static void releaseOrDestroy (T&& garbage) noexcept
    {
        try
        {
            shared().release (std::forward<T> (garbage));
        }
        catch (const std::bad_alloc&)
        {
        }
    }

    /** Returns once everything handed over so far has been destroyed (tests, shutdown). */
    void drain();

private:
    struct Item
    {
        virtual ~Item() = default;
    };
    template <typename T>
    struct Holder final : Item
    {
        explicit Holder (T&& v) : value (std::move (v)) {}
        T value;
    };

    void post (std::unique_ptr<Item> item, bool giveBackAfter = false);
    void loop();

    std::mutex lock;
    std::condition_variable wake, idle;
    std::vector<std::unique_ptr<Item>> waiting;
    bool busy = false, stopping = false;
    bool giveBackPending = false; ///< a waiting item asked for the freed pages to go back
    std::thread thread;
};
} // namespace glimmerkey::model
