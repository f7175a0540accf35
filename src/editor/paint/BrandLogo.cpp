#include "editor/paint/BrandLogo.h"

namespace glimmerkey::editor
{
namespace
{
// The artwork's colours are placeholders the theme replaces: #FDFDFD ink, #62D230 accent, #000A1D
// backdrop. Its first backdrop path is a plate behind the whole logo that the header never shows.
constexpr const char* logoSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 2176 677">
<path fill="#000A1D" d="M0 0H2176V677H0Z"/>
<path fill="#62D230" d="M144 338.5L290 165L436 338.5L290 512Z"/>
<path fill="#000A1D" d="M232 338.5L290 269L348 338.5L290 408Z"/>
<path fill="#FDFDFD" d="M520 225h110v227h-110zM660 225h110v170h-110zM800 225h110v227h-110zM940 225h110v170h-110zM1080 225h110v227h-110zM1220 225h110v227h-110zM1360 225h110v170h-110zM1500 225h110v227h-110zM1640 225h110v170h-110zM1780 225h110v227h-110zM1920 225h112v227h-112z"/>
</svg>)";
} // namespace

juce::Drawable* BrandLogo::get (juce::Colour accent, juce::Colour ink, juce::Colour backdrop)
{
    if (drawable != nullptr && accent == cachedAccent && ink == cachedInk && backdrop == cachedBackdrop)
        return drawable.get();

    auto svg = juce::XmlDocument::parse (logoSvg);
    if (svg == nullptr || ! svg->hasTagName ("svg"))
        return nullptr;
    for (auto* child : svg->getChildIterator())
        if (child->hasTagName ("path") && child->getStringAttribute ("fill") == "#000A1D")
        {
            svg->removeChildElement (child, true);
            break;
        }

    // Tinted in the document, each placeholder once, so a theme colour that happens to equal
    // another placeholder is not tinted twice.
    const auto css = [] (juce::Colour c) { return "#" + c.toDisplayString (false); };
    const std::pair<const char*, juce::Colour> tints[] = { { "#FDFDFD", ink }, { "#62D230", accent }, { "#000A1D", backdrop } };
    for (auto* child : svg->getChildIterator())
        for (const auto& [placeholder, colour] : tints)
            if (child->getStringAttribute ("fill") == placeholder)
            {
                child->setAttribute ("fill", css (colour));
                if (colour.getAlpha() != 255)
                    child->setAttribute ("fill-opacity", colour.getFloatAlpha());
                break;
            }

    drawable = juce::Drawable::createFromSVG (*svg); // built-in SVG: the program's own artwork
    if (drawable == nullptr)
        return nullptr;
    cachedAccent = accent;
    cachedInk = ink;
    cachedBackdrop = backdrop;
    ++builds;
    return drawable.get();
}
} // namespace glimmerkey::editor
