/*
 * Drives the Export popup's drag tile with simulated presses and moves, and checks the MIDI file
 * that is handed to the desktop's drag. DragOutBench binds its own popup face and catches the drag
 * in a list of files, so a press runs through the real gesture and export code up to that last
 * step. Other tests call the export functions directly to check the chosen format, range, track
 * name and file handling. Format and range are shared preferences, so the bench saves them, sets
 * known values and puts them back when it ends.
 */
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/transfer/DragOutGesture.h"
#include "pianoroll/transfer/MidiExportService.h"
#include "pianoroll/transfer/TransferState.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "pianoroll/support/RollBench.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace glimmerkey::test
{
namespace
{
using pianoroll::midiexport::effectiveMidiExportFormat;

/** A python3 that can import mido (Debian's first), or an empty string. */
juce::String pythonWithMido()
{
    // The exit code is read only once the probe has finished within 20 seconds. A python3 that
    // starts but lacks mido exits with an error, and the loop moves on to the next candidate.
    for (const auto* candidate : { "/usr/bin/python3", "python3" })
    {
        juce::ChildProcess probe;
        if (probe.start (juce::StringArray { candidate, "-c", "import mido" }) && probe.waitForProcessToFinish (20000)
            && probe.getExitCode() == 0)
            return candidate;
    }
    return {};
}

/** Every note of a MIDI file as "tick key channel" lines in time order, read by JUCE's reader. */
juce::StringArray notesByJuce (const juce::File& file)
{
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    // EXPECT is used because gtest's ASSERT macros need a function that returns void, and this one
    // returns the lines.
    EXPECT_TRUE (midi.readFrom (in));
    juce::MidiMessageSequence all;
    // All tracks are merged at offset 0, so the result does not depend on how the writer spread
    // notes over tracks. Times are left unconverted and stay in ticks: at 480 per quarter, a note
    // on beat 1 reads as 480.
    for (int t = 0; t < midi.getNumTracks(); ++t)
        all.addSequence (*midi.getTrack (t), 0.0);
    all.sort();
    juce::StringArray lines;
    // JUCE's isNoteOn() is false for a note-on with velocity 0, which MIDI uses as a note-off, so
    // note ends do not appear as extra lines.
    for (const auto* e : all)
        if (e->message.isNoteOn())
            lines.add (juce::String ((int) e->message.getTimeStamp()) + " " + juce::String (e->message.getNoteNumber()) + " "
                       + juce::String (e->message.getChannel()));
    return lines;
}

/** The roll with an Export popup face of its own: its MIDI page's drag tile at a fixed place, as
    the popup's press hands it over. The desktop's drag is caught. */
struct DragOutBench
{
    // The order of the members matters: prefs is reached through bench, and the saved values are
    // read through prefs before the constructor body changes them.
    RollBench bench { { 1200, 700, 1.0f, true } };
    juce::Rectangle<float> tile { 500.0f, 300.0f, 120.0f, 40.0f };
    std::vector<juce::File> dragged;
    prefs::Preferences& prefs = *bench.roll().context().services.preferences;
    const int savedFormat = prefs.exportMidiFormat, savedRange = prefs.exportMidiRange;

    DragOutBench()
    {
        pianoroll::RollModalRecord face;
        // The "|| true" makes the face claim each press, on the tile or beside it, so a press that
        // misses the tile does not fall through to what lies under the popup.
        face.press = [this] (const pianoroll::RollContext& c, const pianoroll::RollPress& p)
        { return pianoroll::dragout::pressOnDragTile (c, p, tile) || true; };
        bench.roll().registries().modals.bind ("export", face);
        // Takes the place of the desktop's drag: the file is recorded and done() runs at once, so
        // the gesture sees its drag as over while the button is still down.
        bench.roll().registries().folderStates.get<pianoroll::TransferState>().startExternalDrag
            = [this] (const juce::File& f, juce::Component*, std::function<void()> done)
        {
            dragged.push_back (f);
            done();
        };
        setModalOpen (bench.state(), "export", true);
        // With -1 the format is worked out from the processor's settings. Range 0 is available
        // whatever is selected or looped.
        prefs.exportMidiFormat = -1;
        prefs.exportMidiRange = 0;
    }

    ~DragOutBench()
    {
        prefs.exportMidiFormat = savedFormat;
        prefs.exportMidiRange = savedRange;
        // Files listed in dragged belong to the bench and are deleted with it. A test that writes
        // exports without the gesture can add them here for the same cleanup.
        for (const auto& f : dragged)
            f.deleteFile();
    }

    // The tile's centre is (560, 320), so onTile (60) lies on its right edge at x = 620. The
    // gesture is measured from the press, not from the tile's border.
    juce::Point<int> onTile (int dx = 0) const { return tile.getCentre().toInt().translated (dx, 0); }
};
} // namespace

TEST (DragOut, DraggingTheTileOutWritesOneFileThatOtherReadersReadBack)
{
    DragOutBench d;
    auto& bench = d.bench;
    bench.processor()->processorSettings().tempoBpm.store (90.0);
    bench.addNote (60, 0.0, 1.0);
    bench.addNote (64, 1.0, 0.5);
    bench.addNote (67, 1.0, 2.0);
    // The ghosted note counts as one of the sketch's four notes but must be missing from the file,
    // which therefore holds three.
    const int ghost = bench.addNote (72, 4.0, 1.0);
    bench.sequence().setNoteGhosted (ghost, true);

    bench.pressAt (d.onTile());
    bench.dragToPoint (d.onTile (5));
    EXPECT_TRUE (d.dragged.empty()) << "within 5 px nothing is written";
    // The sixth pixel starts the drag. The later move to 60 px checks that the same press does not
    // write a second file, although done() has already been called.
    bench.dragToPoint (d.onTile (6));
    bench.dragToPoint (d.onTile (60));
    bench.release();
    // ASSERT stops the test here on an empty list, since front() below needs at least one file.
    ASSERT_EQ (d.dragged.size(), 1u) << "one file per press";
    const auto file = d.dragged.front();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getParentDirectory(), platform::AppFolders::privateTemporary());
    // Each question mark matches exactly one character, so this fixes the length of the part that
    // makes the name unique, but not its content. The false makes the match case-sensitive.
    EXPECT_TRUE (file.getFileName().matchesWildcard ("Glimmerkey_export_????????????????????????????????.mid", false)) << file.getFileName();
    EXPECT_EQ (bench.sequence().noteCount(), 4) << "the sketch is left as it was";
    // Notes added through the bench leave the undo depth at 0, so any step counted here would come
    // from the export.
    EXPECT_EQ (bench.undoDepth(), 0);

    // JUCE's reader: an MPE file (the processor's output is MPE) at 90 per minute, named after an
    // unsaved sketch, the ghost left out, each note on a member channel.
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (in));
    EXPECT_EQ (midi.getTimeFormat(), 480);
    double tempo = 0.0;
    juce::String name;
    for (const auto* e : *midi.getTrack (0))
    {
        // Keeps the first tempo event only, because that one sets the speed at which the file
        // starts.
        if (e->message.isTempoMetaEvent() && tempo == 0.0)
            tempo = 60.0 / e->message.getTempoSecondsPerQuarterNote();
        if (e->message.isTrackNameEvent())
            name = e->message.getTextFromTextMetaEvent();
    }
    // At 90 per minute a quarter lasts 666666.67 microseconds and is stored as a whole number such
    // as 666667. That reads back as about 89.99996, hence the tolerance.
    EXPECT_NEAR (tempo, 90.0, 1e-3) << "whole microseconds per quarter";
    EXPECT_EQ (name, "Glimmerkey");
    const auto byJuce = notesByJuce (file);
    // Beats 0, 1 and 1 become ticks 0, 480 and 480. Member channels start at 2 because channel 1
    // is the master channel of MPE's lower zone, and the two notes that start together get
    // different channels.
    EXPECT_EQ (byJuce, juce::StringArray ({ "0 60 2", "480 64 3", "480 67 4" }));

    const auto python = pythonWithMido();
    // The skip comes after the checks with JUCE's reader, so those still count on a machine
    // without mido.
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with mido is missing: the independent reader's check is skipped";
    juce::ChildProcess mido;
    // After "-c", Python finds the path in sys.argv[1]. mido gives each message's time as ticks
    // since the one before and counts channels from 0, so the script sums the times and adds 1 to
    // match the lines of notesByJuce.
    ASSERT_TRUE (mido.start (juce::StringArray { python, "-c",
                                                 "import sys, mido\n"
                                                 "now = 0\n"
                                                 "for m in mido.merge_tracks(mido.MidiFile(sys.argv[1]).tracks):\n"
                                                 "    now += m.time\n"
                                                 "    if m.type == 'note_on' and m.velocity > 0:\n"
                                                 "        print(now, m.note, m.channel + 1)\n",
                                                 file.getFullPathName() }));
    // The output is read to its end before the wait, so the script cannot block on a full pipe.
    // The trim below keeps the last newline from adding an empty line to the comparison.
    const auto output = mido.readAllProcessOutput();
    ASSERT_TRUE (mido.waitForProcessToFinish (20000));
    EXPECT_EQ (juce::StringArray::fromLines (output.trim()), byJuce);
}

