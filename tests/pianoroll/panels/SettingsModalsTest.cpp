// The roll's small settings modals as a user meets them: the playback settings (start bar, loop
// count, audition switch), Stretch MIDI to BPM, the MPE defaults, their number fields, and the
// time signature the grid menu and the host set.
#include "pianoroll/core/RollModalRecords.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "model/TimeSignature.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/TimeSignatures.h"
#include "pianoroll/menus/TimeSignatureMenu.h"
#include "pianoroll/panels/MpeDefaultsModal.h"
#include "pianoroll/panels/PlaybackSettingsModal.h"
#include "pianoroll/panels/RollNumberField.h"
#include "pianoroll/panels/StretchBpmModal.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "processor/BlockTimeline.h"
#include "processor/LocalPlayback.h"
#include "processor/ProcessorSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <cmath>

using namespace glimmerkey;
using test::RollBench;
namespace pr = glimmerkey::pianoroll;

namespace settingsmodals
{
/** A roll over a real processor whose settings.json lives in a folder of the test's own. */
struct ModalRoll : ::testing::Test
{
    test::TempFolder folder;
    // The process-wide instance, not a copy: what a test changes here stays changed for later
    // tests unless it is put back.
    prefs::Preferences& prefs = prefs::Preferences::instance();
    // Remembers the switch before the test touches it. Member initialisers run in the order of
    // declaration and before the constructor's body, so this is the value from before the folder
    // is redirected.
    bool audition = prefs.auditionWhilePlaying;
    std::unique_ptr<RollBench> bench;

    ModalRoll()
    {
        // Redirected before the roll and its processor are built, so that whatever they save goes
        // to the test's folder.
        platform::AppFolders::overrideRootForTesting (folder.get());
        bench = std::make_unique<RollBench> (RollBench::Options { 1000, 600, 1.0f, true });
    }
    ~ModalRoll() override
    {
        // The roll goes while the temporary root is in force; the switch is then restored in
        // memory, and the real root returns last.
        bench.reset();
        prefs.auditionWhilePlaying = audition;
        platform::AppFolders::overrideRootForTesting ({});
    }

