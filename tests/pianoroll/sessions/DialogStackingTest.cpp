// The roll's modals and dialogs lie in the order they opened: the last opened is drawn on top,
// takes the presses over the others, and Escape closes it first. Escape closes every modal the
// roll draws, Tuning Snap and User Preferences included, and every edit dialog as its Cancel does
// (its preview taken back, no undo step), the arpeggiator's too. A dialog open under a modal
// opened later is hidden until that modal closes.
#include "dialogs/arp/ArpDialog.h"
#include "dialogs/lfo/LFODialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/arpgen/ArpeggioSession.h"
#include "pianoroll/camera/CameraSettingsModal.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/joingen/JoinSettingsSession.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/panels/ExportPopup.h"
#include "pianoroll/panels/MpeDefaultsModal.h"
#include "pianoroll/panels/PlaybackSettingsModal.h"
#include "pianoroll/panels/PreferencesModal.h"
#include "pianoroll/panels/StretchBpmModal.h"
#include "pianoroll/sessions/DialogStacking.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "pianoroll/tuning/TuningSnapModal.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
namespace pr = glimmerkey::pianoroll;

namespace dialogstackingtest
{
struct Stacking : ::testing::Test
{
    test::RollBench bench { { 1000, 650 } };
    model::NoteSequence& sequence = bench.sequence();
    std::vector<int> ids = fillCurved (sequence, 3);
    const pr::RollContext& context = bench.roll().context();
    pr::RollModalRecords& modals = bench.roll().registries().modals;
    pr::RollSessions& sessions = bench.roll().editSessions();

    Stacking()
    {
        bench.tick();
        selectAll();
    }
    void selectAll() { selectNotes (context, ids); }
    bool open (const char* record) { return modals.isOpen (record, context.state); }
    void escape()
    {
        bench.typeKey ("Escape");
        test::runPostedMessages();
        bench.tick();
    }
    juce::Colour pixelAt (juce::Point<float> p)
    {
        return bench.render().getPixelAt ((int) p.x, (int) p.y);
    }
    /** Within a few steps of each other (a card's translucent fill over one veil or two). */
    static int distance (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    }
};
} // namespace dialogstackingtest

using dialogstackingtest::Stacking;

