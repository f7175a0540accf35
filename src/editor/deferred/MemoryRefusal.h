#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <new>
#include <utility>

namespace glimmerkey::editor
{
/** What a window does with work of its own that ran out of memory: the work is refused (a gesture
    in progress put back, the sketch as it plays, a warning that says why) instead of the exception
    leaving the message loop and ending the app with every unsaved change. The editor window
    answers it; work reaches it from any component inside the window. */
class MemoryRefusal
{
public:
    virtual ~MemoryRefusal() = default;
    virtual void refuseForLackOfMemory() noexcept = 0;
};

namespace outOfMemory
{
/** The refusal of the window that holds `component` (the component itself or one of its
    parents); null for a component outside such a window. */
MemoryRefusal* refusalFor (juce::Component& component) noexcept;

/** Runs `work` that the message loop reaches on behalf of `component` (a click, a menu's answer,
    a posted job). When it runs out of memory, the window holding the component refuses it; outside
    such a window the exception goes on, as it would without this. */
template <typename Work>
void refusing (juce::Component& component, Work&& work)
{
    try
    {
        std::forward<Work> (work)();
    }
    catch (const std::bad_alloc&)
    {
        auto* refusal = refusalFor (component);
        if (refusal == nullptr)
            throw;
        refusal->refuseForLackOfMemory();
    }
}

/** `handler` run under refusing (component, …) whenever it is called: for the handlers a widget
    calls later (a button's onClick). `component` must outlive the handler (the window that owns
    the widget). */
template <typename... Args>
std::function<void (Args...)> refusingHandler (juce::Component& component, std::function<void (Args...)> handler)
{
    return [&component, handler = std::move (handler)] (Args... args) {
        refusing (component, [&] {
            if (handler)
                handler (args...);
        });
    };
}
} // namespace outOfMemory
} // namespace glimmerkey::editor
