#include "pianoroll/core/DesignHexField.h"

#include "pianoroll/core/NoteDesign.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollState.h"
#include "prefs/Theme.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::pianoroll
{
namespace
{
/** The Custom theme's slots that colour the notes: Accent, Note Lo and Note Hi. */
constexpr int accentSlot = 2, noteSlot = 4, noteTopSlot = 9;
} // namespace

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
    const auto oldNote = themes.currentTheme().noteDefault;
    const auto oldFill = themes.currentTheme().noteFillColour().getARGB();
    if (themes.currentIndex() != prefs::ThemeStore::customThemeIndex)
    {
        themes.copyToCustomTheme (themes.currentIndex());
        themes.setCurrentIndex (prefs::ThemeStore::customThemeIndex);
    }
    themes.setCustomColour (slot, colour.getARGB());
    if (slot == 6)
        context.state.look.playheadColour = colour.getARGB();
    // The notes keep the colours they were given: those still wearing the theme's take the new
    // ones at once (the themed cursors and icons follow the theme by themselves), as when a theme
    // tile is chosen.
    if (slot == noteSlot || slot == noteTopSlot || slot == accentSlot)
        noteDesign::retintNotesForTheme (context, oldNote, oldFill);
}
} // namespace glimmerkey::pianoroll
