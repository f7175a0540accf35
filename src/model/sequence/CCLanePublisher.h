#pragma once

#include "model/sequence/CCLaneSnapshotReader.h"
#include "model/sequence/PublishedCCLanes.h"

#include "rt/HazardSlot.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerkey::model
{

/** Publishes a sequence's CC lanes to the audio thread as immutable snapshots with their own
    version counter, through a one-slot hazard pointer like the notes'. A lane handed out for
    editing in place marks the lanes dirty; they reach the audio thread at the next publish. All but
    read() and version() run on the writer's side under the sequence's mutex. */
class CCLanePublisher
{
public:
    using LaneList = std::vector<CCAutomationLane>;

    CCLanePublisher();
    ~CCLanePublisher();

    CCLanePublisher (const CCLanePublisher&) = delete;
    CCLanePublisher& operator= (const CCLanePublisher&) = delete;

    /** Publishes the lanes with the given version. */
    void publish (const LaneList& lanes, uint64_t laneVersion);
    /** Bumps the version and publishes the lanes. */
    void republish (const LaneList& lanes) { publish (lanes, versionCounter.fetch_add (1) + 1); }
    /** Publishes the lanes when a lane was handed out for editing since the last publish. */
    void publishIfDirty (const LaneList& lanes);
    /** A lane is being edited in place: bumps the version, the lanes are published later. */
    void markDirty() noexcept;
    bool isDirty() const noexcept { return dirty; }
    /** Frees replaced snapshots the audio thread no longer reads. */
    void releaseRetired();
    /** The lane version counter (any thread). */
    uint64_t version() const noexcept { return versionCounter.load(); }

    /** Audio thread: marks the current snapshot as in use and hands it to the reader. One open
        reader per publisher. */
    void read (CCLaneSnapshotReader& reader) noexcept;

private:
    std::atomic<uint64_t> versionCounter { 1 };
    std::shared_ptr<const PublishedCCLanes> current;
    std::vector<std::shared_ptr<const PublishedCCLanes>> retired;
    rt::HazardSlot<PublishedCCLanes> audioSlot;
    bool dirty = false;
};

} // namespace glimmerkey::model
