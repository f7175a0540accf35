/*
 * Feeds hand-made tracker frames to the voice engine and its parts, with no audio and no analysis
 * thread, and checks the MIDI, logs and published values that come out. In the rig, feed moves the
 * sample clock on by one hop, hands it to the engine and then processes the frame; the MIDI
 * callback appends to a vector that count and last search. The expression, pitch correction and
 * trigger tests build their part directly on a settings object. Time here is a number of frames,
 * so settings must be stored before the frames they are meant to affect.
 */
#include "voice/engine/VoiceEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace glimmerkey::voice;

namespace
{
/** An engine at 48 kHz, hop 128 (2.67 ms frames), collecting its MIDI. */
struct EngineRig
{
    EngineRig()
    {
        // The callback captures this, so a rig must stay where it was built: a copied or moved one
        // would still collect into the old object's vector.
        engine.prepare (48000.0, 128, 48.0, [this] (const juce::MidiMessage& m) { midi.push_back (m); });
    }

    // The defaults describe a clearly sung frame. The peak sits at sample 1000 of a 1024-sample
    // window, 24 samples before its end, and the onset time in the first test is worked out from
    // that figure.
    TrackerFrame voiced (float pitch, float level = 0.3f, float confidence = 0.95f) const
    {
        TrackerFrame f;
        f.pitch = pitch;
        f.confidence = confidence;
        f.rms = level;
        f.peak = level * 1.4f;
        f.peakIndex = 1000;
        f.brightness = 0.4f;
        return f;
    }
    TrackerFrame silent() const
    {
        TrackerFrame f;
        f.rms = f.peak = 0.0f;
        return f;
    }

    // The clock is advanced before the frame is processed, so it names the sample at the end of
    // that frame's hop: 128 for the first frame, 768 for the sixth. Expected event times are
    // counted back from it.
    void feed (const TrackerFrame& f, int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            clock += 128;
            engine.setSampleClock (clock);
            engine.processFrame (f);
        }
    }

    // Compares the whole status byte, channel included: 0x9F, 0x8F and 0xEF are note-on, note-off
    // and pitch bend on channel 16. The same message on another channel is not counted.
    int count (int status) const
    {
        int n = 0;
        for (const auto& m : midi)
            n += m.getRawData()[0] == status ? 1 : 0;
        return n;
    }
    // The pointer leads into the midi vector, so it holds only until the next message is appended;
    // look it up again after feeding. It is null if no such message came.
    const juce::MidiMessage* last (int status) const
    {
        for (auto it = midi.rbegin(); it != midi.rend(); ++it)
            if (it->getRawData()[0] == status)
                return &*it;
        return nullptr;
    }
    // Joins the two 7-bit data bytes, low byte first, into the 14-bit bend, where 8192 is the
    // centre.
    static int bendValue (const juce::MidiMessage& m) { return m.getRawData()[1] | (m.getRawData()[2] << 7); }

    VoiceEngine engine;
    std::vector<juce::MidiMessage> midi;
    int64_t clock = 0;
};
} // namespace

TEST (VoiceEngine, ASungNoteStartsBendsAndEndsWhereTheSilenceBegan)
{
    EngineRig rig;
    // Without correction the bend shows the sung 0.3 semitone itself: 0.3 / 48 * 8192 rounds to
    // 51, so 8243 is expected.
    rig.engine.settings.autoTuneAmount.store (0.0f);
    rig.feed (rig.voiced (60.3f), 5);
    EXPECT_EQ (rig.count (0x9F), 0); // the velocity look-ahead: 15 ms = 6 frames
    rig.feed (rig.voiced (60.3f), 1);
    ASSERT_EQ (rig.count (0x9F), 1);
    EXPECT_EQ (rig.last (0x9F)->getNoteNumber(), 60);
    EXPECT_EQ (rig.engine.currentNote(), 60);
    // The onset bend: +0.3 semitone at a 48-semitone range.
    EXPECT_EQ (EngineRig::bendValue (*rig.last (0xEF)), 8192 + (int) std::lround (0.3 / 48.0 * 8192.0));
    const auto onTime = rig.engine.eventLog.at (0).time;
    // The note-on is dated back to the peak in the first voiced frame, not to the frame that sent
    // it: the clock is 768 after six frames, and 768 - 664 = 104, which is 24 samples before the
    // first frame's end at 128.
    EXPECT_EQ (onTime, rig.clock - (5 * 128 + (1024 - 1000)));

    rig.feed (rig.voiced (60.3f), 40);
    rig.feed (rig.silent(), 30);
    ASSERT_EQ (rig.count (0x8F), 1);
    EXPECT_EQ (rig.engine.currentNote(), -1);
    EXPECT_EQ (EngineRig::bendValue (*rig.last (0xEF)), 8192); // centred after the note
    // The log is indexed by running total, so total minus one is the newest entry. With 76 frames
    // fed the clock is 9728 and the expected time 4864, one 1024-sample window before the last
    // voiced frame's clock of 5888.
    const auto off = rig.engine.eventLog.at (rig.engine.eventLog.total() - 1);
    EXPECT_EQ (off.kind, VoiceEventLog::noteOff);
    // 30 ms release at 2.67 ms frames: the 12th silent frame ends it, placed where silence began.
    EXPECT_EQ (off.time, rig.clock - 18 * 128 - (12 * 128 + 1024));
}

