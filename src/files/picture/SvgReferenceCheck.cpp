// Follows how the library's SVG reader finds the parts a document refers to
// (juce_SVGParser.cpp: applyOperationToChildWithID, parseURL, getLinkedID, getStyleAttribute),
// only to count what that costs it: not a reader.
#include "files/picture/SvgReferenceCheck.h"

#include "files/picture/SvgStyleText.h"
#include "model/XmlInput.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace glimmerkey::files
{
namespace
{
using model::xml::XmlInput;

bool tagIs (const pugi::xml_node& node, const char* name)
{
    return XmlInput::hasTagNameIgnoringCase (svgstyle::withoutNamespace (node.name()), name);
}

/** The elements below the root in the order the reader walks them, and where the first one of
    each id stands (a <defs> is walked through, never taken). */
struct DocumentOrder
{
    std::vector<pugi::xml_node> elements;
    std::unordered_map<std::string, size_t> firstWithId;

    explicit DocumentOrder (const pugi::xml_node& root)
    {
        for (auto node = root.first_child(); node;)
        {
            if (node.type() == pugi::node_element)
            {
                if (const auto id = node.attribute ("id"); id && ! tagIs (node, "defs"))
                    firstWithId.emplace (id.value(), elements.size());
                elements.push_back (node);
                if (node.first_child())
                {
                    node = node.first_child();
                    continue;
                }
            }
            while (node && ! node.next_sibling() && node != root)
                node = node.parent();
            if (! node || node == root)
                break;
            node = node.next_sibling();
        }
    }

    /** The element the reader finds for `id`, or an empty node. */
    pugi::xml_node find (const std::string& id) const
    {
        const auto at = firstWithId.find (id);
        return at != firstWithId.end() ? elements[at->second] : pugi::xml_node();
    }

    /** The elements the reader walks to find `id` (all of them when it is missing). */
    double visits (const std::string& id) const
    {
        const auto at = firstWithId.find (id);
        return at != firstWithId.end() ? (double) at->second + 1.0 : (double) elements.size();
    }
};

/** The id a <use> or a gradient links to ("#id" in xlink:href), or empty. */
std::string linkedId (const pugi::xml_node& node)
{
    const char* link = node.attribute ("xlink:href").value();
    return link[0] == '#' ? std::string (link + 1) : std::string();
}

/** The elements walked to find the part a fill or stroke value refers to, and the gradient it
    links to in turn; 0 for a value without a url. */
double paintVisits (const std::string& value, const DocumentOrder& order)
{
    const auto id = svgstyle::urlId (value);
    if (id.empty())
        return 0.0;
    double visits = order.visits (id);
    if (const auto target = order.find (id))
        if (const auto linked = linkedId (target); ! linked.empty())
            visits += order.visits (linked);
    return visits;
}

/** The style sheet the reader gathers from every <style> element. */
std::string styleSheetOf (const DocumentOrder& order)
{
    std::string sheet;
    for (const auto& node : order.elements)
        if (tagIs (node, "style"))
            for (auto text = node.first_child(); text; text = text.next_sibling())
                if (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata)
                    (sheet += text.value()) += '\n';
    return sheet;
}

/** The most elements walked for any url the style sheet holds. */
double styleSheetUrlVisits (const std::string& sheet, const DocumentOrder& order)
{
    double most = 0.0;
    for (auto at = sheet.find ("url"); at != std::string::npos; at = sheet.find ("url", at + 3))
    {
        const auto end = sheet.find_first_of (";}", at);
        most = std::max (most, paintVisits (sheet.substr (at, end == std::string::npos ? std::string::npos : end - at), order));
    }
    return most;
}

/** What an element inherits while the walk goes down. */
struct Inherited
{
    pugi::xml_node node;
    double fillVisits = 0.0, strokeVisits = 0.0;
    int classed = 0; ///< elements up the chain whose properties come from the style sheet
};

/** A property's value on the element as the reader finds it there: its attribute, else its
    style list; `found` says whether the element sets it at all. */
std::string ownValue (const pugi::xml_node& node, const char* property, bool& found)
{
    if (const auto attribute = node.attribute (property))
    {
        found = true;
        return attribute.value();
    }
    const char* style = node.attribute ("style").value();
    found = false;
    if (style[0] == 0)
        return {};
    auto value = svgstyle::propertyValue (style, property, found);
    return value;
}
} // namespace

juce::String svgReferenceProblem (const pugi::xml_node& root)
{
    const DocumentOrder order (root);

    // A <use> of a <use> is read by the reader calling itself.
    for (const auto& node : order.elements)
    {
        if (! tagIs (node, "use"))
            continue;
        std::vector<pugi::xml_node> chain { node };
        for (auto link = linkedId (node); ! link.empty();)
        {
            const auto target = order.find (link);
            if (! target)
                break;
            if (std::find (chain.begin(), chain.end(), target) != chain.end())
                return "SVG pictures whose parts refer to each other in a circle cannot be shown.";
            if ((int) chain.size() > maxSvgUseChain)
                return "The SVG picture's parts refer to each other too many times over to be shown.";
            if (! tagIs (target, "use"))
                break;
            chain.push_back (target);
            link = linkedId (target);
        }
    }

    const auto sheet = styleSheetOf (order);
    const double sheetBytes = (double) sheet.size();
    const double sheetUrlVisits = sheet.empty() ? 0.0 : styleSheetUrlVisits (sheet, order);
    // The properties the reader looks up for a shape (fill, stroke and their opacities, the
    // stroke's width, joints, caps and dashes, display, clip path, fill rule...).
    constexpr double lookupsPerElement = 16.0;

    double linkVisits = 0.0, styleReads = 0.0;
    std::vector<Inherited> pending { { root } };
    while (! pending.empty())
    {
        auto here = pending.back();
        pending.pop_back();
        const auto& node = here.node;
        const bool fromSheet = node.attribute ("class") && node.attribute ("style").value()[0] == 0;
        for (auto [property, visits] : { std::pair { "fill", &here.fillVisits }, std::pair { "stroke", &here.strokeVisits } })
        {
            bool found = false;
            const auto value = ownValue (node, property, found);
            if (found)
                *visits = paintVisits (value, order);
            else if (fromSheet && sheetUrlVisits > 0.0)
                *visits = std::max (*visits, sheetUrlVisits);
        }
        here.classed += fromSheet ? 1 : 0;

        linkVisits += here.fillVisits + here.strokeVisits;
        if (tagIs (node, "use"))
        {
            // The link is looked up as a shape, then as text, then as a picture; so is each link
            // of a chain.
            for (auto target = node; target && tagIs (target, "use");)
            {
                const auto link = linkedId (target);
                if (link.empty())
                    break;
                linkVisits += 3.0 * order.visits (link);
                target = order.find (link);
                if (target == node)
                    break;
            }
        }
        styleReads += lookupsPerElement * here.classed * sheetBytes;
        if (linkVisits > maxSvgLinkVisits)
            return "The SVG picture refers to its parts too often to be read in good time.";
        if (styleReads > maxSvgStyleReads)
            return "The SVG picture's style sheet applies to too many of its parts to be read in good time.";

        for (auto child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                pending.push_back ({ child, here.fillVisits, here.strokeVisits, here.classed });
    }
    return {};
}
} // namespace glimmerkey::files
