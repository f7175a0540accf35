// The MIDI generator slot against the fixture generator (every note moved by "Semitones").
#include "HostingSandbox.h"

#include "hosting/MidiGeneratorSlot.h"
#include "hosting/SynthHost.h"

using namespace glimmerkey;

namespace
{
struct MidiGeneratorSlotTest : ::testing::Test
{
    test::HostingSandbox sandbox;
    SynthHost host;
    MidiGeneratorSlot generator;
    juce::String transposer;

    MidiGeneratorSlotTest()
    {
        sandbox.trustScanFolder();
        transposer = sandbox.install ("GkTranspose");
        generator.prepare (48000.0, 64);
    }

    bool load (MidiGeneratorSlot& slot, const juce::String& file)
    {
        return test::awaitLoad ([&] (auto done) { slot.loadPlugin (file, host.getFormatManager(), done); }).success;
    }

    /** The note numbers of the note-ons a block of `samples` leaves, after a note-on of 60. */
    juce::Array<int> play (MidiGeneratorSlot& slot, int samples = 64)
    {
        auto midi = test::noteOn (60);
        midi.ensureSize (4096);
        test::onAudioThread ([&] { slot.processBlock (midi, nullptr, samples); });
        juce::Array<int> notes;
        for (const auto m : midi)
            if (m.getMessage().isNoteOn())
                notes.add (m.getMessage().getNoteNumber());
        return notes;
    }
};
} // namespace

TEST_F (MidiGeneratorSlotTest, TheGeneratorsOutputReplacesTheBlocksMidi)
{
    EXPECT_EQ (play (generator), juce::Array<int> (60)); // nothing loaded
    ASSERT_TRUE (load (generator, transposer));
    EXPECT_EQ (generator.getName(), "GkTranspose");
    EXPECT_EQ (play (generator), juce::Array<int> (72));
    EXPECT_NE (generator.lastProcessed.load(), 0u);

    generator.bypass = true;
    const auto lastProcessed = generator.lastProcessed.load();
    EXPECT_EQ (play (generator), juce::Array<int> (60));
    EXPECT_EQ (generator.lastProcessed.load(), lastProcessed);
    generator.bypass = false;
    EXPECT_EQ (play (generator, 65), juce::Array<int> (60)); // longer than prepared: untouched
}

TEST_F (MidiGeneratorSlotTest, TheStateRestoresTheGeneratorItsSettingsAndBypass)
{
    ASSERT_TRUE (load (generator, transposer));
    auto* semitones = test::parameterNamed (*generator.getPlugin(), "Semitones");
    semitones->setValue ((7.0f + 24.0f) / 48.0f); // the fixture's range is -24..24
    EXPECT_EQ (play (generator), juce::Array<int> (67));
    generator.bypass = true;
    const auto state = generator.saveState();
    EXPECT_EQ (state->getStringAttribute ("bypass"), "1");
    EXPECT_EQ (state->getStringAttribute ("file"), transposer);

    MidiGeneratorSlot restored;
    restored.prepare (48000.0, 64);
    int done = 0;
    restored.loadState (*state, host.getFormatManager(), [&] { ++done; });
    ASSERT_TRUE (test::pumpUntil ([&] { return done == 1; }));
    EXPECT_TRUE (restored.bypass.load());
    restored.bypass = false;
    EXPECT_EQ (play (restored), juce::Array<int> (67));

    // A state without a generator empties the slot; the next save holds the bypass alone.
    restored.loadState (juce::XmlElement ("MidiGenerator"), host.getFormatManager(), {});
    EXPECT_FALSE (restored.isLoaded());
    EXPECT_EQ (restored.saveState()->getNumAttributes(), 1);
}

TEST_F (MidiGeneratorSlotTest, ALoadOvertakenByAnUnloadNeverLands)
{
    int completions = 0;
    generator.loadPlugin (transposer, host.getFormatManager(), [&] (bool, const juce::String&) { ++completions; });
    generator.unload();
    test::pumpFor (300);
    EXPECT_EQ (completions, 0);
    EXPECT_FALSE (generator.isLoaded());
}

TEST_F (MidiGeneratorSlotTest, AGeneratorFromOutsideTheKnownFoldersWaitsForTheUser)
{
    const auto stranger = sandbox.root.get().getChildFile ("Downloads/GkTranspose.vst3");
    test::fixtureBundle ("GkTranspose").copyDirectoryTo (stranger);
    juce::XmlElement state ("MidiGenerator");
    state.setAttribute ("bypass", "0");
    state.setAttribute ("file", stranger.getFullPathName());
    state.setAttribute ("name", "GkTranspose");
    state.setAttribute ("state", "");

    juce::String asked;
    generator.onNeedsApproval = [&] (const juce::String& name, const juce::String&) { asked = name; };
    generator.loadState (state, host.getFormatManager(), {});
    EXPECT_EQ (asked, "GkTranspose");
    EXPECT_FALSE (generator.isLoaded());
    EXPECT_TRUE (generator.saveState()->isEquivalentTo (&state, false));

    int done = 0;
    ASSERT_TRUE (generator.approvePending (host.getFormatManager(), [&] { ++done; }));
    ASSERT_TRUE (test::pumpUntil ([&] { return done == 1; }));
    EXPECT_EQ (play (generator), juce::Array<int> (72));
}

TEST_F (MidiGeneratorSlotTest, AGeneratorThatCrashesIsReportedTakenOutAndNeverCalledAgain)
{
    ASSERT_TRUE (load (generator, sandbox.install ("GkCrash")));
    juce::StringArray faults;
    generator.onFault = [&] (const juce::String& name) { faults.add (name); };

    auto crashing = test::noteOn (1); // the fixture's crash note
    crashing.ensureSize (4096);
    test::onAudioThread ([&] { generator.processBlock (crashing, nullptr, 64); });
    ASSERT_TRUE (test::pumpUntil ([&] { return ! faults.isEmpty(); }));
    EXPECT_EQ (faults, juce::StringArray ("GkCrash"));
    EXPECT_TRUE (sandbox.breadcrumbs().contains ("[AUDIO-AV] 'GkCrash' faulted inside processBlock at GkCrash.so+0x"))
        << sandbox.breadcrumbs();
    EXPECT_TRUE (generator.getName().isEmpty());
    EXPECT_EQ (play (generator), juce::Array<int> (60)); // the block's MIDI passes untouched
    EXPECT_EQ (generator.saveState()->getNumAttributes(), 1); // "bypass" only
}