    const pr::RollContext& context() { return bench->roll().context(); }
    processor::ProcessorSettings& settings() { return bench->processor()->processorSettings(); }
    void click (juce::Point<float> p)
    {
        bench->pressAt (p.roundToInt());
        bench->release();
    }
    /** The roll's child field of that name, or null. */
    juce::TextEditor* field (const juce::String& name)
    {
        // Looks at the roll's direct children only. A child of that name that is not a text editor
        // also gives null, through the cast.
        for (auto* child : bench->roll().getChildren())
            if (child->getName() == name)
                return dynamic_cast<juce::TextEditor*> (child);
        return nullptr;
    }
};

TEST (RollNumberField, ReadsLeadingDigitsWithOnePointAndNothingElse)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // Reading stops at the first character that does not fit: the second point in "1.5.2", the e
    // in "1e309" (so 1, not an overflow). A sign or a blank in front leaves no leading digits,
    // hence 0 for "-5" and " 7".
    const Case cases[] = { { "120", 120.0 }, { "120.50", 120.5 }, { "1.5.2", 1.5 }, { ".5", 0.5 }, { "", 0.0 },
                           { "abc", 0.0 },   { "12abc", 12.0 },   { "-5", 0.0 },     { "1e309", 1.0 }, { " 7", 0.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_DOUBLE_EQ (pr::numberfield::readNumber (c.text), c.value);
    }
    // 400 nines lie far beyond the largest double, about 1.8e308, yet the reader must not hand
    // infinity on to a tempo or a bar.
    EXPECT_TRUE (std::isfinite (pr::numberfield::readNumber (juce::String::repeatedString ("9", 400))));
    EXPECT_EQ (pr::numberfield::twoDecimals (120.0), "120.00");
}

TEST (RollNumberField, TakesOnlyDigitsAndThePointUpToItsLimitAndASecondShowOnlyReplacesTheText)
{
    juce::Component host;
    // The caller owns the field through this slot. An empty slot makes show create the editor; a
    // filled one makes it reuse what is there.
    std::unique_ptr<juce::TextEditor> slot;
    pr::numberfield::show (host, slot, "from", 120.0, {});
    ASSERT_NE (slot, nullptr);
    EXPECT_EQ (slot->getName(), "from");
    EXPECT_EQ (slot->getText(), "120.00");
    EXPECT_EQ (slot->getParentComponent(), &host);
    auto* first = slot.get();
    pr::numberfield::show (host, slot, "from", 96.5, {});
    // The same editor object, so opening again neither adds a second child to the host nor
    // replaces the field under the user.
    EXPECT_EQ (slot.get(), first);
    EXPECT_EQ (slot->getText(), "96.50");

    slot->setText ({}, juce::dontSendNotification);
    // Without the letters and the sign this is "12.345678". The limit of seven characters, the
    // point included, leaves "12.3456".
    slot->insertTextAtCaret ("1a2-b.3x45678");
    EXPECT_EQ (slot->getText(), "12.3456") << "letters and signs refused, the eighth character too";
    pr::numberfield::remove (slot);
    EXPECT_EQ (slot, nullptr);
    // Removing empties the slot and also takes the field off its host.
    EXPECT_EQ (host.getNumChildComponents(), 0);
}

TEST_F (ModalRoll, TheGearOpensPlaybackSettingsAndApplyKeepsOnlyValidValues)
{
    // Known values go in before opening, because open fills the fields from the settings. A loop
    // count of 0 means endless and is shown as the infinity sign.
    settings().loopStartBar.store (1.0);
    settings().loopCount.store (0.0);
    pr::playbacksettings::open (context());
    ASSERT_NE (field ("bar"), nullptr);
    ASSERT_NE (field ("loop"), nullptr);
    EXPECT_EQ (field ("bar")->getText(), "1.00");
    EXPECT_EQ (field ("loop")->getText(), juce::String::fromUTF8 ("\xe2\x88\x9e"));
    bench->render();
    EXPECT_TRUE (bench->paintReport().contains ("drawPlaybackSettingsModal"));
    const auto l = pr::playbacksettings::layOut (bench->geometry(), 0.0f);
    // The field is inset by one pixel on each side of the box painted by the modal. If the layout
    // changes, painting, hit-testing and the real child field have to move together.
    EXPECT_EQ (field ("bar")->getBounds(), l.startBox.reduced (1.0f).toNearestInt()) << "the field lies over its box";

    // An untouched "∞" stays endless; a start bar below 1 is ignored.
    field ("bar")->setText ("0.5");
    // Each field is judged by itself: 0.5 is refused for the bar, which keeps its 1, and the
    // infinity sign, which is no number, still gives 0.
    click (l.apply.getCentre());
    EXPECT_FALSE (isModalOpen (bench->state(), "playbackSettings"));
    EXPECT_EQ (field ("bar"), nullptr) << "the fields go with the modal";
    EXPECT_DOUBLE_EQ (settings().loopStartBar.load(), 1.0);
    EXPECT_DOUBLE_EQ (settings().loopCount.load(), 0.0);

    struct Case
    {
        const char* bar;
        const char* loop;
        double startBar, loopCount;
        const char* shownBar;
        const char* shownLoop;
    };
    // The cases build on each other: the empty bar of the third keeps the 3 stored by the second.
    // Whole loop counts are shown without decimals ("2"), others with two ("1.50").
    const Case cases[] = {
        { "1.25", "1.5", 1.25, 1.5, "1.25", "1.50" },
        { "3", "2", 3.0, 2.0, "3.00", "2" },
        { "", "", 3.0, 0.0, "3.00", "\xe2\x88\x9e" },  // an empty loop count plays endlessly
        { "2", "0.5", 2.0, 0.0, "2.00", "\xe2\x88\x9e" }, // below 1: endless too
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bar) + " / " + c.loop);
        pr::playbacksettings::open (context());
        field ("bar")->setText (c.bar);
        field ("loop")->setText (c.loop);
        click (l.apply.getCentre());
        EXPECT_DOUBLE_EQ (settings().loopStartBar.load(), c.startBar);
        EXPECT_DOUBLE_EQ (settings().loopCount.load(), c.loopCount);
        // Opened once more only to see how the stored values are shown, and closed again before
        // the next case.
        pr::playbacksettings::open (context());
        EXPECT_EQ (field ("bar")->getText(), c.shownBar);
        EXPECT_EQ (field ("loop")->getText(), juce::String::fromUTF8 (c.shownLoop));
        pr::playbacksettings::close (context(), false);
    }
}