// Pins both sides of the limit under the default split interval: a leap of exactly 24 semitones is
// still bent, 24.5 ends the note.
TEST (VoiceEngine, LeapsBendUpToTheSplitIntervalAndRetriggerBeyondIt)
{
    struct Case
    {
        float leap;
        bool retriggers;
    };
    for (const auto& c : { Case { 24.0f, false }, Case { 24.5f, true } })
    {
        SCOPED_TRACE (c.leap);
        EngineRig rig;
        rig.engine.settings.autoTuneAmount.store (0.0f);
        // Raised so that the target pitches, 74 and 74.5, cannot be turned away for lying above
        // the singing range.
        rig.engine.settings.pitchRangeHigh.store (100.0f);
        rig.feed (rig.voiced (50.0f), 30);
        ASSERT_EQ (rig.count (0x9F), 1);
        rig.feed (rig.voiced (50.0f + c.leap), 2); // the first loud frame is a candidate, the second confirms
        EXPECT_EQ (rig.count (0x8F), c.retriggers ? 1 : 0);
    }
}

TEST (VoiceEngine, ABendBeyondNineTenthsOfTheRangeEndsTheNote)
{
    for (const double range : { 2.0, 48.0 })
    {
        SCOPED_TRACE (range);
        EngineRig rig;
        // Prepares the engine a second time, since the rig's constructor has already set a range
        // of 48.
        rig.engine.prepare (48000.0, 128, range, [&rig] (const juce::MidiMessage& m) { rig.midi.push_back (m); });
        rig.engine.settings.autoTuneAmount.store (0.0f);
        // These three settings leave the bend range as the only reason to end the note: a window
        // of 1 passes the pitch through unsmoothed, a split interval of 96 lets the 43-semitone
        // leap bend, and the high limit keeps 103 in range.
        rig.engine.settings.pitchSmoothWin.store (1);
        rig.engine.settings.splitInterval.store (96.0f);
        rig.engine.settings.pitchRangeHigh.store (127.0f);
        rig.feed (rig.voiced (60.0f), 30);
        // Within three semitones the tracking follows at once.
        rig.feed (rig.voiced (60.0f + (float) (0.9 * range) - 0.001f), 40);
        EXPECT_EQ (rig.count (0x8F), 0);
        rig.feed (rig.voiced (60.0f + (float) (0.9 * range) + 0.05f), 3);
        EXPECT_EQ (rig.count (0x8F), 1);
        EXPECT_EQ (rig.engine.currentNote(), -1);
    }
}

TEST (VoiceEngine, MutedNotesKeepTheStateMachineAndTheGlideBend)
{
    EngineRig rig;
    rig.engine.settings.notesMuted.store (true);
    rig.engine.settings.autoTuneAmount.store (0.0f);
    rig.feed (rig.voiced (60.0f), 10);
    EXPECT_EQ (rig.engine.currentNote(), 60);
    EXPECT_EQ (rig.count (0x9F), 0);
    rig.feed (rig.voiced (61.0f), 10);
    EXPECT_GT (rig.count (0xEF), 0); // the glide ignores the notes mute
}

