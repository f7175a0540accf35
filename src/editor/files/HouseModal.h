#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::editor
{
/** The modal card of the file commands: a dark backdrop over the whole window, a centred card with
    a title, the caller's content and one or two buttons. It reports how it was closed once, through
    `onClose` (true confirm, false dismiss); the owner removes and deletes it.

    The card and its content are laid out at their design size and shown scaled as a whole: by the
    UI scale, and further down when that would not fit the window, so the title, the content's
    texts and the buttons keep their places and stay inside the window at any scale. The content
    paints at its design size (its UI fonts through `uikit::atDesignSize`). */
class HouseModal : public juce::Component
{
public:
    std::function<void (bool)> onClose;
    /** A click on the backdrop dismisses the card (the render progress card turns it off). */
    bool closeOnOutsideClick = true;

    static constexpr float cardPadding = 18.0f, headerHeight = 44.0f, footerHeight = 52.0f;

    /** Takes the content; an empty `confirmText` gives a card without a confirm button. The card
        paints in the accent of the skin selected in `themes`. */
    HouseModal (juce::String title, std::unique_ptr<juce::Component> content, juce::String confirmText, juce::String dismissText,
                const prefs::ThemeStore& themes, float uiScale = 1.0f);
    ~HouseModal() override;

    /** Puts `modal` over the whole `window` in `slot`, in front; what the slot held goes first. */
    static void showIn (juce::Component& window, std::unique_ptr<HouseModal>& slot, std::unique_ptr<HouseModal> modal);
    /** Takes the card in `slot` off the window, leaving the slot empty; the card is deleted once
        the events in flight are over, as the close may come from inside one of its own events. */
    static void removeFrom (juce::Component& window, std::unique_ptr<HouseModal>& slot);

    /** The first call reports `result`; later ones are ignored. */
    void close (bool result);
    bool isClosed() const noexcept { return closed; }

    juce::Component* getContent() const noexcept { return content.get(); }
    /** Where the card and its buttons show in the modal. */
    juce::Rectangle<float> cardBounds() const;
    juce::Rectangle<float> confirmBounds() const; ///< empty without a confirm button
    juce::Rectangle<float> dismissBounds() const;
    /** How much the card is scaled: the UI scale, or less where the window is too small for it. */
    float shownScale() const noexcept;
    int hoveredButton() const noexcept { return hoverButton; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void visibilityChanged() override;

private:
    /** The same at the card's design size, in the modal's coordinates divided by shownScale(). */
    juce::Rectangle<float> designCard() const;
    juce::Rectangle<float> designConfirm() const;
    juce::Rectangle<float> designDismiss() const;

    const prefs::ThemeStore& themes;
    const float uiScale;
    const juce::String title;
    std::unique_ptr<juce::Component> content;
    const juce::String confirmText, dismissText;
    bool closed = false;
    int hoverButton = 0;
};
} // namespace glimmerkey::editor
