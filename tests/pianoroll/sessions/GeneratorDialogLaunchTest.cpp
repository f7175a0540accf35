// The note generators', LFO generators' and tidy tools' dialogs open through the shared launcher:
// each comes up at its own size and place for the UI scale, opening it again leaves one dialog,
// and backing out (Escape, or the arpeggiator's Cancel) puts every note and CC lane back as it
// was, with no undo step.
#include "dialogs/arp/ArpDialog.h"
#include "dialogs/chop/ChopDialog.h"
#include "dialogs/join/JoinSettingsDialog.h"
#include "dialogs/lfo/LFODialog.h"
#include "dialogs/ramp/RampDialog.h"
#include "dialogs/strum/StrumDialog.h"
#include "dialogs/tidy/GrooveDialog.h"
#include "dialogs/tidy/SimplifyDialog.h"
#include "dialogs/tidy/TuneDialogFace.h"
#include "dialogs/unison/UnisonDialog.h"
#include "model/CCAutomationLane.h"
#include "model/NoteSequence.h"
#include "pianoroll/arpgen/ArpeggioSession.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/joingen/JoinSettingsSession.h"
#include "pianoroll/lfogen/LfoLaneSession.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/rampgen/RampSession.h"
#include "pianoroll/sessions/SessionFixtures.h"
#include "pianoroll/strumgen/StrumSession.h"
#include "pianoroll/tidy/GrooveSession.h"
#include "pianoroll/tidy/PointSimplifySession.h"
#include "pianoroll/tidy/TuneSession.h"
#include "pianoroll/unisongen/UnisonSession.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::test::sessions;
using glimmerkey::test::RollBench;

namespace
{
using Open = std::function<juce::Component*(pianoroll::RollSessions&, const pianoroll::RollContext&)>;

struct GeneratorLaunch
{
    const char* name;
    Open open;
    /** Opening again brings the open dialog to the front instead of starting over. */
    bool secondOpenKeepsTheFirst;
    /** In a 1000 x 600 roll, before it is fitted inside it; a dialog that fits its height to its
        rows sets the height itself. */
    juce::Rectangle<int> atScale100, atScale150;
    /** How the user backs out: Escape unless given (the arpeggiator leaves Escape to the roll). */
    std::function<void (juce::Component& dialog)> cancel = {};
    /** Makes the notes what the dialog works on, before they are noted as they were. */
    std::function<void (model::NoteSequence&, const std::vector<int>& ids)> prepare = {};
    /** Opening again keeps what the open dialog shows as one undo step (the chop stays on its
        notes, the arpeggio is arpeggiated again) instead of putting the notes back first. */
    bool secondOpenKeepsWhatTheFirstShowed = false;
};

/** The point-count simplify over the lane shown: the selected notes' pressure curves. */
juce::Component* openPointSimplify (pianoroll::RollSessions& sessions, const pianoroll::RollContext& context)
{
    context.state.panels.expression.laneKind = 1;
    return pianoroll::pointSimplifySession::openOnLanes (sessions, context);
}

/** The LFO generator over the primary note's pressure curve, from its first point to its last
    (counted without an open generator's preview, as the lane's menu counts them). */
juce::Component* openExpressionLfo (pianoroll::RollSessions& sessions, const pianoroll::RollContext& context)
{
    pianoroll::lfoLaneSession::cancelOpenGenerators (sessions);
    const int id = context.state.selection.primaryId;
    const auto note = context.model.model()->findNote (id);
    return pianoroll::lfoLaneSession::openOnExpression (sessions, context, id, 1, 0, (int) note->pressurePoints.size() - 1);
}

/** A CC lane with a wave of points over the notes, for the LFO generator on a CC lane. */
void addWavyLane (model::NoteSequence& sequence, const std::vector<int>&)
{
    const int lane = sequence.addCCLane (1, "Mod");
    std::vector<model::AutomationPoint> points;
    for (int i = 0; i < 6; ++i)
        points.push_back ({ 0.5 * i, (i % 2) * 0.8 });
    sequence.setCCLanePoints (lane, points);
}

/** The LFO generator over the first lane's second to fifth points. */
juce::Component* openCcLaneLfo (pianoroll::RollSessions& sessions, const pianoroll::RollContext& context)
{
    const auto lanes = context.model.model()->copyCCLanes();
    return pianoroll::lfoLaneSession::openOnCcLane (sessions, context, lanes.front().laneId, 1, 4);
}

std::ostream& operator<< (std::ostream& out, const GeneratorLaunch& c)
{
    return out << c.name;
}

template <typename Dialog>
Open opener (Dialog* (*open) (pianoroll::RollSessions&, const pianoroll::RollContext&))
{
    return [open] (pianoroll::RollSessions& sessions, const pianoroll::RollContext& context) -> juce::Component* {
        return open (sessions, context);
    };
}

/** The stand-alone app's UI scale, which the generators read; put back when the test ends. */
struct UiScaleFor
{
    prefs::Preferences& prefs = prefs::Preferences::instance();
    int savedScale = prefs.uiScale;
    bool savedPlugin = prefs.runningAsPlugin;
    ~UiScaleFor()
    {
        prefs.uiScale = savedScale;
        prefs.runningAsPlugin = savedPlugin;
    }
    void set (int percent)
    {
        prefs.runningAsPlugin = false;
        prefs.uiScale = percent;
    }
};

/** How many pixels of the picture are (nearly) `colour`. */
int pixelsOf (const juce::Image& picture, juce::Colour colour)
{
    return test::ComponentBench::countPixels (picture, picture.getBounds(), [colour] (juce::Colour c) {
        return std::abs (c.getRed() - colour.getRed()) + std::abs (c.getGreen() - colour.getGreen()) + std::abs (c.getBlue() - colour.getBlue())
               < 24;
    });
}

struct GeneratorDialogLaunch : ::testing::TestWithParam<GeneratorLaunch>
{
    // Stores of the roll's own, apart from the process's; declared first, they outlive the roll.
    prefs::Preferences ownPreferences;
    prefs::ThemeStore ownThemes;
    prefs::ShortcutRegistry ownShortcuts;
    RollBench bench;
    model::NoteSequence& sequence = bench.sequence();
    std::vector<int> ids = fillCurved (sequence, 3);
    NoteList before = preparedNotes();
    std::vector<model::CCAutomationLane> lanesBefore = sequence.copyCCLanes();
    pianoroll::RollSessions& sessions = bench.roll().editSessions();
    const pianoroll::RollContext& context = bench.roll().context();
    UiScaleFor uiScale;

