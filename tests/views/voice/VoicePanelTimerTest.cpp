// The panel's timer reads what the audio and analysis threads publish without ever making them
// wait or allocate, and turns a clip into advice a user can act on.
#include "VoicePanelFixture.h"

#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "views/voice/VoicePanelPainter.h"

#include <atomic>
#include <thread>

using namespace glimmerkey;

namespace
{
// Drives the panel's timer by hand: a test changes a setting or pushes a block, calls tick(), then
// reads what the tick left in the view state, the buttons, the route switches or the warnings. The
// panel has to be open before it can be ticked, and a change shows once a tick has followed it.
// The tests that take no fixture call the timer's and painter's static functions with plain
// numbers, so they need no panel, recorder or engine.
struct VoicePanelTicks : test::VoicePanelFixture
{
};
} // namespace

TEST_F (VoicePanelTicks, NeverBlocksOrAllocatesOnTheAudioThread)
{
    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabInput);
    ASSERT_TRUE (recorder.start (48000.0, true));
    std::atomic<bool> stop { false };
    std::atomic<int64_t> allocations { 0 }, locks { 0 }, blocks { 0 };
    std::thread audio ([&] {
        std::vector<float> block (256);
        const float* channels[] = { block.data() };
        double phase = 0.0;
        // Both counters start after the block vector has allocated its memory, so what they count
        // is the pushing loop.
        testsupport::AllocationCounter allocs;
        testsupport::LockCounter lockCount;
        while (! stop.load())
        {
            // The phase is kept from block to block, so the tone runs on without a jump at each
            // block's start.
            for (auto& s : block)
                s = 0.4f * (float) std::sin (phase += 0.05);
            recorder.pushBlock (channels, 1, (int) block.size());
            blocks.fetch_add (1);
            std::this_thread::yield();
        }
        // The counts are stored before the thread ends; the join below makes them readable on the
        // test's thread.
        allocations = allocs.count();
        locks = lockCount.count();
    });
    // The ticks run while the other thread is still pushing, so reader and writer overlap.
    for (int i = 0; i < 200; ++i)
        p.tick();
    stop = true;
    audio.join();
    recorder.stopForRestart();
    // Without at least one pushed block, the two zero counts below would prove nothing.
    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_EQ (locks.load(), 0);
    EXPECT_GT (p.viewState().level, 0.0f);
}

TEST_F (VoicePanelTicks, AClipGivesGainAdviceThatFixApplies)
{
    using T = views::VoicePanelTimer;
    EXPECT_FLOAT_EQ (T::adviceCutDb (1.0f, 4.0f, false), 6.0f);
    EXPECT_FLOAT_EQ (T::adviceCutDb (1.0f, -10.0f, false), 2.0f); // GAIN can only go to -12
    EXPECT_FLOAT_EQ (T::adviceCutDb (1.0f, 4.0f, true), 0.0f);

    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabInput);
    // The synchronous notification runs the slider's listeners before the next line, so the gain
    // is set before any audio is pushed.
    p.input.gain.setValue (4.0, juce::sendNotificationSync);
    ASSERT_TRUE (recorder.start (48000.0, false));
    std::vector<float> clip (512, 1.0f);
    for (size_t i = 1; i < clip.size(); i += 2)
        clip[i] = -1.0f; // full scale at the top of the band, which no cut filter takes away
    const float* channels[] = { clip.data() };
    recorder.pushBlock (channels, 1, 512);
    p.tick();
    EXPECT_GT (p.viewState().gainAdviceTicks, 0);
    EXPECT_TRUE (p.fix.isVisible());
    // The advice stands in its own row over the tab, FIX at its right.
    ASSERT_TRUE (p.adviceCaption.isVisible());
    EXPECT_EQ (p.adviceCaption.getText(), p.viewState().adviceText);
    EXPECT_TRUE (p.adviceCaption.getText().isNotEmpty());
    EXPECT_EQ (p.adviceCaption.getY(), p.fix.getY());
    EXPECT_LT (p.adviceCaption.getRight(), p.fix.getX());
    // The button's handler is called directly. The gain goes from 4 dB to 4 - 6 = -2 dB, and the
    // advice row must vanish at once, with no tick in between.
    p.fix.onClick();
    EXPECT_FLOAT_EQ (recorder.chain.inputGainDb.load(), -2.0f);
    EXPECT_FALSE (p.fix.isVisible());
    EXPECT_FALSE (p.adviceCaption.isVisible());
    // The nearest note is named and the rest given in cents: 69.12 is 12 cents over 69, while
    // 50.93 is nearer 51 and so reads 7 cents under D#3. Zero stands for no pitch and gives an
    // empty text.
    EXPECT_EQ (views::VoiceDisplayCards::noteAndCents (69.12f), "A4 +12c");
    EXPECT_EQ (views::VoiceDisplayCards::noteAndCents (50.93f), "D#3 -7c");
    EXPECT_EQ (views::VoiceDisplayCards::noteAndCents (69.0f), "A4"); // in tune: no cents; middle C is C4 here
    EXPECT_EQ (views::VoiceDisplayCards::noteAndCents (0.0f), "");
}

