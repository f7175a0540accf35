#include "editor/paint/BrandLogo.h"

namespace glimmerkey::editor
{
namespace
{
// The artwork's colours are placeholders the theme replaces: #FDFDFD ink, #62D230 accent, #000A1D
// backdrop. Its first backdrop path is a plate behind the whole logo that the header never shows.
// The wordmark is the name's letters, outlined from the embedded Saira SemiCondensed Bold and set
// across the logo's width (x 520 to 2032) on its middle line.
constexpr const char* logoSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 2176 677">
<path fill="#000A1D" d="M0 0H2176V677H0Z"/>
<path fill="#62D230" d="M144 338.5L290 165L436 338.5L290 512Z"/>
<path fill="#000A1D" d="M232 338.5L290 269L348 338.5L290 408Z"/>
<path fill="#FDFDFD" fill-rule="evenodd" d="M595.9 355.4L595.9 324.4L652.6 324.4L652.6 421.4Q641.5 424.0 626.6 425.5Q612.0 427.2 599.7 427.2Q570.7 427.2 556.6 420.4Q542.7 413.4 537.1 395.0Q531.8 376.6 531.8 338.5Q531.8 302.2 537.4 283.5Q542.9 264.9 557.3 257.3Q571.9 249.8 600.9 249.8Q615.0 249.8 629.9 251.8Q644.8 253.5 651.8 255.3L651.8 285.6Q625.6 282.3 614.0 282.3Q592.6 282.3 584.8 285.1Q577.0 287.8 574.2 298.9Q571.4 309.8 571.4 338.5Q571.4 364.7 573.2 376.1Q575.2 387.4 581.0 391.4Q587.1 395.5 600.9 395.5Q607.0 395.5 616.0 395.0L616.0 355.4L595.9 355.4
M690.7 425.2L690.7 251.8L729.7 251.8L729.7 391.4L787.2 391.4L787.2 425.2L690.7 425.2
M815.4 425.2L815.4 251.8L854.8 251.8L854.8 425.2L815.4 425.2
M1027.4 425.2L1027.4 305.2L1025.7 305.2L994.2 425.2L963.4 425.2L932.2 305.2L930.4 305.2L930.4 425.2L893.6 425.2L893.6 251.8L949.8 251.8L978.8 363.0L980.6 363.0L1009.5 251.8L1065.3 251.8L1065.3 425.2L1027.4 425.2
M1237.9 425.2L1237.9 305.2L1236.2 305.2L1204.7 425.2L1173.9 425.2L1142.6 305.2L1140.9 305.2L1140.9 425.2L1104.1 425.2L1104.1 251.8L1160.3 251.8L1189.3 363.0L1191.0 363.0L1220.0 251.8L1275.7 251.8L1275.7 425.2L1237.9 425.2
M1315.1 425.2L1315.1 251.8L1419.4 251.8L1419.4 284.3L1354.1 284.3L1354.1 321.4L1410.1 321.4L1410.1 353.9L1354.1 353.9L1354.1 392.7L1419.4 392.7L1419.4 425.2L1315.1 425.2
M1539.2 425.2L1519.0 364.5L1493.8 364.5L1493.8 425.2L1454.7 425.2L1454.7 251.8L1526.1 251.8Q1547.5 251.8 1558.3 258.3Q1569.2 264.6 1572.7 276.5Q1576.5 288.3 1576.5 308.0Q1576.5 326.4 1572.5 339.5Q1568.4 352.4 1556.1 358.4L1580.3 425.2L1539.2 425.2
M1513.5 332.2Q1524.6 332.2 1529.1 330.4Q1533.9 328.7 1535.4 324.1Q1536.9 319.3 1536.9 308.2Q1536.9 296.9 1535.4 292.4Q1534.1 287.6 1529.3 286.1Q1524.8 284.3 1513.7 284.3L1493.8 284.3L1493.8 332.2L1513.5 332.2
M1700.0 425.2L1661.2 353.6L1650.6 353.6L1650.6 425.2L1611.5 425.2L1611.5 251.8L1650.6 251.8L1650.6 320.6L1661.2 320.6L1700.8 251.8L1742.9 251.8L1692.4 334.5L1743.4 425.2L1700.0 425.2
M1768.8 425.2L1768.8 251.8L1873.2 251.8L1873.2 284.3L1807.9 284.3L1807.9 321.4L1863.9 321.4L1863.9 353.9L1807.9 353.9L1807.9 392.7L1873.2 392.7L1873.2 425.2L1768.8 425.2
M1942.5 425.2L1942.5 365.5L1892.6 251.8L1932.9 251.8L1961.9 325.6L1963.9 325.6L1992.2 251.8L2031.5 251.8L1981.8 365.5L1981.8 425.2L1942.5 425.2"/>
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
