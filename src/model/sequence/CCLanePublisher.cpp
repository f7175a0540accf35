#include "model/sequence/CCLanePublisher.h"

#include <algorithm>

namespace glimmerkey::model
{

CCLanePublisher::CCLanePublisher()
{
    auto initial = std::make_shared<PublishedCCLanes>();
    initial->version = 1;
    current = std::move (initial);
    audioSnapshot.store (current.get());
}

CCLanePublisher::~CCLanePublisher()
{
    audioSnapshot.store (nullptr);
}

void CCLanePublisher::publish (const LaneList& lanes, uint64_t laneVersion)
{
    auto snapshot = std::make_shared<PublishedCCLanes>();
    snapshot->version = laneVersion;
    snapshot->lanes = lanes;

    if (current != nullptr)
        retired.push_back (current);

    current = std::move (snapshot);
    audioSnapshot.exchange (current.get(), std::memory_order_seq_cst);

    dirty = false;
    releaseRetired();
}

void CCLanePublisher::publishIfDirty (const LaneList& lanes)
{
    if (dirty)
        publish (lanes, versionCounter.load());
}

void CCLanePublisher::markDirty() noexcept
{
    dirty = true;
    versionCounter.fetch_add (1);
}

void CCLanePublisher::releaseRetired()
{
    // The audio thread marks the snapshot it reads before checking that it is still current, so a
    // retired snapshot it does not mark now is one it can no longer reach.
    const auto* inUse = audioInUse.load (std::memory_order_seq_cst);
    retired.erase (std::remove_if (retired.begin(), retired.end(), [inUse] (const auto& s) { return s.get() != inUse; }),
                   retired.end());
}

void CCLanePublisher::read (CCLaneSnapshotReader& reader) noexcept
{
    reader.release();
    const PublishedCCLanes* marked = nullptr;
    for (;;)
    {
        marked = audioSnapshot.load (std::memory_order_seq_cst);
        audioInUse.exchange (marked, std::memory_order_seq_cst);
        if (audioSnapshot.load (std::memory_order_seq_cst) == marked)
            break;
    }
    reader.inUse = &audioInUse;
    reader.snapshot = marked;
}

} // namespace glimmerkey::model
