#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/support/LfoFixtures.h"
#include "pianoroll/support/RollPaintBench.h"
#include "support/ReviewPicture.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace glimmerkey;
using glimmerkey::test::RollPaintBench;
using glimmerkey::test::vibratoNote;

namespace
{
const auto pointAt = &RollPaintBench::pitchPoint;

/** A vibrato note whose LFO is in envelope edit with its speed panel open and a depth envelope of
    three points: every on-note control shows. */
struct EditedLfo
{
    RollPaintBench bench;
    int id = 0;

    EditedLfo()
    {
        bench.hideBackdrop();
        bench.scrollTo (0.0, 72.0);
        auto note = vibratoNote();
        note.pitchLfos[0].depthPoints = { pointAt (0.0, 0.4), pointAt (0.5, 1.0), pointAt (1.0, 0.6) };
        id = bench.addNote (note);
        bench.state.selection.primaryId = id;
        bench.state.lfo.envelopeEdit = { id, 0 };
        bench.state.lfo.speedPanel = { id, 0 };
    }

    juce::Rectangle<float> boundsOf (const char* target) { return boundsIn (bench.layout(), target); }
    juce::Rectangle<float> boundsIn (const pianoroll::RollLayout& layout, const char* target) const
    {
        const auto* t = layout.findOnNote (target, id, 0);
        return t != nullptr ? t->bounds : juce::Rectangle<float>();
    }
};
} // namespace

TEST (LfoControlsLayout, TheControlsAreDrawnWhereTheLayoutPutsThem)
{
    EditedLfo scene;
    const auto with = scene.bench.render();
    const auto& layout = scene.bench.layout();
    scene.bench.passes.bind ("drawLFODepthHandles", [] (const pianoroll::RollPaintContext&) { return juce::Rectangle<int>(); });
    const auto without = scene.bench.render();

    const char* controls[] = { "lfoSpeedPanel", "lfoLockStart", "lfoLockEnd", "lfoShapeChip", "lfoPhase",
                               "lfoSpeedHandle", "lfoTickStart", "lfoTickEnd" };
    for (const auto* id : controls)
    {
        SCOPED_TRACE (id);
        const auto box = scene.boundsIn (layout, id);
        ASSERT_FALSE (box.isEmpty());
        EXPECT_GT (RollPaintBench::pixelsChanged (with, without, box.getSmallestIntegerContainer()), (int) (box.getWidth() * 0.5f))
            << "drawn inside " << box.toString();
    }
    // The speed handle's bar stands on the middle of its rectangle: the column two pixels beside
    // it is untouched over the bar's middle half.
    const auto handle = scene.boundsIn (layout, "lfoSpeedHandle");
    const int cx = (int) handle.getCentreX();
    const juce::Rectangle<int> middle (cx - 1, (int) (handle.getY() + handle.getHeight() * 0.25f), 2,
                                       (int) (handle.getHeight() * 0.5f));
    EXPECT_GT (RollPaintBench::pixelsChanged (with, without, middle), middle.getHeight());
    EXPECT_EQ (RollPaintBench::pixelsChanged (with, without, middle.translated (-3, 0)), 0);

    // One ring per depth-envelope point, centred in its target.
    int points = 0;
    for (const auto& t : layout.targets)
        if (std::strcmp (t.id, "lfoEnvelopePoint") == 0 && t.noteId == scene.id)
        {
            ++points;
            EXPECT_GT (RollPaintBench::pixelsChanged (with, without, t.bounds.getSmallestIntegerContainer()), 20) << t.from;
        }
    EXPECT_EQ (points, 3);
}

