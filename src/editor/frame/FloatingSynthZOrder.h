#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::editor
{
struct EditorContext;

/** The floating synth window's AUTO mode (its pin off): while the pointer is over the window it
    steps behind the window, so the roll it covered can be worked in, and it comes back on top
    when the pointer leaves. A mouse listener on the whole window, children included. Message
    thread. */
class FloatingSynthZOrder : private juce::MouseListener
{
public:
    explicit FloatingSynthZOrder (EditorContext& context);
    ~FloatingSynthZOrder() override;

private:
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    EditorContext& ctx;
};
} // namespace glimmerkey::editor
