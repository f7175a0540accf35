/*
 * Lays out, draws and closes a card that covers its window. Geometry is worked out in design units
 * by the private design methods; the public bounds multiply it by shownScale() for hit testing,
 * while paint() and the content get the same scale as a transform. Buttons, keys and backdrop
 * clicks all end in close(), which calls the owner back. The owner keeps the card in a slot, which
 * showIn() fills and removeFrom() empties.
 */
#include "editor/files/HouseModal.h"

#include "prefs/ThemeStore.h"
#include "uikit/DesignSizeFont.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
namespace
{
// Multiplies the colour channels and leaves alpha as it is: a channel of 90 at 0.6666667 becomes
// 60. The clamp keeps a factor above 1 from wrapping round.
juce::Colour scaled (juce::Colour c, float factor)
{
    const auto channel = [factor] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) ((float) v * factor)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace

HouseModal::HouseModal (juce::String t, std::unique_ptr<juce::Component> c, juce::String confirm, juce::String dismiss,
                        const prefs::ThemeStore& themesToUse, float scale)
    : themes (themesToUse), uiScale (scale > 0.0f ? scale : 1.0f), title (std::move (t)), content (std::move (c)),
      confirmText (std::move (confirm)), dismissText (std::move (dismiss))
{
    if (content != nullptr)
        addAndMakeVisible (*content);
    setWantsKeyboardFocus (true);
}

HouseModal::~HouseModal() = default;

void HouseModal::close (bool result)
{
    if (closed)
        return;
    // Set before the callback, so a close() made from inside `onClose` returns at once. Nothing in
    // the card is touched after the callback, which may already have taken it out of its slot.
    closed = true;
    if (onClose)
        onClose (result);
}

float HouseModal::shownScale() const noexcept
{
    // The card's design size against the window less a small margin on every side.
    constexpr float margin = 8.0f;
    const float cw = content != nullptr ? (float) content->getWidth() : 0.0f;
    const float ch = content != nullptr ? (float) content->getHeight() : 0.0f;
    const float w = cw + 2.0f * cardPadding, h = ch + headerHeight + footerHeight;
    const float roomW = (float) getWidth() - 2.0f * margin, roomH = (float) getHeight() - 2.0f * margin;
    // Before the modal has a usable size there is nothing to fit into, and the UI scale stands.
    if (roomW <= 0.0f || roomH <= 0.0f)
        return uiScale;
    // Content of 430 x 266 makes a card of 466 x 362. A window 400 wide leaves room for 384, so a
    // UI scale of 1 drops to 384 / 466 = 0.82. Below the floor of 0.25 the card no longer shrinks
    // and may stick out of the window.
    return juce::jmax (0.25f, juce::jmin (uiScale, roomW / w, roomH / h));
}

juce::Rectangle<float> HouseModal::designCard() const
{
    const float k = shownScale();
    const float cw = content != nullptr ? (float) content->getWidth() : 0.0f;
    const float ch = content != nullptr ? (float) content->getHeight() : 0.0f;
    const float w = cw + 2.0f * cardPadding, h = ch + headerHeight + footerHeight;
    // Dividing the window's size by the scale centres the card in design units, and multiplying by
    // the scale later puts it in the middle of the real window. At scale 1 in a 1000 x 700 window,
    // a 466 x 362 card starts at (267, 169).
    return { ((float) getWidth() / k - w) / 2.0f, ((float) getHeight() / k - h) / 2.0f, w, h };
}

juce::Rectangle<float> HouseModal::designConfirm() const
{
    if (confirmText.isEmpty())
        return {};
    const auto card = designCard();
    // The button starts 44 above the card's bottom edge and is 30 high, which leaves 14 below it
    // for the "Enter" hint that paint() draws.
    return { card.getRight() - cardPadding - 110.0f, card.getBottom() - 44.0f, 110.0f, 30.0f };
}

juce::Rectangle<float> HouseModal::designDismiss() const
{
    const auto card = designCard();
    // Without a confirm button the dismiss button moves into the right corner; otherwise it sits 8
    // to the left of confirm.
    const float right = confirmText.isEmpty() ? card.getRight() - cardPadding : designConfirm().getX() - 8.0f;
    return { right - 80.0f, card.getBottom() - 44.0f, 80.0f, 30.0f };
}

juce::Rectangle<float> HouseModal::cardBounds() const
{
    return designCard() * shownScale();
}

juce::Rectangle<float> HouseModal::confirmBounds() const
{
    return designConfirm() * shownScale();
}

juce::Rectangle<float> HouseModal::dismissBounds() const
{
    return designDismiss() * shownScale();
}

void HouseModal::resized()
{
    if (content != nullptr)
    {
        const auto card = designCard();
        // The position is in design units too, because a component's transform applies in its
        // parent's space and scales the position along with the size. Multiplying it by the scale
        // here would shift the content twice.
        content->setTopLeftPosition ((int) (card.getX() + cardPadding), (int) (card.getY() + headerHeight));
        const float k = shownScale();
        content->setTransform (k == 1.0f ? juce::AffineTransform() : juce::AffineTransform::scale (k));
    }
}

void HouseModal::mouseMove (const juce::MouseEvent& e)
{
    int hover = 0;
    if (dismissBounds().contains (e.position))
        hover = 1;
    else if (! confirmBounds().isEmpty() && confirmBounds().contains (e.position))
        hover = 2;
    // Repaints and changes the cursor only when the pointer enters or leaves a button.
    if (hover == hoverButton)
        return;
    hoverButton = hover;
    setMouseCursor (hover != 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void HouseModal::mouseExit (const juce::MouseEvent&)
{
    if (hoverButton == 0)
        return;
    hoverButton = 0;
    repaint();
}

void HouseModal::mouseDown (const juce::MouseEvent& e)
{
    if (! confirmBounds().isEmpty() && confirmBounds().contains (e.position))
        close (true);
    else if (dismissBounds().contains (e.position))
        close (false);
    else if (closeOnOutsideClick && ! cardBounds().contains (e.position))
        close (false);
}

// Escape and Enter count only without modifiers, and Enter only when there is a confirm button.
// Other keys are swallowed without effect.
bool HouseModal::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plain = ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());
    if (plain && key.getKeyCode() == juce::KeyPress::escapeKey)
        close (false);
    else if (plain && key.getKeyCode() == juce::KeyPress::returnKey && confirmText.isNotEmpty())
        close (true);
    return true; // no key reaches the window behind the card
}

void HouseModal::visibilityChanged()
{
    // Only a card on screen can take the focus (a window built off screen shows none).
    if (isShowing())
        grabKeyboardFocus();
}

void HouseModal::paint (juce::Graphics& g)
{
    const auto accent = themes.accent();
    // The backdrop is filled before the scale is applied, so it covers the whole modal whatever
    // the card's scale.
    g.fillAll (juce::Colour (0xb8060a12));

    // Drawn at the design size, shown at the card's scale.
    const juce::Graphics::ScopedSaveState shown (g);
    g.addTransform (juce::AffineTransform::scale (shownScale()));
    const auto card = designCard();
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xf20e1220), card.getY(), juce::Colour (0xf2060a12), card.getBottom()));
    g.fillRoundedRectangle (card, 6.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle ({ card.getX() + 0.5f, card.getY() + 0.5f, juce::jmax (0.0f, card.getWidth() - 1.0f), juce::jmax (0.0f, card.getHeight() - 1.0f) },
                            6.0f, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (card.getX() + 6.0f, card.getY(), card.getWidth() - 12.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (uikit::atDesignSize (uikit::uiFontSemiBold (17.0f)));
    g.drawText (title, juce::Rectangle<int> ((int) (card.getX() + 18.0f), (int) (card.getY() + 12.0f), (int) (card.getWidth() - 36.0f), 22),
                juce::Justification::centredLeft, true);

    g.setColour (hoverButton == 1 ? juce::Colours::white : juce::Colour (0xff64748b));
    g.setFont (uikit::atDesignSize (uikit::uiFont (12.5f)));
    g.drawText (dismissText, designDismiss(), juce::Justification::centred, false);

    if (confirmText.isNotEmpty())
    {
        const auto b = designConfirm();
        const bool hot = hoverButton == 2;
        // The hovered button starts from the full accent and the idle one from a slightly darker
        // shade; both fade to two thirds of it.
        g.setGradientFill (juce::ColourGradient::vertical (hot ? accent : scaled (accent, 1.0f / 1.15f), b.getY(), scaled (accent, 0.6666667f), b.getBottom()));
        g.fillRoundedRectangle (b, 5.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 46));
        g.fillRect (b.getX() + 5.0f, b.getY(), 100.0f, 1.0f);
        g.setColour (scaled (accent, 0.64516133f));
        g.drawRoundedRectangle ({ b.getX() + 0.5f, b.getY() + 0.5f, 109.0f, 29.0f }, 5.0f, 1.0f);
        g.setColour (juce::Colours::white);
        g.setFont (uikit::atDesignSize (uikit::uiFontSemiBold (13.0f)));
        g.drawText (confirmText, b, juce::Justification::centred, false);
        g.setColour (juce::Colours::white.withAlpha (hot ? 0.75f : 0.45f));
        g.setFont (uikit::atDesignSize (uikit::uiFont (9.0f)));
        g.drawText ("Enter", juce::Rectangle<float> (b.getX(), b.getY() + 33.0f, 110.0f, 11.0f), juce::Justification::centred, false);
    }
}
// `modal` must not be null, as the slot is used right after the move. Setting the bounds runs
// resized(), which places the content. Focus is asked for only if the card is really showing.
void HouseModal::showIn (juce::Component& window, std::unique_ptr<HouseModal>& slot, std::unique_ptr<HouseModal> modal)
{
    removeFrom (window, slot);
    slot = std::move (modal);
    window.addAndMakeVisible (*slot);
    slot->setBounds (window.getLocalBounds());
    slot->toFront (slot->isShowing());
}

void HouseModal::removeFrom (juce::Component& window, std::unique_ptr<HouseModal>& slot)
{
    if (slot == nullptr)
        return;
    window.removeChildComponent (slot.get());
    // The slot is null as soon as release() returns, so a new card can go in at once. The empty
    // lambda just keeps the old card alive until the message loop has run and dropped it. It holds
    // a shared_ptr because a std::function needs a callable that can be copied. The content dies
    // with the card, so whatever it refers to must last until then.
    juce::MessageManager::callAsync ([doomed = std::shared_ptr<HouseModal> (slot.release())] {});
}
} // namespace glimmerkey::editor
