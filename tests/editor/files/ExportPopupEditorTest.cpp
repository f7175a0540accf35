// The File menu's Export... in the whole window: the roll's Export popup opens, and its buttons
// reach the window's MIDI export (a file a MIDI reader reads back), audio export and Save As.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderMenus.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/panels/ExportMidiChoices.h"
#include "pianoroll/panels/ExportPopup.h"
#include "prefs/Preferences.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

TEST (ExportPopupInTheWindow, ExportToFileWritesTheChosenFormatThroughTheSaveDialog)
{
    test::EditorBench bench;
    auto& prefs = prefs::Preferences::instance();
    // Preferences are one shared object, so both values are kept here and put back in the last
    // lines; other tests in the same process would otherwise start from the zeros set below.
    const int format = prefs.exportMidiFormat, range = prefs.exportMidiRange;
    prefs.exportMidiFormat = 0;
    prefs.exportMidiRange = 0;
    model::NoteData n;
    n.noteNumber = 60;
    n.startBeat = 1.0;
    n.lengthBeats = 2.0;
    auto& seq = bench.processor().getMainSequence();
    seq.addNote (n);
    // The second note differs in pitch alone, so both run from beat 1 to beat 3 and the file has
    // to hold two note-ons.
    n.noteNumber = 67;
    seq.addNote (n);

    auto& roll = bench.views().roll;
    bench.parts().menus.handleFileMenuResult (23);
    ASSERT_TRUE (isModalOpen (roll.state, "export"));
    const auto target = bench.folder().getChildFile ("take.mid");
    // The answer has to be in place before the click, because the dialog and the export both run
    // inside it and the file is checked straight afterwards.
    bench.choosers().answer = target;
    auto& popup = roll.registries().folderStates.get<pianoroll::ExportPopupState>();
    popup.tab = 0;
    // The click point comes from the popup's own layout function, so the test follows the button
    // when the layout changes.
    const auto l = pianoroll::exportpopup::layOut (roll.surface().geometry(), 0, 0, true);
    const auto at = l.action.getCentre().roundToInt();
    test::ComponentBench (roll).click (at);
    EXPECT_FALSE (isModalOpen (roll.state, "export"));
    EXPECT_EQ (bench.choosers().lastRequest.title, "Export MIDI File (Notes only)");
    ASSERT_TRUE (target.existsAsFile());
    juce::FileInputStream in (target);
    juce::MidiFile midi;
    ASSERT_TRUE (midi.readFrom (in));
    // Note-ons are summed over the tracks, so it does not matter how the notes are spread; JUCE's
    // isNoteOn() leaves out velocity 0, so a release written that way is not counted.
    int noteOns = 0;
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (const auto* e : *midi.getTrack (t))
            noteOns += e->message.isNoteOn() ? 1 : 0;
    EXPECT_EQ (noteOns, 2);

    // Save Sketch... reaches the window's Save As.
    pianoroll::exportpopup::open (roll.context(), 2);
    // An empty file stands for a cancelled dialog: the request is still recorded, which is enough
    // to see which dialog was reached.
    bench.choosers().answer = juce::File();
    popup.saveSketchAs();
    EXPECT_EQ (bench.choosers().lastRequest.title, "Save Sketch");
    // Audio export is checked for being connected, without running it.
    EXPECT_TRUE (popup.exportAudio);
    prefs.exportMidiFormat = format;
    prefs.exportMidiRange = range;
}
