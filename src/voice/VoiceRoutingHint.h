#pragma once

#include "platform/HostApplication.h"

namespace glimmerkey::voice
{
/** One line of advice for getting a microphone into the plug-in through the companion send
    plug-in on voice bus A..H (`bus` 0..7, held inside that range), worded for the host. */
juce::String voiceRoutingHint (int bus, platform::HostKind host);
/** The same for the running host. */
juce::String voiceRoutingHint (int bus);
} // namespace glimmerkey::voice
