/*
 * Turns keys, mouse actions and menu choices into edits of the video's alignment, moves of the
 * roll marker and marker changes. Alignment edits write the anchor pair (a beat and a video
 * second) in the window's videoLink, then reset the policy's memory and notify. Steps and scrubs
 * leave the link alone: they convert a video time to a beat and hand it to the owner's
 * setRollMarker. mouseDown() sets pressAt, scrubMoved and anchorDrag, which decide what the
 * following drag and release do.
 */
#include "windows/video/window/VideoWindowContent.h"

#include "windows/video/media/VideoFileChecks.h"
#include "uikit/MenuPlacement.h"

#include <cmath>

namespace glimmerkey::windows
{
namespace
{
bool plainKey (const juce::KeyPress& key)
{
    const auto m = key.getModifiers();
    return ! m.isShiftDown() && ! m.isCtrlDown() && ! m.isAltDown() && ! m.isCommandDown();
}

/** The key's letter, upper-cased (JUCE on Linux reports the typed character). */
juce::juce_wchar contentKeyLetter (const juce::KeyPress& key)
{
    return juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());
}
} // namespace

//==============================================================================
// Alignment edits and moves of the roll marker
void VideoWindow::Content::alignmentChanged()
{
    // The shared tail of the one-shot anchor edits, run after the new anchor is in the link. The
    // policy drops what it remembered under the old alignment before the change is announced.
    window.policy.resetMemory();
    window.notifyLinkChanged();
    relabel();
    refreshStatus();
    repaint (places.strip);
}

// Moves the anchor second by one frame and leaves its beat. With frames of 0.04 s, direction -1
// takes 2.00 to 1.96. There is no clamp here, unlike in dragAnchor(), so the anchor may lie
// outside the video.
void VideoWindow::Content::nudgeAlignment (int direction)
{
    window.videoLink.anchorSec += direction * window.videoLink.frameDur();
    alignmentChanged();
}

// Ties the video time shown now to the roll marker's beat; an owner without rollMarkerBeat gives
// beat 0.
void VideoWindow::Content::anchorFrameToPlayhead()
{
    if (! window.open || ! player.ready())
        return;
    const auto& cb = window.owner;
    window.videoLink.anchorBeat = cb.rollMarkerBeat ? cb.rollMarkerBeat() : 0.0;
    window.videoLink.anchorSec = window.videoTime();
    alignmentChanged();
}

void VideoWindow::Content::lineUpWithRollStart()
{
    window.videoLink.anchorBeat = 0.0;
    window.videoLink.anchorSec = 0.0;
    alignmentChanged();
}

// Maps a video time to an x inside the strip, with 6 px margins. For a strip at x 10, 212 px wide,
// and a 10 s video, second 2.5 lands at 16 + 0.25 * 200 = 66. Times outside the video stick to the
// ends, and an unknown length gives the left end. Painting and hit tests share it, so handles are
// grabbed where they are drawn.
float VideoWindow::Content::stripX (double seconds) const
{
    const double d = window.videoDuration() > 0.0 ? window.videoDuration() : waveDuration;
    const float x0 = (float) places.strip.getX() + 6.0f;
    const float tw = (float) places.strip.getWidth() - 12.0f;
    if (! (d > 0.0))
        return x0;
    return x0 + (float) juce::jlimit (0.0, 1.0, seconds / d) * tw;
}

// The inverse of stripX(): in the same strip, x 66 gives second 2.5. It runs for each drag event
// and leaves relabel() to mouseUp().
void VideoWindow::Content::dragAnchor (int x)
{
    const double d = window.videoDuration();
    if (! (d > 0.0))
        return;
    const double tw = places.strip.getWidth() - 12.0;
    window.videoLink.anchorSec = juce::jlimit (0.0, d, (x - (places.strip.getX() + 6.0)) / tw * d);
    window.policy.resetMemory();
    window.notifyLinkChanged();
    refreshStatus();
    repaint (places.strip);
}

