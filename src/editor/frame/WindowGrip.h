#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::editor
{
/** A resize grip of the window: the corner (always), or the right or bottom edge. Dragging it
    reports the mouse's movement since the drag began; the frame turns that into a size. */
class WindowGrip : public juce::Component
{
public:
    enum Kind
    {
        corner = 0,
        rightEdge = 1,
        bottomEdge = 2
    };

    explicit WindowGrip (Kind kind);

    Kind getKind() const noexcept { return kind; }

    std::function<void()> onBegin;
    /** The movement since the drag began, with the axis the grip does not move cleared. */
    std::function<void (int dx, int dy)> onDrag;
    std::function<void()> onEnd;

    /** The corner grip takes only the triangle of its lower right corner. */
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    Kind kind;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowGrip)
};
} // namespace glimmerkey::editor