TEST_F (ModalRoll, ACancelledOrAbandonedPlaybackEditKeepsTheValuesAndTheStartBarMovesTheSketch)
{
    settings().loopStartBar.store (1.0);
    settings().loopCount.store (0.0);
    const auto l = pr::playbacksettings::layOut (bench->geometry(), 0.0f);
    // Three ways out that must not apply anything: the Cancel button, the close button, and a
    // press at (5, 5), outside the panel.
    const juce::Point<float> elsewhere[] = { l.cancel.getCentre(), l.close.getCentre(), { 5.0f, 5.0f } };
    for (const auto at : elsewhere)
    {
        pr::playbacksettings::open (context());
        field ("bar")->setText ("4");
        field ("loop")->setText ("3");
        click (at);
        EXPECT_FALSE (isModalOpen (bench->state(), "playbackSettings"));
        EXPECT_DOUBLE_EQ (settings().loopStartBar.load(), 1.0);
        EXPECT_DOUBLE_EQ (settings().loopCount.load(), 0.0);
    }
    // A press inside the panel on nothing keeps it open.
    pr::playbacksettings::open (context());
    // Just below the title, in the middle, where no control lies: such a press may neither close
    // the modal nor fall through to the roll.
    click ({ l.panel.getCentreX(), l.title.getBottom() + 4.0f });
    EXPECT_TRUE (isModalOpen (bench->state(), "playbackSettings"));

    // 1.25 in 4/4 puts the sketch's first beat one beat after the host's bar 1.
    field ("bar")->setText ("1.25");
    click (l.apply.getCentre());
    // The part of the start bar beyond 1 is counted in bars of the time signature: (1.25 - 1) * 4
    // beats = 1 beat.
    EXPECT_DOUBLE_EQ (pr::barOffsetBeats (bench->state().time), 1.0);
}

TEST_F (ModalRoll, TheAuditionSwitchFlipsAndSavesAtOnceWithTheModalOpen)
{
    pr::playbacksettings::open (context());
    const auto l = pr::playbacksettings::layOut (bench->geometry(), 0.0f);
    const bool before = prefs.auditionWhilePlaying;
    // Unlike the two fields, the switch does not wait for Apply, so no further press follows
    // before the file is read.
    click (l.audition.getCentre());
    EXPECT_EQ (prefs.auditionWhilePlaying, ! before);
    EXPECT_TRUE (isModalOpen (bench->state(), "playbackSettings"));
    // The old value is passed as the default, so a key missing from the file fails the check just
    // as an unchanged one does.
    const auto saved = juce::JSON::parse (prefs::Preferences::settingsFile().loadFileAsString());
    EXPECT_EQ ((bool) saved.getProperty ("auditionWhilePlaying", before), ! before) << "written to settings.json";
}

