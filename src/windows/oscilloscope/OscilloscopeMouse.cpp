/*
 * Handles the mouse: a press finds its meaning in a fresh layout and stores it in drag, the drags
 * that follow carry it out, and the release clears it. mouseDown tests its targets in a fixed
 * order and returns at the first match; moving the panel is what is left when nothing else took
 * the press. A locked panel sends its presses, drags and releases on to the parent, apart from the
 * press that opens the menu. Hovering matters too, since the layout shows the footer and the
 * compact handles by it.
 */
#include "windows/oscilloscope/Oscilloscope.h"

namespace glimmerkey::windows
{
namespace
{
enum PassKind
{
    passDown,
    passDrag,
    passUp
};
} // namespace

void Oscilloscope::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void Oscilloscope::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void Oscilloscope::mouseMove (const juce::MouseEvent& e)
{
    if (! hovered)
    {
        hovered = true;
        repaint();
    }
    const auto l = layout();
    const auto at = e.position;
    // The same 4u margin as in mouseDown, so the cursor matches the area that a press takes for
    // resizing.
    if (l.resizeGrip.expanded (4.0f * unit()).contains (at))
        setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);
    else if (compact && ! locked && l.moveHandle.contains (at))
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    else
        setMouseCursor (juce::MouseCursor::NormalCursor);
}

void Oscilloscope::passToParent (const juce::MouseEvent& e, int kind)
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    // Converted to the parent's coordinates, so the parent handles the event as one of its own at
    // that place.
    const auto relative = e.getEventRelativeTo (parent);
    if (kind == passDown)
        parent->mouseDown (relative);
    else if (kind == passDrag)
        parent->mouseDrag (relative);
    else
        parent->mouseUp (relative);
}

// Relies on drag to say which control is meant, so it has to be set before the call. Values are
// clamped because a drag may leave the control. In the square x is saturation and y brightness, 1
// at the top: in one of 152 by 92, the point 76 across and 23 down gives 0.5 and 0.75.
void Oscilloscope::pickColourAt (juce::Point<float> at, const OscilloscopeLayout& l)
{
    if (drag == Drag::saturation)
    {
        pickerSaturation = juce::jlimit (0.0f, 1.0f, (at.x - l.pickerSquare.getX()) / l.pickerSquare.getWidth());
        pickerBrightness = juce::jlimit (0.0f, 1.0f, 1.0f - (at.y - l.pickerSquare.getY()) / l.pickerSquare.getHeight());
    }
    else
        pickerHue = juce::jlimit (0.0f, 1.0f, (at.x - l.pickerHue.getX()) / l.pickerHue.getWidth());
    customColour = juce::Colour::fromHSV (pickerHue, pickerSaturation, pickerBrightness, 1.0f);
    xy.image = {};
    repaint();
}

bool Oscilloscope::pressPicker (juce::Point<float> at, const OscilloscopeLayout& l)
{
    if (l.pickerSquare.contains (at))
    {
        drag = Drag::saturation;
        pickColourAt (at, l);
        return true;
    }
    if (l.pickerHue.contains (at))
    {
        drag = Drag::hue;
        pickColourAt (at, l);
        return true;
    }
    if (l.pickerByVolume.getUnion (l.pickerByVolumeLabel).contains (at))
    {
        byVolume = ! byVolume;
        repaint();
        return true;
    }
    if (l.pickerReset.contains (at))
    {
        customColour.reset();
        // The XY trail was drawn in the colour just dropped: it starts afresh in the new one.
        xy.image = {};
        pickerOpen = false;
        repaint();
        return true;
    }
    // A press elsewhere closes the picker and is still handled, since the result is false. The
    // swatch is left out because mouseDown toggles the picker there: closing it here would make
    // that toggle open it again.
    if (! l.picker.contains (at) && ! l.swatch.contains (at))
    {
        pickerOpen = false;
        repaint();
    }
    return false;
}

