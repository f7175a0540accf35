#pragma once

#include "voice/triggers/VoiceTrigger.h"

#include <vector>

namespace glimmerkey::views
{
/** The trigger pads the window keeps while the voice panel is rebuilt or closed: the pad list
    with its teaching and take audio, the selected pad and the open kit's path. */
struct TriggerPadState
{
    std::vector<voice::VoiceTrigger> pads { voice::VoiceTrigger::defaultKick() };
    int selected = 0;
    juce::String openKitPath;
    /** The "Triggers active" master switch. */
    bool triggersOn = false;
};
} // namespace glimmerkey::views