TEST (PlaybackSettingsModal, OnAShortRollThePanelScrollsWithTheWheelAndNeverAboveItsTop)
{
    // At 300 px high the card does not fit. It is shown from 10 px below the top, and scrolled to
    // the end its bottom lies 10 px above the foot, at 290.
    RollBench bench ({ 800, 300 });
    pr::playbacksettings::open (bench.roll().context());
    auto l = pr::playbacksettings::layOut (bench.geometry(), bench.state().panels.modalOffset);
    ASSERT_TRUE (l.scrollable);
    EXPECT_FLOAT_EQ (l.panel.getY(), 10.0f);
    const juce::Point<int> over { 400, 150 };
    bench.input().wheel (over, 0.0f, 0.5f); // towards the top: nothing to scroll
    EXPECT_FLOAT_EQ (bench.state().panels.modalOffset, 0.0f);
    // More turns than the card needs, to push against the lower end.
    for (int i = 0; i < 10; ++i)
        bench.input().wheel (over, 0.0f, -1.0f);
    l = pr::playbacksettings::layOut (bench.geometry(), bench.state().panels.modalOffset);
    EXPECT_FLOAT_EQ (bench.state().panels.modalOffset, l.maxScroll) << "held at the bottom of the card";
    EXPECT_FLOAT_EQ (l.panel.getBottom(), 290.0f);
    bench.input().wheel (over, 0.0f, 0.5f);
    // Half a wheel step is 30 px. Had the surplus turns been added up past the end, this one would
    // still leave the offset at maxScroll.
    EXPECT_FLOAT_EQ (bench.state().panels.modalOffset, l.maxScroll - 30.0f) << "and the way back starts at once";
}

TEST (StretchBpmModal, TheButtonsHandTheTempoPairOnOrRefuseTempoesOfOneOrLess)
{
    RollBench bench ({ 1000, 600 });
    const auto& context = bench.roll().context();
    struct Call
    {
        double recorded, performed;
        bool setBpm;
    };
    std::vector<Call> calls;
    // Stands in for the real stretch and notes what it is handed, so a missing call and a wrong
    // tempo pair can be told apart.
    const auto stretch = [&calls] (double r, double p, bool s) { calls.push_back ({ r, p, s }); };
    // The roll keeps its size throughout the test, so one layout serves every opening.
    const auto l = pr::stretchbpm::layOut (bench.geometry());
    // The state is kept in the roll's registry and outlives each opening. Its two fields are only
    // there while the modal is open, so they must be read again through st after every open.
    auto& st = bench.roll().registries().folderStates.get<pr::StretchBpmState>();
    const auto click = [&bench] (juce::Point<float> p) {
        bench.pressAt (p.roundToInt());
        bench.release();
    };

    // One tempo fills both fields; pressing Stretch without an edit therefore hands on 120 to 120.
    pr::stretchbpm::open (context, 120.0, stretch);
    ASSERT_NE (st.recordedField, nullptr);
    EXPECT_EQ (st.recordedField->getText(), "120.00");
    EXPECT_EQ (st.performedField->getText(), "120.00");
    bench.render();
    EXPECT_TRUE (bench.paintReport().contains ("drawStretchBpmModal"));
    click (l.stretch.getCentre());
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_DOUBLE_EQ (calls[0].recorded, 120.0);
    EXPECT_DOUBLE_EQ (calls[0].performed, 120.0);
    EXPECT_FALSE (calls[0].setBpm);
    EXPECT_FALSE (isModalOpen (bench.state(), "stretchBpm"));
    EXPECT_EQ (st.recordedField, nullptr);

    pr::stretchbpm::open (context, 100.0); // the stretch installed before stays
    st.recordedField->setText ("60");
    st.performedField->setText ("120");
    click (l.stretchAndSet.getCentre());
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_DOUBLE_EQ (calls[1].recorded, 60.0);
    EXPECT_DOUBLE_EQ (calls[1].performed, 120.0);
    EXPECT_TRUE (calls[1].setBpm);

    // The limit itself is refused: 1 is not above 1. Empty text and a lone point hold no number.
    // The recorded tempo stays at a valid 120, so one bad field is enough to refuse the pair.
    for (const char* bad : { "", "1", "0.99", "." })
    {
        SCOPED_TRACE (bad);
        pr::stretchbpm::open (context, 120.0);
        st.performedField->setText (bad);
        click (l.stretch.getCentre());
        EXPECT_EQ (calls.size(), 2u);
        EXPECT_EQ (bench.toast(), "Stretch needs two tempos above 1 BPM");
        EXPECT_FALSE (isModalOpen (bench.state(), "stretchBpm")) << "closed after the toast too";
    }
    // Cancel, the close button and a press outside: the edited 90 is dropped, and the number of
    // calls stays at 2.
    for (const auto at : { l.cancel.getCentre(), l.close.getCentre(), juce::Point<float> { 5.0f, 5.0f } })
    {
        pr::stretchbpm::open (context, 120.0);
        st.recordedField->setText ("90");
        click (at);
        EXPECT_EQ (calls.size(), 2u);
        EXPECT_FALSE (isModalOpen (bench.state(), "stretchBpm"));
    }
    // An empty function would throw when called, so the buttons have to test it first.
    st.stretch = nullptr;
    pr::stretchbpm::open (context, 120.0);
    click (l.stretch.getCentre());
    EXPECT_FALSE (isModalOpen (bench.state(), "stretchBpm")) << "without a stretch the buttons only close it";
}