bool Oscilloscope::pressFooter (juce::Point<float> at, const OscilloscopeLayout& l, const juce::ModifierKeys& mods)
{
    juce::ignoreUnused (mods);
    const float u = unit();
    if (view == View::xy)
        for (int i = 0; i < 3; ++i)
            if (l.xySliders[(size_t) i].contains (at))
            {
                drag = Drag::xySlider;
                xySlider = i;
                setXyParameter (i, (at.x - l.xySliders[(size_t) i].getX()) / l.xySliders[(size_t) i].getWidth());
                return true;
            }
    // Any press in the view area orbits, and the footer lies partly over that area; mouseDown
    // therefore asks SYNC and SPIN before calling this.
    if (view == View::chord && l.viewArea.contains (at))
    {
        drag = Drag::orbit;
        chord.startOrbit (at);
        return true;
    }
    if (view != View::wave)
        return false;
    // The index is the mode's enum value. The buttons further down are empty rectangles outside
    // their own mode, so the loops need no test of it.
    for (int i = 0; i < 4; ++i)
        if (l.modeButtons[(size_t) i].contains (at))
        {
            wave.mode = (WaveView::Mode) i;
            repaint();
            return true;
        }
    for (int i = 0; i < 5; ++i)
        if (l.snapButtons[(size_t) i].contains (at))
        {
            wave.snapIndex = i;
            repaint();
            return true;
        }
    for (int i = 0; i < 2; ++i)
        if (l.lowHigh[(size_t) i].contains (at))
        {
            wave.followTop = i == 1;
            repaint();
            return true;
        }
    juce::ignoreUnused (u);
    return false;
}

void Oscilloscope::mouseDown (const juce::MouseEvent& e)
{
    const auto at = e.position;
    pressAt = e.getPosition();
    pressScreen = e.getScreenPosition();
    boundsAtPress = getBounds();
    // Cleared first, so a press that returns early leaves no drag for the next mouseDrag to carry
    // out.
    drag = Drag::none;
    // Asked before the lock, as the menu is where a locked panel is unlocked.
    if (e.mods.isPopupMenu())
    {
        showContextMenu();
        return;
    }
    if (locked)
    {
        passToParent (e, passDown);
        return;
    }
    const auto l = layout();
    const float u = unit();
    // In the compact form the view area is the whole panel, so in the Chord view a plain press
    // orbits and moving takes Shift or the handle. The other views move from any free place.
    if (compact)
    {
        if (l.backgroundToggle.contains (at))
            setCompact (false);
        else if (l.resizeGrip.expanded (4.0f * u).contains (at))
            drag = Drag::resize;
        else if (view == View::chord && ! e.mods.isShiftDown() && l.viewArea.contains (at) && ! l.moveHandle.expanded (3.0f).contains (at))
        {
            drag = Drag::orbit;
            chord.startOrbit (at);
        }
        else
            drag = Drag::move;
        return;
    }
    // The picker lies over the view, so it is asked before the controls; a press it did not use
    // goes on below.
    if (pickerOpen && pressPicker (at, l))
        return;

    if (l.backgroundToggle.contains (at))
    {
        setCompact (true);
        return;
    }
    if (l.close.contains (at))
    {
        if (onClose)
            onClose();
        return;
    }
    if (view == View::groove && l.sustainHit.getWidth() > 0.0f && l.sustainHit.contains (at))
    {
        groove.setSustain (! groove.sustain, now());
        repaint();
        return;
    }
    // The slider is 6u high; 6u more on each side make a target 18u high.
    if (view == View::groove && l.fadeSlider.expanded (6.0f * u).contains (at))
    {
        drag = Drag::fade;
        groove.setFadeFromFraction ((at.x - l.fadeSlider.getX()) / l.fadeSlider.getWidth());
        repaint();
        return;
    }
    if (view == View::chord && l.syncToggle.contains (at))
    {
        chord.setSync (! chord.sync, chordClock());
        repaint();
        return;
    }
    if (view == View::chord && l.spinSlider.expanded (6.0f * u).contains (at))
    {
        drag = Drag::spin;
        setSpinFromX (at.x);
        return;
    }
    if (l.titlePill.contains (at))
    {
        showViewMenu (l.titlePill);
        return;
    }
    if (view == View::wave && l.learn.contains (at))
    {
        if (wave.learning)
            wave.learning = false;
        else
        {
            wave.mode = WaveView::Mode::midi;
            wave.learning = true;
        }
        repaint();
        return;
    }
    if (l.swatch.contains (at))
    {
        pickerOpen = ! pickerOpen;
        // The picker opens on the custom colour; without one it keeps its last hue, saturation and
        // brightness.
        if (pickerOpen && customColour.has_value())
        {
            pickerHue = customColour->getHue();
            pickerSaturation = customColour->getSaturation();
            pickerBrightness = customColour->getBrightness();
        }
        repaint();
        return;
    }
    if (pressFooter (at, l, e.mods))
        return;
    if (l.resizeGrip.expanded (4.0f * u).contains (at))
        drag = Drag::resize;
    else
        drag = Drag::move;
}

