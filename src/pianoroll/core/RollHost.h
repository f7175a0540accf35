#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace glimmerkey::pianoroll
{
/** What parts may ask of the roll's component: repaints, its timer and a few facts about the
    pointer and the screen. The facade implements it; tests can implement it to count calls. */
class RollHost
{
public:
    virtual ~RollHost() = default;

    virtual void repaintRoll() = 0;
    virtual void repaintRollArea (juce::Rectangle<int> area) = 0;
    /** Starts the roll's timer at this interval when it is not running (or runs at another). */
    virtual void startRollTimer (int intervalMs) = 0;
    virtual void stopRollTimer() = 0;
    virtual bool isRollTimerRunning() const = 0;
    virtual int rollTimerInterval() const = 0;
    /** Whether a mouse button is held over the roll or one of its children. */
    virtual bool isMouseButtonDownOnRoll() const = 0;
    virtual bool isRollShowing() const = 0;
    /** Runs `call` later on the message thread, and only if the roll still exists then. */
    virtual void postToRoll (std::function<void()> call) = 0;
    /** A token that lives exactly as long as the roll: message-thread callbacks that may outlive
        the roll hold it weakly and do nothing once it has expired. */
    virtual std::weak_ptr<void> lifetime() = 0;
    /** A repaint any thread may call: it is handed to the message thread and does nothing once
        the roll is gone. */
    virtual std::function<void()> threadSafeRepaint() = 0;
    /** The modifier keys and mouse buttons held now. */
    virtual juce::ModifierKeys currentModifiers() const = 0;
    /** Takes the keyboard focus when the roll does not have it. */
    virtual void grabRollFocus() = 0;
    /** The pointer's look over the roll. */
    virtual void setRollCursor (juce::MouseCursor::StandardCursorType cursor) = 0;
    /** The roll's component, for what must sit in its window (the eyedropper's cover); null in
        hosts without one. */
    virtual juce::Component* rollComponent() { return nullptr; }
    /** Where the pointer is now, in the roll's coordinates, asked of the system rather than taken
        from the last mouse event the roll handled (moves may still wait in the event queue while
        the message thread is busy); nothing while the roll is not on screen. */
    virtual std::optional<juce::Point<float>> pointerNow() const { return std::nullopt; }
};
} // namespace glimmerkey::pianoroll
