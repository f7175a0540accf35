// The Export popup over the roll as a user meets it: its tabs, the MIDI options it saves, the
// ranges it refuses, the handlers its buttons call, and the file a drag out of it carries.
#include "pianoroll/core/RollModalRecords.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "files/midi/MidiExportFile.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/panels/ExportMidiChoices.h"
#include "pianoroll/panels/ExportPopup.h"
#include "pianoroll/transfer/MidiExportService.h"
#include "pianoroll/transfer/TransferState.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "processor/ProcessorSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace exportpopuptest
{
// Adds up the note-ons over all tracks. A file that cannot be opened or parsed gives -1, so a
// failed read cannot pass for an export with no notes, which gives 0. JUCE's isNoteOn() leaves out
// note-ons of velocity 0, so those count as note ends.
int noteOnsIn (const juce::File& file)
{
    juce::FileInputStream in (file);
    juce::MidiFile midi;
    if (! in.openedOk() || ! midi.readFrom (in))
        return -1;
    int count = 0;
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (const auto* event : *midi.getTrack (t))
            count += event->message.isNoteOn() ? 1 : 0;
    return count;
}

// Runs the popup inside a real roll, with the app folder moved to a temporary one, the export
// preferences set to known values, and each handler replaced by one that records its call. The
// tests press through the bench and then read those records, the preferences and the popup state.
struct ExportPopup : ::testing::Test
{
    test::TempFolder folder;
    prefs::Preferences& prefs = prefs::Preferences::instance();
    // Copies just the settings values out of the shared Preferences object. The destructor assigns
    // them back, so what a test changes does not reach the tests after it.
    prefs::SettingsValues saved = prefs;
    // Held by pointer because it has to be built inside the constructor body, after the folder
    // override and the preferences are in place. A plain member would be built before either of
    // them.
    std::unique_ptr<RollBench> bench;
    std::vector<files::MidiExportOptions> midiExports;
    int audioExports = 0, sketchSaves = 0;
    std::vector<juce::File> dragged;

    ExportPopup()
    {
        platform::AppFolders::overrideRootForTesting (folder.get());
        // -1 leaves the format automatic: effectiveFormat() then derives it from the processor's
        // output settings. Pressing a format chip replaces it with that chip's index.
        prefs.exportMidiFormat = -1;
        prefs.exportMidiRange = 0;
        prefs.exportBendRange = 48;
        prefs.exportIncludePressure = prefs.exportIncludeSlide = prefs.exportIncludePan = true;
        prefs.exportOneTrackPerChannel = false;
        bench = std::make_unique<RollBench> (RollBench::Options { 1000, 700, 1.0f, true });
        auto& st = popup();
        st.exportMidi = [this] (const files::MidiExportOptions& o) { midiExports.push_back (o); };
        st.exportAudio = [this] { ++audioExports; };
        st.saveSketchAs = [this] { ++sketchSaves; };
        // Stands in for the system drag: it notes the file and reports the drag as finished at
        // once, so a later press can start another.
        bench->roll().registries().folderStates.get<pianoroll::TransferState>().startExternalDrag =
            [this] (const juce::File& f, juce::Component*, std::function<void()> done) {
                dragged.push_back (f);
                if (done)
                    done();
            };
    }
    ~ExportPopup() override
    {
        // The roll goes first, since its handlers point into this fixture and it was built on
        // these preferences and this folder. The folder override is lifted last, while the
        // temporary folder itself still exists as a member.
        bench.reset();
        static_cast<prefs::SettingsValues&> (prefs) = saved;
        platform::AppFolders::overrideRootForTesting ({});
    }

    pr::ExportPopupState& popup() { return bench->roll().registries().folderStates.get<pr::ExportPopupState>(); }
    const pr::RollContext& context() { return bench->roll().context(); }
    bool isOpen() { return isModalOpen (bench->state(), "export"); }
    // Computed afresh from the current tab and format at each call. A layout kept in a variable
    // shows where things were when it was taken, which some tests use on purpose to press where a
    // control has been.
    pr::ExportPopupLayout layout()
    {
        const int format = pr::exportchoices::effectiveFormat (&prefs, bench->processor());
        return pr::exportpopup::layOut (bench->geometry(), popup().tab, format, true);
    }
    void click (juce::Point<float> p)
    {
        bench->pressAt (p.roundToInt());
        bench->release();
    }
    processor::ProcessorSettings& settings() { return bench->processor()->processorSettings(); }
};

// The stored format stays -1 through the cases, so the format comes from the output settings
// alone. The first and third cases share output mode 0 and differ in the multi-channel flag, which
// moves the result from 3 to 4.
TEST_F (ExportPopup, AutomaticFormatFollowsTheOutputAndShowsOnlyItsOptions)
{
    struct Case
    {
        const char* name;
        int outputMode;
        bool multiChannel;
        int format;
        bool bend, checks;
    };
    const Case cases[] = {
        { "MPE output", 0, false, 3, true, true },
        { "pitch-wheel output", 1, false, 2, true, false },
        { "multi-channel output", 0, true, 4, true, true },
    };
    pr::exportpopup::open (context(), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        settings().midiOutputMode.store (c.outputMode);
        settings().multiChannelOut.store (c.multiChannel);
        const auto l = layout();
        EXPECT_EQ (l.format, c.format);
        EXPECT_EQ (! l.minus.isEmpty(), c.bend);
        EXPECT_EQ (! l.checks[0].isEmpty(), c.checks);
        EXPECT_EQ (! l.rotationNote.isEmpty(), c.format == 4);
        bench->render();
        EXPECT_TRUE (bench->paintReport().contains ("drawExportModal"));
    }
    // Back to the first case's output, format 3, so the layout taken next holds both the bend
    // buttons and the checks. With empty rectangles there, the presses further down would not test
    // the hidden controls' places.
    settings().multiChannelOut.store (false);
    settings().midiOutputMode.store (0);

    // "Notes only" hides the bend range and the checks: where they were, a press does nothing.
    const auto before = layout();
    click (before.formats[0].getCentre());
    EXPECT_EQ (prefs.exportMidiFormat, 0);
    EXPECT_TRUE (layout().minus.isEmpty());
    // A minus press that still worked would leave the range at 47, and a check that still worked
    // would turn pressure off.
    click (before.minus.getCentre());
    click (before.checks[0].getCentre());
    EXPECT_EQ (prefs.exportBendRange, 48);
    EXPECT_TRUE (prefs.exportIncludePressure);
    EXPECT_TRUE (isOpen());
}

TEST_F (ExportPopup, OptionsAreSavedAtOnceAndTheBendRangeStaysWithinOneToNinetySix)
{
    pr::exportpopup::open (context(), 0);
    click (layout().formats[3].getCentre()); // MPE: every option shows
    const auto l = layout();
    // Each press flips one option. The first three start on and end off; the fourth, one track per
    // channel, starts off and ends on.
    for (int i = 0; i < 4; ++i)
        click (l.checks[(size_t) i].getCentre());
    EXPECT_FALSE (prefs.exportIncludePressure);
    EXPECT_FALSE (prefs.exportIncludeSlide);
    EXPECT_FALSE (prefs.exportIncludePan);
    EXPECT_TRUE (prefs.exportOneTrackPerChannel);
    // Both rows press past the limit: 2 goes to 1 and stays there for two more presses, 95 goes to
    // 96 and stays.
    for (const auto& [start, presses, button, expected] : { std::tuple { 2, 3, &l.minus, 1 }, std::tuple { 95, 3, &l.plus, 96 } })
    {
        prefs.exportBendRange = start;
        for (int i = 0; i < presses; ++i)
            click (button->getCentre());
        EXPECT_EQ (prefs.exportBendRange, expected);
    }
    // Reads the settings back from disk while the popup is still open, which shows that no closing
    // step is needed to save them. The fallback values differ from the expected ones, so a missing
    // property fails too.
    const auto file = juce::JSON::parse (prefs::Preferences::settingsFile().loadFileAsString());
    EXPECT_EQ ((int) file.getProperty ("exportBendRange", 0), 96);
    EXPECT_EQ ((int) file.getProperty ("exportMidiFormat", -1), 3);
    EXPECT_TRUE ((bool) file.getProperty ("exportOneTrackPerChannel", false));

    // Escape closes it and changes nothing.
    EXPECT_TRUE (bench->typeKey ("Escape"));
    EXPECT_FALSE (isOpen());
    EXPECT_EQ (prefs.exportBendRange, 96);
}

TEST_F (ExportPopup, RangesWithNothingToExportAreRefusedWithTheirHint)
{
    // Two notes, of which just this one gets selected later, so the count in the exported file
    // tells the ranges apart: 1 for Selection, 2 for All.
    const int a = bench->addNote (60, 0.0, 1.0);
    const int b = bench->addNote (64, 8.0, 1.0);
    pr::exportpopup::open (context(), 0);
    const auto l = layout();
    struct Case
    {
        int chip;
        const char* hint;
    };
    // There is no loop, no selection and no song playback here, so each chip lacks what it needs.
    // A refused press leaves the stored range at 0 and puts its reason in the hint.
    for (const Case c : { Case { 1, "Set a loop first (drag on the ruler)" }, Case { 2, "Select some notes first" },
                          Case { 3, "Song needs the Playlist driving playback" } })
    {
        SCOPED_TRACE (c.hint);
        click (l.ranges[(size_t) c.chip].getCentre());
        EXPECT_EQ (prefs.exportMidiRange, 0);
        EXPECT_EQ (popup().hint, c.hint);
    }
    // With a note selected, Selection is chosen; once nothing is selected it shows All and
    // exports everything, and the stored choice stays.
    bench->state().selection.notes.insert (b);
    click (l.ranges[2].getCentre());
    EXPECT_EQ (prefs.exportMidiRange, 2);
    EXPECT_EQ (pr::exportchoices::effectiveRange (context()), 2);
    const auto selected = pr::midiexport::writeMidiExportFile (context());
    EXPECT_EQ (noteOnsIn (selected), 1);
    // The fall back to All is worked out on each call and not written to the preferences: the
    // effective range becomes 0 while the stored one remains 2.
    bench->state().selection.clear();
    EXPECT_EQ (pr::exportchoices::effectiveRange (context()), 0);
    EXPECT_EQ (prefs.exportMidiRange, 2);
    EXPECT_EQ (noteOnsIn (pr::midiexport::writeMidiExportFile (context())), 2);
    (void) a;
}

TEST_F (ExportPopup, ButtonsCloseThenCallTheirHandlersAndAudioWaitsForAnInstrument)
{
    bench->addNote (60, 0.0, 1.0);
    // An explicit format, so the options handed to the handler must carry 4 whatever the
    // processor's output is set to.
    prefs.exportMidiFormat = 4;
    pr::exportpopup::open (context(), 0);
    click (layout().action.getCentre());
    EXPECT_FALSE (isOpen());
    ASSERT_EQ (midiExports.size(), 1u);
    EXPECT_EQ (midiExports[0].format, 4);
    EXPECT_EQ (midiExports[0].firstChannel, settings().multiChLo.load());

    // The file the handler writes carries the note, as a MIDI reader sees it.
    const auto target = folder / "export.mid";
    ASSERT_TRUE (files::MidiExportFile::write (target, bench->sequence().copyNotes(), {}, midiExports[0]));
    EXPECT_EQ (noteOnsIn (target), 1);

    pr::exportpopup::open (context());
    EXPECT_EQ (popup().tab, 0) << "the last tab";
    click (layout().tabs[1].getCentre());
    EXPECT_EQ (popup().tab, 1);
    EXPECT_EQ (layout().card.getHeight(), 430.0f) << "the Audio card is shorter";
    // Mode 0 stands for no instrument, and mode 1 further down brings one back. The popup stays
    // open between the two, so it has to follow the change by itself.
    bench->processor()->setInstrumentMode (0);
    // The warning box says why, in amber, where the card is plain with an instrument.
    const auto warningPixel = [this] {
        // Renders anew at each call and samples a fixed spot 30 pixels in from the card's left and
        // 170 down from its top, well within the 430 pixel card. The same spot is amber with the
        // warning and plain without it.
        const auto card = layout().card;
        return bench->render().getPixelAt ((int) card.getX() + 30, (int) card.getY() + 84 + 56 + 30);
    };
    const auto warned = warningPixel();
    EXPECT_GT (warned.getFloatRed(), warned.getFloatBlue() + 0.1f);
    click (layout().action.getCentre());
    EXPECT_TRUE (isOpen()) << "no instrument: Export Audio stays inert";
    EXPECT_EQ (audioExports, 0);
    bench->processor()->setInstrumentMode (1);
    const auto plain = warningPixel();
    EXPECT_LT (plain.getFloatRed(), plain.getFloatBlue() + 0.1f);
    click (layout().action.getCentre());
    EXPECT_FALSE (isOpen());
    EXPECT_EQ (audioExports, 1);

    pr::exportpopup::open (context(), 2);
    click (layout().action.getCentre());
    EXPECT_EQ (sketchSaves, 1);
    EXPECT_FALSE (isOpen());

    // Unbound handlers are skipped; the popup still closes.
    popup().saveSketchAs = nullptr;
    pr::exportpopup::open (context(), 2);
    click (layout().action.getCentre());
    EXPECT_FALSE (isOpen());
}

TEST_F (ExportPopup, PressesOutsideOrOnItsEdgesCloseItAndTheStripStartsOneDragPerPress)
{
    pr::exportpopup::open (context(), 0);
    const auto card = layout().card;
    // The four points are worked out once, before the first press, while the popup is open. The
    // first two lie exactly on the card's right and bottom edges, which count as outside. Each
    // round opens the popup again so that the next press has something to close.
    for (const auto at : { juce::Point<float> (card.getRight(), card.getCentreY()), juce::Point<float> (card.getCentreX(), card.getBottom()),
                           layout().close.getCentre(), layout().cancel.getCentre() })
    {
        click (at);
        EXPECT_FALSE (isOpen());
        pr::exportpopup::open (context(), 0);
    }
    click ({ card.getX() + 300.0f, card.getY() + 20.0f }); // inside, on nothing
    EXPECT_TRUE (isOpen());

    // Nothing to export: no file and no drag.
    const auto strip = layout().strip;
    bench->pressAt (strip.getCentre().roundToInt());
    // 40 pixels is well past the 5 pixel threshold, so the lack of notes is what holds the drag
    // back.
    bench->dragToPoint (strip.getCentre().translated (40.0f, 0.0f).roundToInt());
    bench->release();
    EXPECT_TRUE (dragged.empty());
    EXPECT_TRUE (isOpen());

    bench->addNote (62, 1.0, 2.0);
    bench->pressAt (strip.getCentre().roundToInt());
    bench->dragToPoint (strip.getCentre().translated (3.0f, 0.0f).roundToInt(), juce::ModifierKeys::leftButtonModifier, 1);
    EXPECT_TRUE (dragged.empty()) << "not past 5 px yet";
    // The same press goes on: the first move stopped at 3 pixels, and this one passes the
    // threshold. The release after it must not add a second drag.
    bench->dragToPoint (strip.getCentre().translated (60.0f, -20.0f).roundToInt());
    bench->release();
    ASSERT_EQ (dragged.size(), 1u);
    EXPECT_EQ (noteOnsIn (dragged[0]), 1);
    EXPECT_TRUE (isOpen());
}
} // namespace exportpopuptest
