/*
 * Paints the Stamp tool's three pictures on the roll: the ghost of the chord, the ghost of the
 * pattern and the tool's panel. The two ghosts exclude each other by the panel tab and share the
 * same gates, pointer position, grid snap and tuning cache. The panel is laid out afresh from the
 * current state, both for drawing it and for hiding a ghost beneath it, so the two agree on its
 * bounds. Each painter returns the area it reports as painted, or an empty rectangle when it drew
 * nothing.
 */
#include "pianoroll/stamps/StampPaint.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/TimeGrid.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/stamps/ChordBuildOverlay.h"
#include "pianoroll/stamps/ChordFamilies.h"
#include "pianoroll/stamps/PatternChoice.h"
#include "pianoroll/stamps/PatternPlacement.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "pianoroll/stamps/StampPanelPress.h"
#include "pianoroll/stamps/StampState.h"
#include "pianoroll/stamps/StampStroke.h"
#include "pianoroll/stamps/StampTuning.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
namespace
{
using Kind = StampPanelItem::Kind;

// The grid is rebuilt for each call from the current grid setting, zoom, bar length and groove, so
// a ghost follows a change of any of these at the next paint.
double snapped (const RollPaintContext& paint, double beat)
{
    const auto& s = paint.state;
    return TimeGrid (s.grid, paint.geometry.pixelsPerBeat(), paint.preferences.autoGridDensity, s.time.beatsPerBar(), &s.groove.current)
        .snap (beat, false);
}

StampPanelLayout panelOf (const RollPaintContext& paint, const StampState& stamp)
{
    return layoutStampPanel (paint.state, stamp, stampPanelInputs (paint.state, paint.geometry, paint.layout, &paint.preferences));
}

/** The pointer is on the grid and not over the panel: where a ghost may show. */
bool ghostPlace (const RollPaintContext& paint, const StampState& stamp, float x, float y)
{
    const auto grid = paint.layout.grid;
    if (x < grid.getX() || y < grid.getY())
        return false;
    // An empty rectangle means there is no panel on screen, so it covers nothing and the ghost may
    // show.
    const auto panel = panelOf (paint, stamp).bounds;
    return panel.isEmpty() || ! panel.contains (x, y);
}

// Places the box 18 pixels right of the pointer and lift pixels above it, then moves it if it
// would leave the roll. With the pointer at x 780, a width of 200 and a roll 900 wide, 798 + 200
// passes the edge, so the box goes to 780 - 200 - 8 = 572. A box that would rise above the grid
// drops to 20 pixels below the pointer. The caller's body draws the text inside the final box, so
// it must work from the box it is given.
void drawLabel (juce::Graphics& g, const RollPaintContext& paint, float px, float py, float height, float lift,
                const std::function<void (juce::Rectangle<float>)>& body, float width)
{
    float x = px + 18.0f;
    if (x + width > (float) paint.geometry.width())
        x = px - width - 8.0f;
    float y = py - lift;
    if (y < paint.layout.grid.getY())
        y = py + 20.0f;
    const juce::Rectangle<float> box (x, y, width, height);
    g.setColour (juce::Colour (0xee0f172a));
    g.fillRoundedRectangle (box, 5.0f);
    g.setColour (paint.themes.accent().withAlpha ((juce::uint8) 0x80));
    g.drawRoundedRectangle (box, 5.0f, 0.5f);
    body (box);
}

// Divides each channel's distance to white by 1 + k and keeps the alpha. For a channel of 100 and
// k = 0.3 the distance 155 shrinks to 119, giving 136. A channel of 255 stays there and k = 0
// changes nothing; for k of 0 or more the result stays within 0..255.
juce::Colour brighter (juce::Colour c, float k)
{
    const auto up = [k] (juce::uint8 v) { return (juce::uint8) (255 - (int) ((255 - v) / (1.0f + k))); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}

/** How a chosen chip stands out: its fill's alpha, its outline's width (times s) and whether its
    text is the base colour brightened or the base colour itself. */
struct StampChipChosenLook
{
    float fillAlpha = 0.2f, outline = 1.0f;
    bool brightText = true;
};

// Draws one chip. The base colour and the chosen look matter when the item is selected; an
// unselected chip has the same neutral colours whatever its kind. Radius and outline are
// multiplied by the panel scale s, but size is the final font height and is not scaled here. A
// selected chip is semibold even when the caller did not ask for it.
void chip (juce::Graphics& g, const StampPanelItem& item, juce::Colour base, float s, float size, bool semibold,
           StampChipChosenLook chosen = {}, float radius = 3.0f)
{
    const auto& r = item.bounds;
    if (item.selected)
    {
        g.setColour (base.withAlpha (chosen.fillAlpha));
        g.fillRoundedRectangle (r, radius * s);
        g.setColour (base);
        g.drawRoundedRectangle (r, radius * s, chosen.outline * s);
        g.setColour (chosen.brightText ? brighter (base, 0.3f) : base);
    }
    else
    {
        g.setColour (juce::Colour (0xff0f0f14));
        g.fillRoundedRectangle (r, radius * s);
        g.setColour (juce::Colour (0xff252530));
        g.drawRoundedRectangle (r, radius * s, 0.5f * s);
        g.setColour (juce::Colour (0xff94a3b8));
    }
    g.setFont (item.selected || semibold ? uikit::uiFontSemiBold (size) : uikit::uiFont (size));
    g.drawFittedText (item.text, r.toNearestInt(), juce::Justification::centred, 1);
}

// Draws the pattern cards, whose item value is an index into the shared library. Cards can stick
// out of the list band while scrolled, so the clip keeps them off the controls above and below it;
// the scoped state lifts the clip again on return.
void drawCards (juce::Graphics& g, const RollPaintContext& paint, const StampPanelLayout& panel, float s)
{
    auto& library = StampLibrary::instance();
    const auto accent = paint.themes.accent();
    juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (panel.listBand.toNearestInt());
    for (const auto& item : panel.items)
    {
        // The bounds test keeps an index that no longer fits the library from reading past its
        // end.
        if (item.kind != Kind::card || ! juce::isPositiveAndBelow (item.value, (int) library.stamps.size()))
            continue;
        // A mutable reference, because rendering the thumbnail stores the picture in the library's
        // own record for later paints.
        auto& stamp = library.stamps[(size_t) item.value];
        const auto r = item.bounds;
        g.setColour (item.selected ? accent.withAlpha (0.12f) : juce::Colour (0xff0a0e15));
        g.fillRoundedRectangle (r, 3.0f * s);
        g.setColour (item.selected ? accent.withAlpha (0.7f) : juce::Colour (0xff252530).withAlpha (0.4f));
        g.drawRoundedRectangle (r, 3.0f * s, item.selected ? 1.5f * s : 0.5f * s);
        // The picture takes the top 72 units of the card less a margin of 2 above and below, so it
        // is 68 high at scale 1 and 102 at 1.5. The name starts at 74 and the tags at 94, which
        // keeps the three rows apart.
        const juce::Rectangle<float> picture (r.getX() + 3.0f * s, r.getY() + 2.0f * s, r.getWidth() - 6.0f * s, 72.0f * s - 4.0f * s);
        // Rendering happens while the record is marked dirty, at the picture's present size and in
        // the present accent. Otherwise the stored image is stretched to the picture, so a change
        // of accent shows once the record is marked dirty again.
        if (stamp.thumbnailDirty)
            stamp.renderThumbnail (juce::roundToInt (picture.getWidth()), juce::roundToInt (picture.getHeight()), accent);
        if (stamp.thumbnail.isValid())
            g.drawImage (stamp.thumbnail, picture);
        g.setFont (uikit::uiFontSemiBold (14.0f));
        g.setColour (juce::Colours::white.withAlpha (item.selected ? 1.0f : 0.85f));
        g.drawText (stamp.name, juce::Rectangle<float> (r.getX() + 6.0f * s, r.getY() + 74.0f * s, r.getWidth() - 12.0f * s, 20.0f * s),
                    juce::Justification::centredLeft, true);
        if (! stamp.tags.isEmpty())
        {
            g.setFont (uikit::uiFont (11.0f));
            g.setColour (juce::Colour (0xff94a3b8).withAlpha ((juce::uint8) 0xb2));
            g.drawText (stamp.tags.joinIntoString (", "),
                        juce::Rectangle<float> (r.getX() + 6.0f * s, r.getY() + 94.0f * s, r.getWidth() - 12.0f * s, 18.0f * s),
                        juce::Justification::centredLeft, true);
        }
    }
}
} // namespace

// Shows the chord a press would place, or during a stroke the chord being placed. Before the
// press, root and start follow the pointer; during the stroke both come from the stroke and the
// pointer sets the length alone. Notes, keys and shifts are then derived from the same root, so
// they describe one chord.
juce::Rectangle<int> paintStampGhost (const RollPaintContext& paint, const StampState& stamp, const StampStrokeState& stroke, StampTuningCache& tuning)
{
    const auto& state = paint.state;
    // The pointer test comes last, so the panel layout it needs is not computed when a simpler
    // condition already rules the ghost out.
    if (state.tool.tool != toolStamp || stamp.panelTab != 0 || state.gesture.isDragging() || stamp.gestureActive
        || chordBuildRoot (state, stamp, paint.notes) != nullptr || ! ghostPlace (paint, stamp, stamp.ghostX, stamp.ghostY))
        return {};
    const auto& geometry = paint.geometry;
    int root = 0;
    double start = 0.0, length = stroke.rememberedLength;
    if (stroke.active)
    {
        start = stroke.startBeat;
        root = stroke.rootNote;
        // The length runs from the stroke's start to the snapped pointer. Starting at beat 4, a
        // pointer that snaps to 5.5 gives 1.5 beats. A distance under 0.2, including a negative
        // one from dragging left, keeps the remembered length, so a plain click still previews a
        // full chord.
        const double dragged = std::max (0.0, snapped (paint, geometry.xToBeat (stamp.ghostX))) - start;
        if (dragged >= 0.2)
            length = dragged;
    }
    else
    {
        // The row is clamped to the MIDI range, so a pointer beyond the top or bottom key still
        // gives a valid root.
        root = juce::jlimit (0, 127, geometry.yToNoteNumber (stamp.ghostY));
        start = std::max (0.0, snapped (paint, geometry.xToBeat (stamp.ghostX)));
    }
    const auto notes = makeStampChordNotes (state, stamp, root, start, length);
    const auto keys = stampChordKeys (state, stamp, root);
    // The ghost stands where the tuned chord will sound: the first chord key is the tuning root.
    const auto shifts = stampGhostShifts (tuning, stampTuningInputs (paint, stamp), notes, nullptr,
                                          keys.chord.empty() ? root : keys.chord.front());
    auto& g = paint.g;
    juce::Graphics::ScopedSaveState save (g);
    // The grid can reach below the visible roll, so its bottom is held to the roll's height before
    // it becomes the clip.
    const auto grid = paint.layout.grid.withBottom (std::min (paint.layout.grid.getBottom(), (float) geometry.height()));
    g.reduceClipRegion (grid.toNearestInt());
    const auto accent = paint.themes.accent();
    const juce::uint8 fillAlpha = stroke.active ? 0x59 : 0x40;
    const bool arp = stamp.arpOn && keys.chord.size() >= 2;
    const float row = geometry.rowHeight();
    // The bass gets its own colour when it sounds apart from the arpeggio. The loop below takes
    // the last note as the bass, so this relies on the bass coming last in the list. With the bass
    // inside the arpeggio it is one of the steps and is coloured like them.
    const bool bassAlone = keys.bass >= 0 && ! (arp && stamp.bassInArp);
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const auto& n = notes[i];
        const bool isBass = bassAlone && i + 1 == notes.size();
        const auto base = isBass ? juce::Colour (0xfff59e0b) : arp ? juce::Colour (0xff22c55e) : accent;
        // Tuning shifts are in semitones and run parallel to the notes, one for each index.
        // Converting them at the note's own key gives the pixel offset from that key's row.
        const float lift = geometry.semitonesToPixelsAt (n.noteNumber, shifts[i]);
        const juce::Rectangle<float> r (geometry.beatToX (n.startBeat), geometry.noteRowToY (n.noteNumber) + lift,
                                        (float) (n.lengthBeats * geometry.pixelsPerBeat()), row);
        g.setColour (base.withAlpha (fillAlpha));
        g.fillRoundedRectangle (r, 2.0f);
        g.setColour (base.withAlpha ((juce::uint8) 0x80));
        g.drawRoundedRectangle (r, 2.0f, 1.0f);
    }
    // Drops the grid clip so the label may extend past the grid. The saveState that follows is
    // needed because the scoped state restores once more on return; without it the restores would
    // outnumber the saves.
    g.restoreState();
    g.saveState();