TEST (LfoControlsLayout, ANoteEditOrALivePreviewMovesTheControlsWithoutMarkingTheLayoutStale)
{
    struct Case
    {
        const char* name;
        bool preview;     ///< a live preview raises the curve instead of the note moving up
        float expectedUp; ///< rows
    };
    for (const auto& k : { Case { "note moved up two keys", false, 2.0f }, Case { "preview raised by three", true, 3.0f } })
    {
        SCOPED_TRACE (k.name);
        EditedLfo scene;
        const float row = scene.bench.geometry().rowHeight();
        const auto panel = scene.boundsOf ("lfoSpeedPanel");
        const auto handle = scene.boundsOf ("lfoSpeedHandle");
        const auto before = *scene.bench.layout().lfoPlace (scene.id, 0);
        ASSERT_FALSE (scene.bench.state.layoutStale);

        if (k.preview)
        {
            auto& slot = scene.bench.state.lfo.preview[0];
            slot.live = true;
            slot.noteId = scene.id;
            slot.pitchPoints = { pointAt (0.0, 3.0), pointAt (1.0, 3.0) };
        }
        else
        {
            auto moved = *scene.bench.note (scene.id);
            moved.noteNumber += 2;
            scene.bench.replaceNote (moved);
        }
        const float up = k.expectedUp * row;
        // The panel stands on the band, which moves with the curve either way. The span's y (and
        // the envelope line with the speed handle on it) follows the note; under a preview it is
        // the raised band's top, as the note's own drawn curve stays where it was.
        const float spanUp = k.preview ? before.spanY - (before.bandTop - up) : up;
        EXPECT_NEAR (scene.boundsOf ("lfoSpeedPanel").getY(), panel.getY() - up, 0.6f);
        EXPECT_NEAR (scene.bench.layout().lfoPlace (scene.id, 0)->spanY, before.spanY - spanUp, 0.6f);
        EXPECT_NEAR (scene.boundsOf ("lfoSpeedHandle").getBottom(), handle.getBottom() - spanUp, 0.6f);
    }
}

TEST (LfoControlsLayout, APressAtALaidOutControlHitsThatControlOfThatLfo)
{
    EditedLfo scene;
    auto other = vibratoNote();
    other.startBeat = 8.0;
    other.noteNumber = 60;
    const int second = scene.bench.addNote (other);
    scene.bench.state.selection.notes.insert (scene.id);
    scene.bench.state.selection.notes.insert (second);
    const auto& layout = scene.bench.layout();
    ASSERT_NE (layout.lfoPlace (second, 0), nullptr) << "a selected note's LFO is laid out too";

    for (const auto* id : { "lfoShapeChip", "lfoPhase", "lfoSpeedHandle", "lfoLockEnd" })
    {
        SCOPED_TRACE (id);
        const auto box = scene.boundsIn (layout, id);
        const auto* hit = layout.hitTest (box.getCentre());
        ASSERT_NE (hit, nullptr);
        EXPECT_STREQ (hit->id, id);
        EXPECT_EQ (hit->noteId, scene.id);
        EXPECT_EQ (hit->index, 0);
    }
    const auto* handle = layout.findOnNote ("lfoSpeedHandle", second, 0);
    ASSERT_NE (handle, nullptr);
    const auto* hit = layout.hitTest (handle->bounds.getCentre());
    ASSERT_NE (hit, nullptr);
    EXPECT_EQ (hit->noteId, second) << "each note's handle hits its own LFO";

    // An envelope point's target says which point it is.
    for (const auto& t : layout.targets)
        if (std::strcmp (t.id, "lfoEnvelopePoint") == 0 && t.noteId == scene.id)
        {
            const auto* on = layout.hitTest (t.bounds.getCentre());
            ASSERT_NE (on, nullptr);
            EXPECT_EQ (on->from, t.from);
        }

    // Leaving envelope edit takes the band's controls away at once.
    scene.bench.state.lfo.envelopeEdit.clear();
    EXPECT_EQ (scene.bench.layout().findOnNote ("lfoShapeChip", scene.id, 0), nullptr);
}

TEST (LfoControlsLayout, ARailIsLaidOutWhereItIsDrawnAndHitByItsIndex)
{
    RollPaintBench bench;
    bench.hideBackdrop();
    bench.scrollTo (0.0, 72.0);
    model::NoteData note;
    note.noteNumber = 64;
    note.startBeat = 2.0;
    note.lengthBeats = 4.0;
    note.pitchPoints = { pointAt (0.0, 0.0), pointAt (1.0, 2.0) };
    const int id = bench.addNote (note);
    bench.state.selection.primaryId = id;
    prefs::Preferences::instance().showLfoGenesis = true;

    const auto* rail = bench.layout().find ("lfoRail", 0);
    ASSERT_NE (rail, nullptr);
    EXPECT_EQ (rail->noteId, id);
    EXPECT_EQ (rail->from, 0);
    EXPECT_EQ (rail->to, 1);
    const auto geo = bench.geometry();
    EXPECT_NEAR (rail->bounds.getX(), geo.beatToX (2.0), 0.01f);
    EXPECT_NEAR (rail->bounds.getRight(), geo.beatToX (6.0), 0.01f);
    EXPECT_STREQ (bench.layout().hitTest (rail->bounds.getCentre())->id, "lfoRail");

    // The note's body comes from a kept picture from its second frame on: compare two such frames.
    bench.render();
    const auto with = bench.render();
    prefs::Preferences::instance().showLfoGenesis = false;
    EXPECT_EQ (bench.layout().find ("lfoRail", 0), nullptr) << "the preference is part of the layout's inputs";
    const auto without = bench.render();
    const auto box = rail->bounds.getSmallestIntegerContainer();
    EXPECT_GT (RollPaintBench::pixelsChanged (with, without, box), (int) rail->bounds.getWidth());
    EXPECT_EQ (RollPaintBench::pixelsChanged (with, without, box.withY (box.getBottom() + 6).withHeight (box.getHeight())), 0);
}

