// Renders a sketch to a MIDI file and reads it back with an independent reader (python3-mido),
// then checks that the controller streams reproduce the notes' curves.
#include "EngineTestSupport.h"

#include "support/TempFolder.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace glimmerkey;

namespace
{
constexpr int sampleRate = 48000;
constexpr int samplesPerBeat = 24000; // 120 BPM; the file uses one tick per sample

const char* readerScript = R"(import sys
import mido
f = mido.MidiFile(sys.argv[1])
now = 0
for msg in mido.merge_tracks(f.tracks):
    now += msg.time
    if msg.type == 'pitchwheel':
        print(now, 'bend', msg.channel + 1, msg.pitch + 8192)
    elif msg.type == 'aftertouch':
        print(now, 'pressure', msg.channel + 1, msg.value)
    elif msg.type == 'control_change' and msg.control in (74, 10):
        print(now, 'cc%d' % msg.control, msg.channel + 1, msg.value)
    elif msg.type == 'note_on' and msg.velocity > 0:
        print(now, 'on', msg.channel + 1, msg.note)
)";

/** A python3 that can import mido, or an empty string. Debian's own python comes first. */
juce::String findPythonWithMido()
{
    for (const auto* candidate : { "/usr/bin/python3", "python3" })
    {
        juce::ChildProcess probe;
        if (probe.start (juce::StringArray { candidate, "-c", "import mido" })
            && probe.waitForProcessToFinish (20000) && probe.getExitCode() == 0)
            return candidate;
    }
    return {};
}

struct Reading
{
    int tick;
    juce::String kind;
    int channel, value;
};
} // namespace

TEST (MidoCrossCheck, RenderedCurvesSurviveAnIndependentReader)
{
    const auto python = findPythonWithMido();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with mido is missing (install python3-mido: scripts/setup-debian.sh)";

    // Two overlapping notes with moving pitch, pressure, slide and pan.
    auto a = test::makeNote (1, 60, 0.5, 4.0);
    a.pitchPoints = { test::pitchPoint (0.0, 0.0), test::pitchPoint (1.0, 6.0) };
    a.pressurePoints = { test::automationPoint (0.0, 0.1), test::automationPoint (1.0, 0.9) };
    a.slidePoints = { test::automationPoint (0.0, 0.9), test::automationPoint (1.0, 0.2) };
    a.panPoints = { test::automationPoint (0.0, 0.0), test::automationPoint (1.0, 1.0) };
    a.pressureEdited = a.slideEdited = a.panEdited = true;
    auto b = test::makeNote (2, 67, 1.0, 3.0);
    b.pitchPoints = { test::pitchPoint (0.0, 0.0), test::pitchPoint (0.5, -3.0), test::pitchPoint (1.0, 1.0) };
    b.pressurePoints = { test::automationPoint (0.0, 1.0), test::automationPoint (1.0, 0.3) };
    b.pressureEdited = true;
    test::TestNotes notes ({ a, b });

    // Render 6 beats in blocks of 512 samples into one track, one tick per sample.
    test::EngineRig rig;
    juce::MidiMessageSequence track;
    const int blockSize = 512;
    for (int start = 0; start < 6 * samplesPerBeat; start += blockSize)
    {
        const double b0 = (double) start / samplesPerBeat, b1 = (double) (start + blockSize) / samplesPerBeat;
        for (const auto meta : rig.block (notes.set, b0, b1, blockSize))
            track.addEvent (meta.getMessage(), start); // the message carries its sample position
    }
    track.updateMatchedPairs();
    juce::MidiFile file;
    file.setTicksPerQuarterNote (samplesPerBeat);
    file.addTrack (track);

    test::TempFolder folder;
    const auto midiFile = folder / "render.mid";
    {
        juce::FileOutputStream out (midiFile);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (file.writeTo (out));
    }
    const auto script = folder / "read.py";
    ASSERT_TRUE (script.replaceWithText (readerScript));

    juce::ChildProcess reader;
    ASSERT_TRUE (reader.start (juce::StringArray { python, script.getFullPathName(), midiFile.getFullPathName() }));
    const auto output = reader.readAllProcessOutput();
    ASSERT_EQ (reader.getExitCode(), 0u) << output;

    std::vector<Reading> readings;
    for (const auto& line : juce::StringArray::fromLines (output.trim()))
    {
        const auto parts = juce::StringArray::fromTokens (line, " ", "");
        ASSERT_EQ (parts.size(), 4) << line;
        readings.push_back ({ parts[0].getIntValue(), parts[1], parts[2].getIntValue(), parts[3].getIntValue() });
    }

    // Which note plays on which channel, from the note-ons.
    std::map<int, const model::NoteData*> noteOnChannel;
    for (const auto& r : readings)
        if (r.kind == "on")
            noteOnChannel[r.channel] = r.value == 60 ? &notes.notes[0] : &notes.notes[1];
    ASSERT_EQ (noteOnChannel.size(), 2u);

    int checked = 0;
    for (const auto& r : readings)
    {
        if (r.kind == "on" || noteOnChannel.count (r.channel) == 0)
            continue;
        const auto& note = *noteOnChannel[r.channel];
        const double beat = (double) r.tick / samplesPerBeat;
        if (beat >= note.endBeat())
            continue;
        double expected;
        if (r.kind == "bend")
            expected = note.pitchAt (beat) / 48.0 * 8192.0 + 8192.0;
        else if (r.kind == "pressure")
            expected = note.pressureAt (beat) * 127.0;
        else if (r.kind == "cc74")
            expected = note.slideAt (beat) * 127.0;
        else
            expected = note.panAt (beat) * 127.0;
        SCOPED_TRACE (::testing::Message() << r.kind << " ch " << r.channel << " at tick " << r.tick);
        EXPECT_NEAR (r.value, expected, 1.0);
        ++checked;
    }
    // The streams are dense: well over a hundred values per curve over the notes' lengths.
    EXPECT_GT (checked, 600);
}
