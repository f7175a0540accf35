#include "editor/header/BeatDisplayFeed.h"

#include "editor/header/BpmDisplay.h"
#include "editor/header/MetronomeButton.h"
#include "processor/BeatTickRing.h"

namespace glimmerkey::editor
{
void BeatDisplayFeed::feed (const processor::BeatTickReader& ring, bool playing, double nowMs, BpmDisplay& display,
                            MetronomeButton& metronome)
{
    const auto written = ring.written();
    // After a stall only the newest ticks are still in the ring; the rest are skipped.
    if (written - beatFeedRead > processor::BeatTickReader::size)
        beatFeedRead = written - processor::BeatTickReader::size;

    while (beatFeedRead != written)
    {
        processor::BeatTick tick;
        if (! ring.read (beatFeedRead, tick))
        {
            ++beatFeedRead; // overwritten while this tick ran late: the newer ones follow
            continue;
        }
        if (nowMs < tick.timeMs)
            break; // not heard yet
        ++beatFeedRead;
        if (! playing)
            continue;
        display.beatIndex = tick.beat;
        display.beatsPerBar = tick.beatsPerBar;
        display.repaint();
        metronome.lastBeatMs = tick.timeMs;
        metronome.downbeat = tick.beat == 0;
    }

    if (! playing && display.beatIndex >= 0)
    {
        display.beatIndex = -1;
        display.repaint();
    }
    if (metronome.metronomeOn && nowMs - metronome.lastBeatMs < MetronomeButton::repaintMs)
        metronome.repaint();
}
} // namespace glimmerkey::editor
