// The roll's help card opens by itself once per process, not before 1400 ms of the window's
// life and not over the what's-new dialog; "Show on Startup" off, it never does.
#include "../bench/EditorBench.h"

#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/panels/HelpCard.h"
#include "prefs/Preferences.h"
#include "processor/state/ProcessorStateStore.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using test::EditorBench;

namespace
{
bool cardOpen (EditorBench& bench)
{
    return bench.views().roll.state.panels.quickStartShown;
}

EditorBench::Options cardAtStart (bool on)
{
    EditorBench::Options options;
    options.helpCardAtStart = on;
    return options;
}
} // namespace

TEST (HelpCardAtStart, ItOpensOnceAfterTheWindowHasSettledAndNeverAgainInTheProcess)
{
    EditorBench bench (cardAtStart (true));
    bench.processor().stateStore().onboardingChoiceReceived.store (true);
    prefs::Preferences::instance().firstRun = true; // no what's-new dialog in the way
    bench.tick (40); // 1320 ms
    EXPECT_FALSE (cardOpen (bench));
    bench.tick (4);
    EXPECT_TRUE (cardOpen (bench));

    pianoroll::helpcard::close (bench.views().roll.context());
    bench.reopenWindow();
    bench.tick (60);
    EXPECT_FALSE (cardOpen (bench)) << "a later window of the process leaves it closed";
}

TEST (HelpCardAtStart, ItWaitsForTheWhatsNewDialogAndStaysClosedWhenTheUserSaidSo)
{
    {
        EditorBench bench (cardAtStart (true));
        bench.processor().stateStore().onboardingChoiceReceived.store (true);
        bench.parts().startup.showWhatsNew (false);
        bench.tick (60);
        EXPECT_FALSE (cardOpen (bench));
        bench.parts().startup.closeWhatsNew();
        bench.tick();
        EXPECT_TRUE (cardOpen (bench));
    }
    EditorBench bench (cardAtStart (false));
    bench.tick (60);
    EXPECT_FALSE (cardOpen (bench));
}