    NoteList preparedNotes()
    {
        if (GetParam().prepare)
            GetParam().prepare (sequence, ids);
        return sequence.copyNotes();
    }

    GeneratorDialogLaunch()
    {
        bench.tick();
        selectAll();
    }

    void selectAll() { selectNotes (context, ids); }

    /** Hands the roll its own stores (the test's clock and processor stay). */
    void linkOwnStores()
    {
        auto services = bench.roll().context().services;
        services.preferences = &ownPreferences;
        services.themes = &ownThemes;
        services.shortcuts = &ownShortcuts;
        bench.roll().linkServices (services);
    }

    void expectLanesAsBefore()
    {
        const auto lanes = sequence.copyCCLanes();
        ASSERT_EQ (lanes.size(), lanesBefore.size());
        for (size_t i = 0; i < lanes.size(); ++i)
        {
            EXPECT_EQ (lanes[i].points, lanesBefore[i].points) << "lane " << lanes[i].laneId;
            EXPECT_EQ (lanes[i].lfos.size(), lanesBefore[i].lfos.size());
        }
    }

    /** Escape as the window delivers it (the focused dialog first, the roll when the dialog
        leaves it), or the dialog's own way out. */
    void backOut (juce::Component& dialog)
    {
        if (GetParam().cancel)
            GetParam().cancel (dialog);
        else if (! dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)))
            bench.typeKey ("Escape");
        test::runPostedMessages();
    }
};

TEST_P (GeneratorDialogLaunch, OpensAtItsPlaceForTheScaleOnceAndBackingOutPutsTheNotesBack)
{
    const auto& c = GetParam();
    ASSERT_EQ (bench.roll().getLocalBounds(), juce::Rectangle<int> (0, 0, 1000, 600));
    const int depth = bench.undoDepth();

    uiScale.set (100);
    auto* dialog = c.open (sessions, context);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getBounds(), c.atScale100);
    EXPECT_EQ (dialog->getParentComponent(), &bench.roll());
    backOut (*dialog);
    EXPECT_EQ (sessions.openCount(), 0u) << "backing out closes the dialog";
    EXPECT_EQ (sequence.copyNotes(), before) << "and every note is as it was";
    expectLanesAsBefore();
    EXPECT_EQ (bench.undoDepth(), depth);

    selectAll();
    uiScale.set (150);
    auto* first = c.open (sessions, context);
    ASSERT_NE (first, nullptr);
    // Its own size for the scale, at its own place while that lies inside the roll; a dialog
    // larger than the roll is shown smaller, whole, inside it.
    const auto roll = bench.roll().getLocalBounds();
    EXPECT_EQ (first->getBounds().withZeroOrigin(), c.atScale150.withZeroOrigin());
    if (roll.contains (c.atScale150))
        EXPECT_EQ (first->getBounds(), c.atScale150);
    EXPECT_TRUE (roll.contains (first->getBoundsInParent())) << first->getBoundsInParent().toString() << " lies outside the roll";
    selectAll();
    auto* second = c.open (sessions, context);
    ASSERT_NE (second, nullptr);
    test::runPostedMessages();
    EXPECT_EQ (sessions.openCount(), 1u) << "one dialog of a kind";
    EXPECT_EQ (second == first, c.secondOpenKeepsTheFirst);
    backOut (*second);
    EXPECT_EQ (sessions.openCount(), 0u);
    if (c.secondOpenKeepsWhatTheFirstShowed)
    {
        EXPECT_EQ (bench.undoDepth(), depth + 1) << "what the first dialog showed is kept as one step";
        bench.typeKey ("Ctrl+Z");
    }
    EXPECT_EQ (sequence.copyNotes(), before) << "opened twice, cancelled once: every note as it was";
    expectLanesAsBefore();
    EXPECT_EQ (bench.undoDepth(), depth);
}

