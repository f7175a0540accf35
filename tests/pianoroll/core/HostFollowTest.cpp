// While the host moves its transport and the roll does not play, each tick repaints where the
// host's position was and where it is now: on the grid and on the navigation bar's minimap.
#include "model/NoteSequence.h"
#include "pianoroll/core/CoreTimerSteps.h"
#include "pianoroll/core/KeySpellingCache.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollTimeline.h"
#include "pianoroll/core/RollToast.h"
#include "pianoroll/paint/RollPaintLayout.h"
#include "pianoroll/support/QuietRollHost.h"
#include "processor/GlimmerkeyAudioProcessor.h"

#include <gtest/gtest.h>

#include <vector>

using namespace glimmerkey::pianoroll;

namespace
{
/** Keeps every area the roll asks to repaint. */
struct RepaintRecordingHost : glimmerkey::test::QuietRollHost
{
    std::vector<juce::Rectangle<int>> areas;
    void repaintRollArea (juce::Rectangle<int> area) override { areas.push_back (area); }

    bool repainted (juce::Rectangle<int> wanted) const
    {
        for (const auto& a : areas)
            if (a.contains (wanted))
                return true;
        return false;
    }
};

/** A roll's state, layout and core tick steps over a real processor that a host plays. */
struct HostFollowRoll
{
    GlimmerkeyAudioProcessor processor;
    glimmerkey::model::NoteSequence sequence;
    RollState state;
    RollModelSync model;
    RollSurface surface { state };
    RollServices services;
    RollToast toast;
    RepaintRecordingHost host;
    KeySpellingCache spelling;
    RollHooks hooks;
    RollGestureSlot gestures;
    RollRegistries tables { surface.layoutSteps() };
    RollTicker ticker;
    RollContext context { state, model, surface, services, toast, host, spelling, hooks, gestures, tables };

    HostFollowRoll()
    {
        processor.prepareToPlay (48000.0, 480);
        RollServices given;
        given.processor = &processor;
        services = given.withDefaults();
        model.setModel (&sequence);
        registerRollPaintLayout (surface.layoutSteps());
        surface.setSources (&model, services.preferences, services.shortcuts);
        state.panels.navBarVisible = true;
        state.panels.navFloating = false;
        state.header.update (1.0f, true);
        surface.setSize (1000, 600);
        registerCoreTimerSteps (ticker);
    }
    ~HostFollowRoll() { processor.releaseResources(); }

    /** The host reports a position in quarter notes, as a processed block does. */
    void hostAt (double ppq)
    {
        auto& host = const_cast<glimmerkey::processor::HostTransportReader&> (processor.hostTransport());
        host.hostPpq.store (ppq);
        host.hostPositionReported.store (true);
    }

    void tick()
    {
        host.areas.clear();
        ticker.run (context);
    }
};
} // namespace

TEST (HostFollow, TheMinimapMarkOfTheOldAndTheNewHostPositionIsRepainted)
{
    HostFollowRoll roll;
    ASSERT_FALSE (roll.state.transport.playing.load());

    roll.hostAt (8.0);
    roll.tick();
    const auto first = timeline::navBarMarkerBounds (roll.context, 8.0);
    ASSERT_FALSE (first.isEmpty()) << "the docked bar has a minimap";
    EXPECT_TRUE (roll.host.repainted (first)) << "the new position's mark shows";

    roll.hostAt (20.0);
    roll.tick();
    EXPECT_TRUE (roll.host.repainted (first)) << "the old mark goes";
    EXPECT_TRUE (roll.host.repainted (timeline::navBarMarkerBounds (roll.context, 20.0)));

    // A position that did not move asks for nothing.
    roll.tick();
    EXPECT_FALSE (roll.host.repainted (first));
}
