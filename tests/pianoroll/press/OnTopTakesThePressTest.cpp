// What is drawn on top takes the press: a card or dialog over the roll keeps every press on it
// from the controls drawn under it (the selection's LFO and Chop buttons, its warp hint).
#include "dialogs/chop/ChopDialog.h"
#include "dialogs/lfo/LFODialog.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/notedesign/NoteDesignActions.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/notes/SelectionBoxPainting.h"
#include "pianoroll/notes/SelectionButtons.h"
#include "pianoroll/notes/WarpHint.h"
#include "pianoroll/scan/ScanAudioCard.h"
#include "pianoroll/scan/ScanAudioCardState.h"
#include "pianoroll/scan/ScanRollFixture.h"
#include "pianoroll/stamps/SaveStampDialog.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "pianoroll/transform/FreeTransformState.h"
#include "pianoroll/transform/TransformStates.h"
#include "prefs/Preferences.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace glimmerkey;
namespace pr = glimmerkey::pianoroll;

namespace ontop
{
/** A roll whose selection (two notes, Select tool) stands where a card will cover it, with the
    controls drawn beside the selection box noted before anything covers them. */
struct CoveredSelection : test::ScanRoll
{
    test::TempFolder stamps;
    pr::selectionButtons::Boxes buttons;
    pr::warpHint::Boxes warp;

    CoveredSelection() : test::ScanRoll ({ 1000, 600 })
    {
        pr::StampLibrary::setUserFolderForTesting (stamps / "Stamps");
        // The warp hint is one of the covered controls: a test before this one may have closed it.
        bench.roll().context().services.preferences->warpHintDismissed = false;
        bench.showAround (0.0, 62.0);
    }
    ~CoveredSelection() { pr::StampLibrary::setUserFolderForTesting ({}); }

    /** Puts the selection's box with its left edge at x and its middle near y. */
    void selectAround (float x, float y)
    {
        const auto g = bench.geometry();
        double pitch = 60.0;
        for (double p = 30.0; p < 100.0; p += 1.0)
            if (std::abs ((float) bench.pointAt (0.0, p).y - y) < std::abs ((float) bench.pointAt (0.0, pitch).y - y))
                pitch = p;
        const double beat = g.xToBeat (x);
        bench.addNote ((int) pitch, beat, 1.0);
        bench.addNote ((int) pitch + 2, beat + 0.5, 1.0);
        bench.state().tool.tool = pr::toolSelect;
        bench.typeKey ("Ctrl+A");
        bench.tick();
        bench.paintReport();
        const auto& context = bench.roll().context();
        buttons = pr::selectionButtons::shown (context);
        const auto box = pr::selectionBoxPainting::shownSelectionBox (context.state, bench.geometry(), context.model.notes());
        warp = pr::warpHint::place (bench.geometry(), context.state, *context.services.preferences, box);
    }
    std::vector<juce::Rectangle<float>> controls() const { return { buttons.lfo, buttons.chop, warp.pill, warp.close }; }

    void pressAndRelease (juce::Point<float> at)
    {
        bench.pressAt (at.roundToInt());
        bench.release();
        test::runPostedMessages();
    }
    /** Nothing under the card answered: no generator opened, no free transform, the hint kept. */
    void expectNothingUnderReacted (const char* control)
    {
        SCOPED_TRACE (control);
        auto& sessions = bench.roll().editSessions();
        EXPECT_EQ (pr::lfoSpanSession::openDialog (sessions), nullptr) << "the LFO generator opened";
        EXPECT_EQ (pr::chopSession::openDialog (sessions), nullptr) << "the chop generator opened";
        EXPECT_FALSE (pr::freeTransformOf (bench.roll().context()).open) << "the warp hint opened a free transform";
        EXPECT_FALSE (bench.roll().context().services.preferences->warpHintDismissed) << "the warp hint was dismissed";
    }
};

TEST (OnTopTakesThePress, TheSaveAsPatternDialogKeepsPressesOnItFromTheSelectionsControls)
{
    CoveredSelection r;
    const auto panel = pr::saveStampPanel (1000.0f, 600.0f);
    r.selectAround (panel.getX() + 40.0f, panel.getCentreY() + 30.0f);
    ASSERT_FALSE (r.buttons.lfo.isEmpty());
    ASSERT_FALSE (r.warp.pill.isEmpty());
    ASSERT_TRUE (r.bench.roll().registries().commands.perform (r.bench.roll().context(), "saveAsPattern"));
    test::writeReviewPicture (r.bench.render(), "save-pattern-over-selection.png");

    const char* names[] = { "LFO", "Chop", "warp hint", "warp hint's close" };
    const auto controls = r.controls();
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto at = controls[i].getCentre();
        ASSERT_TRUE (panel.contains (at)) << names[i] << " should lie under the dialog";
        // The press lands on the dialog's chips or its blank middle: the dialog keeps it.
        r.pressAndRelease (at);
        r.expectNothingUnderReacted (names[i]);
        EXPECT_TRUE (pr::saveStampDialogOpen (r.bench.roll().context())) << names[i];
    }
    // Outside the panel the press is the dialog's too: it closes it, and only that.
    const auto outside = r.bench.pointAt (0.5, 62.0).toFloat();
    ASSERT_FALSE (panel.contains (outside));
    r.pressAndRelease (outside);
    EXPECT_FALSE (pr::saveStampDialogOpen (r.bench.roll().context()));
    EXPECT_EQ (r.bench.sequence().noteCount(), 2);
}

