/*
 * Draws the chord that the Stamp tool is about to build and places the button that confirms it.
 * With a root chosen, chordBuildPaths turns the chord into outlines at their tuned heights, and
 * both the painter and the layout step derive the button from them, so what is drawn and what is
 * pressed agree. Without a root, the painter shows a hint for the note under the pointer. Both
 * ways go through ChordBuildPaintCache, where hash keys of the inputs decide whether notes or
 * paths are built again. A new input that changes the picture therefore has to be folded into the
 * matching key.
 */
#include "pianoroll/stamps/ChordBuildOverlay.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/TuningRoot.h"
#include "pianoroll/paint/ChopSlices.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/stamps/StampTuning.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace glimmerkey::pianoroll
{
namespace
{
// Copies the double's bit pattern so it can be hashed exactly: the smallest change of a value
// gives other bits. memcpy does this without breaking the aliasing rules a pointer cast would.
std::uint64_t chordBuildBits (double v) noexcept
{
    std::uint64_t b = 0;
    std::memcpy (&b, &v, sizeof b);
    return b;
}

/** One stretch a..b (fractions of the note) of an outline: a box without pitch points, else the
    pitch curve (or, where the stretch does not follow it, a straight line between its ends)
    stroked `thickness` wide. */
void addChordOutlineSegment (juce::Path& path, const model::NoteData& n, double a, double b, bool follow, const RollGeometry& g,
                        float x, float w, float y, float h, float thickness, double density, float yOffset)
{
    // Fractions become pixels here: a note at x 100, 80 wide, with a = 0.25 and b = 0.5 gives a
    // stretch from 120 that is 20 wide. Stretches under half a pixel are dropped.
    const float xa = x + w * (float) a, ws = w * (float) (b - a);
    if (ws < 0.5f)
        return;
    if (n.pitchPoints.empty())
    {
        path.addRoundedRectangle (xa, y, ws, h, 2.0f);
        return;
    }
    // Sixteen pieces per LFO cycle or one per three pixels, whichever is more. A whole note 90
    // pixels wide without LFOs gets 30 pieces; at a density of 8 cycles it gets 128.
    const double wanted = std::max (std::ceil ((b - a) * density * 16.0), std::floor ((double) ws / 3.0));
    // At least two pieces keep the division by `count` valid, and 1024 caps the cost of a fast LFO
    // or a very wide note. A value that isn't finite falls back to two, since converting it to int
    // would be undefined.
    const int count = (int) juce::jlimit (2.0, 1024.0, std::isfinite (wanted) ? wanted : 2.0);
    const double pa = n.pitchAtNormalized (a), pb = n.pitchAtNormalized (b);
    juce::Path line;
    for (int j = 0; j <= count; ++j)
    {
        const double f = (double) j / count;
        const double offset = follow ? n.pitchAtNormalized (a + (b - a) * f) : pa + (pb - pa) * f;
        const float px = xa + ws * (float) f;
        // pitchToY is where the plain box has its top, so half the height moves the line to the
        // middle of the band.
        const float py = g.pitchToY (n.noteNumber + n.microPitch + offset) + yOffset + h / 2.0f;
        if (j == 0)
            line.startNewSubPath (px, py);
        else
            line.lineTo (px, py);
    }
    juce::Path band;
    // The stroke is turned into a filled shape, so bands and boxes can share one path and be
    // filled or dashed alike by the callers.
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (band, line);
    path.addPath (band);
}

// Returns the dashes (5 on, 4 off) as a shape to fill. The costly dashing is thus done once when
// the cache is built, and painting is a plain fillPath.
juce::Path chordBuildDashes (const juce::Path& outline, float width)
{
    juce::Path stroke;
    const float dashes[] = { 5.0f, 4.0f };
    juce::PathStrokeType (width).createDashedStroke (stroke, outline, dashes, 2);
    return stroke;
}

// Green when the arpeggiator is on and the chord has two intervals or more, else the theme's
// accent. The colour is picked on each paint and is not part of the cached paths, so switching
// themes builds nothing again.
juce::Colour chordBuildBaseColour (const StampState& stamp, juce::Colour accent)
{
    return stamp.arpOn && stampChordIntervals (stamp).size() >= 2 ? juce::Colour (0xff22c55e) : accent;
}

/** Everything of the view an outline's pixels depend on. */
std::uint64_t chordBuildViewKey (const RollState& state, const RollGeometry& g, juce::Rectangle<float> grid)
{
    std::uint64_t h = 0x6C0DB01D5EEDull;
    const auto fold = [&h] (double v) { h = foldStampHash (h, chordBuildBits (v)); };
    fold (g.pixelsPerBeat());
    fold (g.rowHeight());
    // Scrolling has no field of its own here: it shows up as a change in where beat 0 and these
    // pitches land on the screen.
    fold (g.beatToX (0.0));
    fold (g.pitchToY (60.0));
    fold (g.pitchToY (0.0));
    fold (g.pitchToY (127.0));
    fold (grid.getX());
    fold (grid.getY());
    fold (grid.getWidth());
    fold (grid.getHeight());
    fold (g.uiScale());
    fold (state.look.noteWidthFactor);
    h = foldStampHash (h, (std::uint64_t) (std::int64_t) state.grid.edo);
    return h;
}

/** The outlines of the root's chord, built again only when the chord, the view or the tuning
    they are placed by changed. */
const ChordBuildPaintCache& chordBuildPaths (const RollState& state, const StampState& stamp, const RollGeometry& g,
                                             juce::Rectangle<float> grid, const RollNotes& notes, std::uint64_t notesVersion,
                                             const prefs::Preferences* preferences, const ChordBuildCaches& caches,
                                             const model::NoteData& root)
{
    auto& cache = caches.paint;
    const auto& chord = stampChordForNote (caches.chord, state, stamp, root, notesVersion);
    // Degree 0 of the tuning lies on the root's scale-snapped key.
    const int rootKey = PitchGrid (state.grid, state.scale).snapToScale (root.noteNumber);
    // Read `caches.chord.key` only after the stampChordForNote call above, which is handed that
    // cache. The key stands for the chord's notes, so they need not be hashed one by one.
    std::uint64_t key = foldStampHash (chordBuildViewKey (state, g, grid), caches.chord.key);
    const auto fold = [&key] (std::uint64_t v) { key = foldStampHash (key, v); };
    fold (chord.size());
    fold (state.grid.tuningSnap ? 1u : 0u);
    // The tuning is told apart by the address of its object, not by its contents.
    fold (reinterpret_cast<std::uintptr_t> (state.grid.snapTuning.get()));
    fold (chordBuildBits (state.grid.tuningReferenceHz));
    fold ((std::uint64_t) (std::int64_t) (preferences != nullptr ? chosenTuningRoot (state, *preferences) : -1));
    fold ((std::uint64_t) (std::int64_t) rootKey);
    // 0 marks an empty cache, so a hash that happens to be 0 is moved to 1. Otherwise it would
    // match a cache that was never filled.
    if (key == 0)
        key = 1;
    if (key == cache.pathsKey)
        return cache;
    cache.pathsKey = key;
    ++cache.pathBuilds;
    StampTuningInputs inputs { state, stamp, preferences, {}, notesVersion };
    // Lets the tuning code visit the roll's notes without knowing RollNotes. The lambda refers to
    // `notes`, so `inputs` must not outlive this call.
    inputs.forEachNote = [&notes] (const std::function<void (const model::NoteData&)>& visit) {
        for (const auto& n : notes)
            visit (n);
    };
    const auto shifts = stampGhostShifts (caches.tuning, inputs, chord, &root, rootKey);
    // Outlines, dashes and shifts share the chord's indexes. A note outside the grid keeps its
    // slot with an empty path, so the later ones don't move up.
    cache.outlines.assign (chord.size(), {});
    cache.dashes.assign (chord.size(), {});
    // noteOutlinePath appends to the path it is given, so the old outline has to be cleared first.
    cache.rootOutline.clear();
    noteOutlinePath (cache.rootOutline, root, 0.0f, state, g, grid);
    // Starts at the root's own row and only moves up from there: y grows downwards, so the
    // smallest value is the highest top.
    cache.chordTop = g.noteRowToY (root.noteNumber);
    for (size_t i = 0; i < chord.size(); ++i)
    {
        // The tuning shift in semitones becomes a pixel offset at this note's pitch and is handed
        // on as `yOffset`.
        const auto& n = chord[i];
        noteOutlinePath (cache.outlines[i], n, g.semitonesToPixelsAt (n.noteNumber, shifts[i]), state, g, grid);
        if (cache.outlines[i].isEmpty())
            continue;
        cache.dashes[i] = chordBuildDashes (cache.outlines[i], 1.2f);
        cache.chordTop = std::min (cache.chordTop, cache.outlines[i].getBounds().getY());
    }
    return cache;
}
} // namespace

void noteOutlinePath (juce::Path& path, const model::NoteData& note, float yOffset, const RollState& state,
                      const RollGeometry& g, juce::Rectangle<float> grid)
{
    float h = g.rowHeight();
    const float x = g.beatToX (note.startBeat), w = (float) (note.lengthBeats * g.pixelsPerBeat());
    // Written as a negated test so that a width that is not a number is turned away along with
    // zero and negative ones. Only the time axis is tested; notes above or below the grid still
    // get an outline.
    if (! (w > 0.0f) || x + w < grid.getX() || x > grid.getRight())
        return;
    const float y = g.pitchToY (note.noteNumber + note.microPitch) + yOffset;
    // On a division finer than twelve a note stands in a row as high as one of its steps.
    if (const int edo = state.grid.edo; edo >= 2 && edo != 12)
        h = std::min (h, h * 12.0f / (float) edo);
    const float lineWidth = note.lineWidth >= 0.0f ? note.lineWidth : state.look.noteWidthFactor;
    const float thickness = std::max (lineWidth * h, 1.5f);
    // The density is in cycles per whole note: 4 cycles between 0.25 and 0.75 count as 8. The
    // lower limit on the span avoids a division by zero, and LFOs without generated points are
    // ignored.
    double density = 0.0;
    for (const auto& lfo : note.pitchLfos)
        if (! lfo.generatedPoints.empty())
            density = std::max (density, lfo.cycles / std::max (1.0e-6, lfo.endTime - lfo.startTime));
    if (note.chopOn)
    {
        std::vector<model::NoteData> slices;
        // If no slices can be built, or the length is not positive, control falls through to the
        // single outline at the end.
        if (buildChopSlices (note, slices) && note.lengthBeats > 0.0)
        {
            const auto& chop = note.chop;
            for (size_t i = 0; i < slices.size(); ++i)
            {
                // Slices are placed in beats and brought back to fractions of the note. In a note
                // at beat 4, 2 beats long, a slice at 4.5 lasting 0.5 runs from 0.25 to 0.5.
                const double a = (slices[i].startBeat - note.startBeat) / note.lengthBeats;
                const double b = a + slices[i].lengthBeats / note.lengthBeats;
                // The stretches before and after the chopped range always follow the curve.
                const bool leadIn = i == 0 && chop.rangeStart > 0.001;
                const bool tail = i + 1 == slices.size() && chop.rangeEnd < 0.999;
                addChordOutlineSegment (path, note, a, b, chop.followCurve || leadIn || tail, g, x, w, y, h, thickness, density, yOffset);
            }
            return;
        }
    }
    addChordOutlineSegment (path, note, 0.0, 1.0, true, g, x, w, y, h, thickness, density, yOffset);
}

const model::NoteData* chordBuildRoot (const RollState& state, const StampState& stamp, const RollNotes& notes)
{
    if (state.tool.tool != toolStamp || stamp.panelTab != 0 || stamp.rootNoteId < 0 || stampChordIntervals (stamp).size() < 2)
        return nullptr;
    const auto& selection = state.selection;
    // An empty selection passes too. What rules the root out is a selection of several notes, or
    // of one other note.
    if (selection.notes.size() > 1 || (selection.notes.size() == 1 && ! selection.notes.contains (stamp.rootNoteId)))
        return nullptr;
    return notes.findById (stamp.rootNoteId);
}

// Called by the layout step for the press target and by paintChordBuild for the drawing. Both pass
// the same caches, so with unchanged inputs the second call finds the paths ready and returns the
// same rectangle.
juce::Rectangle<float> addChordButtonBounds (const RollState& state, const StampState& stamp, const RollGeometry& g,
                                             juce::Rectangle<float> grid, const RollNotes& notes, std::uint64_t notesVersion,
                                             const prefs::Preferences* preferences, const ChordBuildCaches& caches)
{
    const auto* root = chordBuildRoot (state, stamp, notes);
    if (root == nullptr)
        return {};
    const auto& paths = chordBuildPaths (state, stamp, g, grid, notes, notesVersion, preferences, caches, *root);
    // The list is empty only for a chord without notes. Outlines outside the grid still count, so
    // the button stays while the chord is scrolled away.
    if (paths.outlines.empty())
        return {};
    const float K = g.uiScale();
    // Width of the ENTER key cap. paintChordBuild computes it again with the same font and
    // padding, so change both together or the cap and the label will no longer fit the button.
    const float c = uikit::uiFontSemiBold (8.5f).getStringWidthFloat ("ENTER") + 10.0f * K;
    const float R = uikit::uiFontSemiBold (12.0f).getStringWidthFloat ("Add chord") + 38.0f * K + c + 6.0f * K;
    const float rootTop = g.noteRowToY (root->noteNumber);
    float x = g.beatToX (root->startBeat + root->lengthBeats) - R;
    // The right edge lines up with the root's end, then the button is kept 4 scaled pixels inside
    // the grid. The left limit is applied last and wins if the grid is too narrow for both.
    x = std::max (std::min (x, grid.getRight() - R - 4.0f * K), grid.getX() + 4.0f * K);
    // Above the highest of the chord's outlines, as they are drawn (curves and tunings lift them).
    float y = paths.chordTop - 24.0f * K - 6.0f * K;
    // No room above, so the button goes under the root's row. At scale 1 with the grid's top at
    // 30, a chord top of 60 gives y = 30, which is less than 34.
    if (y < grid.getY() + 4.0f * K)
        y = rootTop + g.rowHeight() + 6.0f * K;
    return { x, y, R, 24.0f * K };
}

bool paintChordBuild (const RollPaintContext& paint, const StampState& stamp, const ChordBuildCaches& caches)
{
    const auto& state = paint.state;
    const auto& g0 = paint.geometry;
    auto& g = paint.g;
    const float s = g0.uiScale();
    const auto accent = paint.themes.accent();
    const auto base = chordBuildBaseColour (stamp, accent);
    const auto grid = paint.layout.grid;
    // A root takes the whole method: the outlines and the button are drawn and it returns, so the
    // hint below never appears beside them.
    if (const auto* root = chordBuildRoot (state, stamp, paint.notes))
    {
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (grid.toNearestInt());
        const auto& paths = chordBuildPaths (state, stamp, g0, grid, paint.notes, paint.notesVersion, &paint.preferences, caches, *root);
        // The root gets its solid outline only if the chord is to take its place; otherwise just
        // the chord's dashes are drawn.
        if (stampReplacesRoot (stamp))
        {
            g.setColour (base.withAlpha ((juce::uint8) 0xe6));
            g.strokePath (paths.rootOutline, juce::PathStrokeType (1.6f));
        }
        for (size_t i = 0; i < paths.outlines.size(); ++i)
        {
            g.setColour (base.withAlpha ((juce::uint8) 0x33));
            g.fillPath (paths.outlines[i]);
            g.setColour (base.withAlpha ((juce::uint8) 0xd9));
            g.fillPath (paths.dashes[i]);
        }
        // Goes through chordBuildPaths again, but the key matches the call above, so nothing is
        // rebuilt and `paths` stays valid.
        const auto button = addChordButtonBounds (state, stamp, g0, grid, paint.notes, paint.notesVersion, &paint.preferences, caches);
        if (! button.isEmpty())
        {
            const float K = s, mid = button.getY() + 12.0f * K;
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
            g.fillRoundedRectangle (button.translated (0.0f, 1.5f * K), 4.0f * K);
            g.setColour (juce::Colour (0xee0f172a));
            g.fillRoundedRectangle (button, 4.0f * K);
            g.setColour (juce::Colour (0x15ffffff));
            g.fillRect (juce::Rectangle<float> (button.getX() + 4.0f * K, button.getY(), button.getWidth() - 8.0f * K, 1.0f));
            // Under the pointer the button's border comes up to full strength and weight.
            const bool over = button.contains (stamp.ghostX, stamp.ghostY);
            g.setColour (over ? base : base.withAlpha (0.8f));
            g.drawRoundedRectangle (button.reduced (0.5f), 4.0f * K, (over ? 1.6f : 1.2f) * K);
            juce::Path tick;
            tick.startNewSubPath (button.getX() + 10.0f * K, mid);
            tick.lineTo (button.getX() + 14.0f * K, mid + 4.0f * K);
            tick.lineTo (button.getX() + 21.0f * K, mid - 5.0f * K);
            g.setColour (base);
            g.strokePath (tick, juce::PathStrokeType (2.2f * K, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            const float c = uikit::uiFontSemiBold (8.5f).getStringWidthFloat ("ENTER") + 10.0f * K;
            g.setFont (uikit::uiFontSemiBold (12.0f));
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xf2));
            g.drawText ("Add chord", juce::Rectangle<float> (button.getX() + 28.0f * K, button.getY(),
                                                             std::max (0.0f, button.getWidth() - 28.0f * K - 12.0f * K - c), 24.0f * K),
                        juce::Justification::centredLeft, false);
            const juce::Rectangle<float> cap (button.getRight() - c - 6.0f * K, mid - 7.0f * K, c, 14.0f * K);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0f));
            g.fillRoundedRectangle (cap, 2.5f * K);
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x47));
            g.drawRoundedRectangle (cap, 2.5f * K, 1.0f);
            g.setFont (uikit::uiFontSemiBold (8.5f));
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x99));
            g.drawText ("ENTER", cap, juce::Justification::centred);
        }
        return true;
    }

    // The hint: the chord a click would build on the note under the pointer.
    if (state.tool.tool != toolStamp || stamp.panelTab != 0 || stampChordIntervals (stamp).size() < 2 || state.gesture.isDragging())
        return false;
    const int id = hits::noteIdAt (g0, paint.notes, state.selection, stamp.ghostX, stamp.ghostY);
    const auto* note = paint.notes.findById (id);
    // No hint over empty grid, nor over a note that belongs to a selection of several.
    if (note == nullptr || (state.selection.notes.size() > 1 && state.selection.notes.contains (id)))
        return false;
    auto& cache = caches.paint;
    std::uint64_t key = foldStampHash (stampSettingsHash (stamp), (std::uint64_t) (std::int64_t) note->id);
    key = foldStampHash (key, paint.notesVersion);
    key = foldStampHash (key, (std::uint64_t) (std::int64_t) note->noteNumber);
    key = foldStampHash (key, chordBuildBits (note->startBeat));
    // The keys themselves are hashed because they also depend on the roll's state: if that alters
    // the chord, the notes are renewed even with the same note and stamp settings.
    const auto keys = stampChordKeys (state, stamp, note->noteNumber);
    key = foldStampHash (key, (std::uint64_t) (std::int64_t) (keys.bass + 1));
    for (int k : keys.chord)
        key = foldStampHash (key, (std::uint64_t) (std::int64_t) k);
    if (key == 0)
        key = 1;
    if (key != cache.hintKey)
    {
        cache.hintKey = key;
        cache.hintNotes = buildChordNotesForRoot (state, stamp, *note);
        ++cache.hintBuilds;
    }
    // A second key on top of the first: scrolling or zooming renews the paths but keeps the notes,
    // while a new chord renews both. Setting the lowest bit keeps the key from ever being 0, the
    // mark for empty.
    if (const auto pathsKey = foldStampHash (key, chordBuildViewKey (state, g0, grid)) | 1u; pathsKey != cache.hintPathsKey)
    {
        cache.hintPathsKey = pathsKey;
        juce::Path outline;
        noteOutlinePath (outline, *note, 0.0f, state, g0, grid);
        cache.hintNote.clear();
        juce::PathStrokeType (1.6f * s).createStrokedPath (cache.hintNote, outline);
        cache.hintDashes.clear();
        for (const auto& n : cache.hintNotes)
        {
            juce::Path chordOutline;
            // The hint passes an offset of 0, so its notes stand at their own pitches without the
            // tuning shifts used for the root's chord.
            noteOutlinePath (chordOutline, n, 0.0f, state, g0, grid);
            cache.hintDashes.addPath (chordBuildDashes (chordOutline, 1.2f * s));
        }
    }
    juce::Graphics::ScopedSaveState save (g);
    g.setColour (base.withAlpha ((juce::uint8) 0xf2));
    g.fillPath (cache.hintNote);
    g.setColour (base.withAlpha ((juce::uint8) 0xcc));
    g.fillPath (cache.hintDashes);
    const auto font = uikit::uiFont (11.0f);
    const juce::String tip = "Click: build chord here";
    const float w = font.getStringWidthFloat (tip) + 14.0f * s + 2.0f, h = font.getHeight() + 12.0f * s;
    float x = stamp.ghostX + 16.0f * s, y = stamp.ghostY + 18.0f * s;
    // Near the right or bottom edge the tip flips to the other side of the pointer. At scale 1,
    // with the pointer at 780, a tip 150 wide and a roll 900 wide, 796 + 150 passes 896, so x
    // becomes 620.
    if (x + w > (float) g0.width() - 4.0f)
        x = stamp.ghostX - w - 10.0f * s;
    if (y + h > (float) g0.height() - 4.0f)
        y = stamp.ghostY - h - 10.0f * s;
    const juce::Rectangle<float> box (x, y, w, h);
    g.setColour (juce::Colour (0xf20e1220));
    g.fillRoundedRectangle (box, 4.0f * s);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (box.reduced (0.5f), 4.0f * s, 1.0f);
    g.setFont (font);
    g.setColour (juce::Colour (0xffe2e8f0));
    g.drawText (tip, box.reduced (7.0f * s, 0.0f), juce::Justification::centredLeft, false);
    return true;
}

void registerChordBuildLayout (RollRegistries& r)
{
    const auto& stamp = r.folderStates.get<StampState>();
    // The struct holds references, so the copies captured by the layout step still point at the
    // shared folder states. Those have to stay in place for as long as the step is registered.
    const ChordBuildCaches caches { r.folderStates.get<StampChordCache>(), r.folderStates.get<StampTuningCache>(),
                                    r.folderStates.get<ChordBuildPaintCache>() };
    r.layoutSteps.add ("stampChordBuild", [&stamp, caches] (const RollLayoutContext& c, RollLayout& out) {
        if (c.notes == nullptr)
            return;
        const auto button = addChordButtonBounds (c.state, stamp, c.geometry, out.grid, *c.notes, c.notesVersion, c.preferences, caches);
        if (! button.isEmpty())
            out.addTarget ("addChordButton", button);
    }, [&stamp] (const RollLayoutContext& c, LayoutDigest& d) {
        d.add (c.state.tool.tool);
        d.add (stamp.rootNoteId);
        d.add (stamp.panelTab);
        d.add (stampSettingsHash (stamp));
        d.add ((int) c.state.selection.notes.size());
        d.add ((std::uint64_t) c.notesVersion);
    });
}
} // namespace glimmerkey::pianoroll
