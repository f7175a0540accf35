#pragma once

#include "pianoroll/overlay/ScreenSampler.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** A transparent cover over the whole window while the eyedropper is on: it samples the screen
    under the pointer, shows the colour and its hex code beside it, and a click (or a release
    anywhere on the screen after pressing inside it) takes the colour. A right press or Escape
    cancels. */
class EyedropperOverlay : public juce::Component
{
public:
    /** Reads the screen at a point in logical screen pixels; false when it cannot. */
    std::function<bool (juce::Point<int> screen, juce::Colour& colour)> sample;
    std::function<void (juce::Colour)> picked;
    std::function<void()> cancelled;

    EyedropperOverlay();
    ~EyedropperOverlay() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

    bool hasSample() const noexcept { return sampleValid; }
    juce::Colour sampledColour() const noexcept { return colour; }
    juce::Point<int> lastPosition() const noexcept { return last; }

private:
    void sampleAt (const juce::MouseEvent& e);
    static juce::Rectangle<int> labelArea (juce::Point<int> p) { return { p.x + 15, p.y + 15, 118, 28 }; }

    juce::Point<int> last;
    bool sampleValid = false;
    juce::Colour colour;
};

/** The eyedropper's folder state (fetched with `folderStates.get<EyedropperState>()`): whether it
    is on, the overlay, the screen reader and who takes the colour. */
struct EyedropperState
{
    bool active = false;
    std::unique_ptr<EyedropperOverlay> overlay;
    /** Reads physical screen pixels; the X server by default, a picture in tests. */
    ScreenSampler sampler = sampleX11Screen;
    /** Takes a picked colour: the Design panel sets it to fill its selected custom colour slot.
        The eyedropper switches itself off afterwards either way. */
    std::function<void (const RollContext&, juce::Colour)> onPicked;
    /** Told each time the eyedropper is switched on or off, whoever switched it (a pick, a
        cancel, the Design panel's button): the button shows whether it is on. */
    std::function<void (const RollContext&, bool active)> onSwitched;
    /** Overlays switched off, kept until their own event has returned. */
    std::vector<std::unique_ptr<EyedropperOverlay>> retired;

    ~EyedropperState();
};

namespace eyedropper
{
/** Switches the eyedropper on (an overlay over the window, with the keyboard focus) or off (the
    overlay leaves at once and is deleted once its own event has returned). */
void start (const RollContext& context, bool active);
bool isActive (const RollContext& context);
/** The overlay while it is on (tests drive it); null otherwise. */
EyedropperOverlay* overlay (const RollContext& context);
} // namespace eyedropper
} // namespace glimmerkey::pianoroll