TEST (DragOut, NothingToExportStartsNoDrag)
{
    // The only note is ghosted, so the sketch is not empty but the export would be. The 40 px move
    // is well past the threshold, which leaves the missing notes as the reason that no drag
    // starts.
    DragOutBench d;
    const int ghost = d.bench.addNote (60, 0.0, 1.0);
    d.bench.sequence().setNoteGhosted (ghost, true);
    d.bench.pressAt (d.onTile());
    d.bench.dragToPoint (d.onTile (40));
    d.bench.release();
    EXPECT_TRUE (d.dragged.empty());
    EXPECT_FALSE (d.bench.state().panels.warning.visible) << "nothing to export is no failure";

    // A press beside the tile starts no drag-out at all, with notes to export or not.
    d.bench.addNote (62, 0.0, 1.0);
    // (100, 100) is outside the tile, which spans x 500 to 620 and y 300 to 340. Note 62 is there
    // to export now, so the place of the press alone decides.
    d.bench.pressAt ({ 100, 100 });
    d.bench.dragToPoint ({ 200, 100 });
    d.bench.release();
    EXPECT_TRUE (d.dragged.empty());
}

TEST (DragOut, TheExportFollowsTheSettingsAndTheProcessor)
{
    struct FormatCase
    {
        int preference, outputMode;
        bool multiChannel;
        int format;
    };
    // Preferences 7 and -1 follow the processor: output mode 1 gives 2 whatever the multi-channel
    // switch says, while mode 0 gives 4 with the switch on and 3 with it off. Preferences 0 and 4
    // stand as chosen, even where the settings would lead to another format.
    const FormatCase formats[] = {
        { 7, 1, false, 2 }, { 7, 1, true, 2 }, { 7, 0, true, 4 }, { 7, 0, false, 3 }, { -1, 1, false, 2 }, { 0, 1, true, 0 }, { 4, 0, false, 4 },
    };
    DragOutBench d;
    auto& bench = d.bench;
    auto* processor = bench.processor();
    auto& settings = processor->processorSettings();
    for (const auto& c : formats)
    {
        SCOPED_TRACE (juce::String (c.preference) + " " + juce::String (c.outputMode) + " " + juce::String ((int) c.multiChannel));
        settings.midiOutputMode.store (c.outputMode);
        settings.multiChannelOut.store (c.multiChannel);
        EXPECT_EQ (effectiveMidiExportFormat (c.preference, processor), c.format);
    }
    EXPECT_EQ (effectiveMidiExportFormat (-1, nullptr), 3) << "MPE without a processor";
    settings.midiOutputMode.store (0);
    settings.multiChannelOut.store (false);

    // Only the last extension is dropped, so a dot inside the sketch's name survives. An empty
    // path falls back to the name that an unsaved sketch gets.
    EXPECT_EQ (pianoroll::midiexport::trackNameFor ("/home/me/Songs/My.Tune.gk"), "My.Tune");
    EXPECT_EQ (pianoroll::midiexport::trackNameFor (""), "Glimmerkey");

    // Ranges: the selection only while notes spanning time are selected; the song only while the
    // playlist drives playback with more than one clip; "All" and unknown kinds always.
    const auto& context = bench.roll().context();
    const int a = bench.addNote (60, 4.0, 2.0);
    bench.addNote (64, 8.0, 1.0);
    EXPECT_FALSE (pianoroll::midiexport::isExportRangeAvailable (context, 2));
    // Only note a is selected. Its start at beat 4 and length of 2 give the range 4 to 6 below,
    // and the unselected note at beat 8 does not widen it.
    bench.state().selection.notes.insert (a);
    EXPECT_TRUE (pianoroll::midiexport::isExportRangeAvailable (context, 2));
    EXPECT_FALSE (pianoroll::midiexport::isExportRangeAvailable (context, 3));
    EXPECT_TRUE (pianoroll::midiexport::isExportRangeAvailable (context, 0));
    EXPECT_TRUE (pianoroll::midiexport::isExportRangeAvailable (context, 9));

    d.prefs.exportMidiRange = 2;
    auto options = pianoroll::midiexport::buildMidiExportOptions (context);
    EXPECT_DOUBLE_EQ (options.rangeStart, 4.0);
    EXPECT_DOUBLE_EQ (options.rangeEnd, 6.0);
    // A loop asked for while none is set exports everything.
    d.prefs.exportMidiRange = 1;
    // Note a is still selected here, so the result also shows that a missing loop does not fall
    // back to the selection. A start and end of -1 stand for no limit.
    EXPECT_FALSE (pianoroll::midiexport::isExportRangeAvailable (context, 1));
    options = pianoroll::midiexport::buildMidiExportOptions (context);
    EXPECT_DOUBLE_EQ (options.rangeStart, -1.0);
    EXPECT_DOUBLE_EQ (options.rangeEnd, -1.0);
    // With a loop on the ruler it runs from the loop's start to where playback ends; endless
    // playback has no end to export to.
    bench.roll().loopMarkerGhosted = false;
    bench.roll().loopStartBeat = 2.0;
    bench.state().time.loopEnd = 10.0;
    bench.state().time.loopEndManual = true; // markers placed: their end is where playback wraps
    options = pianoroll::midiexport::buildMidiExportOptions (context);
    EXPECT_DOUBLE_EQ (options.rangeStart, 2.0);
    EXPECT_DOUBLE_EQ (options.rangeEnd, 10.0);
    // The loop's start and end are still set; ghosting its marker is enough to make the range
    // unavailable.
    bench.roll().loopMarkerGhosted = true;
    EXPECT_FALSE (pianoroll::midiexport::isExportRangeAvailable (context, 1));
    bench.roll().loopMarkerGhosted = false;
    bench.state().time.numerator = 6;
    bench.state().time.denominator = 8;
    options = pianoroll::midiexport::buildMidiExportOptions (context);
    EXPECT_EQ (options.timeSigNumerator, 6);
    EXPECT_EQ (options.timeSigDenominator, 8);
    // Compared with the live settings and not with fixed numbers, so the check holds whatever the
    // processor's default channels are.
    EXPECT_EQ (options.firstChannel, settings.multiChLo.load());
    EXPECT_EQ (options.lastChannel, settings.multiChHi.load());
}