    const juce::String line1 = stroke.active ? "Release to place | drag to set length" : "Scroll: Chord | Ctrl+Scroll: Family | Shift+Scroll: Inversion";
    const juce::String prefix = chordFamilyName (stamp.chordFamily) + juce::String (juce::CharPointer_UTF8 (" \xe2\x80\xba "));
    // The root named as the roll's key spells it, as the roll's key labels name it.
    static const theory::KeySpelling plainSpelling;
    // Without a key spelling from the roll, a default one names the root, so the label has a name
    // in either case.
    const auto rootName = spellNoteName (paint.spelling != nullptr ? *paint.spelling : plainSpelling, root, 0);
    juce::String chord = rootName + " " + currentStampChordName (stamp);
    if (stamp.inversion > 0)
        chord << " (" << stampInversionName (stamp.inversion) << ")";
    // The length is shown with two decimals, so one and a half beats reads "1.50b".
    chord << " | " << juce::String (length, 2) << "b";
    const juce::Font small (10.0f), big (13.0f);
    // Measured before drawing because the label needs its final width to decide which side of the
    // pointer it goes on. The 16 pixels are the room left around the text.
    const float width = std::max ({ small.getStringWidthFloat (line1) + 16.0f, small.getStringWidthFloat (prefix + chord) + 16.0f,
                                    big.getStringWidthFloat (chord) + 16.0f });
    drawLabel (g, paint, stamp.ghostX, stamp.ghostY, 42.0f, 46.0f, [&] (juce::Rectangle<float> box) {
        g.setFont (small);
        g.setColour (juce::Colour (0xff94a3b8));
        g.drawText (line1, juce::Rectangle<float> (box.getX() + 4.0f, box.getY() + 2.0f, box.getWidth() - 8.0f, 16.0f), juce::Justification::centred, true);
        const float pw = small.getStringWidthFloat (prefix);
        g.setColour (accent.withAlpha ((juce::uint8) 0x99));
        g.drawText (prefix, juce::Rectangle<float> (box.getX() + 7.0f, box.getY() + 20.0f, pw, 18.0f), juce::Justification::centredLeft, false);
        g.setFont (big);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xf2));
        // The chord name starts where the prefix ends and takes the rest of the box; text that
        // does not fit ends in an ellipsis.
        g.drawText (chord, juce::Rectangle<float> (box.getX() + 7.0f + pw, box.getY() + 19.0f, box.getWidth() - 14.0f - pw, 18.0f),
                    juce::Justification::centredLeft, true);
    }, width);
    return grid.toNearestInt();
}