TEST (VoiceEngine, ANoteSoundingWhenNotesAreMutedStillEnds)
{
    // A key detection or the Notes toggle mutes in the middle of a sung note: its note-off
    // must still reach the synth, or the note hangs there.
    EngineRig rig;
    rig.feed (rig.voiced (60.0f), 10);
    ASSERT_EQ (rig.count (0x9F), 1);
    rig.engine.settings.notesMuted.store (true);
    rig.feed (rig.silent(), 40);
    EXPECT_EQ (rig.engine.currentNote(), -1);
    // Must be an ASSERT: the next line dereferences the pointer, which is null if the note-off
    // never came.
    ASSERT_NE (rig.last (0x8F), nullptr);
    EXPECT_EQ (rig.last (0x8F)->getNoteNumber(), 60);
}

TEST (VoiceEngine, AResetRequestEndsTheVoiceAndTriggerNotes)
{
    EngineRig rig;
    rig.feed (rig.voiced (60.0f), 10);
    ASSERT_EQ (rig.engine.currentNote(), 60);
    std::array<TriggerSlot, TriggerDetector::maxSlots> slots {};
    slots[0].enabled = true;
    slots[0].note = 38;
    rig.engine.triggers().loadSlots (slots, 1);
    rig.engine.triggers().fireTrigger (0);
    ASSERT_EQ (rig.engine.triggers().triggerNote(), 38);
    // Only asks for the reset; the next processed frame carries it out. One silent frame is fed
    // because a normal release takes 12, so a note that has ended by then was ended by the reset.
    rig.engine.requestReset();
    rig.feed (rig.silent());
    EXPECT_EQ (rig.engine.currentNote(), -1);
    EXPECT_EQ (rig.engine.triggers().triggerNote(), -1);
    int offs = 0;
    for (const auto& m : rig.midi)
        offs += m.isNoteOff() ? 1 : 0;
    // One note-off for the sung note and one for the pad, counted on any channel.
    EXPECT_EQ (offs, 2);
}

// The pitch jumps a semitone on each frame, so it never settles. Mode 3 fires regardless, and just
// once in 120 frames; mode 1 is still waiting at the end.
TEST (VoiceEngine, StaccatoFiresAnUnsettledOnsetOtherModesWait)
{
    for (int mode : { 3, 1 })
    {
        SCOPED_TRACE (mode);
        EngineRig rig;
        rig.engine.settings.noteEntryMode.store (mode);
        for (int i = 0; i < 120; ++i)
            rig.feed (rig.voiced (i % 2 == 0 ? 60.0f : 61.0f));
        EXPECT_EQ (rig.count (0x9F), mode == 3 ? 1 : 0);
    }
}

TEST (VoiceEngine, RangeWatchIgnoresBorderFramesAndNeedsFourOutside)
{
    EngineRig rig;
    rig.feed (rig.voiced (12.0f));
    rig.feed (rig.voiced (90.0f, 0.3f, 0.55f));
    // Still zero, as neither frame was taken: the first is a confident but very low pitch, the
    // second has a confidence of only 0.55.
    EXPECT_EQ (rig.engine.lowestPitchHeard.load(), 0.0f);
    rig.feed (rig.voiced (95.0f), 3);
    EXPECT_EQ (rig.engine.rangeDirection.load(), 0);
    rig.feed (rig.voiced (95.0f));
    EXPECT_EQ (rig.engine.rangeDirection.load(), 1);
}

// This engine is never prepared. Fifty voiced frames are far more than the six an onset needs, so
// the missing note is not a matter of waiting too briefly.
TEST (VoiceEngine, WithoutACallbackFramesOnlyFeedThePanel)
{
    VoiceEngine engine;
    TrackerFrame f;
    f.pitch = 60.0f;
    f.confidence = 0.9f;
    f.peak = f.rms = 0.5f;
    f.f1Hz = 500.0f;
    for (int i = 0; i < 50; ++i)
        engine.processFrame (f);
    EXPECT_EQ (engine.currentNote(), -1);
    EXPECT_EQ (engine.f1Hz.load(), 500.0f);
    // The panel's pitch roll still gets a column per frame, with the sung pitch and no note.
    EXPECT_EQ (engine.trace.total(), 50);
    EXPECT_FLOAT_EQ (engine.trace.input (49), 60.0f);
    EXPECT_EQ (engine.trace.note (49), -1);
}

