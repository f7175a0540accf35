// The plug-in's window inside the VST3 test host under a (virtual) X display, worked from outside:
// while the host plays, a note that is sounding is dragged later with the Pencil, past the play
// head. It keeps sounding through the drag and after it, as one note: the MIDI the host recorded
// has that key start once and end once, at the note's new end. Skipped without a display or the
// XTEST extension; GK_SCREENSHOTS=<folder> writes the window's pictures there.
#include <gtest/gtest.h>

#include "pianoroll/core/RollTools.h"

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/HostWindowUser.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace glimmerkey::test::appwindow;

namespace dragwhileplaying
{
struct KeyEvents
{
    std::vector<double> ons, offs;
};

/** Where the key started and ended (beats) in the MIDI the host wrote, the audition channel 16
    left out. */
KeyEvents keyEvents (const juce::MidiFile& midi, int key)
{
    KeyEvents out;
    const double ticksPerBeat = midi.getTimeFormat();
    if (midi.getNumTracks() < 1 || ticksPerBeat <= 0)
        return out;
    const auto& track = *midi.getTrack (0);
    for (int i = 0; i < track.getNumEvents(); ++i)
    {
        const auto& m = track.getEventPointer (i)->message;
        if (m.getNoteNumber() != key || m.getChannel() == 16)
            continue;
        if (m.isNoteOn())
            out.ons.push_back (m.getTimeStamp() / ticksPerBeat);
        else if (m.isNoteOff())
            out.offs.push_back (m.getTimeStamp() / ticksPerBeat);
    }
    return out;
}

juce::String beatsText (const std::vector<double>& beats)
{
    juce::StringArray parts;
    for (const double b : beats)
        parts.add (juce::String (b, 2));
    return parts.joinIntoString (", ");
}
} // namespace dragwhileplaying

using DragWhilePlayingHostWindow = HostWindowUser;

TEST_F (DragWhilePlayingHostWindow, ASoundingNoteDraggedPastThePlayheadIsNotCutOff)
{
    using namespace dragwhileplaying;
    const int pitch = twin->pitch;
    const double beat = twin->beat;
    std::string why;
    ASSERT_TRUE (startHost (why, { "--tempo", "60" })) << why;

    // A note of four beats, drawn with the Pencil by dragging out its length.
    click (twin->toolPill (glimmerkey::pianoroll::toolPencil));
    drag (twin->at (beat, pitch), twin->at (beat + 4.0, pitch), 12);
    std::shared_ptr<glimmerkey::model::NoteSequence::NoteList> notes;
    ASSERT_TRUE (eventually (
        [&] {
            notes = mainNotesIn (saveState(), why);
            return notes != nullptr && notes->size() == 1u && notes->front().lengthBeats > 3.0;
        },
        std::chrono::seconds (10)))
        << "no long note was drawn: " << why;
    const auto drawn = notes->front();
    ASSERT_EQ (drawn.noteNumber, pitch);

    // Play from just before it; once it sounds, drag it three beats later (past the play head).
    EXPECT_EQ (command ("locate " + std::to_string (drawn.startBeat - 0.25)).rfind ("ok", 0), 0u);
    EXPECT_EQ (command ("play"), "ok playing");
    HostStatus status;
    ASSERT_TRUE (waitForStatus ([&] (const HostStatus& s) { return s.beat > drawn.startBeat + 0.5; }, std::chrono::seconds (20), &status))
        << "the play head stayed at beat " << status.beat;
    drag (twin->at (drawn.startBeat + 1.0, pitch), twin->at (drawn.startBeat + 4.0, pitch), 10);
    screenshot (display, window(), "hosted-note-dragged-while-playing");
    ASSERT_TRUE (waitForStatus ([&] (const HostStatus& s) { return s.beat > drawn.endBeat() + 4.0; }, std::chrono::seconds (30), &status))
        << "the play head stayed at beat " << status.beat;
    EXPECT_EQ (command ("stop"), "ok stopped");

    notes = mainNotesIn (saveState ("after-drag.bin"), why);
    ASSERT_NE (notes, nullptr) << why;
    ASSERT_EQ (notes->size(), 1u);
    const auto moved = notes->front();
    ASSERT_GT (moved.startBeat, drawn.startBeat + 2.0) << "the drag did not move the note";

    const auto midi = playedMidi();
    ASSERT_TRUE (midi.has_value());
    const auto played = keyEvents (*midi, pitch);
    ASSERT_EQ (played.ons.size(), 1u) << "the drag cut the note and it started again; starts at " << beatsText (played.ons);
    EXPECT_NEAR (played.ons.front(), drawn.startBeat, 0.05);
    ASSERT_EQ (played.offs.size(), 1u) << "ends at " << beatsText (played.offs);
    EXPECT_NEAR (played.offs.front(), moved.endBeat(), 0.05) << "it sounds on to its new end";
    ASSERT_TRUE (closeHost (why)) << why;
}
