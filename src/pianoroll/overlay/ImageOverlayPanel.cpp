/*
 * Draws the floating panel that places a picture behind the notes, and handles the presses, drags
 * and release on it. layOut is the one source of rectangles: painting, hit tests, the cover test
 * and the layout target all go through it, and its empty bounds mean the panel is hidden. A press
 * stores the slider's index in the shared panel state, drags read that index to keep setting the
 * value, and the release resets it to -1. Loading or clearing a picture resets the placement and
 * the animation together and marks the layout stale.
 */
#include "pianoroll/overlay/ImageOverlayPanel.h"

#include "files/picture/PictureReader.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollDragRouter.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "pianoroll/overlay/ImageOverlayAnimation.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPaintPasses.h"
#include "pianoroll/core/RollPressRouter.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::imageoverlay
{
namespace
{
constexpr float panelWidth = 150.0f, panelHeight = 210.0f;
/** What an animated picture's frames may hold together: each is a whole canvas. */
constexpr std::size_t maxAnimationBytes = 256u * 1024u * 1024u;
/** Each slider row's top below the first row, in unscaled pixels; the lock sits between rows 4 and 5. */
constexpr float rowOffsets[] = { 0.0f, 26.0f, 52.0f, 78.0f, 126.0f };
const char* const rowLabels[] = { "Opacity", "Position X", "Position Y", "Scale W", "Scale H" };
constexpr juce::uint32 rowColours[] = { 0xffa78bfa, 0xff38bdf8, 0xff38bdf8, 0xff22c55e, 0xff22c55e };

// Height of a row's text line, at least 12 unscaled pixels. layOut and drawSliderRow both build on
// it, which keeps the press boxes over the drawn tracks when the font is taller.
float labelHeight (float s) { return juce::jmax (2.0f * s + uikit::uiFont (8.0f).getHeight(), 12.0f * s); }

ImageOverlayPanelState& panelOf (const RollContext& context)
{
    return context.registries.folderStates.get<ImageOverlayPanelState>();
}

// The shown flag alone is not enough: without a valid picture the panel stays hidden even if it is
// open.
bool pictureShown (const RollState& state)
{
    return state.overlays.image.shown && state.overlays.image.picture.isValid();
}

// Maps the track onto 0.1 to 10: the left end gives 0.1, the middle 5.05, the right end 10.
// sliderFraction holds the inverse, so a new range has to change both, along with minScale and
// maxScale.
float scaleFromFraction (float f) { return 9.9f * f + 0.1f; }

/** Sets slider i from a press or drag at x over its track. */
void setSlider (const RollContext& context, ImageOverlayPanelState& panel, int slider, juce::Rectangle<float> track, float x)
{
    // Clamping lets a drag run past either end of the track and hold the end value; the minimum
    // width of 1 keeps an empty track from dividing by zero.
    const float f = juce::jlimit (0.0f, 1.0f, (x - track.getX()) / juce::jmax (1.0f, track.getWidth()));
    auto& image = context.state.overlays.image;
    switch (slider)
    {
        case 0: image.opacity = f; break;
        case 1: image.anchorBeat = (double) f * (double) context.surface.geometry().contentBeats(); break;
        // Covers rows -20 to 147, so the picture can sit partly outside the note rows; the middle
        // of the track gives 63.5.
        case 2: image.anchorRow = 167.0 * (double) f - 20.0; break;
        case 3:
            image.scaleX = scaleFromFraction (f);
            // The lock makes both scales equal rather than keeping their earlier ratio, whichever
            // of the two sliders moves.
            if (panel.locked)
                image.scaleY = image.scaleX;
            break;
        case 4:
            image.scaleY = scaleFromFraction (f);
            if (panel.locked)
                image.scaleX = image.scaleY;
            break;
        default: break;
    }
}

ImageOverlayPanelBoxes boxesOf (const RollContext& context)
{
    // Worked out afresh from the current state on each call, so a press or drag meets the panel
    // where it lies now, including after the scan panel has moved it.
    return layOut (context.state, panelOf (context), context.surface.geometry(),
                   context.surface.layout().boundsOf ("scanPanel"));
}

void drawSliderRow (juce::Graphics& g, float s, bool light, float ix, float iw, float y, int row, float fraction,
                    const juce::String& valueText)
{
    const float lh = labelHeight (s);
    const juce::Rectangle<int> textBox ((int) ix, (int) y, (int) iw, (int) lh);
    g.setColour (juce::Colour (light ? 0xff555555 : 0xffb0bec5));
    g.setFont (uikit::uiFont (8.0f));
    g.drawText (rowLabels[row], textBox, juce::Justification::centredLeft, false);
    // An empty value text stands for the opacity row, which shows the fraction as a whole
    // percentage instead: 0.5 reads 50%.
    g.drawText (valueText.isNotEmpty() ? valueText : juce::String ((int) (fraction * 100.0f)) + "%", textBox,
                juce::Justification::centredRight, false);

    // Track top, below the label. layOut repeats this offset, so a change here must be made there
    // too or presses will miss the track.
    const float ty = y + juce::jmax (lh + s, 13.0f * s);
    const float f = juce::jlimit (0.0f, 1.0f, fraction);
    g.setColour (juce::Colour (0x33ffffff));
    g.fillRoundedRectangle (ix, ty, iw, 6.0f * s, 3.0f * s);
    g.setColour (juce::Colour (rowColours[row]));
    if (f * iw > 0.0f)
        g.fillRoundedRectangle (ix, ty, f * iw, 6.0f * s, 3.0f * s);
    g.setColour (juce::Colour (light ? 0xff111111 : 0xfff1f5f9));
    // The knob is centred on the end of the filled part, so at 0 and 1 it reaches 4 unscaled
    // pixels past the track.
    g.fillEllipse (ix + f * iw - 4.0f * s, ty - s, 8.0f * s, 8.0f * s);
}

bool pressCandidate (const RollContext& context, const RollPress& p) { return press (context, p); }

DragOutcome dragSlider (const RollContext& context, const RollPress& drag)
{
    auto& panel = panelOf (context);
    // A negative index means the drag did not start on one of these sliders, so it is left to the
    // other drag handlers.
    if (panel.draggedSlider < 0)
        return DragOutcome::goOn;
    const auto boxes = boxesOf (context);
    // The panel can vanish during a drag, for example when the picture is cleared. There is no
    // track left to measure against then, so the drag is dropped.
    if (boxes.bounds.isEmpty())
    {
        panel.draggedSlider = -1;
        return DragOutcome::goOn;
    }
    // Just x is used, so the pointer may wander above or below the track without losing the
    // slider.
    setSlider (context, panel, panel.draggedSlider, boxes.parts[(size_t) panel.draggedSlider], drag.x);
    return DragOutcome::taken;
}

ReleaseOutcome releaseSlider (const RollContext& context, const RollPress&)
{
    auto& panel = panelOf (context);
    if (panel.draggedSlider < 0)
        return ReleaseOutcome::goOn;
    panel.draggedSlider = -1;
    context.host.repaintRoll();
    return ReleaseOutcome::thenTail;
}
} // namespace

ImageOverlayPanelBoxes layOut (const RollState& state, const ImageOverlayPanelState& panel, const RollGeometry& geo,
                               juce::Rectangle<float> scanPanel)
{
    ImageOverlayPanelBoxes boxes;
    // The returned boxes are all empty here, and since an empty rectangle contains no point,
    // callers can hit-test them without asking whether the panel is open.
    if (! panel.open || ! pictureShown (state) || ! geo.hasGrid())
        return boxes;
    const float s = geo.uiScale();
    const auto grid = geo.noteGridArea();
    const float w = panelWidth * s, h = panelHeight * s;
    const float x = grid.getRight() - w - 8.0f * s;
    // A scan panel that is not showing is expected to come in with no width or height; centring on
    // the grid is the fallback.
    const float y = scanPanel.getWidth() > 0.0f && scanPanel.getHeight() > 0.0f ? scanPanel.getBottom() + 8.0f * s
                                                                                : grid.getCentreY() - h / 2.0f;
    boxes.bounds = { x, y, w, h };
    const float ix = x + 6.0f * s, iw = w - 12.0f * s;
    const float rowTop = y + 20.0f * s;
    const float to = juce::jmax (labelHeight (s) + s, 13.0f * s);
    // The box is 14 tall around a 6 tall track, leaving 4 to spare above and below for easier
    // pressing. At scale 1 with a 12 pixel label the offset is 13, so the second row's box runs
    // from rowTop + 35 to rowTop + 49.
    for (int i = 0; i < 5; ++i)
        boxes.parts[(size_t) i] = { ix, rowTop + rowOffsets[i] * s + to - 4.0f * s, iw, 14.0f * s };
    const float lockH = juce::jmax (2.0f * s + uikit::uiFontSemiBold (7.5f).getHeight(), 14.0f * s);
    boxes.parts[ImageOverlayPanelBoxes::lock] = { ix + (iw - 40.0f * s) / 2.0f, rowTop + 104.0f * s - 4.0f * s, 40.0f * s, lockH };
    const float bh = juce::jmax (4.0f * s + uikit::uiFontSemiBold (8.0f).getHeight(), 16.0f * s);
    // Anchored to the panel's bottom edge, so a taller font makes the button grow upwards.
    boxes.parts[ImageOverlayPanelBoxes::clear] = { ix, y + h - bh - 6.0f * s, iw, bh };
    return boxes;
}

// The inverse of setSlider; a range changed in one has to change in the other, or the knob jumps
// away from the pointer. A scale of 1 gives about 0.09 and row 60 about 0.48.
float sliderFraction (const RollState& state, int slider, int timelineBeats)
{
    const auto& image = state.overlays.image;
    double f = 0.0;
    switch (slider)
    {
        case 0: f = image.opacity; break;
        // A timeline under two beats divides by 1, which avoids a division by zero when there is
        // no content.
        case 1: f = image.anchorBeat / (timelineBeats < 2 ? 1.0 : (double) timelineBeats); break;
        case 2: f = (image.anchorRow + 20.0) / 167.0; break;
        case 3: f = (image.scaleX - 0.1) / 9.9; break;
        case 4: f = (image.scaleY - 0.1) / 9.9; break;
        default: break;
    }
    // Clamping does not remove a NaN, so a value that is not finite is shown as 0 before it can
    // reach the drawing coordinates.
    return std::isfinite (f) ? (float) juce::jlimit (0.0, 1.0, f) : 0.0f;
}

juce::String sliderValueText (const RollState& state, int slider)
{
    const auto& image = state.overlays.image;
    switch (slider)
    {
        case 1: return juce::String (image.anchorBeat, 1) + "b";
        case 2: return juce::String ((int) image.anchorRow); // truncated towards zero: -5.7 reads -5
        case 3: return juce::String (image.scaleX, 2) + "x";
        case 4: return juce::String (image.scaleY, 2) + "x";
        default: return {}; // the opacity shows its percentage
    }
}

juce::Rectangle<int> paint (const RollPaintContext& c, const ImageOverlayPanelState& panel)
{
    const auto boxes = layOut (c.state, panel, c.geometry, c.layout.boundsOf ("scanPanel"));
    if (boxes.bounds.isEmpty())
        return {};
    auto& g = c.g;
    const float s = c.geometry.uiScale();
    const bool light = c.themes.background().getBrightness() > 0.5f;
    const auto b = boxes.bounds;
    g.setColour (juce::Colour (0xdd0a1520));
    g.fillRoundedRectangle (b, 6.0f * s);
    g.setColour (juce::Colour (0x44ffffff));
    g.drawRoundedRectangle (b, 6.0f * s, s);

    const float ix = b.getX() + 6.0f * s, iw = b.getWidth() - 12.0f * s;
    const auto title = uikit::uiFontSemiBold (9.0f);
    g.setFont (title);
    g.setColour (juce::Colour (0xffa78bfa));
    g.drawText ("IMAGE", juce::Rectangle<int> ((int) ix, (int) (b.getY() + 4.0f * s), (int) iw,
                                               (int) juce::jmax (2.0f * s + title.getHeight(), 12.0f * s)),
                juce::Justification::centredLeft, false);

    const float rowTop = b.getY() + 20.0f * s;
    for (int i = 0; i < 5; ++i)
        drawSliderRow (g, s, light, ix, iw, rowTop + rowOffsets[i] * s, i, sliderFraction (c.state, i, c.geometry.contentBeats()),
                       sliderValueText (c.state, i));

    const auto lock = boxes.parts[ImageOverlayPanelBoxes::lock];
    g.setColour (juce::Colour (panel.locked ? 0x66a78bfa : 0x33ffffff));
    g.fillRoundedRectangle (lock, 3.0f * s);
    g.setColour (juce::Colour (panel.locked ? 0xffa78bfa : 0xff64748b));
    g.drawRoundedRectangle (lock, 3.0f * s, 0.5f * s);
    g.setFont (uikit::uiFontSemiBold (7.5f));
    g.setColour (light ? juce::Colour (17, 17, 17).withAlpha ((juce::uint8) 230) : juce::Colour (241, 245, 249).withAlpha ((juce::uint8) 230));
    g.drawText (panel.locked ? "Locked" : "Free", lock, juce::Justification::centred, false);

    const auto clear = boxes.parts[ImageOverlayPanelBoxes::clear];
    g.setColour (juce::Colour (0x33ff6666));
    g.fillRoundedRectangle (clear, 3.0f * s);
    g.setColour (juce::Colour (0xffff6666));
    g.drawRoundedRectangle (clear, 3.0f * s, 0.5f * s);
    g.setFont (uikit::uiFontSemiBold (8.0f));
    g.setColour (juce::Colour (0xffff9999));
    g.drawText ("Clear Image", clear, juce::Justification::centred, false);
    // The outline is stroked along the edge, so half its width falls outside the bounds; the extra
    // pixel takes that in.
    return b.getSmallestIntegerContainer().expanded (1);
}

bool press (const RollContext& context, const RollPress& p)
{
    auto& panel = panelOf (context);
    const auto boxes = boxesOf (context);
    if (! boxes.bounds.contains (p.point()))
        return false;
    // Sliders are tested before the lock, so a point that lies in both boxes counts as the slider.
    // The press sets the value at once, before any drag.
    for (int i = 0; i < 5; ++i)
        if (boxes.parts[(size_t) i].contains (p.point()))
        {
            panel.draggedSlider = i;
            setSlider (context, panel, i, boxes.parts[(size_t) i], p.x);
            context.host.repaintRoll();
            return true;
        }
    if (boxes.parts[ImageOverlayPanelBoxes::lock].contains (p.point()))
    {
        // Turning the lock off leaves the scales as they are. With scales 2 and 0.5, turning it on
        // gives 2 and 2.
        panel.locked = ! panel.locked;
        // Turning the lock on makes the picture keep its width's scale in both directions.
        if (panel.locked)
            context.state.overlays.image.scaleY = context.state.overlays.image.scaleX;
    }
    else if (boxes.parts[ImageOverlayPanelBoxes::clear].contains (p.point()))
        clearPicture (context);
    // Presses between the parts also end here and are taken, so they do not fall through to the
    // notes under the panel.
    context.host.repaintRoll();
    return true;
}

bool loadPicture (const RollContext& context, const juce::File& file)
{
    if (file == juce::File() || file.isDirectory() || ! file.existsAsFile())
    {
        context.showToast ("Could not open the image: the file is missing", 5000);
        return false;
    }
    // The user's file is outside input: the guarded reader checks its header and size before
    // anything is decoded, so a huge or broken picture is refused with the reason, not loaded.
    files::PictureLimits limits;
    limits.maxAnimationBytes = maxAnimationBytes;
    auto read = files::readPictureFile (file, limits);
    // Nothing has been changed up to this point, so a refused file leaves the current picture, its
    // animation and its placement in place.
    if (! read.ok())
    {
        context.showToast (read.problem, 5000);
        return false;
    }
    auto& image = context.state.overlays.image;
    image.picture = read.image;
    image.shown = true;
    // A still picture must stop the old animation: its next step would otherwise put one of the
    // old frames over the new picture.
    if (read.frames.size() > 1)
        startAnimation (context, std::move (read.frames));
    else
        stopAnimation (context);
    // The picture starts where the view is scrolled to, but not before beat 0, the lowest value
    // the slider can give.
    image.anchorBeat = juce::jmax (0.0, (double) context.state.view.scrollX);
    image.anchorRow = 60.0;
    image.scaleX = image.scaleY = 1.0f;
    image.opacity = 0.5f;
    auto& panel = panelOf (context);
    panel.open = true;
    // A drag begun on the old picture must not go on to move the new one.
    panel.draggedSlider = -1;
    // The open panel is a target in the layout, so opening it calls for a new layout as well as a
    // repaint.
    context.state.layoutStale = true;
    context.host.repaintRoll();
    return true;
}

void clearPicture (const RollContext& context)
{
    auto& image = context.state.overlays.image;
    image.shown = false;
    image.picture = {};
    // Also lets go of the frames, which can hold far more memory than the picture itself.
    stopAnimation (context);
    // Opacity and anchor keep their values here, as the next loadPicture sets them; the lock is
    // kept across pictures.
    image.scaleX = image.scaleY = 1.0f;
    auto& panel = panelOf (context);
    panel.open = false;
    panel.draggedSlider = -1;
    context.state.layoutStale = true;
    context.host.repaintRoll();
}

void registerOverlay (RollRegistries& r)
{
    // The lambdas below hold this reference, so the state must stay at the same address for as
    // long as they are registered.
    auto& panel = r.folderStates.get<ImageOverlayPanelState>();
    r.paintPasses.bind ("drawImageOverlayPanel", [&panel] (const RollPaintContext& c) { return paint (c, panel); });
    // The panel is drawn over the quick bar and the grid's other targets, so it covers them for
    // presses too: their handlers, which hit-test the layout, find the panel there instead.
    r.layoutSteps.add (
        "imageOverlayPanel",
        [&panel] (const RollLayoutContext& c, RollLayout& layout) {
            const auto boxes = layOut (c.state, panel, c.geometry, layout.boundsOf ("scanPanel"));
            if (! boxes.bounds.isEmpty())
                layout.addTarget ("imageOverlayPanel", boxes.bounds);
        },
        [&panel] (const RollLayoutContext& c, LayoutDigest& digest) {
            // These two values decide whether the target exists, so opening, closing, loading or
            // clearing changes the digest.
            digest.add (panel.open);
            digest.add (pictureShown (c.state));
        });
    r.presses.bind ("imageOverlay", pressCandidate);
    // Bounds are empty while the panel is hidden, so it then covers nothing.
    r.presses.addCover ([] (const RollContext& context, juce::Point<float> at) { return boxesOf (context).bounds.contains (at); });
    r.timerSteps.bind ("imageOverlayAnimation", stepAnimation);
    // The drag and the release work through the index that press stored, so neither does anything
    // without a press on a slider first.
    r.drags.bind ("overlaySlider", dragSlider);
    r.releases.bind ("overlaySlider", releaseSlider);
}
} // namespace glimmerkey::pianoroll::imageoverlay