void VideoWindow::Content::stepFrames (int direction)
{
    if (! window.open || ! player.ready() || ! window.owner.setRollMarker)
        return;
    // The inner jmax keeps the upper limit from falling below the lower one; at either end of the
    // video a step stays put.
    const double t = juce::jlimit (0.0, juce::jmax (0.0, window.videoDuration()),
                                   window.videoTime() + direction * window.videoLink.frameDur());
    window.owner.setRollMarker (window.beatForVideoTime (t));
}

void VideoWindow::Content::scrubTimeline (int x)
{
    const double d = window.videoDuration();
    if (! (d > 0.0) || ! window.owner.setRollMarker)
        return;
    const double tw = places.strip.getWidth() - 12.0;
    const double t = juce::jlimit (0.0, d, (x - (places.strip.getX() + 6.0)) / tw * d);
    window.owner.setRollMarker (window.beatForVideoTime (t));
    // Takes the focus so that the arrow, M and Delete keys reach keyPressed() after a click on the
    // strip.
    if (isShowing())
        grabKeyboardFocus();
}

//==============================================================================
// Markers
void VideoWindow::Content::markHere()
{
    if (window.open && player.ready())
        window.addMarker (window.videoTime(), {});
}

void VideoWindow::Content::removeNearestMarker()
{
    const double now = window.videoTime();
    int best = -1;
    double bestDistance = 0.0;
    const auto& markers = window.videoLink.markers;
    for (int i = 0; i < (int) markers.size(); ++i)
    {
        const double distance = std::abs (markers[(size_t) i].t - now);
        // The first marker is taken unconditionally, and on a tie the earlier one stays. At 10.0
        // s, markers at 9.2 and 10.5 are 0.8 and 0.5 away, so the second is chosen.
        if (best < 0 || distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    // A marker a full second or more away is left alone.
    if (best >= 0 && bestDistance < 1.0)
        window.removeMarker (best);
}

// Measures in pixels, so the reach in seconds grows with the video's length. A marker exactly
// `within` pixels away does not count; -1 means none.
int VideoWindow::Content::markerNear (int x, float within) const
{
    int best = -1;
    float bestDistance = within;
    const auto& markers = window.videoLink.markers;
    for (int i = 0; i < (int) markers.size(); ++i)
    {
        const float distance = std::abs (stripX (markers[(size_t) i].t) - (float) x);
        if (distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

bool VideoWindow::Content::hitAnchorHandle (juce::Point<int> point) const
{
    if (! places.strip.contains (point) || ! (window.videoDuration() > 0.0))
        return false;
    // One pixel wider on each side than the drawn triangle, and valid over the strip's full
    // height.
    return std::abs ((float) point.x - stripX (window.videoLink.anchorSec)) <= 9.0f;
}

//==============================================================================
bool VideoWindow::Content::keyPressed (const juce::KeyPress& key)
{
    const auto m = key.getModifiers();
    const auto letter = contentKeyLetter (key);
    // The trace shortcuts come before the open check, so they work without a video.
    if (m.isCtrlDown() && m.isShiftDown() && ! m.isAltDown() && letter == 'T')
    {
        window.setSyncTraceEnabled (! window.tracer.enabled);
        return true;
    }
    if (m.isCtrlDown() && m.isShiftDown() && ! m.isAltDown() && letter == 'E')
    {
        window.exportSyncTrace();
        return true;
    }
    // Returning false leaves the key to the parent components.
    if (! window.open || ! player.ready())
        return false;
    if (plainKey (key) && key.getKeyCode() == juce::KeyPress::leftKey)
    {
        stepFrames (-1);
        return true;
    }
    if (plainKey (key) && key.getKeyCode() == juce::KeyPress::rightKey)
    {
        stepFrames (1);
        return true;
    }
    if (plainKey (key) && letter == 'M')
    {
        markHere();
        return true;
    }
    if (plainKey (key) && (key.getKeyCode() == juce::KeyPress::deleteKey || key.getKeyCode() == juce::KeyPress::backspaceKey))
    {
        removeNearestMarker();
        return true;
    }
    return false;
}

void VideoWindow::Content::mouseMove (const juce::MouseEvent& e)
{
    const bool hover = hitAnchorHandle (e.getPosition());
    setMouseCursor (hover ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    // Repaints on a change of hover, not on each mouse move.
    if (hover != anchorHover)
    {
        anchorHover = hover;
        repaint (places.strip);
    }
}

void VideoWindow::Content::mouseExit (const juce::MouseEvent&)
{
    anchorHover = false;
    repaint (places.strip);
}

void VideoWindow::Content::mouseDown (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    pressAt = at;
    scrubMoved = false;
    if (e.mods.isPopupMenu())
    {
        showContextMenu (at);
        return;
    }
    // The handle lies within the strip, so it must be tested before scrubbing. The anchor jumps to
    // the pointer at the press itself.
    if (hitAnchorHandle (at))
    {
        anchorDrag = true;
        dragAnchor (at.x);
        return;
    }
    if (places.strip.contains (at))
        scrubTimeline (at.x);
}

void VideoWindow::Content::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    if (anchorDrag)
    {
        dragAnchor (e.getPosition().x);
        return;
    }
    // Once the pointer has left the press point, the scrub goes on outside the strip too, until
    // the next press; scrubTimeline() clamps the time.
    if (e.getPosition() != pressAt)
        scrubMoved = true;
    if (scrubMoved || places.strip.contains (e.getPosition()))
        scrubTimeline (e.getPosition().x);
}

void VideoWindow::Content::mouseUp (const juce::MouseEvent&)
{
    if (! anchorDrag)
        return;
    anchorDrag = false;
    window.notifyLinkChanged();
    relabel();
    refreshStatus();
}

void VideoWindow::Content::showContextMenu (juce::Point<int> at)
{
    // The menus answer later, when this component may be gone; the safe pointer then gives null
    // and the choice is dropped.
    juce::Component::SafePointer<Content> safe (this);
    juce::PopupMenu menu;
    const auto options = [this, at] (const juce::PopupMenu& shown) { return glimmerkey::uikit::menuPlacement::besidePoint (shown, localPointToGlobal (at), this, 2); };
    if (hitAnchorHandle (at))
    {
        menu.addItem (1, "Line up the video's start with the roll start");
        menu.addItem (2, "Anchor the current frame to the playhead");
        menu.showMenuAsync (options (menu), [safe] (int result) {
            if (auto* content = safe.getComponent())
                content->applyAnchorMenu (result);
        });
        return;
    }
    // The handle's menu wins over a marker's, and the diagnostics menu is what remains. Item
    // numbers restart at 1 in each, so each menu needs its own callback.
    if (places.strip.contains (at) && window.videoDuration() > 0.0)
        if (const int index = markerNear (at.x, 8.0f); index >= 0)
        {
            menu.addItem (1, "Remove marker \"" + window.videoLink.markers[(size_t) index].label + "\"");
            menu.showMenuAsync (options (menu), [safe, index] (int result) {
                if (auto* content = safe.getComponent(); content != nullptr && result == 1)
                    content->window.removeMarker (index);
            });
            return;
        }
    menu.addSectionHeader ("Diagnostics");
    menu.addItem (1, "Sync trace (Ctrl+Shift+T)", true, window.tracer.enabled);
    menu.addItem (2, "Export sync trace (Ctrl+Shift+E)", window.tracer.enabled);
    menu.showMenuAsync (options (menu), [safe] (int result) {
        if (auto* content = safe.getComponent())
            content->applyDiagnosticsMenu (result);
    });
}

void VideoWindow::Content::applyAnchorMenu (int result)
{
    // A dismissed menu gives 0, which matches neither branch.
    if (result == 1)
        lineUpWithRollStart();
    else if (result == 2)
        anchorFrameToPlayhead();
}

void VideoWindow::Content::applyDiagnosticsMenu (int result)
{
    if (result == 1)
        window.setSyncTraceEnabled (! window.tracer.enabled);
    else if (result == 2)
        window.exportSyncTrace();
}
} // namespace glimmerkey::windows
