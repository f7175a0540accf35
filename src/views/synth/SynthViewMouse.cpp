// The synth view's pointer: the docked frame's title bar, pills and buttons, and the detached
// screen's buttons.
#include "views/synth/HostedPluginEditor.h"

#include "prefs/Preferences.h"
#include "views/synth/DetachedSynthWindow.h"
#include "views/synth/EditorFrame.h"
#include "views/synth/EditorPlacement.h"
#include "views/synth/PluginWindowAccess.h"

// Depends on the item that mouseMove last recorded. An empty string means no tooltip.
juce::String HostedPluginEditor::getTooltip()
{
    return frameState.hoveredItem == EditorFrameState::gripItem ? juce::String ("Drag to resize the window") : juce::String();
}

// Updates the hover state and cursor for whichever screen is shown. Events from other components
// are dropped, since their positions are relative to those components.
void HostedPluginEditor::mouseMove (const juce::MouseEvent& e)
{
    if (e.eventComponent != this)
        return;
    const auto p = e.position;
    if (detached)
    {
        auto& s = screenState;
        // The hover areas reach 2 pixels beyond the rectangles that handleDetachedScreenPress
        // tests.
        const bool r = s.redock.expanded (2.0f).contains (p), show = s.showSynth.expanded (2.0f).contains (p),
                   pin = s.pin.expanded (2.0f).contains (p);
        if (r == s.hoverRedock && show == s.hoverShowSynth && pin == s.hoverPin)
            return;
        s.hoverRedock = r;
        s.hoverShowSynth = show;
        s.hoverPin = pin;
        setMouseCursor (r || show || pin ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
        repaint();
        return;
    }
    if (pluginEditor == nullptr)
        return;
    auto& f = frameState;
    const bool overDetach = f.detach.contains (p), overClose = f.close.contains (p);
    const int item = editor_frame::itemAt (f, p);
    if (overDetach != f.hoverDetach || overClose != f.hoverClose || item != f.hoveredItem)
    {
        f.hoverDetach = overDetach;
        f.hoverClose = overClose;
        f.hoveredItem = item;
        // Only the title strip and a 6 pixel margin are redrawn, which leaves the editor below
        // alone.
        repaint (f.title.expanded (6.0f).getSmallestIntegerContainer());
    }
    setMouseCursor (item == EditorFrameState::gripItem                ? juce::MouseCursor::BottomRightCornerResizeCursor
                    : overDetach || overClose || item >= 0 ? juce::MouseCursor::PointingHandCursor
                                                           : juce::MouseCursor::NormalCursor);
}

// Clears the hover state of both screens, and skips the repaint when nothing was lit.
void HostedPluginEditor::mouseExit (const juce::MouseEvent&)
{
    auto& f = frameState;
    auto& s = screenState;
    if (! (f.hoverDetach || f.hoverClose || f.hoveredItem >= 0 || s.hoverRedock || s.hoverShowSynth || s.hoverPin))
        return;
    f.hoverDetach = f.hoverClose = false;
    f.hoveredItem = -1;
    s.hoverRedock = s.hoverShowSynth = s.hoverPin = false;
    repaint();
}

bool HostedPluginEditor::handleDetachedScreenPress (juce::Point<float> p)
{
    if (screenState.redock.contains (p))
    {
        // Docks at once instead of through dockLater: the press came from this view, not from the
        // window about to be deleted.
        setDetached (false);
        return true;
    }
    if (screenState.showSynth.contains (p))
    {
        // Raises the window without asking for the keyboard.
        if (floatingWindow != nullptr)
            floatingWindow->toFront (false);
        return true;
    }
    if (screenState.pin.contains (p))
    {
        togglePin();
        return true;
    }
    return false;
}

// Tests the buttons and items before the title strip, so a press on one of them does not start a
// title drag. The caller must have checked that an editor exists. Returns whether the press was
// used.
bool HostedPluginEditor::handleFramePress (const juce::MouseEvent& e)
{
    auto& f = frameState;
    const auto p = e.position;
    const auto fire = [] (const std::function<void()>& hook) {
        if (hook)
            hook();
    };
    if (f.detach.contains (p))
    {
        setDetached (true);
        return true;
    }
    if (f.close.contains (p))
    {
        fire (onCloseSynth);
        return true;
    }
    switch (editor_frame::itemAt (f, p))
    {
        case EditorFrameState::badgeItem: fire (onShowSynthGuide); return true;
        case EditorFrameState::checkMpeItem: fire (onCheckMpe); return true;
        case EditorFrameState::spaceItem:
        {
            auto& prefs = preferences;
            // Changed and saved before the hook fires, so the owner reads the new value.
            prefs.synthSpaceLock = ! prefs.synthSpaceLock;
            prefs.save();
            fire (onSpaceToggled);
            repaint (f.title.expanded (6.0f).getSmallestIntegerContainer());
            return true;
        }
        case EditorFrameState::resetSizeItem: fire (onResetSize); return true;
        case EditorFrameState::gripItem:
            // Without a drag hook the grip is inactive, and the press goes on to the title test.
            if (onWindowDrag)
            {
                f.gripDragging = true;
                // Screen coordinates, because the view itself can shift or change size while the
                // window is being dragged.
                f.gripPressOnScreen = e.getScreenPosition();
                fire (onWindowDragStart);
                return true;
            }
            break;
        default: break;
    }
    if (f.title.contains (p))
    {
        if (! onDesktop)
            plugin_window::raisePluginChildWindow (*pluginEditor);
        f.titleDragging = true;
        // Keeps the distance between pointer and editor offset. A press at (150, 40) with an
        // offset of (100, 30) stores (50, 10), and a drag to (180, 60) then gives an offset of
        // (130, 50).
        f.pressOffset = e.getPosition() - placementState.editorOffset;
        return true;
    }
    return false;
}

void HostedPluginEditor::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent != this)
    {
        // A press inside the docked editor brings its window above its siblings.
        if (pluginEditor != nullptr && ! onDesktop && ! detached)
            plugin_window::raisePluginChildWindow (*pluginEditor);
        return;
    }
    if (detached)
    {
        handleDetachedScreenPress (e.position);
        return;
    }
    if (pluginEditor != nullptr)
        handleFramePress (e);
}

void HostedPluginEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (e.eventComponent != this)
        return;
    auto& f = frameState;
    if (f.gripDragging)
    {
        // Reports the whole distance since the press, not the step since the last event.
        if (onWindowDrag)
            onWindowDrag (e.getScreenPosition() - f.gripPressOnScreen);
        return;
    }
    if (! f.titleDragging || pluginEditor == nullptr)
        return;
    placementState.userMovedEditor = true;
    placementState.editorOffset = e.getPosition() - f.pressOffset;
    // The offset is limited before the editor is placed, using the view less its header and
    // reserved edges. An editor that has no size yet is treated as being as large as the view.
    editor_placement::clamp (placementState, getWidth() - reservedRight, getHeight() - headerMargin - reservedBottom,
                             pluginEditor->getWidth() > 0 ? pluginEditor->getWidth() : getWidth(),
                             pluginEditor->getHeight() > 0 ? pluginEditor->getHeight() : getHeight());
    if (onDesktop)
        positionNativeChild();
    else
        positionDockedEditor();
    repaint();
}

void HostedPluginEditor::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent != this)
        return;
    auto& f = frameState;
    // Read before both flags are cleared. The end hook then runs with no drag in progress, and
    // only after a grip drag.
    const bool wasGrip = f.gripDragging;
    f.titleDragging = f.gripDragging = false;
    if (wasGrip)
    {
        if (onWindowDragEnd)
            onWindowDragEnd();
        repaint (f.title.expanded (6.0f).getSmallestIntegerContainer());
    }
}
