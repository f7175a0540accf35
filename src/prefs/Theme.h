#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::prefs
{
/** One colour skin. Colours are 32-bit ARGB values; the last seven are optional and 0 means
    "not set", in which case the accessors derive a colour in their place. */
struct Theme
{
    juce::String name;
    juce::uint32 background = 0xff0f172a;
    juce::uint32 headerBg = 0xff0a0f1a;
    juce::uint32 accent = 0xff22c55e;
    juce::uint32 accent2 = 0xff3b82f6;
    juce::uint32 noteDefault = 0xff52ba63;
    juce::uint32 gridLine = 0xff1e293b;
    juce::uint32 playheadColor = 0xfffbbf24;
    juce::uint32 playColor = 0xff22c55e;
    float gridOpacity = 0.65f;
    juce::uint32 buttonBg = 0;
    juce::uint32 noteTop = 0;
    juce::uint32 navBar = 0;
    juce::uint32 laneBg = 0;
    juce::uint32 rulerBg = 0;
    juce::uint32 toolbarBg = 0;
    juce::uint32 topBarBg = 0;

    juce::Colour accentColour() const { return juce::Colour (accent); }
    bool isLight() const;
    juce::Colour toolbarBackground() const;
    bool isToolbarLight() const;
    juce::Colour topBarBackground() const;
    juce::Colour rulerBackground() const;
    juce::Colour buttonBackground() const;
    juce::Colour panelShade() const;
    /** The top colour of a note: noteTop when set, else the note colour lightened by 1/1.2. */
    juce::Colour noteFillColour() const;
    /** The expression lanes' background: laneBg when set, else the panel shade. */
    juce::Colour laneColour() const;
    /** The navigation bar: navBar when set, else 0xff080d18. */
    juce::Colour navBarColour() const;

    /** The fifteen colours in their fixed order (background .. topBarBg), for copying and files. */
    static constexpr int numColours = 15;
    juce::uint32& colourAt (int index);
    juce::uint32 colourAt (int index) const;

    /** The field names of the fifteen colours, as theme files name them. */
    static const char* colourName (int index);
};

/** A colour is light when its largest channel is more than half of full scale. */
bool isLightColour (juce::Colour colour);
} // namespace glimmerkey::prefs
