#pragma once

#include "editor/header/HeaderScopeSettings.h"
#include "processor/OscilloscopeFeed.h"

#include <array>
#include <cstdint>
#include <vector>

namespace glimmerkey::editor
{
/** Copies the newest `count` samples of the feed's left ring, oldest first, ending before ring
    position `writeIndex`; returns how many it copied (0 for count <= 0, at most the ring). */
int readNewestLeft (const processor::OscilloscopeReader& feed, int writeIndex, float* destination, int count) noexcept;

/** What one tick of the header scope reads of the processor. */
struct HeaderScopeInputs
{
    const processor::OscilloscopeReader* feed = nullptr;
    processor::LockNotePitch::Frequencies frequencies;
    double sampleRate = 44100.0; ///< 0 or less reads as 44100
    double nowMs = 0.0;          ///< high-resolution clock
    std::vector<double> soundingPitches; ///< MIDI pitches under the play head, bends included
};

/** The header scope's view of the output: each 16 ms tick follows the left output ring, chooses
    the locked, beat or scrolling view and leaves the window to draw in `samples`. Keeps a locked
    trace still by predicting the next trigger one whole repeat later and snapping it to the
    nearest rising zero crossing of a low-passed copy. Message thread; allocates nothing per
    sample (the copy is a member array). */
class HeaderScopeTracker
{
public:
    enum class View { locked, beat, scrolling };
    enum class Repaint { none, now, ifHovered };

    /** One tick; says whether the scope should repaint. */
    Repaint tick (const HeaderScopeInputs& in, const HeaderScopeSettings& settings);

    /** Forgets the ring position and the lock (the scope was shown again, or the lock changed). */
    void restart() noexcept { lastWriteIndex = -1; trigger = -1.0; }
    void resetLock() noexcept { trigger = -1.0; }

    /** Periods of the lock note after which `pitches` repeat as a whole (1..16), against the lock
        frequency `lockHz`; 1 when an interval is not within 16 cents of a simple ratio. */
    static int repeatPeriodsFor (const std::vector<double>& pitches, double lockHz);
    /** Periods shown for a lock frequency: `cycles` when set, else 1/2/4/8 by frequency, halved
        while they would span more than 7372.8 samples. */
    static int cyclesFor (double frequency, double period, int cycles) noexcept;

    // What the paint reads.
    View view = View::scrolling;
    std::array<float, processor::OscilloscopeReader::ringSize> samples {};
    int count = 0;
    double samplesBasePosition = 0.0, displayStart = 0.0;
    int windowLength = 0;
    double displayedPeriod = 0.0;
    float windowPeak = 0.0f, autoGain = 1.0f;
    bool locked = false;
    int repeatPeriods = 1;
    double trigger = -1.0;
    std::int64_t totalSamples = 0;

private:
    int readNewest (const processor::OscilloscopeReader& feed, int n) noexcept;
    Repaint lockedView (double g, double rate, const HeaderScopeInputs& in, const HeaderScopeSettings& settings);
    Repaint beatView (double rate, const HeaderScopeSettings& settings);
    Repaint scrollingView (double rate, const HeaderScopeSettings& settings, bool newData);
    void measurePeakAndGain() noexcept;
    void followPeak (float peak) noexcept;
    /** Whether the scrolling window of `n` samples was all zeros at the last copy and every
        sample written since is a zero too (reads only those). */
    bool stillSilent (int n) noexcept;
    Repaint repaintRule (bool newData) noexcept;

    const processor::OscilloscopeReader* currentFeed = nullptr;
    std::uint32_t lastBeatCounter = 0;
    double beatOnsetPosition = 0.0;
    bool beatOnsetPending = false, snapshotFrozen = false, silentFrameDrawn = false;
    int lastWriteIndex = -1, writeIndex = 0;
    std::uint64_t lastWritten = 0;
    int addedSamples = -1; ///< written since the last tick; -1 when unknown or a whole ring or more
    bool silentWindow = false; ///< `samples` holds the last scrolling window, all zeros
    std::vector<double> lastPitches;
    double lastPitchesFrequency = 0.0;
    int cachedRepeatPeriods = 1;
    double previousPeriod = 0.0, previousPeriodFine = 0.0;
    float heldFrequency = 0.0f;
    double heldSinceMs = 0.0;
};
} // namespace glimmerkey::editor
