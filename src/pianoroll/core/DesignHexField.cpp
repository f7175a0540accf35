#include "pianoroll/core/DesignHexField.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::pianoroll
{
std::optional<juce::Colour> parseHexColour (const juce::String& typed)
{
    auto text = typed.trim().removeCharacters ("#");
    if (text.startsWithIgnoreCase ("0x"))
        text = text.substring (2);
    if ((text.length() != 6 && text.length() != 8) || ! text.containsOnly ("0123456789abcdefABCDEF"))
        return std::nullopt;
    auto value = (juce::uint32) text.getHexValue64();
    if (text.length() == 6)
        value |= 0xff000000u;
    return juce::Colour (value);
}

bool commitHexColour (const RollContext& context, const juce::String& text, int slot, bool commit)
{
    if (! commit)
        return false;
    const auto colour = parseHexColour (text);
    if (! colour)
        return false;
    auto& look = context.state.look;
    look.pickerHue = colour->getHue();
    look.pickerSaturation = colour->getSaturation();
    look.pickerBrightness = colour->getBrightness();
    writeCustomSlotColour (context, slot, *colour);
    context.host.repaintRoll();
    return true;
}

void writeCustomSlotColour (const RollContext& context, int slot, juce::Colour colour)
{
    auto& themes = *context.services.themes;
    if (themes.currentIndex() != prefs::ThemeStore::customThemeIndex)
    {
        themes.copyToCustomTheme (themes.currentIndex());
        themes.setCurrentIndex (prefs::ThemeStore::customThemeIndex);
    }
    themes.setCustomColour (slot, colour.getARGB());
    if (slot == 6)
        context.state.look.playheadColour = colour.getARGB();
}
} // namespace glimmerkey::pianoroll