TEST (StretchBpmModal, OnARollSmallerThanItselfItIsShownSmallerWholeAndCentred)
{
    RollBench bench ({ 300, 200 });
    const auto l = pr::stretchbpm::layOut (bench.geometry());
    EXPECT_TRUE (juce::Rectangle<float> (0.0f, 0.0f, 300.0f, 200.0f).contains (l.panel)) << l.panel.toString();
    // The full size is 360 x 300, and the height is the tighter side here: 200 / 300 is about 0.67
    // against 300 / 360, about 0.83. One factor for both sides keeps the shape.
    EXPECT_NEAR (l.panel.getWidth() / l.panel.getHeight(), 360.0 / 300.0, 0.01) << "its own shape, smaller";
    EXPECT_NEAR (l.panel.getCentreX(), 150.0f, 1.0f);
    EXPECT_NEAR (l.panel.getCentreY(), 100.0f, 1.0f);
    EXPECT_TRUE (l.panel.contains (l.cancel) && l.panel.contains (l.stretch) && l.panel.contains (l.stretchAndSet));
    // The unscaled panel is centred too, so it sticks out evenly: (300 - 360) / 2 = -30 and (200 -
    // 300) / 2 = -50.
    EXPECT_EQ (pr::stretchbpm::designLayout (bench.geometry()).panel, juce::Rectangle<float> (-30.0f, -50.0f, 360.0f, 300.0f))
        << "laid out at its own size, then scaled";
}

