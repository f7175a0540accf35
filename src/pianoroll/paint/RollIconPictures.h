#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace glimmerkey::pianoroll
{
struct RollContext;

/** The roll's small pictures beside its tool icons: key caps for the six drawing tools and a round
    pad, the pad's dim and lit discs, a chevron and a tab. All are drawn in code (our own artwork),
    once, at their pixel sizes. Fetched with `iconpictures::of`. */
class RollIconPictures
{
public:
    /** The key caps' symbols: the tool icons Pencil..Stamp in their order, then a round pad. */
    static constexpr int keyCapCount = 7;
    static constexpr int padSymbol = 6;

    RollIconPictures();

    /** A raised dark key (35 x 34) or the same key pressed, green (35 x 32); an empty picture for
        a symbol outside 0..6. */
    const juce::Image& keyCap (int symbol, bool pressed) const noexcept;
    /** A glossy disc (32 x 32): dark green, or bright green when lit. */
    const juce::Image& padDisc (bool lit) const noexcept { return lit ? padLit : padDim; }
    /** A right-pointing chevron (32 x 32). */
    const juce::Image& chevron() const noexcept { return chevronPicture; }
    /** A small green tab with a down arrow (16 x 13). */
    const juce::Image& tab() const noexcept { return tabPicture; }

private:
    std::array<juce::Image, keyCapCount> raisedKeys, pressedKeys;
    juce::Image padDim, padLit, chevronPicture, tabPicture, none;
};

namespace iconpictures
{
/** The colours the pictures are drawn in (tests compare with them). */
inline constexpr juce::uint32 keyFace = 0xff1e2630, keyPressedFace = 0xff22a35a, keySymbol = 0xffe2e8f0,
                              padDimFill = 0xff1f5c38, padLitFill = 0xff4ade80, tabFill = 0xff22a35a,
                              chevronStroke = 0xffe2e8f0, outline = 0xff04140a;

/** A key cap drawn at `scale` times its size (35 x 34 raised, 35 x 32 pressed), every line and the
    symbol with it, so it is as sharp at 200 % as at 100 %. */
juce::Image drawKeyCap (int symbol, bool pressed, float scale = 1.0f);
/** The pixel size drawKeyCap gives a cap at `scale` (a scale that is not a positive number: 1). */
juce::Rectangle<int> keyCapSize (bool pressed, float scale) noexcept;
juce::Image drawPadDisc (bool lit);
juce::Image drawChevron();
juce::Image drawTab();

/** The one set of pictures every roll shows (made on first use). */
const RollIconPictures& shared();
const RollIconPictures& of (const RollContext& context);
} // namespace iconpictures
} // namespace glimmerkey::pianoroll
