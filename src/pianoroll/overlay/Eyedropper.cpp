/*
 * Lays a component over the whole window that reads the colour under the pointer, shows it in a
 * label beside the pointer and reports the one picked. The overlay knows nothing of the roll and
 * works through its sample, picked and cancelled callbacks, which start connects to the roll's
 * state. Picking, a right click and Escape all end in start with active false, which detaches the
 * overlay and puts off its deletion. The callbacks reach the roll through RollLink, which does
 * nothing once the roll is gone.
 */
#include "pianoroll/overlay/Eyedropper.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll
{
EyedropperOverlay::EyedropperOverlay()
{
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    setWantsKeyboardFocus (true);
    // The overlay takes the clicks itself, so they do not reach the window's contents beneath it.
    setInterceptsMouseClicks (true, false);
}

EyedropperOverlay::~EyedropperOverlay() = default;

void EyedropperOverlay::sampleAt (const juce::MouseEvent& e)
{
    // The label follows the pointer, so its old area must be repainted as well as the new one or a
    // stale label would stay behind.
    const auto before = last;
    last = e.getPosition();
    juce::Colour read;
    // The colour is read into a local first, so a failed read hides the label without overwriting
    // the last good colour.
    sampleValid = sample && sample (e.getScreenPosition(), read);
    if (sampleValid)
        colour = read;
    repaint (labelArea (before));
    repaint (labelArea (last));
}

void EyedropperOverlay::mouseMove (const juce::MouseEvent& e) { sampleAt (e); }
void EyedropperOverlay::mouseEnter (const juce::MouseEvent& e) { sampleAt (e); }
void EyedropperOverlay::mouseDrag (const juce::MouseEvent& e) { sampleAt (e); }

void EyedropperOverlay::mouseExit (const juce::MouseEvent&)
{
    sampleValid = false;
    repaint();
}

void EyedropperOverlay::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        if (cancelled)
            cancelled();
        return;
    }
    // A left press only refreshes the reading; the pick happens on release, so the user can hold
    // the button and drag to the pixel wanted.
    sampleAt (e);
}

void EyedropperOverlay::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || ! sample)
        return;
    // The press may have been dragged out of the window: the release picks whatever pixel it is over.
    juce::Colour read;
    // The pixel is read again here instead of using the colour shown. If the read fails nothing is
    // picked and the eyedropper stays on.
    if (sample (e.getScreenPosition(), read) && picked)
        picked (read);
}

bool EyedropperOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    if (cancelled)
        cancelled();
    return true;
}

void EyedropperOverlay::paint (juce::Graphics& g)
{
    if (! sampleValid)
        return;
    const auto label = labelArea (last).toFloat();
    g.setColour (juce::Colour (0xe0080c14));
    g.fillRoundedRectangle (label, 5.0f);
    g.setColour (juce::Colour (0xff475569));
    // The half pixel shift and the size reduced by one keep the 1 px outline inside the label, and
    // jmax stops a tiny label from getting a negative size.
    g.drawRoundedRectangle (label.translated (0.5f, 0.5f).withSize (juce::jmax (0.0f, label.getWidth() - 1.0f),
                                                                   juce::jmax (0.0f, label.getHeight() - 1.0f)),
                            5.0f, 1.0f);
    const juce::Rectangle<float> swatch ((float) last.x + 18.0f, (float) last.y + 18.0f, 22.0f, 22.0f);
    g.setColour (colour);
    g.fillRoundedRectangle (swatch, 3.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xcc));
    g.drawRoundedRectangle (swatch, 3.0f, 1.0f);
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (11.0f));
    // The text starts at 46, which is the swatch's offset of 18, its width of 22 and a gap of 6.
    // Passing false leaves the alpha out, giving six hex digits.
    g.drawText ("#" + colour.toDisplayString (false).toUpperCase(), juce::Rectangle<int> (last.x + 46, last.y + 18, 85, 22),
                juce::Justification::centredLeft, true);
}

