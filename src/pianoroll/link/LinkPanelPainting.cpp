/*
 * Paints the three layers of instance linking on the roll: the panel, the ghost notes of linked
 * instances and the card of a merge drag. The panel and ghost passes ask the shared instance
 * registry afresh on each call and store the hidden set in the panel state; the panel pass also
 * leaves its bounds there for layout and the header tip. The drag card reads only the merge fields
 * of that state. The three passes return an integer rectangle for the area they painted, empty
 * when nothing was drawn, and the panel rows and the card share one note preview.
 */
#include "pianoroll/link/LinkPanelPainting.h"

#include "model/CurveEvaluation.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/link/LinkPanelLayout.h"
#include "pianoroll/link/LinkPanelState.h"
#include "pianoroll/core/RollPaintContext.h"
#include "prefs/ThemeStore.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "processor/WindowFacingSketch.h"
#include "processor/instances/InstanceRegistry.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
using Instance = processor::InstanceRegistry::Instance;

// Gives the identity under which the registry knows this roll's instance, or null when the context
// has no processor.
Instance selfIn (const RollPaintContext& c)
{
    return c.processor != nullptr ? processor::sketchFacet (c.processor)->selfInstance() : nullptr;
}

// The bytes are read as UTF-8 explicitly, because juce::String's plain char constructor expects
// ASCII and would not turn the escaped symbols into single characters.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