// Entries line up with fed frames: 0 to 2 are silent, 3 to 48 voiced, 49 to 78 silent. Entry 50 is
// the second silent frame, inside the 12-frame release, so the note is still there although the
// output pitch is already 0.
TEST (VoiceEngine, ThePitchTraceHasOneEntryPerFrameWhateverTheFrameDid)
{
    EngineRig rig;
    rig.engine.settings.autoTuneAmount.store (0.0f);
    rig.engine.settings.octaveShift.store (1);
    rig.feed (rig.silent(), 3);
    rig.feed (rig.voiced (60.3f), 46);
    rig.feed (rig.silent(), 30);
    const auto& trace = rig.engine.trace;
    ASSERT_EQ (trace.total(), 79);
    EXPECT_FLOAT_EQ (trace.input (0), 0.0f); // silence: no pitch, no note
    EXPECT_EQ (trace.note (0), -1);
    EXPECT_FLOAT_EQ (trace.input (3), 72.3f); // the sung pitch, shifted like the notes
    EXPECT_EQ (trace.note (10), 72);          // sounding after the onset
    EXPECT_GT (trace.output (40), 71.0f);
    EXPECT_EQ (trace.note (50), 72);          // the release runs its course
    EXPECT_FLOAT_EQ (trace.output (50), 0.0f);
    EXPECT_EQ (trace.note (78), -1);
}

TEST (ExpressionRoutes, SenderRulesForPressureScopesAnd14BitControllers)
{
    VoiceEngineSettings settings;
    std::vector<juce::MidiMessage> out;
    VoiceMidiSender midi (settings);
    midi.setCallback ([&out] (const juce::MidiMessage& m) { out.push_back (m); });
    ExpressionRoutes routes (settings, midi);

    // Carries the value last sent from call to call, so that a repeat can be dropped. Setting it
    // back to -1 makes the next value go out whatever it is.
    int last = -1;
    // A target of -1 stands for channel pressure instead of a controller number.
    routes.sendRouteValue (-1, 0.0f, last, routeLoud);
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (out[0].getRawData()[0], 0xDF);
    EXPECT_EQ (out[0].getRawData()[1], 10); // pressure never below 10

    settings.cc14bit.store (true);
    out.clear();
    last = -1;
    routes.sendRouteValue (31, 0.5f, last, routeGrowl);
    // Two controllers on two channels: MIDI pairs controllers 0 to 31 with 32 to 63 for the low
    // seven bits, so 31 goes with 63. Controller 32 has no such partner.
    ASSERT_EQ (out.size(), 4u);
    EXPECT_EQ (out[0].getRawData()[1], 31);
    EXPECT_EQ (out[1].getRawData()[1], 63);
    out.clear();
    last = -1;
    routes.sendRouteValue (32, 0.5f, last, routeGrowl);
    EXPECT_EQ (out.size(), 2u); // 7 bits above 31
    settings.cc14bit.store (false);

    struct ScopeCase
    {
        int scope, target;
        std::vector<int> statuses;
    };
    // Scope 2 sends on channel 1 (0xB0), 3 on channel 16 (0xBF) and 0 on both, channel 1 first. CC
    // 74 goes to channel 16 even under scope 2.
    for (const auto& c : { ScopeCase { 2, 11, { 0xB0 } }, ScopeCase { 3, 11, { 0xBF } }, ScopeCase { 0, 11, { 0xB0, 0xBF } },
                           ScopeCase { 2, 74, { 0xBF } } })
    {
        SCOPED_TRACE (::testing::Message() << "scope " << c.scope << " CC" << c.target);
        settings.routeCcScope[routePitch].store (c.scope);
        out.clear();
        last = -1;
        routes.sendRouteValue (c.target, 0.7f, last, routePitch);
        ASSERT_EQ (out.size(), c.statuses.size());
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ (out[i].getRawData()[0], c.statuses[i]);
        out.clear();
        routes.sendRouteValue (c.target, 0.7f, last, routePitch);
        EXPECT_TRUE (out.empty()); // unchanged values send nothing
    }
}

