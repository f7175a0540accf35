/*
 * Turns plain values into the texts of the video window. `build` takes one of three paths: without
 * a video it returns early with no info items, while a failed or loading video and a ready one go
 * on to share the info items at the end.
 */
#include "windows/video/sync/VideoReadout.h"

#include <cmath>
#include <cstdio>

namespace glimmerkey::windows
{
juce::String VideoReadout::rateText (double fps)
{
    // 25.0 gives "25", 30000 / 1001 gives "29.970".
    if (std::abs (fps - std::round (fps)) < 1e-9)
        return juce::String ((juce::int64) std::llround (fps));
    return juce::String (fps, 3);
}

juce::String VideoReadout::timeText (double seconds)
{
    // Rounded to whole milliseconds before the split, so that carries come out right: 59.9996 s
    // gives 00:01:00.000. Negative times show as zero.
    const auto ms = (long long) std::llround (juce::jmax (0.0, seconds) * 1000.0);
    char text[48];
    std::snprintf (text, sizeof (text), "%02lld:%02lld:%02lld.%03lld", ms / 3600000, (ms / 60000) % 60, (ms / 1000) % 60, ms % 1000);
    return text;
}

juce::String VideoReadout::traceSummary (int records, double lastDrift, const std::array<int, 6>& seeks, double dropped)
{
    static const char* names[] = { " start ", " scrub ", " jump ", " drift ", " edge ", " ext " };
    juce::String line = "trace " + juce::String (records) + " | drift " + juce::String ((juce::int64) std::llround (lastDrift * 1000.0))
                        + " ms | seeks";
    bool any = false;
    for (size_t i = 0; i < seeks.size(); ++i)
        if (seeks[i] != 0)
        {
            line << names[i] << seeks[i];
            any = true;
        }
    if (! any)
        line << " 0";
    // Tested first because NaN has no integer to round to.
    line << (std::isfinite (dropped) ? " | dropped " + juce::String ((juce::int64) std::llround (dropped)) : juce::String (" | dropped ?"));
    return line;
}

VideoReadout VideoReadout::build (const Input& in)
{
    VideoReadout r;
    if (! in.open)
    {
        r.status = "NO VIDEO";
        r.time = "--:--:--.---";
        return r;
    }
    if (in.failed || ! in.ready)
    {
        r.status = in.failed ? "FAILED" : "LOADING";
        r.time = "--:--:--.---";
    }
    else
    {
        const double fd = in.frameDur > 0.0 ? in.frameDur : 1.0 / 30.0;
        r.time = timeText (in.videoTime);
        // Rounds to the nearest frame, so a time a hair below a frame's start still shows that
        // frame.
        r.frame = "f " + juce::String ((juce::int64) std::floor (in.videoTime / fd + 0.5));
        // Seeking hides the edge words while it lasts.
        r.status = in.seeking ? "SEEKING" : in.edge == 1 ? "BEFORE START" : in.edge == 2 ? "PAST END" : "";
    }
    // An unset rate shows as 30, in line with the 1/30 s fallback above.
    r.info.add (rateText (in.fps > 0.0 ? in.fps : 30.0) + " fps");
    r.info.add ("video " + juce::String (in.anchorSec, 3) + " s plays at "
                + (std::abs (in.anchorBeat) < 1e-6 ? juce::String ("the roll start") : "beat " + juce::String (in.anchorBeat, 2)));
    if (in.clockName.isNotEmpty())
        r.info.add ("clock: " + in.clockName);
    if (in.traceSummary.isNotEmpty())
        r.info.add (in.traceSummary);
    return r;
}
} // namespace glimmerkey::windows
