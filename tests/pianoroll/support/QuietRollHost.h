#pragma once

#include "pianoroll/core/RollHost.h"

#include <functional>
#include <memory>

namespace glimmerkey::test
{
/** A roll host that draws, times and posts nothing: whether the roll shows, whether a mouse
    button is down on it and the component it stands for are the test's to set, and letting go of
    `alive` is the roll going away. */
struct QuietRollHost : pianoroll::RollHost
{
    bool showing = true, buttonDown = false;
    juce::Component* component = nullptr;
    std::shared_ptr<int> alive = std::make_shared<int> (0);

    void repaintRoll() override {}
    void repaintRollArea (juce::Rectangle<int>) override {}
    void startRollTimer (int) override {}
    void stopRollTimer() override {}
    bool isRollTimerRunning() const override { return true; }
    int rollTimerInterval() const override { return 33; }
    bool isMouseButtonDownOnRoll() const override { return buttonDown; }
    bool isRollShowing() const override { return showing; }
    void postToRoll (std::function<void()>) override {}
    std::weak_ptr<void> lifetime() override { return alive; }
    std::function<void()> threadSafeRepaint() override { return [] {}; }
    juce::ModifierKeys currentModifiers() const override { return {}; }
    void grabRollFocus() override {}
    void setRollCursor (juce::MouseCursor::StandardCursorType) override {}
    juce::Component* rollComponent() override { return component; }
};
} // namespace glimmerkey::test
