#pragma once

#include "processor/LiveRecordDisplay.h"
#include "processor/OscilloscopeFeed.h"

#include <array>
#include <cstdint>
#include <memory>

namespace glimmerkey::editor
{
struct TickContext;

/** The window's own copies of what the audio thread publishes for it: the notes being recorded,
    the lock-note frequencies and the newest stretch of the oscilloscope rings. Each is taken
    through its feed's sequence check, so a view drawing from here never sees half of one block
    and half of the next. Filled by the tick; the views read them. */
struct LiveFeedCopies
{
    static constexpr int scopeSamples = 1024;

    LiveFeedCopies() : recordViews (std::make_unique<processor::LiveRecordDisplay::Views>()) {}

    /** The recording views, refreshed when the display's change count moves. */
    std::unique_ptr<processor::LiveRecordDisplay::Views> recordViews;
    std::uint32_t recordChangeCount = 0;
    bool recordViewsTaken = false;

    processor::LockNotePitch::Frequencies lockPitch;

    /** Taken only while a scope is on screen. */
    std::array<float, scopeSamples> scopeA {}, scopeB {};
    processor::OscilloscopeReader::Copy scope;

    /** The tick's step: copies whatever changed. Allocates nothing. */
    static void take (TickContext& tick);
};
} // namespace glimmerkey::editor