EyedropperState::~EyedropperState()
{
    // The parent does not own the overlay, so it is detached here before the state's own pointer
    // deletes it.
    if (overlay != nullptr)
        if (auto* parent = overlay->getParentComponent())
            parent->removeChildComponent (overlay.get());
}

namespace eyedropper
{
namespace
{
EyedropperState& stateOf (const RollContext& context) { return context.registries.folderStates.get<EyedropperState>(); }

/** The roll's context again, only while the roll lives (the overlay's callbacks may outlast it). */
struct RollLink
{
    std::weak_ptr<void> alive;
    const RollContext* context;

    template <typename Fn>
    void operator() (Fn&& fn) const
    {
        // The context is a plain pointer, so the lifetime must be tested before it is
        // dereferenced.
        if (! alive.expired())
            fn (*context);
    }
};
} // namespace

bool isActive (const RollContext& context) { return stateOf (context).active; }

EyedropperOverlay* overlay (const RollContext& context) { return stateOf (context).overlay.get(); }

// Switches the eyedropper on or off, depending on active. The flag is set before onSwitched runs,
// so that callback already sees the new state through isActive. Starting while an overlay exists
// notifies again but keeps that overlay.
void start (const RollContext& context, bool active)
{
    auto& st = stateOf (context);
    st.active = active;
    if (st.onSwitched)
        st.onSwitched (context, active);
    if (active)
    {
        if (st.overlay != nullptr)
            return;
        auto* roll = context.host.rollComponent();
        auto* top = roll != nullptr ? roll->getTopLevelComponent() : nullptr;
        auto made = std::make_unique<EyedropperOverlay>();
        const RollLink link { context.host.lifetime(), &context };
        made->sample = [link] (juce::Point<int> screen, juce::Colour& colour) {
            // Stays false if the roll has gone or no sampler is set, which the overlay treats as a
            // failed read.
            bool ok = false;
            link ([&] (const RollContext& c) {
                const auto& sampler = stateOf (c).sampler;
                // Logical points become the physical pixels the screen is read in.
                const auto physical = juce::Desktop::getInstance().getDisplays().logicalToPhysical (screen.toFloat()).roundToInt();
                ok = sampler && sampler (physical, colour);
            });
            return ok;
        };
        made->picked = [link] (juce::Colour colour) {
            link ([colour] (const RollContext& c) {
                // The colour is handed over before the eyedropper is switched off, so onPicked
                // runs while isActive is still true.
                if (auto& take = stateOf (c).onPicked)
                    take (c, colour);
                start (c, false);
            });
        };
        made->cancelled = [link] { link ([] (const RollContext& c) { start (c, false); }); };
        if (top != nullptr)
        {
            top->addAndMakeVisible (made.get());
            made->setBounds (top->getLocalBounds());
            made->toFront (true);
            if (made->isShowing()) // Escape reaches it; a window not on screen has no focus to give
                made->grabKeyboardFocus();
        }
        // Stored even when there was no window to add it to, so a later stop still finds and
        // retires it.
        st.overlay = std::move (made);
        context.host.repaintRoll();
        return;
    }

    if (st.overlay != nullptr)
    {
        if (auto* parent = st.overlay->getParentComponent())
            parent->removeChildComponent (st.overlay.get());
        // It may be inside its own mouse or key callback now: deleted once that has returned.
        st.retired.push_back (std::move (st.overlay));
        const RollLink link { context.host.lifetime(), &context };
        // The posted call goes through the link as well, since it may run after the roll has gone.
        // Moving the overlay into retired has already left st.overlay null, so a new start can
        // make another before this runs.
        context.host.postToRoll ([link] { link ([] (const RollContext& c) { stateOf (c).retired.clear(); }); });
    }
    context.host.setRollCursor (juce::MouseCursor::NormalCursor);
    context.host.repaintRoll();
}
} // namespace eyedropper
} // namespace glimmerkey::pianoroll