TEST (OnTopTakesThePress, TheScanAudioCardKeepsPressesOnItFromTheSelectionsControls)
{
    CoveredSelection r;
    const auto file = test::writeScanTone (r.folder / "take.wav", 440.0, 2.0);
    r.bench.roll().openScanAudio (file);
    ASSERT_TRUE (pr::scanAudioCard::stateOf (r.bench.roll().context()).open);
    const auto card = pr::scanAudioCard::layoutOf (r.bench.roll().context()).card;
    pr::scanAudioCard::close (r.bench.roll().context(), false);

    // The selection where the card's waveform lies, then the card over it.
    const auto waveform = pr::scanAudioCard::layoutOf (r.bench.roll().context()).waveform;
    r.selectAround (card.getX() + 30.0f, waveform.getBottom() + 12.0f);
    ASSERT_FALSE (r.buttons.lfo.isEmpty());
    r.bench.roll().openScanAudio (file);
    ASSERT_TRUE (pr::scanAudioCard::stateOf (r.bench.roll().context()).open);
    test::writeReviewPicture (r.bench.render(), "scan-card-over-selection.png");

    const char* names[] = { "LFO", "Chop", "warp hint", "warp hint's close" };
    const auto controls = r.controls();
    for (size_t i = 0; i < controls.size(); ++i)
    {
        if (controls[i].isEmpty() || ! card.contains (controls[i].getCentre()))
            continue;
        r.pressAndRelease (controls[i].getCentre());
        r.expectNothingUnderReacted (names[i]);
    }
    EXPECT_TRUE (card.contains (r.buttons.lfo.getCentre())) << "the test wants the LFO button under the card";
}
// A panel over the grid (the docked states panel, the note design card) is drawn over the
// selection's controls: a press on the panel is the panel's.
TEST (OnTopTakesThePress, APanelOverTheGridKeepsPressesOnItFromTheSelectionsControls)
{
    const struct
    {
        const char* panel;
        std::function<void (test::RollBench&, int)> open;
        std::function<juce::Rectangle<float> (test::RollBench&)> area;
    } cases[] = {
        { "states panel", [] (test::RollBench& b, int) { b.state().panels.statesPanelOpen = true; b.state().layoutStale = true; },
          [] (test::RollBench& b) { return b.roll().surface().layout().statesPanel.toFloat(); } },
        { "note design card", [] (test::RollBench& b, int note) { pr::notedesign::openForNote (b.roll().context(), note); },
          [] (test::RollBench& b) { return b.roll().surface().layout().boundsOf ("noteDesignCard"); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.panel);
        CoveredSelection r;
        // Where the panel will stand, measured with a stray note to open it on.
        const int stray = r.bench.addNote (40, 0.0, 1.0);
        c.open (r.bench, stray);
        r.bench.paintReport();
        const auto panel = c.area (r.bench);
        ASSERT_FALSE (panel.isEmpty());
        r.bench.sequence().removeNote (stray);
        r.bench.tick();
        r.selectAround (panel.getX() + 30.0f, panel.getCentreY() - 30.0f);
        c.open (r.bench, r.bench.state().selection.primaryId);
        r.bench.paintReport();
        ASSERT_EQ (c.area (r.bench), panel) << "the panel stays where it was measured";
        ASSERT_TRUE (panel.contains (r.buttons.lfo.getCentre())) << "the test wants the LFO button under the panel";
        test::writeReviewPicture (r.bench.render(), juce::String (c.panel).replace (" ", "-") + "-over-selection.png");
        r.bench.moveToPoint (r.buttons.lfo.getCentre().roundToInt());
        EXPECT_NE (r.bench.state().hover.controlHint, "LFO  |  Add an LFO to this selection") << "the pointer over the panel";
        r.pressAndRelease (r.buttons.lfo.getCentre());
        r.expectNothingUnderReacted (c.panel);
    }
}
} // namespace ontop