// Builds the icon in a 24-unit square and shrinks it to 14 pixels, with `at` as the top left
// corner. Open is an outline with a round pupil, closed is one lid curve with four lashes. The
// stroke width is scaled by hand, because the path is transformed before it is stroked: 2 units
// become about 1.17 pixels.
void drawEye (juce::Graphics& g, juce::Point<float> at, bool open, juce::Colour colour)
{
    juce::Path p;
    if (open)
    {
        p.startNewSubPath (2, 12);
        p.cubicTo (5, 5.5f, 10, 4, 12, 4);
        p.cubicTo (14, 4, 19, 5.5f, 22, 12);
        p.cubicTo (19, 18.5f, 14, 20, 12, 20);
        p.cubicTo (10, 20, 5, 18.5f, 2, 12);
        p.closeSubPath();
        p.addEllipse (9, 9, 6, 6);
    }
    else
    {
        p.startNewSubPath (2, 8);
        p.cubicTo (5, 16, 17, 16, 22, 8);
        const float lines[4][4] = { { 20, 15, 18.274f, 12.95f }, { 4, 15, 5.726f, 12.95f }, { 15, 18, 14.278f, 14.75f }, { 9, 18, 9.722f, 14.75f } };
        for (const auto& l : lines)
        {
            p.startNewSubPath (l[0], l[1]);
            p.lineTo (l[2], l[3]);
        }
    }
    // The scaling comes first and the move second, so `at` stays in unscaled coordinates; in the
    // other order the position would shrink by 14/24 too.
    p.applyTransform (juce::AffineTransform::scale (14.0f / 24.0f).translated (at));
    g.setColour (colour);
    g.strokePath (p, juce::PathStrokeType (2.0f * 14.0f / 24.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Font tight (juce::Font f)
{
    return f.withExtraKerningFactor (0.01f);
}
} // namespace

// Works in two passes: the first finds the span of beats and of pitches, bends included, and the
// second draws each note against it. Pitch rows count up from the bottom edge of the box. With
// notes 60 to 64 in a box 28 high, a row is 28 / 5 = 5.6 pixels, so the bar of note 60 has its top
// 5.6 above the bottom and is 0.8 * 5.6 = 4.48 high.
void drawNotePreview (juce::Graphics& g, const std::vector<model::NoteData>& notes, juce::Rectangle<float> box, juce::Colour colour,
                      float minimumCurveWidth)
{
    if (notes.empty())
        return;
    double lo = notes.front().startBeat, hi = lo;
    // The limits start at opposite ends of the MIDI range, so the first note sets both.
    int pmin = 127, pmax = 0;
    for (const auto& n : notes)
    {
        lo = juce::jmin (lo, n.startBeat);
        hi = juce::jmax (hi, n.startBeat + n.lengthBeats);
        pmin = juce::jmin (pmin, n.noteNumber);
        pmax = juce::jmax (pmax, n.noteNumber);
        for (const auto& pt : n.pitchPoints)
        {
            // Curve points are offsets in semitones from the note number, and rounding outwards
            // widens the range to whole rows: a note 60 with a point at 1.5 raises pmax to 62.
            pmin = juce::jmin (pmin, (int) std::floor (n.noteNumber + pt.pitch));
            pmax = juce::jmax (pmax, (int) std::ceil (n.noteNumber + pt.pitch));
        }
    }
    // Notes of zero length that all start on one beat span no time, and the scale below would
    // divide by zero.
    if (hi <= lo)
        return;
    const float sx = (float) (box.getWidth() / (hi - lo));
    const float u = box.getHeight() / (float) juce::jmax (1, pmax - pmin + 1);
    const float bottom = box.getBottom();
    g.setColour (colour);
    for (const auto& n : notes)
    {
        const float x = box.getX() + (float) (n.startBeat - lo) * sx;
        const float w = juce::jmax (1.0f, (float) n.lengthBeats * sx);
        if (n.pitchPoints.empty())
        {
            g.fillRect (x, bottom - (float) (n.noteNumber - pmin + 1) * u, w, juce::jmax (1.0f, 0.8f * u));
            continue;
        }
        // One step for every two pixels, but at least 8 so that a short note still shows its bend:
        // a note 68 wide gets 34 steps.
        const int m = juce::jmax (8, (int) std::floor (w / 2.0f));
        juce::Path line;
        for (int i = 0; i <= m; ++i)
        {
            const double t = (double) i / m;
            // Adding 0.5 runs the line through the middle of its row, where the bars above add 1
            // to reach the row's top edge.
            const float y = bottom - (float) (model::evaluatePitchCurve (n.pitchPoints, t) + n.noteNumber - pmin + 0.5) * u;
            if (i == 0)
                line.startNewSubPath (x, y);
            else
                line.lineTo (x + w * (float) t, y);
        }
        g.strokePath (line, juce::PathStrokeType (juce::jmax (minimumCurveWidth, 0.5f * u), juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }
}

// Works from the back to the front: frame, this instance's row, the other rows, then the notice.
// The panel state is written as well as read, since the hidden set and the bounds are refreshed
// here. Colour and font stay set on the Graphics until the next call changes them, so moving a
// draw call also means moving its setters.
juce::Rectangle<int> drawLinkPanel (const RollPaintContext& c, LinkPanelState& panel)
{
    // Cleared before the early return, so that a panel which is not drawn leaves no old bounds
    // behind for the layout step and the header tip's test.
    panel.lastBounds = {};
    if (c.processor == nullptr || processor::settingsFacet (c.processor)->isStandalone())
        return {};
    auto& registry = processor::InstanceRegistry::instance();
    const auto self = selfIn (c);
    const auto list = registry.otherInstances (self);
    const auto& sketch = *processor::sketchFacet (c.processor);
    const auto editTarget = sketch.linkSource(), synthSource = sketch.synthSource();
    panel.hidden = registry.loadHiddenInstances (self);
    // The count covers the whole list, which can hold this instance's own entry too. The last
    // argument tells the layout whether another instance is being edited.
    const auto l = linkPanelLayout (c.geometry, (int) list.size(), panel.offset, editTarget != nullptr);
    auto& g = c.g;
    const auto accent = c.themes.accent();
    const float x = l.panel.getX(), y = l.panel.getY(), H = l.panel.getHeight();
    panel.lastBounds = l.panel;

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xf20a0a0e), y, juce::Colour (0xf2141418), y + H));
    g.fillRoundedRectangle (l.panel, 4.0f);
    g.setColour (juce::Colour (0xff334155));
    // The half-pixel inset centres the 1-pixel border inside the panel's edge instead of letting
    // it straddle that edge.
    g.drawRoundedRectangle ({ x + 0.5f, y + 0.5f, 299.0f, H - 1.0f }, 4.0f, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (juce::Rectangle<float> (x + 4.0f, y, 292.0f, 1.0f));
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (15.0f));
    g.drawText ("Glimmerkey Link", juce::Rectangle<float> (x + 16.0f, y + 12.0f, 230.0f, 22.0f).toNearestInt(), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFontSemiBold (14.0f));
    g.drawText (utf8 ("\xe2\x9c\x95"), l.close, juce::Justification::centred, false);

    // This instance's row.
    const processor::InstanceRegistry::InstanceInfo* own = nullptr;
    for (const auto& info : list)
        if (info.isCaller)
            own = &info;
    const juce::String ownName = own != nullptr ? own->displayName : juce::String ("Glimmerkey");
    // Without an own entry the colour is 0, which is fully transparent, so the dot below leaves no
    // mark.
    const juce::Colour ownColour (own != nullptr ? own->colour : 0u);
    // This instance may be in the list itself, so it takes more than one entry before there are
    // others to show.
    const bool full = list.size() > 1;
    const auto row = l.ownRow;
    const float P = row.getX(), r = row.getY();
    g.setColour (accent.withAlpha (0.08f));
    g.fillRoundedRectangle (row, 4.0f);
    // The strong border marks whose notes are being edited: this row when there is no edit target,
    // otherwise the matching row in the loop below.
    g.setColour (accent.withAlpha (editTarget == nullptr ? 0.7f : 0.2f));
    g.drawRoundedRectangle (row, 4.0f, editTarget == nullptr ? 1.5f : 0.5f);
    float d = P + 10.0f;
    // The eye for this instance appears only while another one is edited, which is also when the
    // ghost pass draws its set-aside notes. It moves the dot from P + 10 to P + 28.
    if (full && editTarget != nullptr)
    {
        const bool hiddenSelf = panel.hidden.count (self) > 0;
        drawEye (g, { P + 6.0f, r + 4.0f }, ! hiddenSelf, hiddenSelf ? juce::Colour (0xff475569) : ownColour);
        d += 18.0f;
    }
    g.setColour (ownColour);
    g.fillEllipse (d, r + 12.0f, 8.0f, 8.0f);
    const auto nameFont = uikit::uiFontSemiBold (12.0f);
    g.setColour (juce::Colours::white);
    g.setFont (nameFont);
    g.drawText (ownName, juce::Rectangle<float> (d + 14.0f, r + 4.0f, 200.0f, 16.0f), juce::Justification::centredLeft, true);
    // The badge follows the measured width of the name: without the eye, a name 60 pixels wide
    // puts it at P + 10 + 14 + 60 + 6 = P + 90.
    const float bx = d + 14.0f + nameFont.getStringWidthFloat (ownName) + 6.0f;
    g.setColour (accent.withAlpha (0.25f));
    g.fillRoundedRectangle (bx, r + 6.0f, 30.0f, 14.0f, 3.0f);
    g.setColour (accent);
    g.setFont (uikit::uiFontSemiBold (8.0f));
    g.drawText ("YOU", juce::Rectangle<float> (bx, r + 6.0f, 30.0f, 14.0f), juce::Justification::centred, false);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (11.0f));
    g.drawText (utf8 ("\xe2\x9c\x8e"), juce::Rectangle<float> (P + 256.0f, r + 4.0f, 18.0f, 16.0f), juce::Justification::centred, false);
    if (! full)
    {
        g.setColour (juce::Colour (0xff94a3b8));
        g.setFont (uikit::uiFont (12.0f));
        g.drawText ("No other instances open.", juce::Rectangle<float> (x + 16.0f, y + 84.0f, 268.0f, 40.0f), juce::Justification::centredLeft, true);
        return l.panel.expanded (1.0f).getSmallestIntegerContainer();
    }
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (9.0f));
    g.drawText (juce::String (own != nullptr ? own->noteCount : 0) + " notes", juce::Rectangle<float> (P + 210.0f, r + 4.0f, 44.0f, 16.0f),
                juce::Justification::centredRight, false);

    // Counts drawn rows and not list entries. The caller is skipped without raising it, so rows
    // and buttons get consecutive layout indices with no gap where the caller stood.
    int k = 0;
    for (const auto& info : list)
    {
        if (info.isCaller)
            continue;
        const float rt = l.rowTop (k);
        const auto box = l.row (k);
        // The edit link and the synth link are compared separately, so one row can have both
        // buttons lit, or two rows one each.
        const bool hidden = panel.hidden.count (info.instance) > 0, editing = info.instance == editTarget,
                   synthing = info.instance == synthSource;
        const juce::Colour colour (info.colour);
        g.setColour (juce::Colour (0x0affffff));
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (editing ? accent.withAlpha (0.7f) : juce::Colour (0x08ffffff));
        g.drawRoundedRectangle (box, 4.0f, editing ? 1.5f : 0.5f);
        drawEye (g, { P + 6.0f, rt + 8.0f }, ! hidden, hidden ? juce::Colour (0xff475569) : colour);
        g.setColour (hidden ? colour.withAlpha (0.3f) : colour);
        g.fillEllipse (P + 32.0f, rt + 10.0f, 8.0f, 8.0f);
        g.setColour (hidden ? juce::Colour (0xff64748b) : juce::Colours::white);
        g.setFont (tight (uikit::uiFontSemiBold (12.0f)));
        g.drawText (info.displayName, juce::Rectangle<float> (P + 46.0f, rt + 6.0f, 150.0f, 16.0f), juce::Justification::centredLeft, true);
        g.setColour (juce::Colour (0xff94a3b8));
        g.setFont (tight (uikit::uiFont (10.0f)));
        g.drawText (juce::String (info.noteCount) + " notes", juce::Rectangle<float> (P + 46.0f, rt + 22.0f, 80.0f, 12.0f),
                    juce::Justification::centredLeft, false);
        // Captures this row's colour by reference, so it can only be used within the same turn of
        // the loop.
        const auto button = [&] (juce::Rectangle<float> b, const juce::String& label, bool active) {
            g.setColour (active ? colour.withAlpha (0.25f) : juce::Colour (0x15ffffff));
            g.fillRoundedRectangle (b, 3.0f);
            g.setColour (active ? colour.withAlpha (0.5f) : juce::Colour (0x18ffffff));
            g.drawRoundedRectangle (b, 3.0f, 0.5f);
            g.setColour (active ? juce::Colours::white : juce::Colour (0xffb0bec5));
            g.setFont (tight (uikit::uiFontSemiBold (9.0f)));
            g.drawText (label, b, juce::Justification::centred, false);
        };
        button (l.editButton (k), utf8 ("\xe2\x99\xaa") + " EDIT", editing);
        button (l.synthButton (k), utf8 ("\xe2\x99\xab") + " SYNTH", synthing);
        const juce::Rectangle<float> preview (P + 200.0f, rt + 6.0f, 68.0f, 28.0f);
        g.setColour (juce::Colour (0xff0a0a0e));
        g.fillRoundedRectangle (preview, 3.0f);
        g.setColour (juce::Colour (0x10ffffff));
        g.drawRoundedRectangle (preview, 3.0f, 0.5f);
        std::vector<model::NoteData> notes;
        // The hidden set is left empty here, unlike in the ghost pass, so that a hidden instance
        // keeps its preview and is merely drawn fainter. The result can mix notes of several
        // instances, hence the filter by row.
        for (auto& linked : registry.copyNotesOf (self, {}))
            if (linked.instance == info.instance)
                notes.push_back (std::move (linked.note));
        drawNotePreview (g, notes, preview, colour.withAlpha (hidden ? 0.25f : 0.7f), 1.2f);
        ++k;
    }

    const auto& panels = c.state.panels;
    if (panels.linkNoticeAlpha > 0.0f && panels.linkNotice.isNotEmpty())
    {
        // The stored alpha may be above 1, which shows the notice at full strength until it falls
        // below 1. At 0.5 the backdrop's alpha is 224 * 0.5 = 112.
        const float a = juce::jmin (panels.linkNoticeAlpha, 1.0f);
        const juce::Rectangle<float> notice (x + 12.0f, y + H + 4.0f, 276.0f, 26.0f);
        g.setColour (juce::Colour (0xff181818).withAlpha ((juce::uint8) juce::jmin (255, (int) (224.0f * a))));
        g.fillRoundedRectangle (notice, 4.0f);
        g.setColour (juce::Colour (0xffef4444).withAlpha (0.5f * a));
        g.drawRoundedRectangle (notice, 4.0f, 0.5f);
        g.setColour (juce::Colour (0xfffca5a5).withAlpha (a));
        g.setFont (uikit::uiFontSemiBold (10.0f));
        g.drawText (utf8 ("\xe2\x9a\xa0") + " " + panels.linkNotice, juce::Rectangle<float> (x + 20.0f, y + H + 4.0f, 260.0f, 26.0f),
                    juce::Justification::centredLeft, true);
        // The notice hangs 4 pixels under the panel and is not part of lastBounds, so the returned
        // area has to join the two.
        return l.panel.getUnion (notice).expanded (1.0f).getSmallestIntegerContainer();
    }
    return l.panel.expanded (1.0f).getSmallestIntegerContainer();
}

