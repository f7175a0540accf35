// Pitch LFOs made and shaped in the roll: a press on an add-LFO tab makes a sine LFO over the
// span and the drag up gives its depth (released tiny, nothing is left); the speed handle drags
// the cycles, and a tap on it opens the LFO's edit on its note. After any edit of the curve an LFO
// sits on its anchor points again.
#include "engines/FactoryLfoShapes.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/commands/join/JoinCommands.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/LfoDefaults.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/lfo/LfoAnchors.h"
#include "pianoroll/lfo/LfoGestures.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

using glimmerkey::test::RollBench;
using glimmerkey::model::PitchPoint;
using glimmerkey::model::PitchLfo;

namespace lfoinplace
{
const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys altLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);

PitchPoint at (double time, double pitch)
{
    PitchPoint p;
    p.time = time;
    p.pitch = pitch;
    return p;
}

/** A roll with the add-LFO tabs shown and one selected note with a two-point curve. */
struct TabRoll
{
    RollBench bench { { 1000, 600 } };
    int id = -1;
    bool genesisBefore;

    explicit TabRoll (double lengthBeats)
    {
        auto& prefs = glimmerkey::prefs::Preferences::instance();
        genesisBefore = prefs.showLfoGenesis;
        prefs.showLfoGenesis = true;
        glimmerkey::pianoroll::LfoDefaults::instance() = {};
        bench.showAround (3.0, 60.0);
        id = bench.addNote (60, 4.0, lengthBeats);
        bench.sequence().setPitchPoints (id, { at (0, 0), at (1, 0) });
        bench.state().selection.primaryId = id;
        bench.state().layoutStale = true;
        bench.tick();
    }
    ~TabRoll()
    {
        glimmerkey::prefs::Preferences::instance().showLfoGenesis = genesisBefore;
        glimmerkey::pianoroll::LfoDefaults::instance() = {};
    }
    std::optional<juce::Point<int>> tab()
    {
        bench.state().layoutStale = true;
        for (const auto& t : bench.roll().surface().layout().targets)
            if (juce::String (t.id) == "lfoRail" && t.noteId == id)
                return t.bounds.getCentre().roundToInt();
        return std::nullopt;
    }
    std::vector<PitchLfo> lfos() { return bench.note (id)->pitchLfos; }
    /** A one-semitone sine of four cycles over the whole note. */
    void addFourCycleSine()
    {
        PitchLfo lfo;
        lfo.startTime = 0.0;
        lfo.endTime = 1.0;
        lfo.startAnchor = 0;
        lfo.endAnchor = 1;
        lfo.cycles = 4.0;
        lfo.depth = 1.0;
        lfo.shapePoints = glimmerkey::engines::lfoShapeSine();
        bench.sequence().addPitchLfo (id, lfo);
        glimmerkey::pianoroll::lfoAnchors::refitNotes (bench.sequence(), { id });
    }
};

TEST (LfoInPlace, ATabDragUpMakesASineLfoOfThatDepthInOneUndoStep)
{
    TabRoll roll (0.5);
    const auto tab = roll.tab();
    ASSERT_TRUE (tab.has_value());
    const float row = roll.bench.geometry().rowHeight();
    roll.bench.pressAt (*tab);
    roll.bench.dragToPoint (*tab + juce::Point<int> { 0, -(int) std::lround (row * 2.05f) });
    roll.bench.release();
    const auto lfos = roll.lfos();
    ASSERT_EQ (lfos.size(), 1u);
    EXPECT_NEAR (lfos[0].cycles, 2.0, 1e-9); // 4 per beat over half a beat
    EXPECT_NEAR (lfos[0].depth, 2.0, 0.13);
    EXPECT_FALSE (lfos[0].generatedPoints.empty());
    EXPECT_EQ (lfos[0].startAnchor, 0);
    EXPECT_EQ (roll.bench.undoDepth(), 1);
    roll.bench.typeKey ("Ctrl+Z");
    EXPECT_TRUE (roll.lfos().empty());
}

