/*
 * Puts an effect's editor component inside a floating frame that has a title bar, three painted
 * buttons and a shadow, and picks a starting place for such a frame. The content's size decides
 * the frame's size: a resize of the content runs layoutToContent, whose setSize leads to resized,
 * which places the buttons and repaints the shadow. The shadow reaches past the frame's bounds, so
 * moves, resizes and visibility changes repaint the parent as well. Painting and the mouse
 * handlers share the button rectangles and hoveredButton, while a timer watches for focus entering
 * the plug-in's own window.
 */
#include "views/mixer/FxEditorFrame.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "views/synth/EditorRetirement.h"
#include "views/synth/PluginWindowAccess.h"

using glimmerkey::uikit::uiFontSemiBold;

namespace
{
/** The drop shadow reaches this far beyond the frame. */
constexpr int frameShadowReach = 24;
} // namespace

FxMixerPanel::FxEditorFrame::FxEditorFrame (const glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore, const juce::String& name, std::unique_ptr<juce::Component> editor,
                                            std::function<void()> closeCallback, std::function<void()> popOutCallback)
    : onClose (std::move (closeCallback)), onPopOut (std::move (popOutCallback)), preferences (preferenceStore), themes (themeStore),
      title (name), content (std::move (editor))
{
    if (content != nullptr)
    {
        addAndMakeVisible (*content);
        // Lets the frame follow an editor that later resizes itself, through
        // componentMovedOrResized.
        content->addComponentListener (this);
    }
    layoutToContent();
    startTimer (100);
}

FxMixerPanel::FxEditorFrame::~FxEditorFrame()
{
    stopTimer();
    if (content != nullptr)
        content->removeComponentListener (this);
    // The frame is still a child at this point, so its parent can be told to redraw the shadow
    // margin outside the bounds as well.
    if (auto* parent = getParentComponent())
        parent->repaint (getBounds().expanded (frameShadowReach));
    // A plug-in's embedded window may still have calls queued for it: it goes from a message.
    plugin_window::retireHostedEditor (std::move (content));
}

// Hands the editor to the caller, detached but not deleted. content is null from then on, which
// the timer, the mouse handling and the layout check for; the frame keeps its size.
std::unique_ptr<juce::Component> FxMixerPanel::FxEditorFrame::releaseContent()
{
    if (content != nullptr)
    {
        content->removeComponentListener (this);
        removeChildComponent (content.get());
    }
    return std::move (content);
}

// Sizes the frame around the content. At scale 1.5 the border is 7 (7.5 cut down) and the bar 45,
// so a 400 x 300 editor gives a frame of 414 x 352. Without content the inside counts as 200 x
// 120.
void FxMixerPanel::FxEditorFrame::layoutToContent()
{
    const float s = preferences.uiScaleFactor();
    const int border = (int) (5.0f * s), bar = (int) (30.0f * s);
    int cw = 200, ch = 120;
    if (content != nullptr)
    {
        // Keeps the frame usable around an editor that reports a tiny or zero size; the editor
        // itself is not resized.
        cw = juce::jmax (80, content->getWidth());
        ch = juce::jmax (60, content->getHeight());
    }
    setSize (cw + 2 * border, ch + border + bar);
    if (content != nullptr)
        content->setTopLeftPosition (border, bar);
}

void FxMixerPanel::FxEditorFrame::componentMovedOrResized (juce::Component& c, bool, bool wasResized)
{
    // Moves are ignored: layoutToContent itself positions the content, and only a new size calls
    // for a new frame.
    if (&c == content.get() && wasResized)
        layoutToContent();
}

// Places the buttons from the right edge leftwards, each relative to the one before. At scale 1
// and width 400, close starts at x 365, pop-out at 334 and MIDI at 297, all at y 5.5.
void FxMixerPanel::FxEditorFrame::layOutButtons()
{
    const float s = preferences.uiScaleFactor(), W = (float) getWidth();
    const float h = 19.0f * s, y = (30.0f * s - h) / 2.0f;
    closeButton = { W - 35.0f * s, y, 28.0f * s, h };
    popOutButton = { closeButton.getX() - 3.0f * s - 28.0f * s, y, 28.0f * s, h };
    midiButton = { popOutButton.getX() - 3.0f * s - 34.0f * s, y, 34.0f * s, h };
}

// Repaints the parent where the frame was and where it is now, shadow included. Without the old
// bounds a move would leave the previous shadow behind.
void FxMixerPanel::FxEditorFrame::repaintShadowArea()
{
    const auto now = getBounds();
    auto area = lastBounds.isEmpty() ? now : now.isEmpty() ? lastBounds : lastBounds.getUnion (now);
    if (auto* parent = getParentComponent())
        parent->repaint (area.expanded (frameShadowReach));
    lastBounds = now;
}

void FxMixerPanel::FxEditorFrame::visibilityChanged()
{
    repaintShadowArea();
}

