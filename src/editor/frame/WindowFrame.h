#pragma once

#include "editor/frame/WindowGrip.h"
#include "editor/layout/BodyLayout.h"
#include "editor/layout/DisplayGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::editor
{
struct EditorContext;
class FrameFocus;
class HeldKeyRepeats;
class KeyboardReturn;
class XInputBacklog;

/** How the window sizes itself: the size it opens at and its resize limits, the grips and their
    rate-limited resize drag, the fit around a hosted plug-in's editor, the shrink to a host's
    smaller view, and full screen under the stand-alone wrapper. */
class WindowFrame
{
public:
    explicit WindowFrame (EditorContext& context);
    ~WindowFrame();

    /** Opening: the saved size held inside the display and the limits, the grips, and the
        deferred resize that clamps again once the host has placed the window. */
    void applyInitialSize();
    void createGrips (bool withEdgeGrips);
    bool hasEdgeGrips() const noexcept { return rightGrip != nullptr; }
    void placeGrips (const BodyLayout& body);
    WindowGrip* cornerGrip() const noexcept { return corner.get(); }

    void updateSizeLimits (int wantedWidth, int wantedHeight);
    void clampToDisplay();
    void fitWindowToPluginEditor (bool exact);
    /** A newly loaded synth's editor is in and docked: the window grows to hold it (never shrinks),
        then fits around it. */
    void growAroundAttachedEditor();
    /** The posted resize: the size, clamped to the display now and again 400 ms later. */
    void postResize (int width, int height, int minWidth, int minHeight);

    void beginWindowDrag();
    void dragWindowBy (int dx, int dy);
    void flushWindowDrag();
    void endWindowDrag();

    /** Under the stand-alone wrapper: covers the display, or gives the window its frame back. */
    void toggleFullscreen();
    /** The timer's step: a full-screen window keeps covering its display. */
    void keepFullscreenBounds();
    /** Not under the stand-alone wrapper: shrinks the editor when the host shows less of it. */
    void fitToHostView();

    /** A host's scale call, logged for the window report (the framework scales the editor). */
    void setScaleFactor (float scale);

    /** A key that reached the editor while the keyboard rests on no component: the roll's
        (KeyboardReturn::passRestingKey). */
    bool passRestingKey (const juce::KeyPress& key);

    /** The display the window opened on (null when none was usable). */
    const DisplayArea* openingDisplay() const noexcept { return hasOpeningDisplay ? &openingArea : nullptr; }

private:
    class DragFlush;

    juce::Rectangle<int> editorScreenBounds() const;
    /** The display the editor is on now, else the one it opened on. */
    const DisplayArea* currentDisplay (const DisplayList& displays) const;
    void enterFullscreen (juce::Component& top);
    void leaveFullscreen (juce::Component& top);
    bool embedsPluginEditor() const;

    EditorContext& ctx;
    std::unique_ptr<WindowGrip> corner, rightGrip, bottomGrip;
    std::unique_ptr<DragFlush> flush;
    std::unique_ptr<FrameFocus> focus;
    // After a menu, a chooser or a dialog, the roll's keys work again without a click.
    std::unique_ptr<KeyboardReturn> keyboardReturn;
    // While the window is open, no click, key or close request it was sent waits unseen.
    std::unique_ptr<XInputBacklog> inputBacklog;
    // A held key's repeats never queue up steps the window has not done yet.
    std::unique_ptr<HeldKeyRepeats> heldKeyRepeats;
    DisplayArea openingArea;
    bool hasOpeningDisplay = false;
};
} // namespace glimmerkey::editor
