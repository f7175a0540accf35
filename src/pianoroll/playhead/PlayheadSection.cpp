/*
 * Lays out, draws and answers the custom playhead controls. paint stores the hit rectangles in the
 * shared PlayheadSectionState, and press and the bound drag and release handlers test against
 * them, so a layout has to come before any press can hit. Picture changes go through the store
 * from playheadpicture::storeOf, while the tint switch writes the preferences directly. A press on
 * the anchor or the size slider raises a flag in the shared state, drags move the value while it
 * is up, and the release lowers it and saves.
 */
#include "pianoroll/playhead/PlayheadSection.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLookState.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollDragRouter.h"
#include "pianoroll/core/RollReleaseRouter.h"
#include "pianoroll/design/DesignWidgets.h"
#include "pianoroll/paint/PlayheadPicture.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/playhead/PlayheadPictureStore.h"
#include "prefs/Preferences.h"
#include "uikit/UiFonts.h"

#include <array>
#include <cmath>
#include <memory>

namespace glimmerkey::pianoroll::playheadsection
{
namespace
{
using R = juce::Rectangle<float>;

PlayheadSectionState& stateOf (const RollContext& context) { return context.registries.folderStates.get<PlayheadSectionState>(); }

/** The eight shapes as pictures, made on the first paint of the section. */
struct ShapePictures
{
    std::array<PlayheadPicture, PlayheadPictureStore::shapeCount> shapes;
    // Set once loading has been tried, whether or not every shape could be read.
    bool built = false;
};

juce::Colour playheadColourOf (const RollContext& context)
{
    return juce::Colour (context.state.look.playheadColour);
}
} // namespace

// Layout and drawing share one pass so that the hit rectangles match the pixels: with a null g the
// same rectangles are stored and the same y comes back, but the drawing blocks are skipped. At
// scale 1 from y = 0 the heading ends at 18, the picture row at 120 and the shapes row at 154,
// which is the result when there is no picture; with one, the tint row adds its own height.
float paint (const RollContext& context, const PlayheadSectionArea& a)
{
    auto& st = stateOf (context);
    const float s = a.scale, x = a.x, W = a.width;
    const auto& prefs = *context.services.preferences;
    auto& picture = context.registries.folderStates.get<RollPaintMemory>().playheadPicture;
    auto* g = a.g;
    const bool has = picture.hasPicture();
    float y = a.y;

    if (g != nullptr)
    {
        g->setColour (a.accent);
        g->setFont (uikit::uiFontSemiBold (13.0f));
        g->drawText ("CUSTOM PLAYHEAD", R (x, y, W, 16.0f * s), juce::Justification::centredLeft, true);
    }
    y += 18.0f * s;

    st.box = { x, y, 92.0f * s, 92.0f * s };
    // Emptied on each layout, because press reads an empty area as "no picture" and opens the
    // chooser instead of starting an anchor drag.
    st.pictureArea = {};
    if (has)
    {
        // The longer side gets 64 units: an aspect of 2 gives 64 x 32, an aspect of 0.5 gives 32 x
        // 64. The 0.01 floor keeps the width above zero, since an empty area would read as "no
        // picture" in press.
        const float side = 64.0f * s, aspect = juce::jmax (0.01f, picture.aspect());
        const float w = aspect >= 1.0f ? side : side * aspect, h = aspect >= 1.0f ? side / aspect : side;
        st.pictureArea = R (w, h).withCentre (st.box.getCentre());
    }
    // What is left beside the box and its 12-unit gap. At scale 1 a width of 300 leaves 196, which
    // the two buttons split into 113.68, a gap of 6 and 76.32.
    const float bx = x + 92.0f * s + 12.0f * s, RW = W - 92.0f * s - 12.0f * s;
    if (has)
    {
        st.choose = { bx, y, 0.58f * RW, 22.0f * s };
        st.remove = { st.choose.getRight() + 6.0f * s, y, RW - 0.58f * RW - 6.0f * s, 22.0f * s };
    }
    else
    {
        st.choose = { bx, y, RW, 22.0f * s };
        // An empty rectangle contains no point, so a button that is not shown cannot be hit where
        // it last stood.
        st.remove = {};
    }
    const R hint (bx, y + 22.0f * s + 5.0f * s, RW, 26.0f * s);
    // The panel's own row painters, so this section looks and answers like the other tabs' rows.
    const DesignRow row { g, s, a.accent, x, y, W };
    // Cleared first so that no old slider stays live without a picture. The row shows (size - 8) /
    // 120, the inverse of the store's setSize: 8 px sits at 0, 68 px at 0.5 and 128 px at 1.
    // Changing one formula means changing the other.
    st.sizeSlider = {};
    if (has)
        drawDesignSliderRow (row, bx, hint.getY() + 30.0f * s, RW, "Size", (prefs.playheadImageSize - 8.0f) / 120.0f,
                             juce::String ((int) std::lround (prefs.playheadImageSize)) + "px", st.sizeSlider);

    if (g != nullptr)
    {
        g->setColour (juce::Colour (0xff0d1117));
        g->fillRoundedRectangle (st.box, 4.0f * s);
        if (has)
        {
            g->setColour (juce::Colour (0xff334155));
            g->drawRoundedRectangle (st.box, 4.0f * s, 0.8f);
            const auto colour = playheadColourOf (context);
            // The anchor is kept as fractions of the picture, so it holds at any scale or picture
            // size; 0.5 and 0 mean the top centre.
            const juce::Point<float> anchor (st.pictureArea.getX() + st.pictureArea.getWidth() * prefs.playheadImageAnchorX,
                                             st.pictureArea.getY() + st.pictureArea.getHeight() * prefs.playheadImageAnchorY);
            g->setColour (colour.withAlpha (0.9f));
            // The sample playhead line runs from the anchor to just inside the box's bottom edge.
            // It is drawn before the picture, so opaque parts of the picture cover it as they
            // overlap.
            g->fillRect (anchor.x - 1.0f, anchor.y, 2.0f, juce::jmax (0.0f, st.box.getBottom() - 1.0f - anchor.y));
            picture.draw (*g, st.pictureArea, prefs.playheadImageTint, colour, 1.0f);
            // A wide black ring under a thin white one keeps the anchor mark visible on both light
            // and dark pictures.
            const float d = 8.0f * s;
            g->setColour (juce::Colours::black.withAlpha (0.7f));
            g->drawEllipse (anchor.x - d / 2.0f, anchor.y - d / 2.0f, d, d, 2.6f);
            g->setColour (juce::Colours::white);
            g->drawEllipse (anchor.x - d / 2.0f, anchor.y - d / 2.0f, d, d, 1.2f);
        }
        else
        {
            juce::Path outline, dashed;
            outline.addRoundedRectangle (st.box.reduced (0.5f), 4.0f * s);
            const float dashes[] = { 4.0f, 3.0f };
            juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
            g->setColour (juce::Colour (0xff475569));
            g->fillPath (dashed);
            g->setColour (juce::Colour (0xff64748b));
            g->setFont (uikit::uiFont (10.0f));
            g->drawFittedText ("Drop a PNG\nor SVG here", st.box.reduced (6.0f * s).toNearestInt(), juce::Justification::centred, 2);
        }
        drawDesignButton (*g, st.choose, has ? "Change picture..." : "Choose picture...", s);
        if (has)
            drawDesignButton (*g, st.remove, "Remove", s);
        const bool failed = playheadpicture::storeOf (context).lastFailed();
        g->setColour (juce::Colour (failed ? 0xfff87171 : 0xff64748b));
        g->setFont (uikit::uiFont (9.5f));
        g->drawFittedText (failed ? "That file could not be read as a picture. PNG, JPG and SVG work."
                           : has  ? "Click the picture where the playhead line should meet it."
                                  : "PNG, JPG or SVG. It replaces the triangle at the top of the playhead.",
                           hint.toNearestInt(), juce::Justification::topLeft, 2);
    }
    y += 10.0f * s + 92.0f * s;

    // Shapes row.
    auto& shapes = context.registries.folderStates.get<ShapePictures>();
    // Parsing waits for a real paint, so a pass that only lays out does not pay for it. The flag
    // goes up before the loop, so a shape that fails to load is not parsed again on every paint.
    if (g != nullptr && ! shapes.built)
    {
        shapes.built = true;
        for (int i = 0; i < PlayheadPictureStore::shapeCount; ++i)
            shapes.shapes[(size_t) i].loadSvgText (PlayheadPictureStore::shapeSvg (i));
    }
    // Eight tiles with seven gaps of 6 share the width after the 58-unit label, capped at 26. At
    // scale 1 a width of 300 gives (300 - 58 - 42) / 8 = 25, and from 308 on the cap holds. The
    // row's height stays 26 whatever the tile size.
    const float tile = juce::jmin ((W - 58.0f * s - 7.0f * 6.0f * s) / 8.0f, 26.0f * s);
    for (int i = 0; i < 8; ++i)
        st.shapes[(size_t) i] = { x + 58.0f * s + (float) i * (tile + 6.0f * s), y, tile, tile };
    if (g != nullptr)
    {
        g->setColour (juce::Colour (0xffcbd5e1));
        g->setFont (uikit::uiFont (11.0f));
        g->drawText ("Shapes", R (x, y, 58.0f * s, 26.0f * s), juce::Justification::centredLeft, true);
        for (int i = 0; i < 8; ++i)
        {
            const auto& r = st.shapes[(size_t) i];
            g->setColour (juce::Colour (0xff0d1117));
            g->fillRoundedRectangle (r, 3.0f);
            g->setColour (juce::Colour (0xff334155));
            g->drawRoundedRectangle (r, 3.0f, 0.8f);
            // Previews are always tinted, whatever the tint switch says, which matches useShape
            // turning the tint on.
            shapes.shapes[(size_t) i].draw (*g, r.reduced (4.0f * s), true, playheadColourOf (context), 0.9f);
        }
    }
    y += 26.0f * s + 8.0f * s;

    // The toggle row exists only with a picture; otherwise the empty rectangle keeps press from
    // flipping a hidden switch.
    st.tint = {};
    if (has)
        y = drawDesignToggleRow ({ g, s, a.accent, x, y, W }, "Tint", "Fill its shape with the playhead colour", prefs.playheadImageTint,
                                 st.tint);
    return y;
}

// The rectangles are tested in a fixed order and the first hit wins. A hit counts as taken even if
// the action fails, so the repaint below can show the failed hint.
bool press (const RollContext& context, juce::Point<float> p)
{
    auto& st = stateOf (context);
    auto& store = playheadpicture::storeOf (context);
    bool taken = true;
    if (st.box.contains (p))
    {
        if (st.pictureArea.isEmpty())
            playheadpicture::choosePicture (context);
        else
        {
            // The press itself already places the anchor, so a plain click works without a drag.
            // The whole box answers, not just the picture: 5 units left of a 64-unit-wide picture
            // gives -5 / 64, which the store holds to 0.
            st.anchorDragging = true;
            store.setAnchor (p.x, p.y, st.pictureArea, false);
        }
    }
    else if (st.choose.contains (p))
        playheadpicture::choosePicture (context);
    else if (st.remove.contains (p))
        store.removePicture();
    else if (st.sizeSlider.contains (p))
    {
        // Like the anchor, the size is changed here without saving; the release handler writes the
        // preferences.
        st.sizeDragging = true;
        store.setSize (p.x, st.sizeSlider, false);
    }
    else if (st.tint.contains (p))
    {
        auto& prefs = *context.services.preferences;
        prefs.playheadImageTint = ! prefs.playheadImageTint;
        // A switch has no drag and so no release to save it, hence the save right here.
        prefs.save();
    }
    else
    {
        taken = false;
        for (int i = 0; i < 8; ++i)
            if (st.shapes[(size_t) i].contains (p))
            {
                store.useShape (i);
                taken = true;
            }
    }
    // This repaint does not wait for a file chooser's answer; the chooser's callback asks for its
    // own.
    if (taken)
        context.host.repaintRoll();
    return taken;
}

void registerSection (RollRegistries& r)
{
    // Without a raised flag the drag did not start on this section's anchor or slider, so it goes
    // on to others. Positions are measured against the stored rectangles, and the store clamps
    // them, so a pointer may leave the box or slider while dragging.
    r.drags.bind ("playheadSection", [] (const RollContext& context, const RollPress& drag) {
        auto& st = stateOf (context);
        auto& store = playheadpicture::storeOf (context);
        if (st.anchorDragging)
            store.setAnchor (drag.x, drag.y, st.pictureArea, false);
        else if (st.sizeDragging)
            store.setSize (drag.x, st.sizeSlider, false);
        else
            return DragOutcome::goOn;
        return DragOutcome::taken;
    });
    // Releases that end neither drag pass through untouched, which also spares a write of the
    // preferences.
    r.releases.bind ("playheadSection", [] (const RollContext& context, const RollPress&) {
        auto& st = stateOf (context);
        if (! st.anchorDragging && ! st.sizeDragging)
            return ReleaseOutcome::goOn;
        // Both flags must drop here, or later drags that began elsewhere would still move the
        // anchor or the size.
        st.anchorDragging = st.sizeDragging = false;
        context.services.preferences->save(); // a drag saves once, at its release
        context.host.repaintRoll();
        return ReleaseOutcome::thenTail;
    });
}
} // namespace glimmerkey::pianoroll::playheadsection
