#pragma once

#include "model/CCAutomationLane.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::model
{

/** What the audio thread reads of a sequence's lanes: immutable once published. */
struct PublishedCCLanes
{
    uint64_t version = 0;
    std::vector<CCAutomationLane> lanes;
};

} // namespace glimmerkey::model