void FxMixerPanel::FxEditorFrame::resized()
{
    layOutButtons();
    repaintShadowArea();
}

void FxMixerPanel::FxEditorFrame::moved()
{
    repaintShadowArea();
}

void FxMixerPanel::FxEditorFrame::paint (juce::Graphics& g)
{
    const float s = preferences.uiScaleFactor(), W = (float) getWidth(), H = (float) getHeight();
    const auto accent = themes.accent();
    // Repeated here because the UI scale can change without a resize, and the mouse handlers must
    // test the rectangles that are drawn.
    layOutButtons();
    // The software renderer gets one flat, offset rectangle in place of a blurred shadow.
    if (preferences.useSoftwareRenderer)
    {
        g.setColour (juce::Colour (0x60000000));
        g.fillRoundedRectangle (0.0f, 4.0f * s, W, H, 6.0f * s);
    }
    else
        juce::DropShadow (juce::Colour (0x90000000), (int) (16.0f * s), { 0, (int) (6.0f * s) })
            .drawForRectangle (g, juce::Rectangle<int> (1, 1, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 2)));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff161d2b), 0.0f, 0.0f, juce::Colour (0xff0a0e18), 0.0f, H, false));
    g.fillRoundedRectangle (0.0f, 0.0f, W, H, 8.0f * s);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, W - 1.0f), juce::jmax (0.0f, H - 1.0f), 8.0f * s, 1.0f);
    g.setColour (juce::Colour (0x14ffffff));
    g.fillRect (8.0f * s, 0.0f, W - 16.0f * s, 1.0f);
    g.setColour (juce::Colour (0x50000000));
    g.fillRect (1.0f, 30.0f * s - 1.0f, W - 2.0f, 1.0f);
    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (uiFontSemiBold (12.0f));
    g.drawText (title, juce::Rectangle<int> ((int) (12.0f * s), 1, getWidth() - (int) (90.0f * s), (int) (30.0f * s) - 2),
                juce::Justification::centredLeft, true);

    // Asked anew at each paint, so the button shows the current state; with no callback set it
    // counts as off.
    const bool midiOn = isMidiOn && isMidiOn();
    const auto hoverFill = juce::Colour (0xff1d2838);
    if (midiOn || hoveredButton == 3)
    {
        g.setColour (midiOn ? accent.withAlpha ((juce::uint8) 0x38) : hoverFill);
        g.fillRoundedRectangle (midiButton, 4.0f * s);
    }
    g.setColour (midiOn ? accent : hoveredButton == 3 ? juce::Colours::white : juce::Colour (0xff64748b));
    g.setFont (uiFontSemiBold (8.5f));
    g.drawText ("MIDI", midiButton, juce::Justification::centred);

    const auto idle = juce::Colour (0xff94a3b8);
    // hoveredButton is 1 for pop-out, 2 for close, 3 for MIDI and 0 for none, as mouseMove sets
    // it.
    if (hoveredButton == 1)
    {
        g.setColour (hoverFill);
        g.fillRoundedRectangle (popOutButton, 4.0f * s);
    }
    {
        const auto c = popOutButton.getCentre();
        g.setColour (hoveredButton == 1 ? juce::Colours::white : idle);
        g.drawRect (juce::Rectangle<float> (c.x - 5.0f * s, c.y - 2.0f * s, 7.0f * s, 7.0f * s), 1.2f);
        g.drawLine (c.x + 0.5f * s, c.y - s, c.x + 5.0f * s, c.y - 5.5f * s, 1.3f);
        g.drawLine (c.x + 1.5f * s, c.y - 5.5f * s, c.x + 5.0f * s, c.y - 5.5f * s, 1.3f);
        g.drawLine (c.x + 5.0f * s, c.y - 5.5f * s, c.x + 5.0f * s, c.y - 2.0f * s, 1.3f);
    }
    if (hoveredButton == 2)
    {
        g.setColour (juce::Colour (0xd9d92626));
        g.fillRoundedRectangle (closeButton, 4.0f * s);
    }
    {
        const auto c = closeButton.getCentre();
        const float d = 3.8f * s;
        g.setColour (hoveredButton == 2 ? juce::Colours::white : idle);
        g.drawLine (c.x - d, c.y - d, c.x + d, c.y + d, 1.4f);
        g.drawLine (c.x - d, c.y + d, c.x + d, c.y - d, 1.4f);
    }
}

void FxMixerPanel::FxEditorFrame::mouseDown (const juce::MouseEvent& e)
{
    toFront (true);
    if (content != nullptr)
        plugin_window::raisePluginChildWindow (*content);
    const auto p = e.position;
    // The buttons lie within the title bar, so they are tested first; otherwise pressing one would
    // start a drag.
    if (midiButton.contains (p))
    {
        if (onMidiToggle)
            onMidiToggle (! (isMidiOn && isMidiOn()));
        repaint();
    }
    else if (popOutButton.contains (p))
    {
        if (onPopOut)
            onPopOut();
    }
    else if (closeButton.contains (p))
    {
        if (onClose)
            onClose();
    }
    else if (p.y < 30.0f * preferences.uiScaleFactor())
    {
        dragging = true;
        // The grab point in the frame's own coordinates, which mouseDrag keeps under the pointer.
        dragStart = e.getPosition();
    }
}

