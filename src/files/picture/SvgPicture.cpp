#include "files/picture/SvgPicture.h"

#include "files/picture/SvgDrawingCost.h"
#include "files/picture/SvgGeometryCheck.h"
#include "files/picture/SvgReferenceCheck.h"
#include "model/XmlInput.h"

#include <cmath>
#include <cstring>
#include <string>

namespace glimmerkey::files
{
namespace
{
/** The tag without its namespace prefix, compared as JUCE's SVG reader would but with case
    ignored, so no spelling slips past. */
bool svgTagIs (const pugi::xml_node& node, const char* name)
{
    const char* tag = node.name();
    if (const char* colon = std::strrchr (tag, ':'))
        tag = colon + 1;
    return model::xml::XmlInput::hasTagNameIgnoringCase (tag, name);
}

SvgRead svgRefused (const juce::String& problem)
{
    return { nullptr, problem };
}
} // namespace

SvgRead readSvgPicture (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    const model::xml::XmlInput input (utf8.data(), utf8.size());
    if (! input.isValid() || ! svgTagIs (input.root(), "svg"))
        return svgRefused ("This file is not a readable SVG picture.");

    int elements = 0;
    for (auto node = input.root(); node;)
    {
        if (node.type() == pugi::node_element)
        {
            if (++elements > maxSvgElements)
                return svgRefused ("The SVG picture has more than " + juce::String (maxSvgElements) + " elements.");
            if (svgTagIs (node, "clipPath"))
                return svgRefused ("SVG pictures with clip paths cannot be shown.");
            if (svgTagIs (node, "image"))
                return svgRefused ("SVG pictures that contain images cannot be shown.");
            // JUCE's path reader steps one character past an H or V command whose number is
            // missing, which at the end of the data is past the end of the text: a character it
            // skips (neither a command nor a number) ends every path's data instead.
            if (auto data = node.attribute ("d"))
                data.set_value ((std::string (data.value()) + " !").c_str());
        }
        // Depth first without recursion.
        if (node.first_child())
            node = node.first_child();
        else
        {
            while (node && ! node.next_sibling() && node != input.root())
                node = node.parent();
            if (! node || node == input.root())
                break;
            node = node.next_sibling();
        }
    }

    if (! svgCoordinatesFit (input.root()))
        return svgRefused ("The SVG picture's coordinates are too large to show.");
    if (const auto problem = svgReferenceProblem (input.root()); problem.isNotEmpty())
        return svgRefused (problem);

    juce::String namesProblem;
    const auto element = model::xml::XmlInput::toElement (input.root(), {}, &namesProblem);
    if (element == nullptr)
        return svgRefused ("This file is not a readable SVG picture" + (namesProblem.isNotEmpty() ? ": " + namesProblem + "." : juce::String (".")));
    if (const auto problem = svgDrawingCostProblem (*element); problem.isNotEmpty())
        return svgRefused (problem);
    auto drawable = juce::Drawable::createFromSVG (*element);
    if (drawable == nullptr)
        return svgRefused ("This file is not a readable SVG picture.");
    const auto bounds = drawable->getDrawableBounds();
    if (! (bounds.getWidth() > 0.0f) || ! (bounds.getHeight() > 0.0f) || ! std::isfinite (bounds.getWidth())
        || ! std::isfinite (bounds.getHeight()) || ! std::isfinite (bounds.getX()) || ! std::isfinite (bounds.getY()))
        return svgRefused ("The SVG picture has no size to show.");
    return { std::move (drawable), {} };
}
} // namespace glimmerkey::files
