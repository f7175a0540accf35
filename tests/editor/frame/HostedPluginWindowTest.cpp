// The plug-in's window inside a VST3 host (the test host on JUCE's own hosting classes) under a
// (virtual) X display, worked from outside as a person's desktop would: the Pencil draws a note, a
// second goes by its menu and Ctrl+Z takes back a third; the host's "save" gives a state whose
// sketch holds the first, and with the host's play head at 100 bpm the plug-in plays that note on
// its beat for its length. Closing the window saves the state, which a host started again on it
// restores. Skipped without a display or the XTEST extension; GK_SCREENSHOTS=<folder> writes the
// window's pictures there.
#include <gtest/gtest.h>

#include "pianoroll/core/RollTools.h"
#include "platform/CheckedNumbers.h"

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/HostWindowUser.h"

#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

using namespace glimmerkey::test::appwindow;

namespace
{
struct PlayedNote
{
    double on = -1.0, off = -1.0;
};

/** The first note of that key starting after `from` (in beats) in the MIDI the host wrote, and
    where it ended. */
PlayedNote playedNote (const juce::MidiFile& midi, int key, double from)
{
    PlayedNote played;
    const double ticksPerBeat = midi.getTimeFormat();
    if (midi.getNumTracks() < 1 || ticksPerBeat <= 0)
        return played;
    const auto& track = *midi.getTrack (0);
    for (int i = 0; i < track.getNumEvents(); ++i)
    {
        const auto& m = track.getEventPointer (i)->message;
        const double beat = m.getTimeStamp() / ticksPerBeat;
        if (m.getNoteNumber() != key || beat < from)
            continue;
        if (played.on < 0.0 && m.isNoteOn())
            played.on = beat;
        else if (played.on >= 0.0 && m.isNoteOff())
        {
            played.off = beat;
            break;
        }
    }
    return played;
}
/** Where the notes start and on which key, for a failure's message. */
std::string startsOf (const glimmerkey::model::NoteSequence::NoteList& notes)
{
    std::string text;
    for (const auto& n : notes)
        text += " (beat " + juce::String (n.startBeat, 3).toStdString() + ", key " + std::to_string (n.noteNumber) + ")";
    return text.empty() ? " no notes" : text;
}
} // namespace

using HostedPluginWindow = HostWindowUser;