TEST_F (Stacking, EscapeClosesEveryModalTheRollDraws)
{
    struct Case
    {
        const char* record;
        std::function<void()> open;
    };
    const Case cases[] = {
        { "tuningSnap", [&] { pr::tuningactions::openModal (context); } },
        { "preferences", [&] { pr::preferencesmodal::open (context); } },
        { "export", [&] { pr::exportpopup::open (context, 0); } },
        { "mpeDefaults", [&] { pr::mpedefaults::open (context); } },
        { "playbackSettings", [&] { pr::playbacksettings::open (context); } },
        { "camera", [&] { modals.setOpen ("camera", true); } },
        { "stretchBpm", [&] { pr::stretchbpm::open (context, 120.0); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.record);
        c.open();
        ASSERT_TRUE (open (c.record));
        escape();
        EXPECT_FALSE (open (c.record)) << "Escape left it open";
    }
}

TEST_F (Stacking, EscapeBacksOutOfTheArpeggioAndJoinDialogsWithTheRollFocused)
{
    const auto before = sequence.copyNotes();
    const int depth = bench.undoDepth();
    for (const auto* name : { "Arpeggio", "Join Settings" })
    {
        SCOPED_TRACE (name);
        selectAll();
        juce::Component* dialog = juce::String (name) == "Arpeggio" ? (juce::Component*) pr::arpeggioSession::open (sessions, context)
                                                                    : (juce::Component*) pr::joinSettingsSession::open (sessions, context);
        ASSERT_NE (dialog, nullptr);
        escape();
        EXPECT_EQ (sessions.openCount(), 0u) << "Escape left the dialog and its preview open";
        EXPECT_EQ (sequence.copyNotes(), before) << "the preview was not taken back";
        EXPECT_EQ (bench.undoDepth(), depth);
    }
}

TEST_F (Stacking, TheModalOpenedLastIsDrawnOnTopTakesThePressAndEscapeFirst)
{
    const auto exportCard = [&] { return pr::exportpopup::layOut (bench.geometry(), 0, 3, false); };
    pr::exportpopup::open (context, 0);
    // A point of the Export card's title bar that Tuning Snap's card covers too.
    const auto title = exportCard().card.withHeight (30.0f).getCentre();
    const auto exportAlone = pixelAt (title);
    pr::exportpopup::close (context);

    // Export opened over Tuning Snap is drawn over it, whatever their places in the paint order.
    pr::tuningactions::openModal (context);
    const auto snapAlone = pixelAt (title);
    ASSERT_GT (distance (snapAlone, exportAlone), 30) << "the two cards must differ at the point looked at";
    pr::exportpopup::open (context, 0);
    EXPECT_LT (distance (pixelAt (title), exportAlone), 8) << "Export opened last lies under Tuning Snap";

    // Its Cancel takes the press (under Tuning Snap, a press off its card would close it).
    bench.pressAt (exportCard().cancel.getCentre().roundToInt());
    bench.release();
    EXPECT_FALSE (open ("export")) << "Export's Cancel did not take the press";
    EXPECT_TRUE (open ("tuningSnap")) << "the press went through to Tuning Snap";

    // Opened the other way round, Tuning Snap lies on top and Escape closes it first.
    pr::exportpopup::open (context, 0);
    pr::tuningactions::closeModal (context);
    pr::tuningactions::openModal (context);
    EXPECT_LT (distance (pixelAt (title), snapAlone), 8) << "Tuning Snap opened last lies under Export";
    escape();
    EXPECT_FALSE (open ("tuningSnap"));
    EXPECT_TRUE (open ("export"));
    escape();
    EXPECT_FALSE (open ("export"));
}

TEST_F (Stacking, ADialogUnderAModalOpenedLaterHidesUntilItClosesAndOneOpenedLaterLiesOnTop)
{
    const auto before = sequence.copyNotes();
    auto* lfo = pr::lfoSpanSession::openForSelection (sessions, context);
    ASSERT_NE (lfo, nullptr);
    ASSERT_TRUE (lfo->isVisible());

    // Tuning Snap opened over the LFO dialog: the dialog is out of sight (and out of reach) until
    // Escape closes Tuning Snap; the next Escape backs out of the dialog.
    pr::tuningactions::openModal (context);
    bench.tick();
    EXPECT_FALSE (lfo->isVisible()) << "the LFO dialog lies over Tuning Snap, opened after it";
    escape();
    EXPECT_FALSE (open ("tuningSnap"));
    ASSERT_EQ (pr::lfoSpanSession::openDialog (sessions), lfo);
    EXPECT_TRUE (lfo->isVisible()) << "the LFO dialog stayed hidden";
    escape();
    EXPECT_EQ (sessions.openCount(), 0u);
    EXPECT_EQ (sequence.copyNotes(), before);

    // A dialog opened over a modal shows over it and takes Escape first.
    pr::tuningactions::openModal (context);
    selectAll();
    auto* arp = pr::arpeggioSession::open (sessions, context);
    ASSERT_NE (arp, nullptr);
    bench.tick();
    EXPECT_TRUE (arp->isVisible());
    EXPECT_EQ (pr::dialogStacking::topmostDialog (bench.roll()), arp);
    escape();
    EXPECT_EQ (sessions.openCount(), 0u) << "Escape went to Tuning Snap under the arpeggiator";
    EXPECT_TRUE (open ("tuningSnap"));
    escape();
    EXPECT_FALSE (open ("tuningSnap"));
    EXPECT_EQ (sequence.copyNotes(), before);
}
