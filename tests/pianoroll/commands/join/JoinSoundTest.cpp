// A join keeps the sound: the pitch the engine sends for the joined note, played under a host's
// transport, is the pitch the bent notes (one with an LFO) sent, everywhere but the slides between
// them and where two notes sounded at once.
#include "model/NoteSequence.h"
#include "pianoroll/commands/join/JoinCommands.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lfogen/LfoGeneratorState.h"
#include "pianoroll/lfogen/LfoTemplates.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/ShortcutRegistry.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "voice/takes/LFODetect.h"

#include "support/PlayingTransport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace joinsoundtest
{
using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace model = glimmerkey::model;

constexpr double blockBeats = 0.02;

/** The pitches sounding at the end of each block of 0.02 beats, from beat 0 for `beats` beats:
    each channel's held note plus its pitch wheel, in semitones. */
std::vector<std::vector<double>> soundingPitches (RollBench& bench, double beats)
{
    glimmerkey::test::PlayingTransport head;
    auto* processor = bench.processor();
    processor->setPlayHead (&head);
    const double range = processor->pitchBendRange();
    std::map<int, int> held, wheel;
    std::vector<std::vector<double>> out;
    for (int i = 0; i * blockBeats < beats; ++i)
    {
        for (const auto& m : bench.midiOut())
        {
            const int channel = m.getChannel();
            if (m.isNoteOn())
                held[channel] = m.getNoteNumber();
            else if (m.isNoteOff() && held.count (channel) > 0 && held[channel] == m.getNoteNumber())
                held.erase (channel);
            else if (m.isPitchWheel())
                wheel[channel] = m.getPitchWheelValue();
        }
        std::vector<double> now;
        for (const auto& [channel, note] : held)
            now.push_back (note + (wheel.count (channel) > 0 ? (wheel[channel] - 8192) / 8192.0 * range : 0.0));
        out.push_back (now);
        head.ppq += blockBeats;
    }
    processor->setPlayHead (nullptr);
    for (int i = 0; i < 4; ++i)
        bench.midiOut();
    return out;
}

struct SoundCase
{
    const char* name;
    struct Note
    {
        int number;
        double start, length;
        std::vector<model::PitchPoint> curve;
    };
    std::vector<Note> notes;
    bool lfoOnSecond;
    // Where the joined note must sound as the notes did: clear of the starts, the ends, the slides
    // and the beats where two notes sound at once.
    std::vector<std::pair<double, double>> clear;
};

TEST (JoinSound, TheJoinedNoteSoundsLikeTheBentNotesOutsideTheSlides)
{
    const std::vector<std::pair<double, double>> aroundTheSlideAt2 { { 0.1, 1.8 }, { 2.1, 3.9 } };
    const SoundCase cases[] = {
        // A rise in the first note, a dip in the second, a fourth higher; each curve holds its
        // last value to the note's end.
        { "curves that end before their notes",
          { { 60, 0, 2, { { 0.0, 0.0 }, { 0.5, 1.0 }, { 0.9, 1.0 } } }, { 65, 2, 2, { { 0.0, 0.0 }, { 0.5, -1.5 }, { 0.9, -1.0 } } } },
          false, aroundTheSlideAt2 },
        { "with an LFO on the second note",
          { { 60, 0, 2, { { 0.0, 0.0 }, { 0.5, 1.0 }, { 0.9, 1.0 } } }, { 65, 2, 2, { { 0.0, 0.0 }, { 0.5, -1.5 }, { 0.9, -1.0 } } } },
          true, aroundTheSlideAt2 },
        // The slide into the second note starts while the first is still rising to its end.
        { "curves that reach their notes' ends",
          { { 60, 0, 2, { { 0.0, 0.0 }, { 0.5, 0.0 }, { 1.0, 1.0 } } }, { 65, 2, 2, { { 0.0, 0.0 }, { 0.5, -1.5 }, { 1.0, -1.0 } } } },
          false, aroundTheSlideAt2 },
        { "a rise to the first note's end, then its pitch again",
          { { 60, 0, 2, { { 0.0, 0.0 }, { 1.0, 1.0 } } }, { 60, 2, 2, {} } }, false, aroundTheSlideAt2 },
        // The short note on top ends while the long one, rising to its own end, sounds on.
        { "a short bent note on top of a long bent one",
          { { 60, 0, 4, { { 0.0, 0.0 }, { 0.5, 0.0 }, { 1.0, 0.5 } } }, { 65, 1, 1, { { 0.0, 0.0 }, { 1.0, 1.0 } } } },
          false, { { 0.1, 0.8 }, { 2.1, 3.9 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        glimmerkey::prefs::ShortcutRegistry::instance().resetForTesting();
        RollBench bench (RollBench::Options { 1000, 600, 1.0f, true });
        auto& seq = bench.sequence();
        std::vector<int> ids;
        for (const auto& n : c.notes)
        {
            ids.push_back (bench.addNote (n.number, n.start, n.length));
            if (! n.curve.empty())
                seq.setPitchPoints (ids.back(), n.curve);
        }
        bench.roll().context().model.syncNotes();
        if (c.lfoOnSecond)
        {
            // Quick LFO puts the last LFO made on the selected note: a sine of four cycles here.
            auto& generator = bench.roll().registries().folderStates.get<pr::LfoGeneratorState>();
            generator.lastLfo.cycles = 4.0;
            generator.lastLfo.depth = 0.5;
            generator.lastLfo.shapePoints = glimmerkey::voice::LFODetect::sineShape();
            generator.hasLastLfo = true;
            bench.state().selection.selectOnly (ids[1]);
            ASSERT_TRUE (pr::lfoTemplates::quickApplyLfo (bench.roll().context()));
            ASSERT_EQ (seq.findNote (ids[1])->pitchLfos.size(), 1u);
            bench.state().selection.clear();
        }
        const auto before = soundingPitches (bench, 4.0);

        auto& settings = bench.roll().registries().folderStates.get<pr::JoinState>().settings;
        settings.transitionBeats = 0.1;
        settings.splitVoices = false;
        for (const int id : ids)
            bench.state().selection.notes.insert (id);
        ASSERT_TRUE (bench.typeKey ("J"));
        ASSERT_EQ (seq.noteCount(), 1);
        EXPECT_EQ (seq.copyNotes().front().pitchLfos.size(), c.lfoOnSecond ? 1u : 0u) << "the LFO came along";
        const auto after = soundingPitches (bench, 4.0);

        ASSERT_EQ (before.size(), after.size());
        int compared = 0;
        for (size_t i = 0; i < before.size(); ++i)
        {
            const double beat = (double) (i + 1) * blockBeats;
            if (std::none_of (c.clear.begin(), c.clear.end(), [beat] (const auto& r) { return beat > r.first && beat < r.second; }))
                continue;
            SCOPED_TRACE ("beat " + std::to_string (beat));
            ASSERT_EQ (before[i].size(), 1u);
            ASSERT_EQ (after[i].size(), 1u) << "one joined note sounds";
            EXPECT_NEAR (after[i][0], before[i][0], 0.05);
            ++compared;
        }
        EXPECT_GT (compared, 120);

        // The LFO is heard: the second note's pitch turns more often than its curve alone does.
        int turns = 0;
        for (size_t i = 2; i < before.size(); ++i)
        {
            const double beat = (double) (i + 1) * blockBeats;
            if (beat < 2.1 || beat > 3.9 || before[i].size() != 1 || before[i - 1].size() != 1 || before[i - 2].size() != 1)
                continue;
            const double d1 = before[i - 1][0] - before[i - 2][0], d2 = before[i][0] - before[i - 1][0];
            turns += (d1 > 1e-6 && d2 < -1e-6) || (d1 < -1e-6 && d2 > 1e-6) ? 1 : 0;
        }
        if (c.lfoOnSecond)
            EXPECT_GE (turns, 6);
        else
            EXPECT_LE (turns, 2);
    }
}
} // namespace joinsoundtest