TEST (MpeDefaultsModal, ManualSlidersSetTheNewNotesExpressionAndAutoShowsTheLastEdited)
{
    RollBench bench ({ 1000, 600 });
    const auto& context = bench.roll().context();
    // A reference into the roll's state, so it shows each change the presses below make.
    auto& e = bench.state().look.newNoteExpression;
    EXPECT_EQ (pr::mpedefaults::menuEntryText (bench.state()), "MPE Defaults  (Auto)");
    pr::mpedefaults::open (context);
    bench.render();
    EXPECT_TRUE (bench.paintReport().contains ("drawMpeDefaultsModal"));
    const auto l = pr::mpedefaults::layOut (bench.geometry());
    const auto track = l.tracks[1];

    // The left edge stands for 0, so a slider that did react would no longer be at its starting
    // 0.5.
    bench.pressAt ({ (int) track.getX(), (int) track.getCentreY() });
    bench.release();
    EXPECT_DOUBLE_EQ (e.fixed[1], 0.5) << "in Auto a slider does not react";

    bench.pressAt (l.manualSegment.getCentre().roundToInt());
    bench.release();
    EXPECT_EQ (e.mode, 1);
    EXPECT_EQ (pr::mpedefaults::menuEntryText (bench.state()), "MPE Defaults  (Manual)");
    bench.pressAt ({ (int) track.getX(), (int) track.getCentreY() });
    bench.release();
    // The same spot as before; only the mode differs.
    EXPECT_DOUBLE_EQ (e.fixed[1], 0.0) << "the track's left edge is 0%";
    {
        // The painted rows lie where the layout hit-tests them: the thumb on the pressed spot.
        const auto image = bench.render();
        // With the value at 0 the thumb sits at the track's left end. One pixel further in, on its
        // middle line, the picture must be white.
        const auto thumb = image.getPixelAt ((int) track.getX() + 1, (int) track.getCentreY());
        EXPECT_EQ (thumb, juce::Colours::white) << thumb.toDisplayString (true);
        // An empty variable counts as unset here. Rewinding and truncating replace an earlier
        // picture, since the stream starts at the end of an existing file.
        if (const char* folder = std::getenv ("GK_SCREENSHOTS"); folder != nullptr && *folder != 0)
            if (juce::FileOutputStream out (juce::File (juce::String (folder)).getChildFile ("mpe-defaults-modal.png")); out.openedOk())
            {
                out.setPosition (0);
                out.truncate();
                juce::PNGImageFormat().writeImageToStream (image, out);
            }
    }
    // Pressed one pixel inside the row's upper edge, so the row around the track takes the press
    // too. The pointer then leaves to the right and at another height; the value is held at 1 and
    // the slider between stays at 0.
    bench.pressAt ({ (int) track.getCentreX(), (int) l.sliders[2].getY() + 1 });
    bench.dragToPoint ({ (int) l.panel.getRight() + 80, (int) track.getCentreY() + 100 });
    bench.release();
    EXPECT_DOUBLE_EQ (e.fixed[2], 1.0) << "the drag follows the pressed slider past the track's end";
    EXPECT_DOUBLE_EQ (e.fixed[1], 0.0);
    bench.pressAt (l.autoSegment.getCentre().roundToInt());
    // fixed[2] belongs to the slider dragged last. If that drag were still alive, reaching the
    // left edge of the tracks would take it from 1 to 0.
    bench.dragToPoint ({ (int) track.getX(), (int) track.getCentreY() });
    bench.release();
    EXPECT_DOUBLE_EQ (e.fixed[2], 1.0) << "a press on Auto starts no slider drag";
    EXPECT_EQ (e.mode, 0);

    // Escape has no handler of the modal's own: it closes it as the topmost modal.
    EXPECT_TRUE (bench.typeKey ("Escape"));
    EXPECT_FALSE (isModalOpen (bench.state(), "mpeDefaults")) << "Escape left it open";
    pr::mpedefaults::open (context);
    // Two pixels below the hint lies bare panel: the press is taken but does nothing.
    bench.pressAt ({ (int) l.panel.getCentreX(), (int) l.hint.getBottom() + 2 });
    bench.release();
    EXPECT_TRUE (isModalOpen (bench.state(), "mpeDefaults"));
    bench.pressAt (l.close.getCentre().roundToInt());
    bench.release();
    EXPECT_FALSE (isModalOpen (bench.state(), "mpeDefaults"));
    pr::mpedefaults::open (context);
    bench.pressAt ({ 3, 3 });
    bench.release();
    EXPECT_FALSE (isModalOpen (bench.state(), "mpeDefaults")) << "a press outside closes it";

    // A note drawn afterwards starts with the Manual values.
    e.mode = 1;
    // The first of the three fixed values is the pressure, as the new note's pressure at its start
    // shows.
    e.fixed[0] = 0.25;
    bench.pressOnGrid (8.0, 64.0);
    bench.release();
    ASSERT_EQ (bench.sequence().copyNotes().size(), 1u);
    EXPECT_NEAR (bench.sequence().copyNotes()[0].pressureAt (0.0), 0.25, 1e-6);
}

TEST (MpeDefaultsModal, OnANarrowRollThePanelIsShownSmallerFourPixelsIn)
{
    RollBench bench ({ 200, 300 });
    const auto l = pr::mpedefaults::layOut (bench.geometry());
    // The panel keeps 4 px on each side, 192 px in all. Laid out at 340 px or more, it is drawn at
    // no more than about 0.56 of its size.
    EXPECT_NEAR (l.panel.getX(), 4.0f, 1e-3);
    EXPECT_NEAR (l.panel.getRight(), 196.0f, 1e-3);
    EXPECT_TRUE (l.panel.contains (l.close)) << "its close button with it";
    EXPECT_GE (pr::mpedefaults::designLayout (bench.geometry()).panel.getWidth(), 340.0f) << "laid out at its own width, then scaled";
}

