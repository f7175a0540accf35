/*
 * Ends a read: clears the publisher's in-use mark, then empties the reader.
 */
#include "model/sequence/CCLaneSnapshotReader.h"

namespace glimmerkey::model
{

void CCLaneSnapshotReader::release() noexcept
{
    if (inUse != nullptr)
        inUse->exchange (nullptr, std::memory_order_seq_cst);
    inUse = nullptr;
    snapshot = nullptr;
}

} // namespace glimmerkey::model
