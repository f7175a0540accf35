#pragma once

#include <cstdint>

namespace glimmerkey::editor
{
/** The change detectors and cooldowns of the editor's tick that every window of the process
    shares, so a warning's cooldown survives closing and reopening the window. Message thread. */
struct SharedTickState
{
    int themeIndex = -1;
    int polyphonyCooldown = 0;
    int stuckNotesTicks = 0, stuckNotesCooldown = 0;
    int playingStrip = -1;
    std::uint32_t keyActivityMask = 0;
    float keyActivityLevel = 0.0f;

    static SharedTickState& instance()
    {
        static SharedTickState shared;
        return shared;
    }
};
} // namespace glimmerkey::editor
