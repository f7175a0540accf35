// The plug-in's window inside the VST3 test host under a (virtual) X display, worked from outside:
// while the host plays, a note that is sounding is dragged later with the Pencil, past the play
// head. It keeps sounding through the drag and after it, as one note: the MIDI the host recorded
// has that key start once and end once, at the note's new end. Skipped without a display or the
// XTEST extension; GK_SCREENSHOTS=<folder> writes the window's pictures there.
#include <gtest/gtest.h>

#include "pianoroll/core/RollTools.h"

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/HostWindowUser.h"

#include <X11/keysym.h>

#include <chrono>
#include <cmath>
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
    std::vector<int> onChannels;
    /** Every start and end in the order the host recorded them, for a failure's message. */
    std::string sequence;
};

/** Where the key started and ended (beats) in the MIDI the host wrote, on `channel` (0: any),
    from the first start at or after `from` on. */
KeyEvents keyEvents (const juce::MidiFile& midi, int key, int channel = 0, double from = -1.0)
{
    KeyEvents out;
    const double ticksPerBeat = midi.getTimeFormat();
    if (midi.getNumTracks() < 1 || ticksPerBeat <= 0)
        return out;
    const auto& track = *midi.getTrack (0);
    for (int i = 0; i < track.getNumEvents(); ++i)
    {
        const auto& m = track.getEventPointer (i)->message;
        if (m.getNoteNumber() != key || (channel != 0 && m.getChannel() != channel))
            continue;
        const double beat = m.getTimeStamp() / ticksPerBeat;
        if (out.ons.empty() && (beat < from || ! m.isNoteOn()))
            continue;
        if (m.isNoteOn())
        {
            out.ons.push_back (beat);
            out.onChannels.push_back (m.getChannel());
            out.sequence += " on " + std::to_string (beat);
        }
        else if (m.isNoteOff())
        {
            out.offs.push_back (beat);
            out.sequence += " off " + std::to_string (beat);
        }
    }
    return out;
}

std::string startsAndLengths (const glimmerkey::model::NoteSequence::NoteList& notes)
{
    std::string text;
    for (const auto& n : notes)
        text += " (beat " + std::to_string (n.startBeat) + ", length " + std::to_string (n.lengthBeats) + ")";
    return text.empty() ? " no notes" : text;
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

    // A note of four beats, drawn with the Pencil: Shift drags out its length.
    click (twin->toolPill (glimmerkey::pianoroll::toolPencil));
    dragWith (XK_Shift_L, twin->at (beat, pitch), twin->at (beat + 4.0, pitch), 12);
    screenshot (display, window(), "hosted-long-note-drawn");
    std::shared_ptr<glimmerkey::model::NoteSequence::NoteList> notes;
    ASSERT_TRUE (eventually (
        [&] {
            notes = mainNotesIn (saveState(), why);
            return notes != nullptr && notes->size() == 1u && notes->front().lengthBeats > 3.0;
        },
        std::chrono::seconds (10)))
        << "no long note was drawn: " << why << (notes != nullptr ? startsAndLengths (*notes) : std::string());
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
    // The note's voice is the channel it started on at its beat (in the default output, one
    // channel with a pitch wheel, the presses' auditions go out on it too).
    const auto all = keyEvents (*midi, pitch);
    int voice = 0;
    for (size_t i = 0; i < all.ons.size(); ++i)
        if (std::abs (all.ons[i] - drawn.startBeat) < 0.05)
            voice = all.onChannels[i];
    ASSERT_NE (voice, 0) << "the note never started; the key started at " << beatsText (all.ons);
    // From the note's start on (what the drawing auditioned before the host played is left out).
    const auto played = keyEvents (*midi, pitch, voice, drawn.startBeat - 0.01);
    ASSERT_EQ (played.ons.size(), 1u) << "the drag cut the note and it started again:" << played.sequence;
    EXPECT_NEAR (played.ons.front(), drawn.startBeat, 0.05);
    ASSERT_EQ (played.offs.size(), 1u) << played.sequence;
    EXPECT_NEAR (played.offs.front(), moved.endBeat(), 0.05) << "it sounds on to its new end";
    ASSERT_TRUE (closeHost (why)) << why;
}