TEST (LfoControlsLayout, TheControlsHangFromTheTopOfTheCurveTheNotesPassDraws)
{
    struct Case
    {
        const char* name;
        float lineWidth;    ///< the note's own (-1: the roll's)
        int edoDivisions;   ///< of the grid (0: twelve)
    };
    const Case cases[] = { { "the roll's pen", -1.0f, 0 }, { "a thick note", 0.9f, 0 }, { "a 24-EDO grid", 0.9f, 24 } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.name);
        RollPaintBench bench;
        bench.hideBackdrop();
        bench.scrollTo (0.0, 72.0);
        if (k.edoDivisions > 0)
            bench.state.grid.edo = k.edoDivisions;
        auto note = vibratoNote();
        note.lineWidth = k.lineWidth;
        const int id = bench.addNote (note);
        bench.state.selection.primaryId = id;
        const auto* place = bench.layout().lfoPlace (id, 0);
        ASSERT_NE (place, nullptr);
        ASSERT_FALSE (place->bandShown);
        const float spanY = place->spanY;

        // Unselected, the note is drawn alone: its topmost solid pixel over the LFO is the span's y.
        bench.state.selection.primaryId = -1;
        const auto image = bench.render();
        int top = image.getHeight();
        const int gridTop = (int) bench.layout().grid.getY() + 1;
        for (int x = (int) place->x0 + 2; x < (int) place->x1 - 2; ++x)
            for (int y = gridTop; y < top; ++y)
                if (image.getPixelAt (x, y).getAlpha() > 128)
                {
                    top = y;
                    break;
                }
        EXPECT_NEAR ((float) top, spanY, 1.5f);
    }
}

TEST (LfoControlsLayout, AnEndTickReachesDownToAnEnvelopePointFarBelowIt)
{
    EditedLfo scene;
    // The curve falls six semitones over the LFO: its depth envelope's first point, a third of
    // the way in, lies far below the line's start; the last one lies above the line's end.
    auto note = *scene.bench.sequence.findNote (scene.id);
    note.pitchPoints = { pointAt (0.0, 3.0), pointAt (0.25, 3.0), pointAt (0.75, -3.0), pointAt (1.0, -3.0) };
    note.pitchLfos[0].depthPoints = { pointAt (0.3, 1.0), pointAt (0.7, 1.0) };
    scene.bench.sequence.replaceNote (scene.id, note);
    const auto with = scene.bench.render();
    glimmerkey::test::writeReviewPicture (with, "lfo-long-end-tick.png");
    const auto& layout = scene.bench.layout();
    const auto start = scene.boundsIn (layout, "lfoTickStart"), end = scene.boundsIn (layout, "lfoTickEnd");
    ASSERT_FALSE (start.isEmpty());
    ASSERT_FALSE (end.isEmpty());
    EXPECT_FLOAT_EQ (end.getHeight(), 8.0f) << "a short tick keeps an 8 px target";

    const pianoroll::HitTarget* first = nullptr;
    for (const auto& t : layout.targets)
        if (std::strcmp (t.id, "lfoEnvelopePoint") == 0 && t.noteId == scene.id && t.from == 0)
            first = &t;
    ASSERT_NE (first, nullptr);
    EXPECT_GT (first->bounds.getCentreY() - start.getY(), 12.0f);
    EXPECT_NEAR (start.getBottom(), first->bounds.getCentreY() - 8.0f, 0.01f) << "the target runs down the tick";

    // The tick is drawn all the way: below its first 8 px the column changes too.
    scene.bench.passes.bind ("drawLFODepthHandles", [] (const pianoroll::RollPaintContext&) { return juce::Rectangle<int>(); });
    const auto without = scene.bench.render();
    const juce::Rectangle<int> lowerPart ((int) start.getX(), (int) start.getY() + 10, (int) start.getWidth(),
                                          (int) start.getHeight() - 11);
    ASSERT_GT (lowerPart.getHeight(), 2);
    EXPECT_GT (RollPaintBench::pixelsChanged (with, without, lowerPart), lowerPart.getHeight() / 2);
}