// Collects the visible notes of the linked instances, adds this instance's own while another is
// edited, and draws them clipped to the note grid. It loads the hidden set itself and so does not
// depend on the panel having been painted. Plain notes become faint bars, bent ones a thick line
// along their pitch curve.
juce::Rectangle<int> drawLinkedGhostNotes (const RollPaintContext& c, LinkPanelState& panel)
{
    if (c.processor == nullptr)
        return {};
    auto& registry = processor::InstanceRegistry::instance();
    const auto self = selfIn (c);
    panel.hidden = registry.loadHiddenInstances (self);
    auto ghosts = registry.copyNotesOf (self, panel.hidden);
    const auto& sketch = *processor::sketchFacet (c.processor);
    // This instance's own entry in the hidden set is the one its eye in the panel shows, and it
    // switches off these set-aside notes.
    if (sketch.linkSource() != nullptr && panel.hidden.count (self) == 0)
    {
        juce::Colour grey (0xff78909c);
        for (const auto& info : registry.getInstances())
            if (info.instance == self)
            {
                const juce::Colour own (info.colour);
                // Keeps the instance's hue and brightness but lowers the saturation to 0.3, so
                // these notes read as greyed versions of its colour. The fixed grey remains when
                // the registry has no entry for this instance.
                grey = juce::Colour (own.getHue(), 0.3f, own.getBrightness(), own.getFloatAlpha());
            }
        // The second field carries the colour as ARGB, which the drawing loop turns back into a
        // juce::Colour.
        for (auto& note : sketch.ownNotesForLinks())
            ghosts.push_back ({ std::move (note), grey.getARGB(), "Original", nullptr });
    }
    if (ghosts.empty())
        return {};
    auto& g = c.g;
    const auto& geo = c.geometry;
    const auto grid = geo.noteGridArea();
    // Holding the top to the roll's height keeps the clip from getting a negative height: with the
    // grid at 120 and a height of 100, the top becomes 100 and the clip is empty.
    const float top = juce::jmin (grid.getY(), (float) geo.height());
    const juce::Rectangle<float> clip (grid.getX(), top, grid.getWidth(), (float) geo.height() - top);
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (clip.getSmallestIntegerContainer());
    const float rh = geo.rowHeight();
    juce::Rectangle<float> drawn;
    for (const auto& ghost : ghosts)
    {
        const auto& n = ghost.note;
        const juce::Colour colour (ghost.tag);
        const float x = geo.beatToX (n.startBeat), w = (float) n.lengthBeats * geo.pixelsPerBeat();
        if (x + w < clip.getX() || x > clip.getRight())
            continue;
        const float y = geo.pitchToY (n.noteNumber + n.microPitch);
        if (n.pitchPoints.empty())
        {
            // Only plain notes are dropped by their row. A bent note can swing from a row out of
            // view into view, so it is drawn regardless and the clip region cuts it.
            if (y + rh < clip.getY() || y > (float) geo.height())
                continue;
            const juce::Rectangle<float> body (x, y + 1.0f, w, rh - 2.0f);
            // The uint8 cast selects the overload that counts alpha to 255, so 46 is about 18
            // percent; the float overload takes 0 to 1.
            g.setColour (colour.withAlpha ((juce::uint8) 46));
            g.fillRoundedRectangle (body, 2.0f);
            g.setColour (colour.withAlpha ((juce::uint8) 89));
            g.drawRoundedRectangle (body, 2.0f, 0.8f);
            drawn = drawn.isEmpty() ? body : drawn.getUnion (body);
            continue;
        }
        const double t0 = n.pitchPoints.front().time;
        // The line starts at the first curve point and keeps one pixel free at both ends. With w =
        // 200 and t0 = 0.25, x0 is x + 51 and the span is 148, which gives 24 steps of about 6
        // pixels. A first point at the very end of the note gives a negative span and is skipped.
        const float x0 = x + w * (float) t0 + 1.0f, span = x + w - 1.0f - x0;
        if (span < 1.0f)
            continue;
        const int count = juce::jmax (12, (int) std::floor (span / 6.0f));
        juce::Path line;
        for (int i = 0; i <= count; ++i)
        {
            const double t = t0 + (1.0 - t0) * i / count;
            // The curve's offset is added at the middle of the note's row, so an unbent stretch
            // runs along the row's centre.
            const juce::Point<float> p (x0 + span * (float) i / (float) count,
                                        y + rh / 2.0f + geo.semitonesToPixelsAt (n.noteNumber + n.microPitch, model::evaluatePitchCurve (n.pitchPoints, t)));
            if (i == 0)
                line.startNewSubPath (p);
            else
                line.lineTo (p);
        }
        juce::Path outline;
        // Turning the stroke into an outline lets one shape serve as shadow, body and measured
        // bounds. Its width is 35 percent of the row height but at least 1.5, so rows of 20 give 7
        // pixels.
        juce::PathStrokeType (juce::jmax (1.5f, 0.35f * rh), juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (outline, line);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 20));
        g.fillPath (outline, juce::AffineTransform::translation (1.5f, 1.5f));
        g.setColour (colour.withAlpha ((juce::uint8) 56));
        g.fillPath (outline);
        g.setColour (colour.withAlpha ((juce::uint8) 31));
        g.strokePath (line, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        drawn = drawn.isEmpty() ? outline.getBounds() : drawn.getUnion (outline.getBounds());
    }
    // Bars and curves can run past the grid, where the clip lets nothing through, so the bounds
    // are cut to the clip as well.
    return drawn.getIntersection (clip).getSmallestIntegerContainer();
}