TEST (DragOut, EachExportHasItsOwnFileAndWeekOldOnesAreSwept)
{
    DragOutBench d;
    d.bench.addNote (60, 0.0, 1.0);
    const auto folder = platform::AppFolders::privateTemporary();
    const auto stale = folder.getChildFile ("Glimmerkey_old_export_1.mid");
    const auto staleMidi = folder.getChildFile ("Glimmerkey_old_export_1.midi");
    const auto fresh = folder.getChildFile ("Glimmerkey_fresh_export_1.mid");
    for (const auto& f : { stale, staleMidi, fresh })
        ASSERT_TRUE (f.replaceWithText ("x"));
    // Eight days puts both files clearly past the one-week limit. They differ in extension alone,
    // which shows that the sweep goes by name as well as by age.
    for (const auto& f : { stale, staleMidi })
        ASSERT_TRUE (f.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::days (8)));

    // The sweep runs as part of writing an export, so these two calls both create files and remove
    // the stale one.
    const auto first = pianoroll::midiexport::writeMidiExportFile (d.bench.roll().context());
    const auto second = pianoroll::midiexport::writeMidiExportFile (d.bench.roll().context());
    // Handed to the bench before the assertions, so both files are deleted even if one of those
    // ends the test early.
    d.dragged = { first, second };
    ASSERT_TRUE (first.existsAsFile());
    ASSERT_TRUE (second.existsAsFile());
    EXPECT_NE (first, second);
    EXPECT_FALSE (stale.exists()) << "a week-old export is swept";
    EXPECT_TRUE (staleMidi.exists()) << "a .midi file does not match the exports' names";
    EXPECT_TRUE (fresh.exists());
    staleMidi.deleteFile();
    fresh.deleteFile();
}

