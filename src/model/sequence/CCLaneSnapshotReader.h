#pragma once

#include "model/sequence/PublishedCCLanes.h"

#include <atomic>

namespace glimmerkey::model
{

/** The audio thread's handle on one published lane snapshot: the snapshot stays alive and
    unchanged until release(). */
class CCLaneSnapshotReader
{
public:
    CCLaneSnapshotReader() = default;
    ~CCLaneSnapshotReader() { release(); }
    CCLaneSnapshotReader (const CCLaneSnapshotReader&) = delete;
    CCLaneSnapshotReader& operator= (const CCLaneSnapshotReader&) = delete;

    /** The lanes read, null when the reader holds nothing. */
    const PublishedCCLanes* get() const noexcept { return snapshot; }
    /** Clears the in-use mark; the reader becomes empty. */
    void release() noexcept;

private:
    friend class CCLanePublisher;
    std::atomic<const PublishedCCLanes*>* inUse = nullptr;
    const PublishedCCLanes* snapshot = nullptr;
};

} // namespace glimmerkey::model