juce::Rectangle<int> drawLinkDragPreview (const RollPaintContext& c, const LinkPanelState& panel)
{
    if (! panel.mergeActive || panel.mergeNotes.empty())
        return {};
    auto& g = c.g;
    const float mx = panel.mergePosition.x, my = panel.mergePosition.y;
    // The card sits 12 pixels right of the pointer and is centred on its height, which keeps it
    // clear of the pointer. The preview ends at my + 12 and the caption begins at my + 16.
    const juce::Rectangle<float> card (mx + 12.0f, my - 30.0f, 100.0f, 60.0f);
    g.setColour (juce::Colour (0xdd0f172a));
    g.fillRoundedRectangle (card, 6.0f);
    g.setColour (panel.mergeColour.withAlpha ((juce::uint8) 153));
    g.drawRoundedRectangle (card, 6.0f, 1.5f);
    drawNotePreview (g, panel.mergeNotes, { mx + 16.0f, my - 26.0f, 92.0f, 38.0f }, panel.mergeColour.withAlpha ((juce::uint8) 191), 1.5f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 230));
    g.setFont (uikit::uiFontSemiBold (9.0f));
    g.drawText ("+ MERGE " + juce::String ((int) panel.mergeNotes.size()) + " notes",
                juce::Rectangle<float> (mx + 12.0f, my + 16.0f, 100.0f, 12.0f).toNearestInt(), juce::Justification::centred, false);
    // Half of the 1.5 border lies outside the card, and the margin of 2 takes it in.
    return card.expanded (2.0f).getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