TEST_F (ModalRoll, TimeSignaturesRefuseBadValuesAndWaitForPlaybackToStop)
{
    const auto& c = context();
    auto* p = bench->processor();
    // The processor hands out its transport as read-only. The cast lets the test write the atomics
    // that stand for what the host reports.
    auto& host = const_cast<processor::HostTransportReader&> (p->hostTransport());
    // One lower number that is not a power of two, then an upper number that is too large, and one
    // of zero.
    for (const auto sig : { model::packTimeSignature (4, 3), model::packTimeSignature (33, 4), model::packTimeSignature (0, 4) })
        EXPECT_FALSE (pr::applyTimeSignature (c, sig, false));
    EXPECT_TRUE (bench->toast().isEmpty()) << "refused without a word";

    // Following is switched on first, so that the choice below has something to end.
    settings().timeSigFollowHost.store (true);
    ASSERT_TRUE (pr::timesignaturemenu::choose (c, pr::timesignaturemenu::firstSignatureItem + 9)); // 7/8
    EXPECT_EQ (bench->state().time.numerator, 7);
    EXPECT_EQ (bench->state().time.denominator, 8);
    EXPECT_EQ (p->timeSignature(), std::make_pair (7, 8));
    EXPECT_FALSE (settings().timeSigFollowHost.load()) << "a user's choice ends following";
    EXPECT_EQ (pr::timesignaturemenu::title (c), "Time Signature  (7/8)");

    // Auto while playing: the host's 3/4 waits, with the toast, until the timer sees the stop.
    host.hostTimeSignature.store ((std::int32_t) model::packTimeSignature (3, 4));
    host.hostPlaying.store (true);
    auto items = pr::timesignaturemenu::build (c);
    juce::PopupMenu::MenuItemIterator it (items);
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.getItem().text, "Auto (follow host)  -  host is 3/4");
    // The entry names the host's signature even while it is not followed; the tick stands for
    // following, which the 7/8 choice ended.
    EXPECT_FALSE (it.getItem().isTicked);
    pr::timesignaturemenu::choose (c, pr::timesignaturemenu::followHostItem);
    // The wish to follow is stored at once; only the change of the signature waits.
    EXPECT_TRUE (settings().timeSigFollowHost.load());
    EXPECT_EQ (bench->toast(), "Host changed to 3/4 - applies when playback stops.");
    EXPECT_EQ (bench->state().time.numerator, 7);
    // The timer runs with the host still playing, and the 7 must stay.
    bench->tick();
    EXPECT_EQ (bench->state().time.numerator, 7);
    host.hostPlaying.store (false);
    // This tick sees the stop and brings in the waiting 3/4.
    bench->tick();
    EXPECT_EQ (bench->state().time.numerator, 3);
    EXPECT_EQ (bench->state().time.denominator, 4);

    // A user's choice while a preview plays is refused and not applied later by itself.
    settings().timeSigFollowHost.store (false);
    // The host is stopped here, so the preview alone has to count as playback.
    p->previewState().active.store (true);
    EXPECT_FALSE (pr::applyTimeSignature (c, model::packTimeSignature (5, 4), false));
    EXPECT_EQ (bench->toast(), "Time signature applies when playback stops.");
    p->previewState().active.store (false);
    // The tick that applied the host's waiting signature above must find nothing waiting now: a
    // refused choice is dropped, so 5/4 does not turn up later.
    bench->tick();
    EXPECT_EQ (bench->state().time.numerator, 3);
    // Asking for what already holds counts as success, so a caller need not compare first.
    EXPECT_TRUE (pr::applyTimeSignature (c, model::packTimeSignature (3, 4), false)) << "the signature in force";
}
} // namespace settingsmodals
