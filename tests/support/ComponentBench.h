#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::test
{
/** Drives a component that is not on screen as a user would: renders it (with its children) into
    an image, and sends it mouse and key events at points in its own coordinates, each routed to
    the child under the point the way the window would route it. Works without a display.

    Typical use:
        ComponentBench bench (window);
        bench.click ({ 120, 40 });
        auto image = bench.render();
        EXPECT_EQ (ComponentBench::pixel (image, { 5, 5 }), juce::Colour (0xff0f172a)); */
class ComponentBench
{
public:
    explicit ComponentBench (juce::Component& root) : root (root) {}

    /** The component and its children drawn at `scale` (1: one pixel per unit). */
    juce::Image render (float scale = 1.0f) const;

    /** The deepest child that takes the mouse at `point` (root coordinates); the root itself when
        no child does; null outside the root. */
    juce::Component* componentAt (juce::Point<int> point) const;

    void mouseMove (juce::Point<int> point, juce::ModifierKeys mods = {});
    /** A press; `clicks` 2 is the second press of a double click. */
    void mouseDown (juce::Point<int> point, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                    int clicks = 1);
    /** Drags the pressed component to `point` (root coordinates), with the keys in `mods` held. */
    void mouseDrag (juce::Point<int> point, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    /** `heldKeys`: the modifier keys still held as the button goes up (no buttons). */
    void mouseUp (juce::Point<int> point, juce::ModifierKeys heldKeys = {});
    void click (juce::Point<int> point, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    /** A right-button press and release; the release carries the button, as the framework's does. */
    void rightClick (juce::Point<int> point, juce::ModifierKeys mods = juce::ModifierKeys::rightButtonModifier);
    /** A second click at the same point, delivered as the double click it makes. */
    void doubleClick (juce::Point<int> point, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    /** A double click as the framework delivers it: a click, then a second press whose click count
        is 2, its release, and the double click after that release. */
    void doubleClickAsDelivered (juce::Point<int> point, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    /** A wheel step over `point`. */
    void wheel (juce::Point<int> point, float deltaX, float deltaY, juce::ModifierKeys mods = {});
    /** Down at `from`, drags through `steps` even steps, up at `to`. */
    void drag (juce::Point<int> from, juce::Point<int> to, int steps = 4);
    /** A wheel (or trackpad scroll) event at `point`, with modifier keys held. */
    void wheel (juce::Point<int> point, const juce::MouseWheelDetails& details, juce::ModifierKeys mods = {});
    /** A pinch at `point`. */
    void magnify (juce::Point<int> point, float factor);

    /** Offers the key to `target` (the root when null) and then to its parents, as the window
        offers a key to the focused component first; true when one took it. */
    bool pressKey (const juce::KeyPress& key, juce::Component* target = nullptr);

    static juce::Colour pixel (const juce::Image& image, juce::Point<int> point);
    /** How many pixels inside `area` satisfy `test`. */
    static int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& test);

private:
    juce::MouseEvent eventFor (juce::Component& target, juce::Point<int> rootPoint, juce::ModifierKeys mods, int clicks,
                               bool dragged) const;

    juce::Component& root;
    juce::Component::SafePointer<juce::Component> pressed;
    juce::Point<int> downPoint;
    juce::Time downTime;
    bool dragged = false;
};
} // namespace glimmerkey::test