TEST_F (HostedPluginWindow, APencilNoteIsSavedPlaysOnTheHostsPlayHeadAndComesBackFromTheClosedState)
{
    const int pitch = twin->pitch;
    const double beat = twin->beat;
    std::string why;
    ASSERT_TRUE (startHost (why)) << why;
    screenshot (display, window(), "hosted-window-opened");

    click (twin->toolPill (glimmerkey::pianoroll::toolPencil));
    click (twin->at (beat, pitch));
    // The plug-in's menus open inside the host: a second note goes by its menu's first item,
    // "Delete 1 note". The keys reach the plug-in too: Ctrl+Z takes back a third.
    click (twin->at (beat + 4.0, pitch));
    const auto before = popups();
    rightClick (twin->at (beat + 4.1, pitch));
    ASSERT_TRUE (chooseFromMenu (before, 1, why, juce::Point<int> { 4, twin->at (beat, pitch).y })) << why;
    click (twin->at (beat + 8.0, pitch));
    typeWith (XK_Control_L, XK_z);
    screenshot (display, window(), "hosted-window-note-drawn");

    // The plug-in takes its keys from an X connection of its own, which the host's input sync
    // does not see into: its Ctrl+Z has landed after the sync answered, and after a save made at
    // once. The state is saved again until the undo shows in it; a key that never arrives still
    // fails below.
    juce::File saved;
    std::shared_ptr<glimmerkey::model::NoteSequence::NoteList> notes;
    eventually (
        [&] {
            saved = saveState();
            notes = mainNotesIn (saved, why);
            return notes != nullptr && notes->size() == 1u;
        },
        std::chrono::seconds (10));
    ASSERT_NE (notes, nullptr) << why;
    ASSERT_EQ (notes->size(), 1u) << "a note was drawn at " << twin->at (beat, pitch).toString() << " (beat " << beat << ", pitch "
                                  << pitch << "), a second 4 beats later deleted and a third 8 beats later undone; the state holds"
                                  << startsOf (*notes);
    const auto note = notes->front();
    EXPECT_EQ (note.noteNumber, pitch);
    EXPECT_NEAR (note.startBeat, beat, 1e-6);

    // The host refuses wrong commands and keeps its settings; then it plays from half a beat
    // before the note at 100 bpm until the note is over.
    for (const char* wrong : { "tempo abc", "tempo 0", "tempo 1e999", "timesig 3/5", "locate -1", "save", "play now", "rewind" })
        EXPECT_EQ (command (wrong).rfind ("error ", 0), 0u) << wrong;
    HostStatus status;
    ASSERT_TRUE (waitForStatus ([] (const HostStatus& s) { return s.blocks > 0; }, std::chrono::seconds (10), &status));
    EXPECT_EQ (status.tempo, 120.0);
    EXPECT_FALSE (status.playing);
    EXPECT_EQ (command ("tempo 100").rfind ("ok", 0), 0u);
    EXPECT_EQ (command ("locate " + std::to_string (note.startBeat - 0.5)).rfind ("ok", 0), 0u);
    EXPECT_EQ (command ("play"), "ok playing");
    ASSERT_TRUE (waitForStatus ([&] (const HostStatus& s) { return s.beat > note.endBeat() + 0.25; }, std::chrono::seconds (30), &status))
        << "the play head stayed at beat " << status.beat;
    EXPECT_EQ (command ("stop"), "ok stopped");
    EXPECT_EQ (status.tempo, 100.0);
    EXPECT_EQ (status.dropped, 0);

    // The plug-in took the host's tempo (its state keeps the tempo the host reports) and played
    // the note on its beat for its length, within a block of 512 samples at 48 kHz (0.018 beats
    // at 100 bpm).
    const auto afterPlay = pluginStateXmlIn (saveState ("played-state.bin"), why);
    ASSERT_NE (afterPlay, nullptr) << why;
    EXPECT_EQ (glimmerkey::platform::CheckedNumbers::doubleValue (afterPlay->getStringAttribute ("tempoBpm")), 100.0);
    const auto midi = playedMidi();
    ASSERT_TRUE (midi.has_value());
    const auto played = playedNote (*midi, pitch, note.startBeat - 0.5);
    ASSERT_GE (played.on, 0.0) << "no note-on of key " << pitch << " while the host played";
    EXPECT_NEAR (played.on, note.startBeat, 0.02);
    ASSERT_GE (played.off, 0.0) << "the note never ended";
    EXPECT_NEAR (played.off - played.on, note.lengthBeats, 0.02);

    // Closing the window while the host plays saves the state and ends the host cleanly; a host
    // started on that state (at 90 bpm in 3/4) has the note, without asking the first-run
    // question of a fresh sketch, and plays at its own tempo.
    EXPECT_EQ (command ("play"), "ok playing");
    ASSERT_TRUE (closeHost (why)) << why;
    notes = mainNotesIn (closedState(), why);
    ASSERT_NE (notes, nullptr) << why;
    ASSERT_EQ (notes->size(), 1u);
    EXPECT_EQ (notes->front().noteNumber, pitch);

    const auto closed = home.get().getChildFile ("first-close.bin");
    ASSERT_TRUE (closedState().moveFileTo (closed));
    ASSERT_TRUE (startHost (why, { "--restore", closed.getFullPathName().toStdString(), "--tempo", "90", "--timesig", "3/4" })) << why;
    screenshot (display, window(), "hosted-window-restored");
    ASSERT_TRUE (waitForStatus ([] (const HostStatus& s) { return s.blocks > 0; }, std::chrono::seconds (10), &status));
    EXPECT_EQ (status.tempo, 90.0);
    EXPECT_EQ (status.numerator, 3);
    EXPECT_EQ (status.denominator, 4);
    const auto restored = saveState ("restored-state.bin");
    const auto restoredXml = pluginStateXmlIn (restored, why);
    ASSERT_NE (restoredXml, nullptr) << why;
    EXPECT_EQ (glimmerkey::platform::CheckedNumbers::doubleValue (restoredXml->getStringAttribute ("tempoBpm")), 90.0);
    notes = mainNotesIn (restored, why);
    ASSERT_NE (notes, nullptr) << why;
    ASSERT_EQ (notes->size(), 1u);
    EXPECT_EQ (notes->front().noteNumber, pitch);
    EXPECT_NEAR (notes->front().startBeat, note.startBeat, 1e-6);
    ASSERT_TRUE (closeHost (why)) << why;
}