TEST (VoicePanelTimerFigures, LatencyBreakdownAndClipAdvice)
{
    using T = views::VoicePanelTimer;
    // One block is 256 / 48000 s = 5.333 ms, counted once for the input and once more for the FX
    // ring. The hop is 128 / 48000 s = 2.667 ms, and the analysis leg comes to four of them.
    const auto hosted = T::latency (48000.0, 256, true, 128000.0 / 48000.0, 3, 15.0, 0.0);
    EXPECT_NEAR (hosted.audioIn, 5.333, 0.001);
    EXPECT_NEAR (hosted.fxRing, 5.333, 0.001);
    EXPECT_NEAR (hosted.analysis, 10.667, 0.001);
    EXPECT_DOUBLE_EQ (hosted.queue, 0.5);
    EXPECT_EQ (T::delayLine (hosted), "Delay  ~" + juce::String (juce::roundToInt (hosted.total())) + " ms");
    EXPECT_TRUE (T::delayTooltip (hosted, true).contains ("FX ring: 5.3 ms"));
    // Without a host there is no FX ring: its leg is zero and the tooltip leaves its line out.
    const auto standalone = T::latency (48000.0, 256, false, 2.7, 3, 15.0, 0.0);
    EXPECT_DOUBLE_EQ (standalone.fxRing, 0.0);
    EXPECT_FALSE (T::delayTooltip (standalone, false).contains ("FX ring"));
    // 1024 samples at 44.1 kHz last 23.2 ms, long enough for the line to add buffer advice.
    const auto bigBuffer = T::latency (44100.0, 1024, true, 2.9, 3, 15.0, 1.0);
    EXPECT_TRUE (T::delayLine (bigBuffer).endsWith ("-  buffer 23 ms/leg, set 128-256"));
    EXPECT_NEAR (T::latency (0.0, 0, false, 2.9, 3, 0.0, 0.0).audioIn, 512 * 1000.0 / 44100.0, 1e-9); // unknown host: 44.1 kHz, 512

    struct Case
    {
        float peak, gain;
        bool autoGain;
        const char* text;
    };
    // Auto-Gain is named as the cause whatever the peak. At -8 dB a 6 dB cut would end at -14,
    // below GAIN's floor of -12, so the advice points to the interface instead. The last row shows
    // that a peak of 0.95 gets the same advice as full scale.
    const Case cases[] = {
        { 1.0f, 4.0f, false, "Clipping - lower Gain by about 6 dB" },
        { 1.0f, 2.0f, true, "Clipping - Auto-Gain is driving it. Turn Auto-Gain off to set the level by hand." },
        { 1.0f, -8.0f, false, "Clipping before Glimmerkey - turn your interface's input down about 6 dB" },
        { 0.95f, 0.0f, false, "Clipping - lower Gain by about 6 dB" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (T::adviceText (c.peak, c.gain, c.autoGain), c.text);
    }
}

TEST_F (VoicePanelTicks, TheDelayReadoutCountsTheOnsetOfTheChosenNoteEntry)
{
    // 48 kHz, blocks of 256, hop 128 (2.67 ms): the legs besides the onset add up to 21.8 ms.
    ctx.standalone = true;
    ctx.hostSampleRate = [] { return 48000.0; };
    ctx.hostBlockSize = [] { return 256; };
    engine.prepare (48000.0, 128, 48.0, {});
    engine.settings.velLookaheadMs.store (0.0f);
    auto& p = open();
    struct Case
    {
        int mode;
        float breathGuard;
        const char* line;
    };
    // Onset times are rounded to the nearest whole frame, with three as the least: 14 ms / 2.67 =
    // 5.25 counts five. Five frames are 13.3 ms, and 21.8 + 13.3 = 35.1 reads as 35.
    const Case cases[] = {
        { 0, 0.0f, "Delay  ~30 ms" },  // Instant: 6 ms is under three frames, three count
        { 0, 1.0f, "Delay  ~46 ms" },  // Instant with the breath guard up: 23 ms, 9 frames
        { 1, 0.0f, "Delay  ~67 ms" },  // Smooth: 46 ms, 17 frames
        { 2, 0.0f, "Delay  ~115 ms" }, // Melody: 93 ms, 35 frames
        { 3, 0.0f, "Delay  ~35 ms" },  // Staccato: 14 ms, 5 frames
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        // The same panel and engine serve all rows, so each row sets both values; otherwise the
        // breath guard of the second row would carry into the third.
        engine.settings.noteEntryMode.store (c.mode);
        engine.settings.breathGuard.store (c.breathGuard);
        p.tick();
        EXPECT_EQ (p.viewState().delayText, c.line);
    }
}

TEST_F (VoicePanelTicks, TwoRoutesOnOneDestinationLeaveOneOn)
{
    auto& p = open();
    auto& s = engine.settings;
    // All routes go off first, so no default route can share the destination and add a switch-off
    // of its own.
    for (int k = 0; k < voice::routeCount; ++k)
        s.routeOn[(size_t) k] = false;
    s.routeOn[2] = s.routeOn[5] = true;
    s.routeTarget[2] = s.routeTarget[5] = 1;
    // The selected route wins over one with a lower index: 5 stays on and 2 gives way.
    p.routes.selectRoute (5);
    p.tick();
    EXPECT_FALSE (s.routeOn[2].load()); // the row being edited keeps its destination
    EXPECT_TRUE (s.routeOn[5].load());
    ASSERT_FALSE (warnings.empty());
    EXPECT_EQ (warnings.back().first, "JAW turned off");
    EXPECT_TRUE (warnings.back().second.startsWith ("PITCH already sends CC1 Mod.")) << warnings.back().second;
    // A second tick finds nothing left to settle and must not switch the winner off too.
    p.tick();
    EXPECT_TRUE (s.routeOn[5].load());
}

// Three routes on one destination: one tick settles them all, each switch-off says which route keeps it.
TEST_F (VoicePanelTicks, ThreeRoutesOnOneDestinationAreSettledInOneTick)
{
    auto& p = open();
    auto& s = engine.settings;
    for (int k = 0; k < voice::routeCount; ++k)
        s.routeOn[(size_t) k] = false;
    s.routeOn[2] = s.routeOn[3] = s.routeOn[5] = true;
    s.routeTarget[2] = s.routeTarget[3] = s.routeTarget[5] = 1;
    // The selected route lies between the other two, so the tick has to switch off one before it
    // and one after it.
    p.routes.selectRoute (3);
    // Emptied here so that the count of two below covers this tick's warnings alone.
    warnings.clear();
    p.tick();
    EXPECT_FALSE (s.routeOn[2].load());
    EXPECT_TRUE (s.routeOn[3].load()); // the row being edited keeps its destination
    EXPECT_FALSE (s.routeOn[5].load());
    // The row's own switch must follow the setting within the same tick.
    EXPECT_FALSE (p.routes.routeRows[5].on.getToggleState());
    // Stops the test before the indexing below if a warning is absent. The warnings come in route
    // order, 2 before 5.
    ASSERT_EQ (warnings.size(), 2u);
    EXPECT_EQ (warnings[0].first, "JAW turned off");
    EXPECT_TRUE (warnings[0].second.startsWith ("TONGUE already sends CC1 Mod.")) << warnings[0].second;
    EXPECT_EQ (warnings[1].first, "PITCH turned off");
    EXPECT_TRUE (warnings[1].second.startsWith ("TONGUE already sends CC1 Mod.")) << warnings[1].second;
}

TEST (VoiceMeterReadout, ShowsTheHeldPeakInItsColourBand)
{
    using views::VoicePanelPainter;
    // Turns decibels into the linear peak the readout takes: -12 dB gives about 0.251.
    const auto db = [] (float d) { return std::pow (10.0f, d / 20.0f); };
    // The rows sit on the colour bands' edges: -3.0 is already red where -3.1 is yellow, and -40.0
    // is grey where -39.9 is blue, though it still shows its number. A peak of 0.00001 is -100 dB
    // and shows dashes, as zero does, which has no logarithm.
    const struct
    {
        float peak;
        const char* text;
        juce::uint32 colour;
    } cases[] = { { 0.00001f, "--", 0xff94a3b8 }, { 0.0f, "--", 0xff94a3b8 },      { db (-3.0f), "-3.0", 0xffef4444 },
                  { db (-3.1f), "-3.1", 0xffeab308 }, { db (-12.0f), "-12.0", 0xff22c55e }, { db (-39.9f), "-39.9", 0xff38bdf8 },
                  { db (-40.0f), "-40.0", 0xff94a3b8 }, { 1.0f, "0.0", 0xffef4444 } };
    for (const auto& c : cases)
    {
        const auto [text, colour] = VoicePanelPainter::meterReadout (c.peak);
        EXPECT_EQ (text, c.text) << c.peak;
        EXPECT_EQ (colour.getARGB(), c.colour) << c.text;
    }
}

TEST (VoicePanelTimerFigures, AStreamOffItsRateIsNoticed)
{
    using views::VoicePanelTimer;
    // Carries the start time and sample count from one call to the next, so the calls below depend
    // on their order.
    VoicePanelTimer::RateCheck check;
    VoicePanelTimer::stepRateCheck (check, 1000.0, 0, 48000.0);
    EXPECT_EQ (check.ratio, 0.0); // the first check only starts the count
    VoicePanelTimer::stepRateCheck (check, 1300.0, 14000, 48000.0);
    EXPECT_EQ (check.ratio, 0.0); // not 400 ms yet
    // The too-early call left the start alone: from 1000 to 1800 ms, 38400 samples are due and
    // 39552 / 38400 = 1.03. A start moved to 1300 ms would give 25552 / 24000, about 1.065.
    VoicePanelTimer::stepRateCheck (check, 1800.0, 39552, 48000.0); // 3 % more than 0.8 s at 48 kHz
    EXPECT_NEAR (check.ratio, 1.03, 1e-9);

    EXPECT_EQ (VoicePanelTimer::rateNotices (48000.0, 48000.0, 1.0, true), "");
    EXPECT_EQ (VoicePanelTimer::rateNotices (48000.0, 48000.0, 1.03, false), ""); // no analysis, no verdict
    EXPECT_TRUE (VoicePanelTimer::rateNotices (48000.0, 48000.0, 1.03, true).startsWith ("\n\nWRONG RATE - more than one"));
    // A stream 3 % slow is reported just as one 3 % fast is.
    EXPECT_TRUE (VoicePanelTimer::rateNotices (48000.0, 48000.0, 0.97, true).contains ("WRONG RATE"));
    // The stream's rate comes first and the host's second. Differing rates are reported even when
    // the measured ratio is exactly 1.
    EXPECT_EQ (VoicePanelTimer::rateNotices (44100.0, 48000.0, 1.0, true),
               "\n\nSAMPLE RATE MISMATCH - the voice stream is at 44.1k while the host runs at 48.0k. Timing is corrected for it, "
               "but check the FX and the host agree.");
}
