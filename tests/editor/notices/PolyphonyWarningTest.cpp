// The polyphony warning of the window's tick: shown when fifteen or more voices sound, then
// again every 180 ticks while they keep sounding, and never below fifteen.
#include "editor/bench/EditorBench.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/RollState.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/ProcessorSettings.h"
#include "processor/engine/PlaybackEngine.h"

#include <gtest/gtest.h>

#include <vector>

using glimmerkey::test::EditorBench;


TEST (PolyphonyWarning, ShowsAgainEvery180TicksWhileFifteenVoicesSound)
{
    struct Case
    {
        int notes;
        bool warned;
    };
    for (const auto& c : { Case { 16, true }, Case { 14, false } })
    {
        SCOPED_TRACE (c.notes);
        EditorBench::Options options;
        options.standalone = true;
        EditorBench bench (options);
        auto& p = bench.processor();
        for (int i = 0; i < c.notes; ++i)
        {
            glimmerkey::model::NoteData note;
            note.noteNumber = 40 + i;
            note.startBeat = 0.0;
            note.lengthBeats = 1000.0;
            p.getMainSequence().addNote (note);
        }
        // Play runs a few blocks, which start every note (one voice each on the one-channel bend
        // output; MPE holds at most 14); no block comes after, so the voices stay as they are for
        // the whole test.
        p.processorSettings().midiOutputMode.store (1);
        p.prepareToPlay (48000.0, 480);
        bench.input().click (bench.layout().header.play.getCentre());
        juce::AudioBuffer<float> audio (2, 480);
        juce::MidiBuffer midi;
        for (int b = 0; b < 3; ++b)
        {
            audio.clear();
            p.processBlock (audio, midi);
            midi.clear();
        }
        ASSERT_EQ (p.playbackEngine().activeVoiceCount() >= 15, c.warned) << p.playbackEngine().activeVoiceCount();

        // A tick that shows the warning brings the fading banner back up with its title. The
        // cooldown is shared by every window of the process, so the first one may come late.
        const auto& banner = bench.views().roll.state.panels.warning;
        std::vector<int> shownAt;
        float alpha = banner.alpha;
        for (int tick = 1; tick <= 400; ++tick)
        {
            bench.tick();
            if (banner.title == glimmerkey::pianoroll::fixedwarnings::polyphony.title && banner.alpha > alpha)
                shownAt.push_back (tick);
            alpha = banner.alpha;
        }
        if (! c.warned)
        {
            EXPECT_TRUE (shownAt.empty());
        }
        else
        {
            ASSERT_GE (shownAt.size(), 2u);
            EXPECT_LE (shownAt.front(), 181);
            for (std::size_t k = 1; k < shownAt.size(); ++k)
                EXPECT_EQ (shownAt[k] - shownAt[k - 1], 180);
        }
        p.releaseResources();
    }
}