TEST_P (GeneratorDialogLaunch, ARollWithStoresOfItsOwnOpensDialogsThatDrawWithThem)
{
    const auto& c = GetParam();
    // The process's stores at 100 % in their own skin; the roll's at 150 % with a loud accent.
    uiScale.set (100);
    const auto loud = juce::Colour (0xffff00ff);
    ASSERT_GT (std::abs (prefs::ThemeStore::instance().accent().getGreen() - loud.getGreen()), 100);
    auto custom = ownThemes.customTheme();
    custom.accent = custom.accent2 = loud.getARGB();
    ownThemes.setCustomTheme (custom);
    ownThemes.setCurrentIndex (prefs::ThemeStore::customThemeIndex);
    ownPreferences.runningAsPlugin = false;
    ownPreferences.uiScale = 150;

    auto* plain = c.open (sessions, context);
    ASSERT_NE (plain, nullptr);
    test::runPostedMessages();
    EXPECT_EQ (pixelsOf (test::ComponentBench (*plain).render(), loud), 0) << "the process's skin has no such colour";
    backOut (*plain);
    ASSERT_EQ (sessions.openCount(), 0u);

    linkOwnStores();
    selectAll();
    auto* dialog = c.open (sessions, context);
    ASSERT_NE (dialog, nullptr);
    test::runPostedMessages();
    // The UI fonts still follow the process's scale, so a dialog that fits its height to its
    // text may differ; its width is the roll's own scale's.
    EXPECT_EQ (dialog->getWidth(), c.atScale150.getWidth()) << "sized for the roll's own UI scale";
    EXPECT_GT (pixelsOf (test::ComponentBench (*dialog).render(), loud), 0) << "drawn in the roll's own accent";
    backOut (*dialog);
    EXPECT_EQ (sessions.openCount(), 0u);
    EXPECT_EQ (sequence.copyNotes(), before);
}

INSTANTIATE_TEST_SUITE_P (
    Generators, GeneratorDialogLaunch,
    ::testing::Values (
        GeneratorLaunch { "Arpeggio", opener (&pianoroll::arpeggioSession::open), false, { 436, 90, 460, 342 }, { 300, 30, 690, 513 },
                          [] (juce::Component& dialog) { dynamic_cast<dialogs::ArpDialog&> (dialog).cancelButton.onClick(); }, {}, true },
        GeneratorLaunch { "Strum", opener (&pianoroll::strumSession::open), false, { 500, 100, 480, 430 }, { 260, 30, 720, 645 } },
        GeneratorLaunch { "Unison", opener (&pianoroll::unisonSession::open), true, { 560, 178, 420, 349 }, { 350, 30, 630, 522 } },
        GeneratorLaunch { "Ramp", opener (&pianoroll::rampSession::open), false, { 532, 80, 448, 443 }, { 308, 30, 672, 665 } },
        GeneratorLaunch { "Join", opener (&pianoroll::joinSettingsSession::open), false, { 560, 230, 420, 300 },
                          { 350, 80, 630, 450 } },
        GeneratorLaunch { "Chop",
                          [] (pianoroll::RollSessions& sessions, const pianoroll::RollContext& context) -> juce::Component* {
                              return pianoroll::chopSession::open (sessions, context);
                          },
                          false, { 460, 30, 520, 438 }, { 200, 30, 780, 657 }, {}, {}, true },
        GeneratorLaunch { "Groove", opener (&pianoroll::grooveSession::open), false, { 240, 306, 520, 286 }, { 110, 163, 780, 429 } },
        GeneratorLaunch { "PointSimplify", openPointSimplify, false, { 330, 334, 340, 196 }, { 245, 285, 510, 294 } },
        GeneratorLaunch { "LfoSpan", opener (&pianoroll::lfoSpanSession::openForSelection), false, { 500, 100, 480, 430 },
                          { 260, 30, 720, 645 } },
        GeneratorLaunch { "LfoExpression", openExpressionLfo, false, { 500, 100, 480, 430 }, { 260, 30, 720, 645 } },
        GeneratorLaunch { "LfoCcLane", openCcLaneLfo, false, { 500, 100, 480, 430 }, { 260, 30, 720, 645 }, {}, addWavyLane },
        GeneratorLaunch { "Tune", opener (&pianoroll::tuneSession::openOnSelection), false, { 520, 60, 460, 480 },
                          { 290, 30, 690, 720 } }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