// Previews the chosen pattern at the pointer, with the pointer's row and snapped beat as its
// anchor. Unlike the chord ghost it disappears while a stroke is active. Notes without a curve are
// drawn as bars and notes with one as bent bands, both at the pitch the tuning will give them.
juce::Rectangle<int> paintPatternGhost (const RollPaintContext& paint, StampState& stamp, const StampStrokeState& stroke, StampTuningCache& tuning)
{
    const auto& state = paint.state;
    if (state.tool.tool != toolStamp || stamp.panelTab != 1 || state.gesture.isDragging() || stamp.gestureActive || stroke.active
        || chordBuildRoot (state, stamp, paint.notes) != nullptr || ! ghostPlace (paint, stamp, stamp.ghostX, stamp.ghostY))
        return {};
    const auto* pattern = selectedPattern (stamp);
    if (pattern == nullptr || pattern->notes.empty())
        return {};
    const auto& geometry = paint.geometry;
    auto& g = paint.g;
    juce::Graphics::ScopedSaveState save (g);
    const auto grid = paint.layout.grid;
    // The top is held to the roll's height so the clip's height cannot go negative: a grid
    // starting at 40 in a roll 30 high gives top 30 and height 0.
    const int top = juce::roundToInt (std::min ((float) geometry.height(), grid.getY()));
    g.reduceClipRegion (juce::roundToInt (grid.getX()), top, juce::roundToInt (grid.getWidth()), geometry.height() - top);
    const int anchorKey = geometry.yToNoteNumber (stamp.ghostY);
    const double anchorBeat = std::max (0.0, snapped (paint, geometry.xToBeat (stamp.ghostX)));
    const auto accent = paint.themes.accent();
    const float row = geometry.rowHeight();
    // The ghost stands where the tuned pattern will sound: on the 12-tone grid shifted by the
    // tuning's deviation from the lowest key, on another division by what the snap moves it.
    const auto placed = patternNotesAt (*pattern, anchorBeat, anchorKey);
    // Starts at the highest key so that any placed note can lower it. The early return for a
    // pattern without notes means at least one is compared.
    int lowest = 127;
    for (const auto& n : placed)
        lowest = std::min (lowest, n.noteNumber);
    const auto inputs = stampTuningInputs (paint, stamp);
    const auto shifts = stampGhostShifts (tuning, inputs, placed, nullptr, lowest);
    const bool toDivision = stampGhostSnapsToDivision (state);
    // From this declaration on, the name hides the helper function that snaps beats, so the anchor
    // beat has to be computed before it.
    const auto& snapped = toDivision ? tuneSnapStampNotes (tuning, inputs, placed, nullptr) : placed;
    for (size_t i = 0; i < pattern->notes.size(); ++i)
    {
        const auto& stored = pattern->notes[i];
        // Each note is clamped on its own, so a pattern held near the edge of the key range
        // gathers there: an anchor of 120 with an offset of 12 is drawn at 127.
        const int key = juce::jlimit (0, 127, anchorKey + stored.pitchOffset);
        const float x = geometry.beatToX (anchorBeat + stored.beatOffset);
        double shift = shifts[i];
        // On a division the snapped curve drawn below already holds the move of a curved note, so
        // adding the shift here would count it twice. With a shift of 0.25 and a micro pitch of
        // 0.1, a note without a curve moves by 0.35 and a curved one by 0.1.
        if (toDivision)
            shift = (stored.pitchPoints.empty() ? shift : 0.0) + stored.microPitch;
        const float y = geometry.noteRowToY (key) + geometry.semitonesToPixelsAt (key, shift);
        const float w = (float) (geometry.pixelsPerBeat() * stored.lengthBeats);
        // The size check falls back to the unsnapped note when the snapped list is shorter than
        // the pattern.
        const auto& n = i < snapped.size() && ! stored.pitchPoints.empty() ? snapped[i] : placed[i];
        if (n.pitchPoints.empty() || stored.pitchPoints.empty())
        {
            const juce::Rectangle<float> r (x, y, w, row);
            g.setColour (accent.withAlpha ((juce::uint8) 64));
            g.fillRoundedRectangle (r, 2.0f);
            g.setColour (accent.withAlpha ((juce::uint8) 128));
            g.drawRoundedRectangle (r, 2.0f, 1.0f);
            continue;
        }
        // The band starts at the first curve point, not at the note's start, and is inset by one
        // pixel at each end. For x = 100, w = 200 and u = 0.25 it starts at 100 + 50 + 1 = 151 and
        // is 300 - 1 - 151 = 148 wide. A band narrower than one pixel is skipped.
        const double u = n.pitchPoints.front().time;
        const float x1 = x + w * (float) u + 1.0f;
        const float w1 = w + x - 1.0f - x1;
        if (w1 < 1.0f)
            continue;
        // Takes about one sample for every 6 pixels and at least 12, so short bends stay smooth. A
        // width of 148 gives 24 steps.
        const int steps = std::max (12, (int) (w1 / 6.0f));
        const float base = y + row / 2.0f;
        juce::Path line;
        for (int i = 0; i <= steps; ++i)
        {
            // Time runs from u to 1 while px runs over the band's width, so both reach the end of
            // the note at the last step. With u = 0.25 and 24 steps, step 12 gives t = 0.625 and,
            // for a band from 151 that is 148 wide, px = 225. This inner i counts samples and
            // hides the note index.
            const double t = u + (1.0 - u) * i / steps;
            const float px = x1 + (float) i * w1 / (float) steps;
            const float py = base + geometry.semitonesToPixelsAt (key, model::evaluatePitchCurve (n.pitchPoints, t));
            if (i == 0)
                line.startNewSubPath (px, py);
            else
                line.lineTo (px, py);
        }
        juce::Path band;
        // The band is as thick as the roll draws a bent note by default, so the ghost shows the placed line.
        const float bandWidth = std::max (1.5f, row * state.look.noteWidthFactor);
        // The line is turned into an outline and filled in one go, so the translucent colour has
        // an even strength where a sharp bend overlaps itself. The thin line stroked afterwards
        // marks the exact pitch in the middle of the band.
        juce::PathStrokeType (bandWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (band, line);
        g.setColour (accent.withAlpha ((juce::uint8) 64));
        g.fillPath (band);
        g.setColour (accent.withAlpha ((juce::uint8) 128));
        g.strokePath (line, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    // Lifts the clip for the label and keeps one saved state for the scoped restore, as in the
    // chord ghost.
    g.restoreState();
    g.saveState();
    const juce::String text = pattern->name + " | " + juce::String (pattern->noteCount) + " notes";
    const juce::Font font (12.0f);
    drawLabel (g, paint, stamp.ghostX, stamp.ghostY, 22.0f, 30.0f, [&] (juce::Rectangle<float> box) {
        g.setFont (font);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 230));
        g.drawText (text, box.reduced (4.0f, 0.0f), juce::Justification::centred, true);
    }, font.getStringWidthFloat (text) + 16.0f);
    return grid.toNearestInt();
}

// Draws the background first, then the items in layout order so that later ones cover earlier
// ones, and last the pattern cards. What each item shows, its bounds, text and selection, comes
// from the layout; here its kind picks the colours and shape.
juce::Rectangle<int> paintStampPanel (const RollPaintContext& paint, const StampState& stamp)
{
    const auto panel = panelOf (paint, stamp);
    if (panel.bounds.isEmpty())
        return {};
    auto& g = paint.g;
    const float s = panel.scale;
    const auto accent = paint.themes.accent();
    const auto b = panel.bounds;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), b.getX(), b.getY(), juce::Colour (0xf2060a12), b.getX(), b.getBottom(), false));
    g.fillRoundedRectangle (b, 3.0f * s);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (b.reduced (0.5f * s), 3.0f * s, 1.0f * s);
    // An open panel has a highlight along its top edge and a grip of three by two dots centred
    // there. A collapsed one has the grip turned to two by three at its left edge.
    if (! panel.collapsed)
    {
        g.setColour (juce::Colour (0x12ffffff));
        g.fillRect (b.withHeight (1.0f * s));
        g.setColour (juce::Colour (0x28ffffff));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                g.fillEllipse (b.getCentreX() - 10.0f * s + 8.0f * s * (float) i, b.getY() + 4.0f * s + 6.0f * s * (float) j, 2.5f * s, 2.5f * s);
    }
    else
    {
        g.setColour (juce::Colour (0x28ffffff));
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j)
                g.fillEllipse (b.getX() + (7.0f + 5.0f * (float) i) * s, b.getCentreY() - 6.0f * s + 5.0f * s * (float) j, 2.5f * s, 2.5f * s);
    }
    // What the pointer rests on lights up (the hover keeps the pointer in the ghost's position).
    const juce::Point<float> pointer (stamp.ghostX, stamp.ghostY);
    for (const auto& item : panel.items)
    {
        const auto& r = item.bounds;
        // Hover is worked out while painting, so a repaint is needed after the pointer moves for
        // the highlight to follow it.
        const bool over = r.contains (pointer);
        switch (item.kind)
        {
            case Kind::tab:
            case Kind::family:
            case Kind::inversion:
            case Kind::tagAll:
            case Kind::tag:
            {
                // Family 6 has a brightened accent. The chord items test the same number against
                // the chosen family, so both tests must change together or the chords stop
                // matching their family's chip.
                const auto base = item.kind == Kind::family && item.value == 6 ? brighter (accent, 0.15f) : accent;
                // The active tab stands out more than a chosen chip below it.
                const StampChipChosenLook look { 0.2f, item.kind == Kind::tab ? 1.5f : 1.0f, true };
                chip (g, item, base, s, item.kind == Kind::inversion || item.kind == Kind::tag || item.kind == Kind::tagAll ? 12.0f : 13.0f,
                      false, look);
                break;
            }
            case Kind::chord:
            {
                const auto base = stamp.chordFamily == 6 ? brighter (accent, 0.15f) : accent;
                g.setColour (item.selected ? base.withAlpha (0.25f) : juce::Colour (0xff0f0f14));
                g.fillRoundedRectangle (r, 3.0f * s);
                g.setColour (item.selected ? base : juce::Colour (0xff252530));
                g.drawRoundedRectangle (r, 3.0f * s, item.selected ? 1.5f * s : 0.5f * s);
                g.setFont (item.selected ? uikit::uiFontSemiBold (13.0f) : uikit::uiFont (13.0f));
                g.setColour (item.selected ? juce::Colours::white : stamp.chordFamily == 6 ? brighter (accent, 0.4f) : juce::Colour (0xffe2e8f0));
                g.drawFittedText (item.text, r.toNearestInt(), juce::Justification::centred, 1);
                break;
            }
            case Kind::create:
            {
                const auto k = brighter (accent, 0.15f);
                g.setColour (k.withAlpha (0.15f));
                g.fillRoundedRectangle (r, 3.0f * s);
                g.setColour (k.withAlpha (0.6f));
                g.drawRoundedRectangle (r, 3.0f * s, 1.0f * s);
                g.setFont (uikit::uiFontSemiBold (12.0f));
                g.setColour (k);
                g.drawFittedText (item.text, r.toNearestInt(), juce::Justification::centred, 1);
                break;
            }
            case Kind::arp: chip (g, item, juce::Colour (0xff22c55e), s, 12.0f, false, { 0.2f, 1.5f, true }); break;
            case Kind::bass: chip (g, item, juce::Colour (0xfff59e0b), s, 12.0f, false, { 0.2f, 1.5f, true }); break;
            case Kind::bassInArp: chip (g, item, juce::Colour (0xff22c55e), s, 11.0f, false, { 0.15f, 1.0f, true }); break;
            case Kind::bassMode:
            {
                const juce::Colour amber (0xfff59e0b);
                g.setColour (amber.withAlpha (0.1f));
                g.fillRoundedRectangle (r, 3.0f * s);
                g.setColour (amber.withAlpha (0.55f));
                g.drawRoundedRectangle (r, 3.0f * s, 1.0f * s);
                g.setFont (uikit::uiFont (11.0f));
                g.setColour (brighter (amber, 0.2f));
                g.drawFittedText (item.text, r.toNearestInt(), juce::Justification::centred, 1);
                break;
            }
            case Kind::rate:
            case Kind::octave:
            case Kind::timing:
            // These four chips keep their text in the base green when chosen, where the other
            // chips brighten it.
            case Kind::direction: chip (g, item, juce::Colour (0xff22c55e), s, 11.0f, false, { 0.2f, 1.0f, false }); break;
            case Kind::gate:
            {
                // The track is a thin bar centred in the item, so the item's full height can hold
                // the larger knob. The filled part and the knob use the same clamped gate: at 0.5
                // on a track 100 wide the fill ends at 50 and the knob is centred there. The lower
                // limit of 0.05 leaves a sliver of fill at the smallest gate.
                const auto track = r.withSizeKeepingCentre (r.getWidth(), 6.0f * s);
                g.setColour (juce::Colour (0xff0f0f14));
                g.fillRoundedRectangle (track, 3.0f * s);
                g.setColour (juce::Colour (0xff252530));
                g.drawRoundedRectangle (track, 3.0f * s, 0.5f * s);
                const float v = (float) juce::jlimit (0.05, 1.0, stamp.arpGate);
                g.setColour (juce::Colour (0xff22c55e).withAlpha ((juce::uint8) 0x80));
                g.fillRoundedRectangle (track.withWidth (track.getWidth() * v), 3.0f * s);
                g.setColour (juce::Colour (0xff22c55e));
                g.fillEllipse (juce::Rectangle<float> (10.0f * s, 10.0f * s).withCentre ({ track.getX() + track.getWidth() * v, track.getCentreY() }));
                break;
            }
            case Kind::gateValue:
                g.setFont (uikit::uiFontSemiBold (12.0f));
                g.setColour (juce::Colour (0xff22c55e));
                g.drawText (item.text, r, juce::Justification::centredLeft);
                break;
            case Kind::auditionKey:
                g.setColour (item.selected ? accent.withAlpha (0.2f) : juce::Colour (0xff0f0f14));
                g.fillRoundedRectangle (r, 3.0f * s);
                g.setColour (item.selected || over ? accent : juce::Colour (0xff252530));
                g.drawRoundedRectangle (r, 3.0f * s, item.selected ? 1.5f * s : 0.8f * s);
                g.setFont (uikit::uiFontSemiBold (11.5f));
                g.setColour (item.selected ? brighter (accent, 0.3f) : juce::Colours::white.withAlpha (0.9f));
                g.drawFittedText (item.text, r.toNearestInt(), juce::Justification::centred, 1);
                break;
            case Kind::auditionReset:
                g.setFont (uikit::uiFont (10.5f));
                g.setColour (over ? accent : juce::Colour (0xff64748b));
                g.drawText (item.text, r, juce::Justification::centred);
                break;
            case Kind::previewToggle:
            {
                // The speaker button is a square at the item's right end, as tall as the item when
                // collapsed and 18 units otherwise. Its background lights up for the square alone,
                // while the text to its left brightens with the pointer anywhere on the item.
                const float size = panel.collapsed ? r.getHeight() : 18.0f * s;
                const juce::Rectangle<float> button (r.getRight() - size, r.getCentreY() - size / 2.0f, size, size);
                if (button.contains (pointer))
                {
                    g.setColour (juce::Colour (0x18ffffff));
                    // Keeps the corner in proportion to the button: radius 3 at a size of 18, 4 at
                    // 24.
                    g.fillRoundedRectangle (button, 3.0f * size / 18.0f);
                }
                drawSpeakerGlyph (g, button, item.selected, accent);
                if (item.text.isNotEmpty())
                {
                    g.setFont (uikit::uiFontSemiBold (9.0f));
                    g.setColour ((item.selected ? accent : juce::Colour (0xff64748b)).withAlpha (over ? 0.95f : 0.7f));
                    g.drawText (item.text, r.withRight (button.getX() - 3.0f * s), juce::Justification::centredRight);
                }
                break;
            }
            case Kind::windowButton:
            {
                // A rectangle with its top right and bottom left corners cut off, traced clockwise
                // from the top left.
                juce::Path shape;
                const float cut = 5.0f * s;
                shape.startNewSubPath (r.getX(), r.getY());
                shape.lineTo (r.getRight() - cut, r.getY());
                shape.lineTo (r.getRight(), r.getY() + cut);
                shape.lineTo (r.getRight(), r.getBottom());
                shape.lineTo (r.getX() + cut, r.getBottom());
                shape.lineTo (r.getX(), r.getBottom() - cut);
                shape.closeSubPath();
                g.setColour (juce::Colour (over ? 0xff1e293b : 0xff111827));
                g.fillPath (shape);
                g.setColour (juce::Colour (over ? 0xff64748b : 0xff334155));
                g.strokePath (shape, juce::PathStrokeType (1.0f * s));
                const auto inset = r.reduced (r.getWidth() * 0.3f);
                g.setColour (juce::Colour (over ? 0xfff1f5f9 : 0xffcbd5e1));
                // Value 0 draws a bar along the bottom of the inset, any other value a window
                // outline. The thickness is rounded to whole pixels and held to at least 1, so the
                // glyph stays crisp and visible at small scales: 1.6 becomes 2, and 0.8 at half
                // scale becomes 1.
                if (item.value == 0)
                    g.fillRect (inset.withTop (inset.getBottom() - std::max (1.0f, std::round (1.6f * s))));
                else
                    g.drawRect (inset.withTrimmedTop (inset.getHeight() * 0.1f), std::max (1.0f, std::round (1.2f * s)));
                break;
            }
            case Kind::collapsedChip:
                g.setColour (item.selected ? accent.withAlpha (over ? 0.3f : 0.18f) : juce::Colour (over ? 0xff1e293b : 0xff111827));
                g.fillRoundedRectangle (r, 2.0f * s);
                g.setColour (item.selected ? accent : juce::Colour (0xff334155));
                g.drawRoundedRectangle (r.reduced (0.5f * s), 2.0f * s, 1.0f * s);
                g.setFont (uikit::uiFontSemiBold (11.0f));
                g.setColour (item.selected ? brighter (accent, 0.4f) : juce::Colour (0xffcbd5e1));
                g.drawFittedText (item.text, r.toNearestInt(), juce::Justification::centred, 1);
                break;
            case Kind::heading:
                g.setFont (uikit::uiFontSemiBold (13.0f));
                g.setColour (juce::Colours::white);
                // The two extra pixels give the text some slack, as it is drawn without an
                // ellipsis and could lose its last letter to rounding.
                g.drawText (item.text, r.withWidth (r.getWidth() + 2.0f), juce::Justification::centredLeft, false);
                break;
            case Kind::hint:
                g.setFont (uikit::uiFont (11.0f));
                g.setColour (juce::Colour (0xff64748b));
                g.drawText (item.text, r, juce::Justification::centredLeft, false);
                break;
            case Kind::divider:
                g.setColour (panel.collapsed ? juce::Colour (0xff2a3442) : juce::Colour (0xff252530).withAlpha (item.value == 1 ? 0.5f : 0.5f));
                g.fillRect (r);
                break;
            case Kind::label:
                g.setFont (uikit::uiFont (11.0f));
                // The full-strength label is recognised by its text, so rewording it in the layout
                // without changing this comparison would dim it.
                g.setColour (juce::Colour (0xff94a3b8).withAlpha (item.text == "Hold to hear" ? 1.0f : 0.6f));
                g.drawText (item.text, r, juce::Justification::centredLeft, false);
                break;
            case Kind::search:
            {
                g.setColour (juce::Colour (0xff0a0e15));
                g.fillRoundedRectangle (r, 3.0f * s);
                g.setColour (juce::Colour (0xff252530));
                g.drawRoundedRectangle (r, 3.0f * s, 0.5f * s);
                // The lens centre lies 13.4 units right of and 11.4 below the box's corner. The
                // handle starts on the circle at 45 degrees, where 0.707 is the sine and cosine,
                // and runs to 19, 17.
                const float cx = r.getX() + 9.0f * s + 4.4f * s, cy = r.getY() + 7.0f * s + 4.4f * s, radius = 3.3f * s;
                juce::Path glass;
                glass.addEllipse (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f);
                glass.startNewSubPath (cx + 0.707f * radius, cy + 0.707f * radius);
                glass.lineTo (r.getX() + 19.0f * s, r.getY() + 17.0f * s);
                g.setColour (accent.withAlpha (0.45f));
                g.strokePath (glass, juce::PathStrokeType (1.4f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                break;
            }
            case Kind::emptyList:
                // Value 0 marks the main line of the empty list; other lines are smaller and
                // fainter.
                g.setFont (uikit::uiFont (item.value == 0 ? 12.0f : 10.0f));
                g.setColour (juce::Colour (0xff94a3b8).withAlpha ((juce::uint8) (item.value == 0 ? 0x99 : 0x66)));
                g.drawText (item.text, r, juce::Justification::centred, true);
                break;
            case Kind::listHint:
                g.setFont (uikit::uiFont (10.0f));
                g.setColour (juce::Colour (0xff94a3b8).withAlpha ((juce::uint8) 0x80));
                g.drawText (item.text, r, juce::Justification::centred, true);
                break;
            case Kind::scrollbar:
                g.setColour (accent.withAlpha ((juce::uint8) 0x4c));
                g.fillRoundedRectangle (r, 1.5f * s);
                break;
            case Kind::openFolder:
            case Kind::rescan:
                g.setColour (over ? accent.withAlpha ((juce::uint8) 0x2e) : juce::Colour (0xff1e293b));
                g.fillRoundedRectangle (r, 4.0f * s);
                g.setColour (over ? accent : juce::Colour (0xff475569));
                g.drawRoundedRectangle (r, 4.0f * s, 1.0f * s);
                g.setFont (uikit::uiFontSemiBold (11.0f));
                g.setColour (over ? brighter (accent, 0.3f) : juce::Colour (0xffcbd5e1));
                g.drawText (item.text, r, juce::Justification::centred);
                break;
            // Cards end up here, as they are drawn after the loop under their own clip. A new kind
            // without a case also lands here and stays invisible without a compile error.
            default: break;
        }
    }
    if (! panel.listBand.isEmpty())
        drawCards (g, paint, panel, s);
    // Rounds outward so that partly covered edge pixels are included: a span from 10.4 to 20.6
    // becomes 10 to 21.
    return b.getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
