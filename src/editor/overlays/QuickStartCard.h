#pragma once

#include "editor/paint/PaintScene.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::editor
{
/** The "Synth Section" card: a modal card over the whole window that explains MPE compatibility
    and the built-in instruments, with a "Got it" button and a "Don't show again" box. While it is
    up a transparent catcher over the window takes every click, so nothing behind it is edited. */
class QuickStartCard
{
public:
    struct Geometry
    {
        juce::Rectangle<float> card, button, checkBox, checkHitArea;
        float dividerY = 0.0f;
    };
    /** Where the card's parts go in a window of `width` x `height`. */
    static Geometry geometry (int width, int height, float scale);

    explicit QuickStartCard (EditorContext& context);
    ~QuickStartCard();

    void show();
    /** A click anywhere while the card is up (window coordinates). */
    void click (juce::Point<float> position);
    void close();
    /** Takes the card away without reading its "Don't show again" box: a synth came in, so the
        card's advice is past. */
    void dismiss();
    bool isShowing() const noexcept;
    juce::Component* catcher() const noexcept;

    /** The editor's tick: the card slides in over nine ticks. */
    void advance();

    static juce::Rectangle<int> paintCard (juce::Graphics& g, PaintScene& scene);

private:
    class Catcher;

    EditorContext& ctx;
    std::unique_ptr<Catcher> inputCatcher;
};
} // namespace glimmerkey::editor
