#pragma once

#include "rt/HazardSlotPublisher.h"
#include "processor/triggers/TriggerCue.h"
#include "processor/triggers/TriggerModRoute.h"
#include "processor/triggers/TriggerRouteList.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace glimmerkey::processor
{
/** The trigger cues as the audio thread reads them: 16 fixed slots, `count` of them in use. */
struct PublishedTriggerCues
{
    static constexpr int maxCues = 16;

    std::uint64_t version = 0;
    std::array<PublishedCue, maxCues> cues {};
    std::uint64_t count = 0;
};

/** The trigger modulation routes as the audio thread reads them. */
struct PublishedTriggerModRoutes
{
    std::uint64_t version = 0;
    std::vector<TriggerModRoute> routes;
};

/** The processor's trigger cues and modulation routes: edited on the message thread, published
    as immutable snapshots that the audio thread reads through a hazard slot each, and the hand-off
    of a cue's learned note from the audio thread back to the message thread.

    Message thread: edit cues()/routes(), then publishTriggerState(); call applyPendingCueLearn()
    from a timer. Audio thread: acquireTriggerCues(), acquireTriggerModRoutes(), postCueLearn(),
    armedCueIndex(), learnToken(). */
class TriggerPublisher : public TriggerRouteList
{
public:
    using CueGuard = rt::HazardSlotPublisher<PublishedTriggerCues>::ReadGuard;
    using RouteGuard = rt::HazardSlotPublisher<PublishedTriggerModRoutes>::ReadGuard;

    /** Publishes an empty cue list and an empty route list, so both snapshots exist. */
    TriggerPublisher();

    std::vector<TriggerCue>& cues() noexcept { return cueList; }
    const std::vector<TriggerCue>& cues() const noexcept { return cueList; }
    std::vector<TriggerModRoute>& routes() noexcept override { return routeList; }

    /** The lists are edited on the message thread while a host may save the state from another:
        the message thread holds this lock while it changes them (its own reads need none), and a
        state writer off the message thread copies them with copyCues and copyRoutes. */
    [[nodiscard]] std::unique_lock<std::mutex> lockLists() const override { return std::unique_lock<std::mutex> (listMutex); }
    std::vector<TriggerCue> copyCues() const;
    std::vector<TriggerModRoute> copyRoutes() const;

    /** Drops the cues beyond the sixteenth, then publishes the cues and the routes. */
    void publishTriggerState();
    void publishTriggerCues();
    void publishTriggerModRoutes();
    void reclaimTriggerCues() { cuePublisher.reclaim(); }
    void reclaimTriggerModRoutes() { routePublisher.reclaim(); }

    /** Takes a learned note when it still matches the armed cue and the learn token, then frees
        retired snapshots. Returns true when a cue's note was changed. */
    bool applyPendingCueLearn();
    /** Stops learning: the armed cue is cleared and any learned note not yet taken is dropped. */
    void cancelCueLearn();
    /** Message thread: arms a cue to take the next played note. */
    void armCueLearn (int cueIndex) noexcept { armedCue.exchange (cueIndex); }

    // Audio thread.
    CueGuard acquireTriggerCues() noexcept { return cuePublisher.acquire(); }
    RouteGuard acquireTriggerModRoutes() noexcept { return routePublisher.acquire(); }
    int armedCueIndex() const noexcept { return armedCue.load(); }
    std::uint64_t learnToken() const noexcept { return token.load(); }
    /** Hands a learned note to the message thread; false when one is already waiting. */
    bool postCueLearn (int cueIndex, int note, int channel, std::uint64_t learnTokenSeen) noexcept;

    // Message thread, for tests and diagnostics.
    std::size_t retiredCueSnapshots() const noexcept { return cuePublisher.retiredCount(); }
    std::size_t retiredRouteSnapshots() const noexcept { return routePublisher.retiredCount(); }
    const std::shared_ptr<const PublishedTriggerCues>& currentCues() const noexcept
    {
        return cuePublisher.currentSnapshot();
    }

private:
    std::vector<TriggerCue> cueList;
    std::vector<TriggerModRoute> routeList;
    mutable std::mutex listMutex;
    rt::HazardSlotPublisher<PublishedTriggerCues> cuePublisher;
    rt::HazardSlotPublisher<PublishedTriggerModRoutes> routePublisher;
    std::uint64_t cueVersion = 0, routeVersion = 0;

    std::atomic<int> armedCue { -1 };
    std::atomic<std::uint64_t> token { 0 };
    // The pending result is written by the audio thread only while the flag is clear and read by
    // the message thread only while it is set; the message thread clears it last.
    std::atomic<bool> pending { false };
    std::uint64_t pendingToken = 0;
    int pendingCue = -1, pendingNote = 0, pendingChannel = 0;
};
} // namespace glimmerkey::processor
