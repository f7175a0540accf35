#include "model/sequence/CCLanePublisher.h"

#include <algorithm>

namespace glimmerkey::model
{

CCLanePublisher::CCLanePublisher()
{
    auto initial = std::make_shared<PublishedCCLanes>();
    initial->version = 1;
    current = std::move (initial);
    audioSlot.publish (current.get());
}

CCLanePublisher::~CCLanePublisher()
{
    audioSlot.publish (nullptr);
}

void CCLanePublisher::publish (const LaneList& lanes, uint64_t laneVersion)
{
    auto snapshot = std::make_shared<PublishedCCLanes>();
    snapshot->version = laneVersion;
    snapshot->lanes = lanes;

    if (current != nullptr)
        retired.push_back (current);

    current = std::move (snapshot);
    audioSlot.publish (current.get());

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
    retired.erase (std::remove_if (retired.begin(), retired.end(), [this] (const auto& s) { return ! audioSlot.isInUse (s.get()); }),
                   retired.end());
}

void CCLanePublisher::read (CCLaneSnapshotReader& reader) noexcept
{
    reader.release();
    reader.snapshot = audioSlot.acquire();
    reader.inUse = &audioSlot.inUseMark();
}

} // namespace glimmerkey::model