void Oscilloscope::mouseDrag (const juce::MouseEvent& e)
{
    if (locked)
    {
        passToParent (e, passDrag);
        return;
    }
    const auto at = e.position;
    const auto l = layout();
    const float u = unit();
    switch (drag)
    {
        case Drag::spin: setSpinFromX (at.x); break;
        case Drag::fade:
            groove.setFadeFromFraction ((at.x - l.fadeSlider.getX()) / l.fadeSlider.getWidth());
            repaint();
            break;
        case Drag::saturation:
        case Drag::hue: pickColourAt (at, l); break;
        case Drag::xySlider:
            setXyParameter (xySlider, (at.x - l.xySliders[(size_t) xySlider].getX()) / l.xySliders[(size_t) xySlider].getWidth());
            break;
        case Drag::orbit:
            chord.orbitTo (at, chordClock());
            repaint();
            break;
        case Drag::resize:
        {
            // Worked out from the press in screen coordinates, since the panel's own coordinates
            // shift when keepInside moves it. From 300 wide, 150 to the left gives 150, which the
            // minimum at unit 1 raises to 200.
            const auto screen = e.getScreenPosition();
            const int width = std::max ((int) std::ceil (200.0f * u), boundsAtPress.getWidth() + screen.x - pressScreen.x);
            const int height = std::max ((int) std::ceil (120.0f * u), boundsAtPress.getHeight() + screen.y - pressScreen.y);
            auto bounds = getBounds().withSize (width, height);
            if (auto* parent = getParentComponent())
                bounds = OscilloscopeLayout::keepInside (bounds, { parent->getWidth(), parent->getHeight() }, u, compact);
            setBounds (bounds);
            break;
        }
        case Drag::move:
        {
            // The position is relative to the panel, which moves along, so the difference is only
            // what is still to go: pressed at 10 and now at 25 moves it by 15, after which a
            // resting mouse is at 10 again. When keepInside holds the panel back, the difference
            // remains and the panel waits for the mouse to return.
            auto bounds = getBounds().translated (e.x - pressAt.x, e.y - pressAt.y);
            if (auto* parent = getParentComponent())
                bounds = OscilloscopeLayout::keepInside (bounds, { parent->getWidth(), parent->getHeight() }, u, compact);
            setBounds (bounds);
            break;
        }
        case Drag::none: break;
    }
}

void Oscilloscope::mouseUp (const juce::MouseEvent& e)
{
    if (locked)
    {
        passToParent (e, passUp);
        return;
    }
    if (drag == Drag::orbit)
        chord.orbiting = false;
    drag = Drag::none;
    xySlider = -1;
}

void Oscilloscope::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double click on the title row lies outside the view area and leaves the chord's view as it
    // is.
    if (view == View::chord && layout().viewArea.contains (e.position))
    {
        chord.resetView();
        repaint();
    }
}
} // namespace glimmerkey::windows
