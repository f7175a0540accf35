/*
 * Runs a two-stage echo measurement as a state machine: start() enters the first quiet wait, and a
 * tick() moves on by at most one state. emit() plays the sound that belongs to the current wait
 * and stamps emitTime, and later ticks compare that stamp with the time the detector reports. The
 * first stage leaves its result in system for the verdict of the second. A finished or timed-out
 * test returns to idle and gives back the borrowed sensitivity.
 */
#include "voice/setup/LatencyTest.h"

#include <algorithm>
#include <charconv>

namespace glimmerkey::voice
{
LatencyTest::LatencyTest (Services s) : io (std::move (s)) {}

juce::String LatencyTest::formatMs (double ms)
{
    char buffer[32] {};
    // to_chars writes no terminator, so the length has to come from r.ptr. It ignores the locale,
    // so the decimal sign is a point everywhere.
    const auto r = std::to_chars (buffer, buffer + sizeof (buffer) - 1, ms, std::chars_format::general, 6);
    return juce::String (buffer, (size_t) (r.ptr - buffer));
}

void LatencyTest::setLabel (const juce::String& text) const
{
    if (io.label)
        io.label (text);
}

double LatencyTest::elapsedMs (int64_t from, int64_t to) const
{
    // Without a rate service the clock is taken to run at 1000000 ticks per second, so 48000 ticks
    // make 48 ms. The lower bound of 1 prevents a division by zero.
    const auto rate = io.ticksPerSecond ? io.ticksPerSecond() : 1000000;
    return (double) (to - from) * 1000.0 / (double) std::max<int64_t> (rate, 1);
}

void LatencyTest::start()
{
    if (! io.inputRunning || ! io.inputRunning())
    {
        setLabel ("No input available - check the mic below");
        return;
    }
    // A second start() during a run must not save the raised 0.99 as the value to restore, so the
    // flag lets only the first one save.
    if (! sensitivitySaved && io.sensitivity && io.setSensitivity)
    {
        savedSensitivity = io.sensitivity();
        io.setSensitivity (0.99f);
        sensitivitySaved = true;
    }
    current = quietBeforeTone;
    quietWaitStart = io.now();
    setLabel ("waiting for quiet...");
}

void LatencyTest::emit()
{
    // Arming comes before the stamp because it sets the detection time back to 0; an earlier hit
    // can then not pass for an answer to this sound.
    if (io.armDetector)
        io.armDetector();
    emitTime = io.now();
    if (current == quietBeforeTone)
    {
        const double rate = io.sampleRate ? io.sampleRate() : 0.0;
        if (io.startTone)
            io.startTone ((int) ((rate > 0.0 ? rate : 44100.0) * 0.2));
        current = listeningForTone;
        return;
    }
    if (io.sendMidi)
    {
        // Centres the pitch wheel of channel 16 (0x40 as the high seven bits is 8192), so that a
        // leftover bend does not shift the note.
        io.sendMidi (juce::MidiMessage (0xEF, 0x00, 0x40));
        io.sendMidi (juce::MidiMessage (0x9F, 0x51, 0x7F));
    }
    if (io.callAfter && io.sendMidi)
    {
        // The delayed note-off holds its own copy of the function and so does not depend on this
        // object.
        auto send = io.sendMidi;
        io.callAfter (220, [send] { send (juce::MidiMessage (0x8F, 0x51, 0x00)); });
    }
    current = listeningForBeep;
}

void LatencyTest::tick()
{
    if (current == idle)
        return;
    const float level = io.inputLevel ? io.inputLevel() : 0.0f;
    const auto now = io.now();
    if (current == quietBeforeTone || current == quietBeforeBeep)
    {
        // After 2.5 s the sound goes out even in a noisy room, so the wait cannot last for ever.
        if (level < 0.05f || elapsedMs (quietWaitStart, now) > 2500.0)
            emit();
        else
            setLabel ("waiting for quiet...  level " + juce::String (level, 2) + " (need < 0.05)");
        return;
    }

    const auto detected = io.detectionTime ? io.detectionTime() : 0;
    // Covers both a detector that has not fired (0) and a hit stamped no later than the sound
    // itself.
    if (detected <= emitTime)
    {
        if (elapsedMs (emitTime, now) > 4000.0)
        {
            if (current == listeningForTone)
            {
                system = -1.0;
                setLabel ("direct tone not detected - trying synth beep...");
                current = quietBeforeBeep;
                quietWaitStart = now;
                return;
            }
            setLabel ("No beep detected");
            current = idle;
            emitTime = 0;
            restoreSensitivity();
            if (io.banner)
                io.banner ("No beep detected", "Raise speaker volume (or hold an earcup to the mic) and run it again.");
            return;
        }
        const float threshold = io.detectorThreshold ? io.detectorThreshold() : 0.0f;
        setLabel (juce::String (current == listeningForTone ? "direct tone" : "synth beep") + ": listening...  level "
                  + juce::String (level, 2) + " (need > " + juce::String (threshold, 2) + ")");
        return;
    }

    const double ms = elapsedMs (emitTime, detected);
    // emitTime stays as it is, so early hits do not extend the 4 s limit.
    if (ms < 8.0)
    {
        // Too soon to be the sound coming back: noise. Listen on from the same emit time.
        if (io.armDetector)
            io.armDetector();
        return;
    }
    if (current == listeningForTone)
    {
        system = ms;
        setLabel ("system loop: " + formatMs (ms) + " ms - now testing the synth path...");
        current = quietBeforeBeep;
        quietWaitStart = now;
        return;
    }

    const double s = system;
    juce::String verdict;
    // The order decides: a system loop of 130 ms is named first, whatever the synth took. With a
    // 40 ms loop, a synth time of 110 ms leaves 70 and blames the synth path, while 90 ms leaves
    // 50 and passes.
    if (s > 120.0)
        verdict = "Your AUDIO SYSTEM adds " + formatMs (s) + " ms on its own (device type / driver / speakers).";
    else if (s > 0.0 && ms - s > 60.0)
        verdict = "The SYNTH PATH adds " + formatMs (ms - s) + " ms - check patch attack/glide and lookahead FX.";
    else if (s > 0.0)
        verdict = "Chain is healthy.";
    else
        // Without the system loop there is nothing to compare the synth path with.
        verdict = "The direct tone never came back, so only the synth path was measured.";
    juce::String summary;
    if (s > 0.0)
        summary << "System " << formatMs (s) << " ms  |  ";
    summary << "Synth " << formatMs (ms) << " ms";
    finish (summary, verdict);
}

void LatencyTest::finish (const juce::String& summary, const juce::String& verdict)
{
    setLabel (summary);
    current = idle;
    emitTime = 0;
    restoreSensitivity();
    if (io.banner)
        io.banner (summary, verdict);
}

void LatencyTest::restoreSensitivity()
{
    if (sensitivitySaved && io.setSensitivity)
        io.setSensitivity (savedSensitivity);
    sensitivitySaved = false;
}
} // namespace glimmerkey::voice