TEST (LfoInPlace, ReleasedTinyLeavesNothing)
{
    TabRoll roll (0.5);
    const auto tab = roll.tab();
    ASSERT_TRUE (tab.has_value());
    roll.bench.pressAt (*tab);
    roll.bench.dragToPoint (*tab + juce::Point<int> { 3, 0 });
    roll.bench.release();
    EXPECT_TRUE (roll.lfos().empty());
    EXPECT_EQ (roll.bench.undoDepth(), 0);
}

TEST (LfoInPlace, ADrawnLfoLetGoNearItsPressOrBelowAFiftiethIsRemovedElseItIsEdited)
{
    struct Case
    {
        const char* what;
        float rowPixels; // the row height the view is zoomed to (0: as it opens)
        int up, back;    // pixels pulled up, then back down before the release
        bool kept;
    };
    const Case cases[] = {
        { "pulled two rows up, let go 5 px from the press", 0.0f, 30, 25, false },
        { "let go 7 px from the press on wide rows: 0.07 semitone", 100.0f, 7, 0, true },
        { "let go 4 px from the press on wide rows", 100.0f, 4, 0, false },
        { "pulled two rows up", 0.0f, 30, 0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TabRoll roll (0.5);
        if (c.rowPixels > 0.0f)
        {
            roll.bench.state().view.zoomY *= c.rowPixels / roll.bench.geometry().rowHeight();
            roll.bench.showAround (3.0, 60.0);
            ASSERT_NEAR (roll.bench.geometry().rowHeight(), c.rowPixels, 2.0f);
        }
        const auto tab = roll.tab();
        ASSERT_TRUE (tab.has_value());
        roll.bench.pressAt (*tab);
        roll.bench.dragToPoint (*tab + juce::Point<int> { 0, -c.up });
        roll.bench.dragToPoint (*tab + juce::Point<int> { 0, c.back - c.up });
        roll.bench.release();
        EXPECT_EQ (roll.lfos().size(), c.kept ? 1u : 0u);
        EXPECT_EQ (roll.bench.undoDepth(), c.kept ? 1 : 0);
        const auto& edited = roll.bench.state().lfo.envelopeEdit;
        EXPECT_EQ (edited.isSet(), c.kept) << "a kept LFO is the one edited on its note";
        if (c.kept)
            EXPECT_TRUE (edited.is (roll.id, 0));
    }
}

TEST (LfoInPlace, TheOpenLfosLabelIsTakenFiveAboveAndBelowAndSevenAcross)
{
    struct Case
    {
        const char* what;
        float dx, dy; // from the label's top centre (dy < 0: above it)
        bool taken;
    };
    const Case cases[] = {
        { "4 px above the label", 0.0f, -4.0f, true },
        { "7 px across, 2 px above", 7.0f, -2.0f, true },
        { "6 px above the label", 0.0f, -6.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TabRoll roll (2.0);
        roll.addFourCycleSine();
        roll.bench.state().lfo.envelopeEdit = { roll.id, 0 };
        roll.bench.tick();
        roll.bench.state().layoutStale = true;
        std::optional<juce::Rectangle<float>> label;
        for (const auto& t : roll.bench.roll().surface().layout().targets)
            if (juce::String (t.id) == "lfoSpeedHandle" && t.noteId == roll.id)
                label = t.bounds;
        ASSERT_TRUE (label.has_value());
        const juce::Point<int> at { juce::roundToInt (label->getCentreX() + c.dx), juce::roundToInt (label->getY() + c.dy) };
        roll.bench.pressAt (at);
        roll.bench.dragToPoint (at + juce::Point<int> { 48, 0 });
        roll.bench.release();
        ASSERT_EQ (roll.lfos().size(), 1u);
        EXPECT_EQ (roll.lfos()[0].cycles == 6.0, c.taken) << roll.lfos()[0].cycles;
    }
}

TEST (LfoInPlace, CyclesFollowTheSpanAndTheRememberedRate)
{
    struct Case
    {
        const char* what;
        double length;
        double rememberedRate; // 0: nothing remembered
        double cycles;
    };
    const Case cases[] = { { "half a beat", 0.5, 0.0, 2.0 }, { "a tenth of a beat: at least one", 0.1, 0.0, 1.0 },
                           { "remembered 6 per beat", 0.5, 6.0, 3.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TabRoll roll (c.length);
        if (c.rememberedRate > 0.0)
        {
            auto& defaults = glimmerkey::pianoroll::LfoDefaults::instance();
            defaults.remembered = true;
            defaults.rate = c.rememberedRate;
            defaults.shape = glimmerkey::engines::lfoShapeSine();
        }
        roll.bench.state().view.zoomX = 40.0f; // a tenth of a beat wide enough for its tab
        roll.bench.showAround (3.9, 60.0);
        const auto tab = roll.tab();
        ASSERT_TRUE (tab.has_value());
        roll.bench.pressAt (*tab);
        roll.bench.dragToPoint (*tab + juce::Point<int> { 0, -40 });
        roll.bench.release();
        ASSERT_EQ (roll.lfos().size(), 1u);
        EXPECT_NEAR (roll.lfos()[0].cycles, c.cycles, 1e-9);
    }
}

TEST (LfoInPlace, ATabIsHitOnlyWhereItIsDrawnAndNotWhileAnLfoIsOpenForEditing)
{
    // The tab's area is its line with the hover's glow and its end ticks, 8 px high: a press just
    // beside it is the pencil's, which draws a note there.
    struct Case
    {
        const char* what;
        int aboveTopPx;     ///< how far above the drawn tab's top edge the press lies
        bool lfoOpenInPlace; ///< another note's LFO open in the in-place editor
        bool makesLfo;
    };
    const Case cases[] = {
        { "on the tab", -4, false, true },
        { "inside its top edge", -1, false, true },
        { "1 px above it", 1, false, false },
        { "3 px above it", 3, false, false },
        { "on it while an LFO is open in place", -4, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TabRoll roll (1.0);
        const auto tab = roll.tab();
        ASSERT_TRUE (tab.has_value());
        if (c.lfoOpenInPlace)
        {
            const int other = roll.bench.addNote (64, 8.0, 1.0);
            roll.bench.state().lfo.envelopeEdit = { other, 0 };
            roll.bench.state().layoutStale = true;
        }
        const auto notesBefore = roll.bench.sequence().copyNotes().size();
        // The tab is 8 px high around its centre.
        const juce::Point<int> at { tab->x, tab->y - 4 - c.aboveTopPx };
        roll.bench.moveToPoint (at);
        EXPECT_EQ (roll.bench.state().lfo.hoveredRail >= 0, c.makesLfo) << "the tab lights up where a press takes it";
        roll.bench.pressAt (at);
        roll.bench.dragToPoint (at + juce::Point<int> { 0, -40 });
        roll.bench.release();
        EXPECT_EQ (roll.lfos().size(), c.makesLfo ? 1u : 0u);
        if (! c.makesLfo && ! c.lfoOpenInPlace)
        {
            EXPECT_EQ (roll.bench.sequence().copyNotes().size(), notesBefore + 1) << "the press drew a note";
        }
    }
}

TEST (LfoInPlace, ThePointToolDragsAnLfosDepthByItsBodyOffTheNote)
{
    TabRoll roll (1.0);
    const auto tab = roll.tab();
    ASSERT_TRUE (tab.has_value());
    const float row = roll.bench.geometry().rowHeight();
    roll.bench.pressAt (*tab);
    roll.bench.dragToPoint (*tab + juce::Point<int> { 0, -(int) std::lround (row * 4.0f) });
    roll.bench.release();
    ASSERT_EQ (roll.lfos().size(), 1u);
    const double depth = roll.lfos()[0].depth;
    ASSERT_GT (depth, 3.0);

    roll.bench.state().tool.tool = glimmerkey::pianoroll::toolPoint;
    // The drawn LFO is open on its note: a press away from it closes it first.
    ASSERT_TRUE (roll.bench.state().lfo.envelopeEdit.isSet());
    roll.bench.pressOnGrid (7.5, 66.0);
    roll.bench.release();
    ASSERT_FALSE (roll.bench.state().lfo.envelopeEdit.isSet());
    // Inside the band, three semitones above the note, where the wave is at its lowest.
    const auto from = roll.bench.pointAt (4.0 + 3.0 / 16.0, 63.0);
    roll.bench.pressAt (from);
    roll.bench.dragToPoint (from + juce::Point<int> { 0, -(int) std::lround (row * 2.0f) });
    roll.bench.release();
    ASSERT_EQ (roll.lfos().size(), 1u);
    EXPECT_GT (roll.lfos()[0].depth, depth + 0.5) << "dragged up: a deeper wave";
    EXPECT_EQ (roll.bench.undoDepth(), 2);
    EXPECT_TRUE (roll.bench.state().selection.points.empty()) << "no band of points was drawn";
}

TEST (LfoInPlace, TheSpeedHandleDragsWholeCyclesAndAltFreesThem)
{
    struct Case
    {
        const char* what;
        int dx;
        juce::ModifierKeys mods;
        double cycles;
    };
    const Case cases[] = { { "48 px right: two more", 48, left, 6.0 },
                           { "36 px with Alt", 36, altLeft, 5.5 },
                           { "far left: a quarter at least", -2000, altLeft, 0.25 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TabRoll roll (2.0);
        roll.addFourCycleSine();
        roll.bench.tick();
        roll.bench.state().layoutStale = true;
        std::optional<juce::Point<int>> handle;
        for (const auto& t : roll.bench.roll().surface().layout().targets)
            if (juce::String (t.id) == "lfoSpeedHandle" && t.noteId == roll.id)
                handle = t.bounds.getCentre().roundToInt();
        ASSERT_TRUE (handle.has_value());
        roll.bench.pressAt (*handle, c.mods);
        roll.bench.dragToPoint (*handle + juce::Point<int> { c.dx, 0 }, c.mods);
        roll.bench.release();
        ASSERT_EQ (roll.lfos().size(), 1u);
        EXPECT_NEAR (roll.lfos()[0].cycles, c.cycles, 1e-9);
        EXPECT_EQ (roll.bench.undoDepth(), 1);
    }
}

// The label's hint offers "Tap: edit on note": a tap there opens the LFO's edit on its note (its
// phase and shape buttons and speed controls are laid out) without changing the sketch, and a
// press beside the note closes it again. A click on the band that never became a drag does not.
TEST (LfoInPlace, ATapOnTheLabelOpensTheLfosEditOnItsNote)
{
    TabRoll roll (2.0);
    roll.addFourCycleSine();
    glimmerkey::pianoroll::lfoAnchors::refitNotes (roll.bench.sequence(), { roll.id });
    roll.bench.sequence().clearHistory();
    roll.bench.tick();
    const auto before = *roll.bench.note (roll.id);
    const auto target = [&roll] (const char* id) -> std::optional<juce::Rectangle<float>> {
        roll.bench.state().layoutStale = true;
        roll.bench.render();
        for (const auto& t : roll.bench.roll().surface().layout().targets)
            if (juce::String (t.id) == id && t.noteId == roll.id)
                return t.bounds;
        return std::nullopt;
    };
    const auto label = target ("lfoSpeedHandle");
    ASSERT_TRUE (label.has_value());
    EXPECT_FALSE (target ("lfoPhase").has_value()) << "no edit open before the tap";

    roll.bench.pressAt (label->getCentre().roundToInt());
    roll.bench.release();
    const auto& edit = roll.bench.state().lfo.envelopeEdit;
    EXPECT_TRUE (edit.is (roll.id, 0)) << "the tap opened no edit on the note";
    EXPECT_TRUE (target ("lfoPhase").has_value() && target ("lfoShapeChip").has_value()) << "the edit's controls are not shown";
    EXPECT_TRUE (*roll.bench.note (roll.id) == before) << "a tap changes nothing";
    EXPECT_EQ (roll.bench.undoDepth(), 0);

    // A press beside the note, away from everything, ends the edit.
    const auto grid = roll.bench.geometry().noteGridArea();
    roll.bench.pressAt ({ (int) grid.getCentreX(), (int) grid.getY() + 40 });
    roll.bench.release();
    EXPECT_FALSE (roll.bench.state().lfo.envelopeEdit.isSet());
}

TEST (LfoInPlace, SnapNearInteger)
{
    using glimmerkey::pianoroll::snapNearInteger;
    EXPECT_EQ (snapNearInteger (2.05), 2.0);
    EXPECT_EQ (snapNearInteger (2.2), 2.2);
    EXPECT_EQ (snapNearInteger (0.95), 1.0);
    EXPECT_EQ (snapNearInteger (0.5), 0.5);
    EXPECT_EQ (snapNearInteger (0.001), 0.001);
}

TEST (LfoAnchors, RangeSearchTable)
{
    namespace anchors = glimmerkey::pianoroll::lfoAnchors;
    const std::vector<PitchPoint> points { at (0, 0), at (0.3, 1), at (0.62, 2), at (1, 0) };
    struct Case
    {
        const char* what;
        double t0, t1;
        int a0, a1;
        double e, f;
    };
    const Case cases[] = {
        { "anchored", 0.1, 0.2, 1, 2, 0.3, 0.62 },
        { "nearest within 0.05", 0.28, 0.6, -1, -1, 0.3, 0.62 },
        { "too far: stored ends", 0.4, 0.8, -1, 7, 0.4, 0.8 },
        { "empty range: unchanged", 0.29, 0.31, -1, -1, 0.29, 0.31 },
        { "reversed anchors: unchanged", 0.1, 0.9, 2, 1, 0.1, 0.9 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PitchLfo lfo;
        lfo.startTime = c.t0;
        lfo.endTime = c.t1;
        lfo.startAnchor = c.a0;
        lfo.endAnchor = c.a1;
        const auto [e, f] = anchors::anchoredRange (lfo, points);
        EXPECT_DOUBLE_EQ (e, c.e);
        EXPECT_DOUBLE_EQ (f, c.f);
    }
    PitchLfo lfo;
    lfo.startTime = 0.2;
    lfo.endTime = 0.4;
    const auto [e, f] = anchors::anchoredRange (lfo, {});
    EXPECT_DOUBLE_EQ (e, 0.2);
    EXPECT_DOUBLE_EQ (f, 0.4);
}

TEST (LfoAnchors, LfosFollowResizesSplitsAndMovesOfTheirNotes)
{
    namespace anchors = glimmerkey::pianoroll::lfoAnchors;
    glimmerkey::model::NoteSequence sequence;
    glimmerkey::model::NoteData note;
    note.noteNumber = 60;
    note.startBeat = 1.0;
    note.lengthBeats = 2.0;
    note.pitchPoints = { at (0, 0), at (0.25, 1), at (0.75, 1), at (1, 0) };
    PitchLfo lfo;
    lfo.startTime = 0.25;
    lfo.endTime = 0.75;
    lfo.startAnchor = 1;
    lfo.endAnchor = 2;
    lfo.depth = 0.5;
    lfo.cycles = 3.0;
    lfo.shapePoints = glimmerkey::engines::lfoShapeSine();
    note.pitchLfos = { lfo };
    const int id = sequence.addNote (note);

    // Points moved: the LFO's range and end pitches follow.
    auto moved = note.pitchPoints;
    moved[2].time = 0.9;
    moved[2].pitch = 3.0;
    sequence.setPitchPoints (id, moved);
    anchors::refitNotes (sequence, { id });
    auto after = *sequence.findNote (id);
    EXPECT_DOUBLE_EQ (after.pitchLfos[0].endTime, 0.9);
    EXPECT_DOUBLE_EQ (after.pitchLfos[0].endPitch, 3.0);
    EXPECT_NEAR (after.pitchLfos[0].generatedPoints.back().time, 0.9, 1e-6);

    // Resized and moved: times are fractions of the note, so the range keeps its points.
    sequence.setNoteTiming (id, 5.0, 4.0);
    anchors::refitNotes (sequence, { id });
    after = *sequence.findNote (id);
    EXPECT_NEAR (after.pitchLfos[0].startTime, after.pitchPoints[1].time, 1e-9);
    EXPECT_NEAR (after.pitchLfos[0].endTime, after.pitchPoints[2].time, 1e-9);

    // A note with no LFO, a missing id and an LFO on a one-tick note change nothing and do not fail.
    glimmerkey::model::NoteData tiny = note;
    tiny.lengthBeats = 1.0 / 960.0;
    const int tinyId = sequence.addNote (tiny);
    anchors::refitNotes (sequence, { tinyId, 12345 });
    EXPECT_EQ (sequence.findNote (tinyId)->pitchLfos.size(), 1u);
}

TEST (LfoAnchors, BatchedRefitMatchesOneNoteRefitsAndWritesOnlyChangedNotes)
{
    namespace anchors = glimmerkey::pianoroll::lfoAnchors;
    PitchLfo anchored;
    anchored.startTime = 0.25;
    anchored.endTime = 0.75;
    anchored.startAnchor = 1;
    anchored.endAnchor = 2;
    anchored.depth = 0.5;
    anchored.cycles = 3.0;
    anchored.shapePoints = glimmerkey::engines::lfoShapeSine();
    PitchLfo loose = anchored; // found by its nearest points, with a speed envelope
    loose.startAnchor = loose.endAnchor = -1;
    loose.startTime = 0.27;
    loose.endTime = 0.98;
    loose.speedPoints = { at (0, 0.5), at (1, 2.0) };

    struct Case
    {
        const char* what;
        std::vector<PitchLfo> lfos;
        bool bendCurve; // the curve under the LFOs changes, not only the note's place
    };
    const Case cases[] = { { "moved only", { anchored }, false },
                           { "curve bent", { anchored }, true },
                           { "two LFOs, curve bent", { anchored, loose }, true },
                           { "two LFOs, moved only", { anchored, loose }, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (const bool remembered : { false, true })
        {
            SCOPED_TRACE (remembered ? "with memory" : "afresh");
            anchors::RefitMemory memory;
            glimmerkey::model::NoteSequence sequence;
            glimmerkey::model::NoteData note;
            note.noteNumber = 60;
            note.startBeat = 1.0;
            note.lengthBeats = 2.0;
            note.pitchPoints = { at (0, 0), at (0.25, 1), at (0.75, 1), at (1, 0) };
            note.pitchLfos = c.lfos;
            const int id = sequence.addNote (note);
            glimmerkey::model::NoteData plain = note; // a note without LFOs is never copied
            plain.pitchLfos.clear();
            plain.startBeat = 4.0;
            const int plainId = sequence.addNote (plain);
            anchors::refitNotes (sequence, { id, plainId }, remembered ? &memory : nullptr);

            sequence.setNoteTiming (id, 7.0, 2.0);
            if (c.bendCurve)
            {
                auto bent = sequence.findNote (id)->pitchPoints;
                bent[2].time = 0.9;
                bent[2].pitch = 2.5;
                bent[1].handleOutY = 0.4;
                sequence.setPitchPoints (id, bent);
            }
            auto expected = *sequence.findNote (id);
            anchors::refit (expected);
            const auto before = sequence.shareNoteCells();
            const auto version = sequence.version();
            anchors::refitNotes (sequence, { id, plainId, 999 }, remembered ? &memory : nullptr);
            const auto after = sequence.shareNoteCells();

            EXPECT_TRUE (*sequence.findNote (id) == expected);
            EXPECT_EQ (sequence.findNote (id)->pitchLfos.size(), c.lfos.size());
            EXPECT_FALSE (sequence.findNote (id)->pitchLfos.front().generatedPoints.empty());
            ASSERT_EQ (before->size(), after->size());
            EXPECT_EQ ((*before)[1].get(), (*after)[1].get());
            if (c.bendCurve)
            {
                EXPECT_NE ((*before)[0].get(), (*after)[0].get());
                EXPECT_NE (sequence.version(), version);
                EXPECT_DOUBLE_EQ (sequence.findNote (id)->pitchLfos[0].endTime, 0.9);
            }
            else
            {
                // The refit came out as the note holds it: nothing copied, nothing published.
                EXPECT_EQ ((*before)[0].get(), (*after)[0].get());
                EXPECT_EQ (sequence.version(), version);
            }
        }
    }
}
} // namespace lfoinplace

namespace lfoinplace
{
// After a split or a point join the LFOs still hold on to the points they rode on: moving such a
// point afterwards carries the LFO's range with it.
TEST (LfoAnchors, AfterASplitOrAPointJoinTheLfoFollowsItsOwnPoints)
{
    namespace anchors = glimmerkey::pianoroll::lfoAnchors;
    const auto lfoOver = [] (double t0, double t1, int a0, int a1) {
        PitchLfo lfo;
        lfo.startTime = t0;
        lfo.endTime = t1;
        lfo.startAnchor = a0;
        lfo.endAnchor = a1;
        lfo.depth = 0.5;
        lfo.cycles = 2.0;
        lfo.shapePoints = glimmerkey::engines::lfoShapeSine();
        return lfo;
    };
    {
        SCOPED_TRACE ("split");
        glimmerkey::model::NoteSequence sequence;
        glimmerkey::model::NoteData note;
        note.noteNumber = 60;
        note.startBeat = 0.0;
        note.lengthBeats = 4.0;
        note.pitchPoints = { at (0, 0), at (0.25, 1), at (0.6, 0), at (0.8, 1), at (1, 0) };
        note.pitchLfos = { lfoOver (0.6, 0.8, 2, 3) }; // beats 2.4 to 3.2, right of the cut
        const int id = sequence.addNote (note);
        const auto halves = sequence.splitNote (id, 2.0);
        ASSERT_GE (halves.rightId, 0);
        auto right = *sequence.findNote (halves.rightId);
        ASSERT_EQ (right.pitchLfos.size(), 1u);
        const int end = right.pitchLfos[0].endAnchor;
        ASSERT_TRUE (end >= 0 && end < (int) right.pitchPoints.size());
        EXPECT_NEAR (right.startBeat + right.pitchPoints[(size_t) end].time * right.lengthBeats, 3.2, 1e-9);
        // The point at beat 3.2 moves to beat 3.6: the LFO's end goes with it.
        auto moved = right.pitchPoints;
        moved[(size_t) end].time = 0.8;
        sequence.setPitchPoints (halves.rightId, moved);
        anchors::refitNotes (sequence, { halves.rightId });
        right = *sequence.findNote (halves.rightId);
        EXPECT_NEAR (right.pitchLfos[0].endTime, 0.8, 1e-9);
        EXPECT_NEAR (right.pitchLfos[0].startTime, 0.2, 1e-9) << "its start stays on beat 2.4";
    }
    {
        SCOPED_TRACE ("point join");
        RollBench bench { { 1000, 600 } };
        auto& sequence = bench.sequence();
        const int a = bench.addNote (60, 0.0, 2.0);
        const int b = bench.addNote (62, 2.0, 2.0);
        sequence.setPitchPoints (a, { at (0, 0), at (0.5, 1), at (1, 0) });
        sequence.setPitchPoints (b, { at (0, 0), at (0.5, 1), at (1, 0) });
        auto second = *sequence.findNote (b);
        second.pitchLfos = { lfoOver (0.5, 1.0, 1, 2) }; // beats 3 to 4
        sequence.replaceNotes ({ second });
        bench.tick();
        bench.roll().registries().folderStates.get<glimmerkey::pianoroll::JoinState>().settings.splitVoices = false;
        auto& selection = bench.state().selection;
        selection.points.insert (a, 2);
        selection.points.insert (b, 0);
        ASSERT_TRUE (bench.roll().context().registries.commands.perform (bench.roll().context(), "joinPoints"));
        ASSERT_EQ (sequence.noteCount(), 1);
        auto joined = sequence.copyNotes().front();
        ASSERT_EQ (joined.pitchLfos.size(), 1u);
        const auto& lfo = joined.pitchLfos[0];
        ASSERT_TRUE (lfo.startAnchor >= 0 && lfo.endAnchor < (int) joined.pitchPoints.size());
        const auto beatOf = [&joined] (int i) { return joined.startBeat + joined.pitchPoints[(size_t) i].time * joined.lengthBeats; };
        EXPECT_NEAR (beatOf (lfo.startAnchor), 3.0, 1e-9);
        EXPECT_NEAR (beatOf (lfo.endAnchor), 4.0, 1e-9);
        // The point at beat 3 moves to beat 2.8: the LFO's start goes with it.
        auto moved = joined.pitchPoints;
        moved[(size_t) lfo.startAnchor].time = 0.7;
        sequence.setPitchPoints (joined.id, moved);
        anchors::refitNotes (sequence, { joined.id });
        joined = *sequence.findNote (joined.id);
        EXPECT_NEAR (joined.pitchLfos[0].startTime, 0.7, 1e-9);
    }
}
} // namespace lfoinplace

namespace lfoinplace
{
// While the LFO generator edits one LFO of a note, a refit after an edit of that note moves the
// note's other LFOs onto the changed curve but leaves the edited one to the generator.
TEST (LfoAnchors, TheLfoOpenInTheGeneratorIsLeftOutOfTheRefit)
{
    namespace anchors = glimmerkey::pianoroll::lfoAnchors;
    RollBench bench { { 1000, 600 } };
    const int id = bench.addNote (60, 0.0, 3.0);
    std::vector<PitchPoint> curve;
    for (int i = 0; i < 6; ++i)
        curve.push_back (at (i / 5.0, 0.0));
    bench.sequence().setPitchPoints (id, curve);
    auto note = *bench.note (id);
    for (int k = 0; k < 3; ++k)
    {
        PitchLfo lfo;
        lfo.startTime = curve[(size_t) (2 * k)].time;
        lfo.endTime = curve[(size_t) (2 * k + 1)].time;
        lfo.startAnchor = 2 * k;
        lfo.endAnchor = 2 * k + 1;
        lfo.depth = 0.5;
        lfo.cycles = 2.0;
        lfo.shapePoints = glimmerkey::engines::lfoShapeSine();
        note.pitchLfos.push_back (lfo);
    }
    bench.sequence().replaceNotes ({ note });
    auto& edit = bench.state().curveEdit;
    edit.lfoDialogNoteId = id;
    edit.lfoDialogIndex = 1;
    for (auto& p : curve)
        p.pitch = 1.0; // the whole curve a semitone up
    bench.sequence().setPitchPoints (id, curve);
    anchors::reanchorNoteLfos (bench.roll().context(), id);
    const auto lfos = bench.note (id)->pitchLfos;
    ASSERT_EQ (lfos.size(), 3u);
    for (const int k : { 0, 2 })
    {
        SCOPED_TRACE (k);
        ASSERT_FALSE (lfos[(size_t) k].generatedPoints.empty()) << "rendered again";
        EXPECT_NEAR (lfos[(size_t) k].generatedPoints.front().pitch, 1.0, 1e-6) << "on the raised curve";
    }
    EXPECT_TRUE (lfos[1].generatedPoints.empty()) << "the generator's LFO is its own";

    // A refit that finds the LFOs where they are writes nothing: every drag step of a note with
    // LFOs asks for one, and an unchanged note is not published again.
    const auto version = bench.sequence().version();
    bench.roll().context().hooks.reanchorNoteLfos (id);
    EXPECT_EQ (bench.sequence().version(), version);
    EXPECT_TRUE (bench.note (id)->pitchLfos == lfos);
}
} // namespace lfoinplace