TEST (ExpressionRoutes, ReleasesDropToTheRestValueOrKeepTheLast)
{
    VoiceEngineSettings settings;
    std::vector<juce::MidiMessage> out;
    VoiceMidiSender midi (settings);
    midi.setCallback ([&out] (const juce::MidiMessage& m) { out.push_back (m); });
    ExpressionRoutes routes (settings, midi);
    settings.routeOn[routeClip].store (true);
    // A release of 1 ms is shorter than one 2.67 ms frame, so a single tick brings the route to
    // its rest value.
    settings.routeReleaseMs[routeClip].store (1);
    settings.routeInvert[routeGrowl].store (true);
    settings.routeOn[routeGrowl].store (true);
    settings.routeReleaseMs[routeGrowl].store (1);
    TrackerFrame f;
    f.clip = 0.5f;
    f.growl = 0.5f;
    for (int i = 0; i < 200; ++i)
        routes.pass (f, {}, 2.67);
    // Drops what the 200 frames sent while the routes moved away from rest, leaving just the
    // release messages to check.
    out.clear();
    routes.startReleases (2.67);
    routes.tickRouteReleases();
    ASSERT_EQ (out.size(), 4u); // both routes, channels 1 and 16
    EXPECT_EQ (out[0].getControllerValue(), 127); // the inverted GROWL rests at full scale
    EXPECT_EQ (out[2].getControllerValue(), 0);   // CLIP rests at 0
}

TEST (PitchCorrection, SnapsFlexAndMedian)
{
    VoiceEngineSettings settings;
    PitchCorrection correction (settings);
    settings.tuneScaleMask.store (0);
    EXPECT_EQ (correction.snapToScale (61.4), 61);
    EXPECT_EQ (correction.snapToScaleSticky (61.6), 62);
    EXPECT_EQ (correction.snapToScaleSticky (61.4), 61); // no hysteresis without a scale

    // Bit n allows pitch class n, with C at bit 0. 61.0 lies exactly between 60 and 62, and the
    // tie goes to the lower note.
    settings.tuneScaleMask.store (0b101010110101); // C major
    EXPECT_EQ (correction.snapToScale (61.0), 60);
    EXPECT_EQ (correction.snapToScaleSticky (61.0), 60);
    EXPECT_EQ (correction.snapToScaleSticky (61.05), 60); // 62 is closer by less than 0.15
    // The sticky calls depend on their order, since the note held from the call before decides.
    // With 60 held, 61.05 is 1.05 from it and 0.95 from 62, a gain of 0.10 that is too small; at
    // 61.1 the gain is 0.20 and the note changes.
    EXPECT_EQ (correction.snapToScaleSticky (61.1), 62);

    settings.flexAmount.store (0.0f);
    EXPECT_EQ (correction.flexWeight (0.5), 1.0);
    EXPECT_EQ (correction.flexWeight (1.0), 0.0);
    settings.flexAmount.store (1.0f);
    EXPECT_EQ (correction.flexWeight (0.1), 1.0);
    EXPECT_EQ (correction.flexWeight (0.2), 0.0);

    for (int window : { 0, 1 })
    {
        settings.pitchSmoothWin.store (window);
        EXPECT_EQ (correction.smoothPitchMedian (3.0), 3.0);
    }
    settings.pitchSmoothWin.store (40);
    for (int i = 0; i < 12; ++i)
        correction.smoothPitchMedian (100.0);
    // A mean of these values would give about 92.3, so the exact 100 shows that a single stray
    // frame is voted out, not blended in.
    EXPECT_EQ (correction.smoothPitchMedian (0.0), 100.0); // 13 values: the median is still 100
}

// Two pads of identical shape score the same, so neither may win. Once the second is disabled it
// no longer competes, even though the slot count passed is still 2.
TEST (TriggerDetector, CloseRivalsAreAmbiguousAndMutedHitsAreLoggedButSilent)
{
    VoiceEngineSettings settings;
    settings.triggersActive.store (true);
    std::vector<juce::MidiMessage> out;
    VoiceMidiSender midi (settings);
    midi.setCallback ([&out] (const juce::MidiMessage& m) { out.push_back (m); });
    double hopMs = 2.67;
    TriggerDetector detector (settings, midi, hopMs);
    std::array<TriggerSlot, TriggerDetector::maxSlots> slots {};
    for (int i = 0; i < 2; ++i)
    {
        slots[(size_t) i].enabled = true;
        slots[(size_t) i].similarityFloor = 0.5f;
        slots[(size_t) i].shape.fill (0.25f);
        slots[(size_t) i].note = 36 + i;
    }
    detector.loadSlots (slots, 2);

    TrackerFrame hit;
    hit.peak = 0.5f;
    hit.timbre.fill (0.25f);
    TrackerFrame quiet;
    for (int i = 0; i < 4; ++i)
        detector.detect (hit);
    EXPECT_EQ (detector.decision.read().code, TriggerDetector::ambiguous);
    EXPECT_TRUE (out.empty());
    for (int i = 0; i < 5; ++i)
        detector.detect (quiet);

    slots[1].enabled = false;
    detector.loadSlots (slots, 2);
    settings.triggersMuted.store (true);
    for (int i = 0; i < 4; ++i)
        detector.detect (hit);
    EXPECT_EQ (detector.decision.read().code, TriggerDetector::fire);
    // One entry, from the muted hit: the ambiguous hit before it was not logged.
    EXPECT_EQ (detector.hitLogCount.load(), 1);
    EXPECT_TRUE (out.empty());
    EXPECT_EQ (detector.triggerNote(), -1);

    // Muting the sung notes leaves the pads sounding: each group has its own flag.
    for (int i = 0; i < 40; ++i)
    {
        detector.detect (quiet);
        detector.tick();
    }
    settings.triggersMuted.store (false);
    settings.notesMuted.store (true);
    for (int i = 0; i < 4; ++i)
        detector.detect (hit);
    // This is the first message of the whole test, as the ambiguous and the muted hit sent
    // nothing.
    ASSERT_EQ (out.size(), 1u);
    EXPECT_TRUE (out[0].isNoteOn());
    EXPECT_EQ (out[0].getNoteNumber(), 36);
}