TEST (DragOut, AnUnwritableTemporaryFolderIsSaidAndNothingIsDragged)
{
    TempFolder root;
    // The root is moved before the bench exists, and the inner block destroys the bench before the
    // override is lifted, so the whole life of the bench is spent under the temporary root.
    platform::AppFolders::overrideRootForTesting (root.get());
    {
        // Every folder a temporary file could go to is blocked by a plain file of its name.
        ASSERT_TRUE ((root / "tmp").replaceWithText ("x"));
        ASSERT_TRUE ((root / "config").getChildFile ("Glimmerkey").createDirectory().wasOk());
        ASSERT_TRUE ((root / "config").getChildFile ("Glimmerkey").getChildFile ("tmp").replaceWithText ("x"));
        DragOutBench d;
        d.bench.addNote (60, 0.0, 1.0);
        d.bench.pressAt (d.onTile());
        d.bench.dragToPoint (d.onTile (40));
        d.bench.release();
        EXPECT_TRUE (d.dragged.empty());
        // Unlike a sketch with nothing to export, a failed write must be told to the user, because
        // the drag they began produces nothing.
        EXPECT_EQ (d.bench.state().panels.warning.title, "Could not write the MIDI file to drag");
        EXPECT_EQ (d.bench.sequence().noteCount(), 1);
    }
    platform::AppFolders::overrideRootForTesting ({});
}

} // namespace glimmerkey::test