void FxMixerPanel::FxEditorFrame::mouseDrag (const juce::MouseEvent& e)
{
    auto* parent = getParentComponent();
    if (! dragging || parent == nullptr)
        return;
    const auto before = getBounds();
    // The event position is relative to the frame where it stands now, so the difference is a step
    // from the current place: at x 100, grabbed at 20 with the pointer now at 35, the frame goes
    // to 115. A frame wider than its parent is held at 0.
    const int x = juce::jlimit (0, juce::jmax (0, parent->getWidth() - getWidth()), getX() + e.getPosition().x - dragStart.x);
    int y = getY() + e.getPosition().y - dragStart.y;
    // The title bar stays reachable at the bottom.
    y = y < 0 ? 0 : juce::jmin (y, juce::jmax (0, parent->getHeight() - (int) (30.0f * preferences.uiScaleFactor())));
    setTopLeftPosition (x, y);
    parent->repaint (before.getUnion (getBounds()).expanded (frameShadowReach));
}

void FxMixerPanel::FxEditorFrame::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void FxMixerPanel::FxEditorFrame::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    const int button = popOutButton.contains (p) ? 1 : closeButton.contains (p) ? 2 : midiButton.contains (p) ? 3 : 0;
    // Repaints only when the pointer enters or leaves a button, not on every move.
    if (button != hoveredButton)
    {
        hoveredButton = button;
        setMouseCursor (button != 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
        repaint();
    }
}

void FxMixerPanel::FxEditorFrame::mouseExit (const juce::MouseEvent&)
{
    if (hoveredButton != 0)
    {
        hoveredButton = 0;
        repaint();
    }
}

void FxMixerPanel::FxEditorFrame::timerCallback()
{
    if (content == nullptr)
        return;
    // A click into the plug-in's own window raises its frame above the other frames.
    const bool focused = plugin_window::isFocusInPluginWindow (*content);
    // Acts only at the moment focus arrives. Raising on each tick would keep pulling this frame
    // over one the user has since brought forward.
    if (focused && ! wasFocused)
    {
        // False leaves the keyboard focus in the plug-in's window, unlike the press in mouseDown.
        toFront (false);
        plugin_window::raisePluginChildWindow (*content);
    }
    wasFocused = focused;
}

// Tries a cascaded place for the slot, then corners and centred edges, and takes the first that
// covers no obstacle, or else the one covering the least area.
juce::Point<int> placeEffectFrame (int slot, juce::Point<int> frame, juce::Point<int> parent,
                                   const juce::Array<juce::Rectangle<int>>& obstacles, float s)
{
    const int m = (int) (16.0f * s), c = (int) (30.0f * s);
    const int fw = frame.x, fh = frame.y, pw = parent.x, ph = parent.y;
    // The furthest left and top positions that keep the margin, or 0 when the frame is too large.
    // A 400 x 300 frame in a 1000 x 700 parent at scale 1 gives 584 and 384; slot 2 then starts at
    // (120, 130), while slot 20 is held at (584, 384).
    const int X = juce::jmax (0, pw - m - fw), Y = juce::jmax (0, ph - m - fh);
    const juce::Point<int> candidates[] = {
        { juce::jmin (slot * c + (int) (60.0f * s), X), juce::jmin (slot * c + (int) (70.0f * s), Y) },
        { m, m },
        { X, m },
        { m, Y },
        { X, Y },
        { juce::jmax (m, pw / 2 - fw / 2), m },
        { m, juce::jmax (m, ph / 2 - fh / 2) },
        { X, juce::jmax (m, ph / 2 - fh / 2) },
    };
    juce::Point<int> best = candidates[0];
    // Negative means nothing has been measured yet, so the first candidate is always taken.
    std::int64_t bestOverlap = -1;
    for (const auto& at : candidates)
    {
        const juce::Rectangle<int> r (at.x, at.y, fw, fh);
        std::int64_t overlap = 0;
        for (const auto& o : obstacles)
        {
            const auto both = r.getIntersection (o);
            // A disjoint obstacle adds 0, and an area shared by two obstacles counts twice. The
            // products are 64-bit so that large areas do not overflow.
            overlap += (std::int64_t) both.getWidth() * (std::int64_t) both.getHeight();
        }
        // The strict comparison keeps the earlier candidate on a tie, so the order of the list is
        // the order of preference.
        if (bestOverlap < 0 || overlap < bestOverlap)
        {
            best = at;
            bestOverlap = overlap;
        }
        if (overlap == 0)
            break;
    }
    return best;
}