// A clear lead fires on the first frame after the onset when Wait is shortest; the pad's guard
// then answers the next hit with "still in its guard time"; and the guard measurement times two
// hits, ignoring a second onset within three frames and giving up after 900 frames.
TEST (TriggerDetector, AClearLeadFiresAtOnceTheGuardHoldsTheNextHitAndTheGuardIsTimed)
{
    VoiceEngineSettings settings;
    settings.triggersActive.store (true);
    settings.trigWait.store (1);
    std::vector<juce::MidiMessage> out;
    VoiceMidiSender midi (settings);
    midi.setCallback ([&out] (const juce::MidiMessage& m) { out.push_back (m); });
    double hopMs = 2.0;
    TriggerDetector detector (settings, midi, hopMs);
    std::array<TriggerSlot, TriggerDetector::maxSlots> slots {};
    slots[0].enabled = true;
    slots[0].similarityFloor = 0.5f;
    slots[0].shape.fill (0.25f);
    slots[0].note = 40;
    slots[0].minFrames = 2;
    slots[0].guardFrames = 50;
    detector.loadSlots (slots, 1);
    TrackerFrame hit;
    hit.peak = 0.5f;
    hit.timbre.fill (0.25f);
    const TrackerFrame quiet;
    const auto frames = [&] (const TrackerFrame& f, int n) {
        for (int i = 0; i < n; ++i)
        {
            detector.detect (f);
            detector.tick();
        }
    };

    // The measurement times onsets, not fired notes, so the second hit completes it although the
    // pad's guard keeps that hit silent.
    detector.armGuardMeasurement();
    frames (hit, 1); // the onset
    EXPECT_TRUE (out.empty());
    frames (hit, 1);
    ASSERT_EQ (out.size(), 1u);
    EXPECT_TRUE (out[0].isNoteOn());
    EXPECT_EQ (detector.decision.read().code, TriggerDetector::fire);
    frames (quiet, 3); // the window closes
    // The second onset is frame 6 and the first was frame 1: five frames of 2 ms make 10 ms. The
    // pad fired on frame 2, so its guard of 50 frames is still running.
    frames (hit, 3);
    EXPECT_EQ (detector.decision.read().code, TriggerDetector::guarded);
    EXPECT_FLOAT_EQ (detector.guardResultMs.load(), 5 * 2.0f) << "the second onset five frames after the first";

    // Longer than the 50-frame guard, so the next hit starts afresh.
    frames (quiet, 60);
    // A marker put in by the test: if it is still there later, no result was written.
    detector.guardResultMs.store (-1.0f);
    detector.armGuardMeasurement();
    frames (hit, 1);
    frames (quiet, 2);
    frames (hit, 1); // three frames on: too soon to count
    EXPECT_FLOAT_EQ (detector.guardResultMs.load(), -1.0f);
    frames (quiet, 905);
    // Giving up is reported as -2, which differs from the marker, and it also disarms the
    // measurement.
    EXPECT_FLOAT_EQ (detector.guardResultMs.load(), -2.0f);
    EXPECT_FALSE (detector.guardArmed.load());
}
