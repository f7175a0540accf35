/*
 * Each tick turns the recorder's levels, the engine's readings and the host's callbacks into the
 * numbers, texts and colours that the view holds for painting. Small calculations of delay, gain
 * advice, spectrum bands and needle position stand apart, and tick runs them in order and writes
 * their results to the view. The view also carries the memory between ticks, such as hold
 * counters, last seen counts and the rolls' write position, so a tick depends on the one before
 * it. The painter keeps its transform buffers and the rate measurement itself. Settling routes
 * that share a destination is a separate entry point, which changes the engine's live settings and
 * reports what it switched off.
 */
#include "views/voice/VoicePanelTimer.h"

#include "voice/VoiceRoutingHint.h"
#include "voice/engine/VoiceEngineReadings.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "voice/recorder/VoiceInputControls.h"
#include "voice/triggers/VoiceTrigger.h"

namespace glimmerkey::views
{
// The buffer is twice the 1024 samples that spectrumStep transforms, because JUCE's frequency-only
// transform works in place and needs that room.
VoicePanelTimer::VoicePanelTimer()
{
    fftData.assign (2048, 0.0f);
}

namespace
{
// Level in dB, held at -60 or above; a zero peak goes straight to the floor because it has no
// logarithm.
float peakDb (float peak) { return peak > 0.0f ? std::max (20.0f * std::log10 (peak), -60.0f) : -60.0f; }
} // namespace

// How far the Gain control should come down, in dB. The aim is to bring the peak to -6 dB, with a
// cut of at least 3, but never below a gain of -12. A peak of 1.0 needs 6 dB: at gain 3 the answer
// is 6, at gain -8 only 4 are left. Auto-Gain gives 0, since the hand setting is not what drives
// the level.
float VoicePanelTimer::adviceCutDb (float peak, float gainDb, bool autoGain)
{
    if (autoGain)
        return 0.0f;
    const float needed = std::max (peakDb (peak) + 6.0f, 3.0f);
    return std::min (std::max (gainDb + 12.0f, 0.0f), needed);
}

// Picks the advice by whether Gain alone can cure the clipping, using the same needed figure as
// adviceCutDb. At a peak of 1.0 and gain 0 the full 6 dB is available, so the text says to lower
// Gain; at gain -8 only 4 dB is left, so it points to the interface and names the whole 6.
juce::String VoicePanelTimer::adviceText (float heldPeak, float gainDb, bool autoGain)
{
    if (autoGain)
        return "Clipping - Auto-Gain is driving it. Turn Auto-Gain off to set the level by hand.";
    const float needed = std::max (peakDb (heldPeak) + 6.0f, 3.0f);
    const float cut = adviceCutDb (heldPeak, gainDb, false);
    // The cut equals the needed amount unless the -12 dB limit shortened it; the 0.05 dB slack
    // lets a shortfall too small to matter still count as enough.
    if (cut >= needed - 0.05f)
        return "Clipping - lower Gain by about " + juce::String (juce::roundToInt (cut)) + " dB";
    if (gainDb > 0.5f)
        return "Clipping - lower Gain to 0 dB, then turn your interface down";
    return "Clipping before Glimmerkey - turn your interface's input down about " + juce::String (juce::roundToInt (needed)) + " dB";
}

// Builds the parts of the voice path's delay in milliseconds. At 44100 Hz and a block of 512, each
// audio leg is 11.6 ms and so is the analysis, which counts 512 samples. The ring from the send
// effect costs one more block, but only inside a host.
VoicePanelTimer::Latency VoicePanelTimer::latency (double rate, int block, bool hosted, double hopMs, int onsetFrames, double velLookaheadMs,
                                                  double queueMs)
{
    // Unknown or zero rate and block fall back to 44100 and 512, which also keeps the divisions
    // below from dividing by zero.
    rate = rate > 0.0 ? rate : 44100.0;
    block = block > 0 ? block : 512;
    Latency l;
    l.audioIn = l.audioOut = block * 1000.0 / rate;
    l.fxRing = hosted ? l.audioIn : 0.0;
    l.analysis = 512000.0 / rate;
    l.hopMs = hopMs;
    l.onsetFrames = onsetFrames;
    // The two waits overlap rather than add up, so the longer one counts: 4 frames of 5 ms against
    // a 30 ms velocity lookahead gives 30.
    l.onset = std::max (velLookaheadMs, l.onsetFrames * hopMs);
    l.queue = std::max (queueMs, 0.5);
    return l;
}

juce::String VoicePanelTimer::delayLine (const Latency& l)
{
    auto text = "Delay  ~" + juce::String (juce::roundToInt (l.total())) + " ms";
    // A leg of 512 samples at 44100 Hz is 11.6 ms and passes without the hint; 1024 at 48000 is
    // 21.3 ms and gets it. tick sets delayWarning from the same 12 ms limit, so the two must
    // change together.
    if (l.audioIn > 12.0)
        text << "   -  buffer " << juce::roundToInt (l.audioIn) << " ms/leg, set 128-256";
    return text;
}

juce::String VoicePanelTimer::delayTooltip (const Latency& l, bool hosted)
{
    const auto ms = [] (double v) { return juce::String (v, 1) + " ms"; };
    juce::String t = "~" + juce::String (juce::roundToInt (l.total())) + " ms from your voice to the synth receiving MIDI.";
    t << "\n\nAudio in: " << ms (l.audioIn) << "\n";
    if (hosted)
        t << "FX ring: " << ms (l.fxRing) << "\n";
    t << "Analysis: " << ms (l.analysis) << "\nOnset: " << ms (l.onset) << "   (" << l.onsetFrames << " frames of "
      << juce::String (l.hopMs, 1) << " ms)\nQueue: " << ms (l.queue) << "\nAudio out: " << ms (l.audioOut);
    t << "\n\nONSET - the one line you are buying rather than paying. It is how long the tracker watches before it commits, "
         "set by Note Entry on TRACKING and by Breath in Instant. It is what buys the right note instead of the pitch you were "
         "sliding through.";
    t << "\n\nTIP: a floor, not a worst case - that is a clean onset. A note still sliding commits later, and the synth's "
         "own attack sits on top of all of it.";
    return t;
}

// The delay of a trigger hit, reusing the audio, ring and queue parts of the voice's latency but
// with a 256-sample analysis and its own identity wait in place of the onset. Hosted at 44100 Hz
// with blocks of 512, 5 ms hops, 3 frames and a queue of 0.5 ms, the sum is 11.6 x 3 + 5.8 + 15 +
// 0.5, about 56 ms.
VoicePanelTimer::TriggerLatency VoicePanelTimer::triggerLatency (const Latency& l, double rate, int padType, int trigWait)
{
    rate = rate > 0.0 ? rate : 44100.0;
    TriggerLatency t;
    const bool quickType = padType == voice::triggerHiHat || padType == voice::triggerClick;
    // A negative pad type means no pad is selected and takes the longer wait of 3 frames. Hi-hat
    // and click take 2 whatever trigWait says; other types take 2 only when trigWait is 1 or less.
    t.identityFrames = padType < 0 ? 3 : (trigWait <= 1 || quickType ? 2 : 3);
    t.identity = t.identityFrames * l.hopMs;
    t.analysis = 256000.0 / rate;
    t.total = l.fxRing + l.audioIn + t.analysis + t.identity + l.queue + l.audioOut;
    return t;
}

juce::String VoicePanelTimer::triggerDelayLine (const Latency& l, const TriggerLatency& t)
{
    auto text = "Trigger delay  ~" + juce::String (juce::roundToInt (t.total)) + " ms   (hover for the sources)";
    if (l.audioIn > 12.0)
        text << "   -  buffer " << juce::roundToInt (l.audioIn) << " ms/leg, set 128-256";
    return text;
}

// Lists the parts that triggerLatency summed, so a part added to the total needs a line here as
// well. The ring's line appears only when hosted, where it isn't zero.
juce::String VoicePanelTimer::triggerDelayTooltip (const Latency& l, const TriggerLatency& t, int padType, bool hosted)
{
    const auto ms = [] (double v) { return juce::String (v, 1) + " ms"; };
    juce::String text = "~" + juce::String (juce::roundToInt (t.total)) + " ms from the hit reaching Glimmerkey to its MIDI and sample leaving.";
    text << "\n\nAudio in: " << ms (l.audioIn) << "\n";
    if (hosted)
        text << "FX ring: " << ms (l.fxRing) << "   (mic track -> instrument)\n";
    text << "Analysis: " << ms (t.analysis) << "   (short window)\nIdentity: " << ms (t.identity) << "   (this "
         << (padType < 0 ? juce::String ("pad") : voice::triggerTypeName (padType).toLowerCase()) << ", " << t.identityFrames
         << " frames - TYPE + SPEED)\nQueue: " << ms (l.queue) << "\nAudio out: " << ms (l.audioOut) << "\n\n";
    text << (hosted ? "TIP: your INTERFACE's driver latency is on top of this - no plugin can see it. Read it in the DAW's audio "
                      "settings, or measure the whole chain with a loopback recording."
                    : "TIP: standalone talks to the interface directly, so this is the whole software chain.");
    return text;
}

// Measures how fast samples really arrive against the rate the stream claims. The interval must
// exceed 400 ms, so calls in between return early and leave the last ratio standing. A negative
// lastMs marks the first call, which only records a starting point.
void VoicePanelTimer::stepRateCheck (RateCheck& check, double nowMs, int64_t received, double streamRate)
{
    if (check.lastMs >= 0.0 && nowMs - check.lastMs <= 400.0)
        return;
    if (check.lastMs >= 0.0)
    {
        // After 500 ms at 48000 Hz, 24000 samples are expected; 48000 received would give a ratio
        // of 2. An expectation of one sample or less is skipped, so a zero rate can't cause a
        // division by zero.
        const double expected = (nowMs - check.lastMs) * 0.001 * streamRate;
        if (expected > 1.0)
            check.ratio = (double) (received - check.lastSamples) / expected;
    }
    check.lastMs = nowMs;
    check.lastSamples = received;
}

juce::String VoicePanelTimer::rateNotices (double streamRate, double hostRate, double ratio, bool analysing)
{
    juce::String out;
    if (hostRate > 0.0 && streamRate > 0.0 && std::abs (hostRate - streamRate) > 1.0)
        out << "\n\nSAMPLE RATE MISMATCH - the voice stream is at " << juce::String (streamRate / 1000.0, 1) << "k while the host runs at "
            << juce::String (hostRate / 1000.0, 1) << "k. Timing is corrected for it, but check the FX and the host agree.";
    // A ratio within 2 % of 1 counts as normal. Zero stays silent, as it means that nothing has
    // been measured or that nothing arrived. The check also needs a running analysis.
    if (analysing && (ratio > 1.02 || (ratio > 0.0 && ratio < 0.98)))
        out << "\n\nWRONG RATE - more than one Glimmerkey Audio Send may be feeding this instance. Note placement corrects for "
               "it, but the audio itself is wrong.";
    return out;
}

// Leaves one active route per destination and returns the routes it switched off, each with the
// route that still sends there. The selected route wins its conflicts; otherwise the lower index
// stays. With routes 0, 1 and 2 on one destination and 1 selected, the pair 0 and 1 drops 0, then
// the pair 0 and 2 drops 2, and both end up naming 1.
std::vector<VoicePanelTimer::RouteSwitchOff> VoicePanelTimer::resolveRouteConflicts (VoicePanelContext& ctx, int selected)
{
    auto& s = ctx.engine.liveSettings();
    std::vector<RouteSwitchOff> off;
    // One pass over the pairs, so three routes on one destination are settled in the same tick.
    for (int a = 0; a < voice::routeCount; ++a)
    {
        if (! s.routeOn[(size_t) a].load())
            continue;
        for (int b = a + 1; b < voice::routeCount; ++b)
        {
            const int ta = s.routeTarget[(size_t) a].load(), tb = s.routeTarget[(size_t) b].load();
            // Any two negative targets count as the same destination, even when their values
            // differ.
            if (! s.routeOn[(size_t) b].load() || (ta != tb && ! (ta < 0 && tb < 0)))
                continue;
            const int dropped = b == selected ? a : b;
            s.routeOn[(size_t) dropped].exchange (false);
            // This partner is provisional: in the example above, route 2 is first recorded against
            // route 0, which is already off. The second loop corrects it.
            off.push_back ({ dropped, dropped == a ? b : a });
        }
    }
    // The warning names the route that still sends there (the pair's partner may have gone off too).
    for (auto& o : off)
        for (int k = 0; k < voice::routeCount; ++k)
        {
            const int tk = s.routeTarget[(size_t) k].load(), to = s.routeTarget[(size_t) o.off].load();
            if (s.routeOn[(size_t) k].load() && (tk == to || (tk < 0 && to < 0)))
            {
                o.kept = k;
                break;
            }
        }
    return off;
}

// Derives the source flags by comparing running counters with the values stored at the last tick.
// It must run once per tick: a second call would find the feed counter unchanged and clear the
// source flags again.
void VoicePanelTimer::sourceFlags (VoicePanelView& view, VoicePanelContext& ctx)
{
    const uint64_t count = ctx.voiceBusWriteCount ? ctx.voiceBusWriteCount() : 0;
    // A bus that was live stays so through two ticks without a new write and drops out on the
    // third, so a short gap between writes doesn't make the status flicker.
    if (count == view.lastBusCount)
        view.busLive = count != 0 && ++view.busStillTicks < 3; // 0: nothing mapped or never written
    else
    {
        view.lastBusCount = count;
        view.busStillTicks = 0;
        view.busLive = true;
    }
    const int feed = ctx.voiceFeedCounter ? ctx.voiceFeedCounter() : 0;
    const bool audioRan = ctx.voiceFeedCounter && feed != view.lastFeedCounter;
    view.lastFeedCounter = feed;
    // If the feed counter hasn't moved, no audio ran since the last tick and the reported source
    // may be stale, so it is treated as none.
    const int source = audioRan && ctx.voiceSource ? ctx.voiceSource() : 0;
    view.sideChainActive = source == 1;
    view.sendActive = source == 2;
    view.dawInputConnected = audioRan && ctx.dawInputConnected && ctx.dawInputConnected();
    view.busVersionMismatch = ctx.checkForeignVoiceBus && ctx.checkForeignVoiceBus();
    const int conflicts = ctx.voiceBusReaderConflicts ? ctx.voiceBusReaderConflicts() : 0;
    // The callback gives a running count, so the flag holds only on ticks in which that count has
    // changed.
    view.busSecondReader = conflicts != view.lastConflicts;
    view.lastConflicts = conflicts;
    view.sendSampleRate = ctx.voiceBusSenderRate ? ctx.voiceBusSenderRate() : 0.0;
    const double host = ctx.hostSampleRate ? ctx.hostSampleRate() : 0.0;
    // Both rates must be known and the bus live before they are compared; a difference of up to 1
    // Hz is let through.
    view.busRateMismatch = view.busLive && view.sendSampleRate > 0.0 && host > 0.0 && std::abs (view.sendSampleRate - host) > 1.0;
}

// The first matching case wins, so the order is the priority: an unopened bus and suppressed
// feedback come before the file, side-chain and standalone states, and bus errors come before the
// green line for a working send. It reads flags that sourceFlags has to set first.
std::pair<juce::String, juce::Colour> VoicePanelTimer::statusFor (const VoicePanelView& view, VoicePanelContext& ctx)
{
    const juce::Colour red (0xffef4444), yellow (0xffeab308), green (0xff22c55e);
    // Held to 0..7 so the letter stays within A to H.
    const int busIndex = juce::jlimit (0, 7, ctx.busIndex());
    const juce::String letter = juce::String::charToString ((juce::juce_wchar) ('A' + busIndex));
    const bool usesBus = ! ctx.standalone && ! view.fileMode;
    if (usesBus && ctx.voiceBusMapped && ! ctx.voiceBusMapped())
        return { "Voice bus unavailable - bus " + letter + " could not be opened", red };
    if (ctx.engine.readings().feedbackLatched.load())
        return { "Feedback suppressed - pause singing to reset", red };
    if (view.fileMode)
    {
        if (view.fileName.isEmpty())
            return { "FILE - drop an audio file here or click to choose", juce::Colour (0xff64748b) };
        return { (ctx.recorder.isFilePlaying() ? "Playing " : "Paused ") + view.fileName, juce::Colour (0xff38bdf8) };
    }
    if (view.sideChainActive)
        return { "Receiving from the DAW's side-chain", green };
    if (ctx.standalone)
        return ctx.state.voiceInputEnabled ? std::make_pair (juce::String ("Listening to the audio input"), green)
                                           : std::make_pair (juce::String ("Voice input off"), juce::Colour (0xff475569));
    // The bus warnings below apply only while the send is in use or the bus is being written;
    // otherwise the routing hints are shown.
    const bool onBus = view.sendActive || view.busLive;
    if (onBus && view.busVersionMismatch)
        return { "Reinstall Glimmerkey - Audio Send version mismatch (the installer updates both)", red };
    if (onBus && view.busSecondReader)
        return { "Two Glimmerkeys reading bus " + letter + " - each gets half the audio. Use one bus per instance", red };
    if (onBus && view.busRateMismatch)
    {
        const double host = ctx.hostSampleRate ? ctx.hostSampleRate() : 0.0;
        return { "FX at " + juce::String (view.sendSampleRate / 1000.0, 1) + "k, host at " + juce::String (host / 1000.0, 1)
                     + "k - pitch and timing will be wrong",
                 yellow };
    }
    if (view.sendActive)
        return { "Receiving from Glimmerkey Audio Send", green };
    if (view.busLive)
        return { "Audio Send is live on bus " + letter + " - waiting for the DAW input to go quiet", yellow };
    if (view.dawInputConnected)
        return { "DAW input connected, no signal yet - " + voice::voiceRoutingHint (busIndex), yellow };
    return { voice::voiceRoutingHint (busIndex), yellow };
}

// Turns the newest 1024 input samples into band levels. spectrumNow gets the level of this tick,
// spectrum a smoothed one. With too few samples it returns early and the bands keep their earlier
// values.
void VoicePanelTimer::spectrumStep (VoicePanelView& view, double sampleRate)
{
    const int n = 1024;
    if ((int) view.wave.size() < n)
        return;
    // The transform left its last result in this buffer, so it is cleared before the new samples
    // fill the first half.
    std::fill (fftData.begin(), fftData.end(), 0.0f);
    std::copy (view.wave.end() - n, view.wave.end(), fftData.begin());
    window.multiplyWithWindowingTable (fftData.data(), (size_t) n);
    fft.performFrequencyOnlyForwardTransform (fftData.data(), true);
    const double sr = std::max (sampleRate, 8000.0);
    for (int b = 0; b < VoicePanelView::spectrumBands; ++b)
    {
        const auto edges = spectrumBandBins (b, sr);
        float peak = 0.0f;
        for (int k = edges.getStart(); k < edges.getEnd(); ++k)
            peak = std::max (peak, fftData[(size_t) k]);
        const float m = peak / 64.0f;
        const float db = m > 0.0f ? std::max (20.0f * std::log10 (m), -70.0f) : -70.0f;
        view.spectrumNow[(size_t) b] = db;
        auto& band = view.spectrum[(size_t) b];
        // Moves 30 % of the way per tick: a band at -70 with a new level of -20 goes to -55, then
        // to -44.5.
        band += (db - band) * 0.3f;
    }
}

// Splits 60 Hz to 14 kHz into bands of equal width in pitch and returns each one's range of bins,
// end excluded. At 48000 Hz the lowest band starts at bin 1.28 and is narrower than a bin, so it
// gets bin 1 alone; neighbouring low bands can share a bin.
juce::Range<int> VoicePanelTimer::spectrumBandBins (int band, double sampleRate)
{
    // The band count is held as a double so that band / bands below isn't an integer division,
    // which would give 0 for each band.
    const double ratio = 14000.0 / 60.0, bands = VoicePanelView::spectrumBands;
    const double lo = 60.0 * std::pow (ratio, band / bands), hi = 60.0 * std::pow (ratio, (band + 1) / bands);
    // A band narrower than a bin takes the one bin it starts in.
    const int k = juce::jlimit (1, 511, (int) (lo / sampleRate * 1024.0));
    const int e = (int) (hi / sampleRate * 1024.0);
    return { k, e >= k + 1 ? std::min (e, 512) : k + 1 };
}

// Appends the trace's new frames to three ring histories that share one write index, so a column
// always holds the input, output and note of the same frame. With nothing new, traceRead equals
// the total and the loop does not run.
void VoicePanelTimer::copyNewFrames (VoicePanelView& view, const voice::VoiceTrace& trace)
{
    // The rolls draw one column per analysis frame: every frame since the last tick, at most the
    // newest the rolls can show (a trace that went back, a new engine, starts afresh).
    const int total = trace.total();
    const int newest = std::max (0, total - VoicePanelView::pitchColumns);
    const int from = view.traceRead < newest || view.traceRead > total ? newest : view.traceRead;
    for (int i = from; i < total; ++i)
    {
        const auto w = (size_t) view.pitchWrite;
        view.inputPitch[w] = trace.input (i);
        view.pitch[w] = trace.output (i);
        view.target[w] = trace.note (i);
        view.pitchWrite = (view.pitchWrite + 1) % VoicePanelView::pitchColumns;
    }
    view.traceRead = total;
}

// Moves the needle 35 % of the way to the pitch's place in the octave, 0 up to 12, by the shorter
// way round. From 11 to a pitch of 61, which lies at 1, the difference of -10 becomes 2 and the
// needle goes to 11.7. A negative needle means there was no pitch before, so it jumps to the
// target.
float VoicePanelTimer::easeWheelNeedle (float needle, float pitch)
{
    // The first remainder can be negative; adding 12 and taking it again brings it into range.
    const float target = std::fmod (std::fmod (pitch, 12.0f) + 12.0f, 12.0f);
    if (needle < 0.0f)
        return target;
    float d = target - needle;
    if (d > 6.0f)
        d -= 12.0f;
    else if (d < -6.0f)
        d += 12.0f;
    return std::fmod (needle + 0.35f * d + 12.0f, 12.0f);
}

// Runs one refresh of the view and returns true when the gain advice appears or expires, the two
// moments at which the layout changes.
bool VoicePanelTimer::tick (VoicePanelView& view, VoicePanelContext& ctx)
{
    auto& rec = ctx.recorder;
    auto& eng = ctx.engine;
    ++view.ticks;

    view.level = rec.inputPeak();
    // Counts the ticks in which no new samples arrived, stopping at 1000 so that a long silence
    // can't overflow the counter.
    if (const auto pushed = rec.pushedSamples(); pushed != view.inputSamplesSeen)
    {
        view.inputSamplesSeen = pushed;
        view.ticksWithoutInput = 0;
    }
    else if (view.ticksWithoutInput < 1000)
        ++view.ticksWithoutInput;
    // The held peak follows a rise at once, stands for 45 ticks and then loses 4 % per tick until
    // the level reaches it again.
    if (view.level >= view.levelHold)
    {
        view.levelHold = view.level;
        view.holdTicks = 45;
    }
    else if (view.holdTicks > 0)
        --view.holdTicks;
    else
        view.levelHold *= 0.96f;

    bool layoutChanged = false;
    const bool clipped = view.level >= 0.999f;
    if (clipped)
        view.clipTicks = 60;
    // Advice while a clip is fresh or the held peak is still within 1 dB of full scale.
    if (clipped || view.clipTicks > 0 || view.levelHold > 0.891f)
    {
        const bool autoGain = rec.inputChain().autoGain.load();
        const float gain = rec.inputChain().inputGainDb.load();
        view.gainAdviceCutDb = adviceCutDb (view.levelHold, gain, autoGain);
        view.adviceText = adviceText (view.levelHold, gain, autoGain);
        // Read before the counter is refilled: zero here means the advice wasn't showing until
        // now. Each further tick that calls for advice sets the counter back to 90, so it stays
        // for that long after the last cause.
        layoutChanged = view.gainAdviceTicks == 0;
        view.gainAdviceTicks = 90;
        if (! clipped && view.clipTicks > 0)
            --view.clipTicks;
    }
    else if (view.gainAdviceTicks > 0 && --view.gainAdviceTicks == 0)
        layoutChanged = true;

    // At least 1024 samples are asked for, even if the waveform shows fewer, because spectrumStep
    // gives up with less.
    rec.copyRecentInput (view.wave, std::max (waveform::windowSamples (rec.sampleRate()), 1024));
    view.waveNow = rec.processedSamples(); // the clock the engine stamps its gate events on
    view.gateOpenNow = eng.currentNote() >= 0;
    {
        const int total = eng.readings().eventLog.total();
        // Only the newest events, at most the log's size, are copied, oldest first. Entries from
        // gateEventCount on are left over from earlier ticks and must not be read.
        const int first = std::max (0, total - voice::VoiceEventLog::size);
        view.gateEventCount = total - first;
        for (int i = 0; i < view.gateEventCount; ++i)
        {
            const auto e = eng.readings().eventLog.at (first + i);
            view.gateEvents[(size_t) i] = { e.time, e.kind };
        }
    }
    // The bands keep their smoothed values while the waveform is shown.
    if (view.audioSpectrum)
        spectrumStep (view, rec.sampleRate());

    copyNewFrames (view, eng.readings().trace);
    // The wheel and the card's value show the pitch now: the played one, else the sung one.
    const float raw = eng.readings().rawPitch.load();
    const float played = eng.readings().displayPitch.load();
    // The played pitch already stands where it sounds, while the sung one still needs the shift
    // added. Zero means that there is no pitch.
    view.currentPitch = played > 0.0f ? played : (raw > 0.0f ? raw + (float) eng.liveSettings().shift() : 0.0f);
    if (view.currentPitch <= 0.0f)
        view.wheelNeedle = -1.0f; // it snaps to the first pitch after a silence
    else
    {
        // The needle eases 35 % of the way, the short way round the semitone.
        const float p = view.currentPitch;
        // Distance from the nearest semitone: 60.4 gives 40 and 59.6 gives -40.
        float cents = (p - std::round (p)) * 100.0f;
        float d = cents - view.needleCents;
        if (d > 50.0f)
            d -= 100.0f;
        else if (d < -50.0f)
            d += 100.0f;
        view.needleCents += 0.35f * d;
        view.wheelNeedle = easeWheelNeedle (view.wheelNeedle, p);
    }

    stepRateCheck (rateCheck, clock(), rec.pushedSamples(), rec.sampleRate());
    const auto l = latency (ctx.hostSampleRate ? ctx.hostSampleRate() : 44100.0, ctx.hostBlockSize ? ctx.hostBlockSize() : 512,
                            ! ctx.standalone, eng.getHopMs(), eng.attackWindowFrames(), eng.liveSettings().velLookaheadMs.load(),
                            ctx.voiceMidiDelayMs ? ctx.voiceMidiDelayMs() : 0.0);
    view.delayText = delayLine (l);
    view.delayWarning = l.audioIn > 12.0;
    if (view.activeTab == 5)
    {
        // TRIG: the hit's own path, whose sources follow the selected pad at once.
        const auto& pads = ctx.state.triggerPads;
        // A selection outside the pad list becomes -1, which triggerLatency and the tooltip treat
        // as an unspecified pad.
        const int padType = pads.selected >= 0 && pads.selected < (int) pads.pads.size() ? pads.pads[(size_t) pads.selected].type : -1;
        const auto t = triggerLatency (l, ctx.hostSampleRate ? ctx.hostSampleRate() : 44100.0, padType, eng.liveSettings().trigWait.load());
        view.delayText = triggerDelayLine (l, t);
        view.delayTooltip = triggerDelayTooltip (l, t, padType, ! ctx.standalone);
        view.delayTooltipTick = -1000; // the voice's own breakdown comes back at once on another tab
    }
    else if (view.ticks - view.delayTooltipTick >= 90 || view.delayTooltip.isEmpty())
    {
        // The tooltip is rebuilt only every 90 ticks, or when empty, while the delay line above is
        // refreshed on each tick. The rate notices go in with it and so can appear that much
        // later.
        view.delayTooltip = delayTooltip (l, ! ctx.standalone)
                            + rateNotices (rec.sampleRate(), ctx.hostSampleRate ? ctx.hostSampleRate() : 0.0, rateCheck.ratio,
                                           rec.isAnalysisThreadRunning());
        view.delayTooltipTick = view.ticks;
    }

    // The flags come first because statusFor chooses its text from them.
    sourceFlags (view, ctx);
    auto [text, colour] = statusFor (view, ctx);
    view.status = text;
    view.statusColour = colour;
    return layoutChanged;
}
} // namespace glimmerkey::views
