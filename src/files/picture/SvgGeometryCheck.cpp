// The transform lists and view boxes are read here only to bound what they can do to a
// coordinate: a bound of our own over the syntax the library's SVG reader takes, not a reader.
#include "files/picture/SvgGeometryCheck.h"

#include "files/picture/SvgStyleText.h"
#include "model/XmlInput.h"
#include "platform/CheckedNumbers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace glimmerkey::files
{
namespace
{
/** The attributes the reader reads numbers from (names compared without case). */
constexpr const char* numericAttributes[] = { "d", "points", "x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r", "rx", "ry", "fx", "fy",
                                              "width", "height", "viewBox", "transform", "gradientTransform", "offset", "style",
                                              "stroke-width", "stroke-miterlimit", "font-size", "opacity", "fill-opacity",
                                              "stroke-opacity", "stop-opacity", "dx", "dy", "stroke-dasharray", "stroke-dashoffset" };
/** Of them, the ones that place or size the element's own shape. */
constexpr const char* geometryAttributes[] = { "d", "points", "x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r", "rx", "ry", "width", "height" };

bool isOneOf (const char* name, const char* const* names, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (model::xml::XmlInput::hasTagNameIgnoringCase (name, names[i]))
            return true;
    return false;
}

/** Whether the number spelt from `begin` to `end` has an exponent of more than six digits (after
    its leading zeros): the library's number reader adds such an exponent up in an int and
    overflows it, whatever the value comes to. */
bool hasOverlongExponent (const char* begin, const char* end) noexcept
{
    const char* e = std::find_if (begin, end, [] (char c) { return c == 'e' || c == 'E'; });
    if (e == end)
        return false;
    const char* digits = e + 1;
    if (digits != end && (*digits == '+' || *digits == '-'))
        ++digits;
    while (digits != end && *digits == '0')
        ++digits;
    return end - digits > 6;
}

/** The numbers of a value in order (a sign, digits, a point, an exponent); infinities for those
    past the double range and for those the library cannot read safely. A '#' colour's digits
    are not a number, unless `hashStartsColour` is false (path data, where the library skips a
    '#' and reads the digits after it). */
std::vector<double> numbersIn (const char* text, bool hashStartsColour = true)
{
    std::vector<double> found;
    const char* end = text + std::strlen (text);
    for (const char* p = text; p < end;)
    {
        if (*p == '#' && hashStartsColour)
        {
            while (p < end && std::isxdigit ((unsigned char) *++p)) {}
            continue;
        }
        const bool negative = *p == '-';
        const char* digits = (*p == '-' || *p == '+') ? p + 1 : p;
        double value = 0.0;
        const char* after = platform::CheckedNumbers::readDecimal (digits, end, value);
        if (after == digits)
        {
            ++p;
            continue;
        }
        if (hasOverlongExponent (digits, after))
            value = std::numeric_limits<double>::infinity();
        found.push_back (negative ? -value : value);
        p = after;
    }
    return found;
}

/** The largest coordinate of path data as the library's own path reader builds the path: its
    relative commands add up past any one number, and characters it skips (a '#' among them) do
    not hide the numbers after them, so the numbers alone do not tell where the path reaches. */
double largestPathCoordinate (const char* data)
{
    // The reader steps one character past data that ends in an H or V without a number: data
    // ended by a character it skips cannot end there.
    // A path of moves alone draws nothing but its bounds still reach them: they are measured too.
    const auto b = juce::Drawable::parseSVGPath (juce::String::fromUTF8 (data) + " !").getBounds();
    return std::max ({ std::abs ((double) b.getX()), std::abs ((double) b.getY()), std::abs ((double) b.getRight()),
                       std::abs ((double) b.getBottom()) });
}

double largestOf (const std::vector<double>& numbers)
{
    double largest = 0.0;
    for (const double v : numbers)
        largest = std::max (largest, std::abs (v));
    return largest;
}

/** How far a transform can carry a point: |T(p)| <= scale x |p| + offset. */
struct Reach
{
    double scale = 1.0, offset = 0.0;

    /** This reach applied after `inner`: the point goes through `inner` first. */
    Reach then (Reach inner) const noexcept { return { scale * inner.scale, scale * inner.offset + offset }; }
};

/** The reach of one transform list ("translate(5) scale(2, 3) rotate(30 1 1) ..."); scale
    infinity for a skew at right angles. */
Reach reachOf (const char* text)
{
    Reach total;
    const char* p = text;
    while (*p != 0)
    {
        while (*p != 0 && ! std::isalpha ((unsigned char) *p))
            ++p;
        const char* name = p;
        while (std::isalpha ((unsigned char) *p))
            ++p;
        const std::string function (name, p);
        const char* open = std::strchr (p, '(');
        const char* close = open != nullptr ? std::strchr (open, ')') : nullptr;
        if (open == nullptr || close == nullptr)
            break;
        const auto args = numbersIn (std::string (open + 1, close).c_str());
        p = close + 1;
        const auto arg = [&args] (size_t i) { return i < args.size() ? std::abs (args[i]) : 0.0; };
        Reach step;
        if (function == "matrix")
            step = { std::max (arg (0) + arg (2), arg (1) + arg (3)), std::max (arg (4), arg (5)) };
        else if (function == "translate")
            step = { 1.0, std::max (arg (0), arg (1)) };
        else if (function == "scale")
            step = { std::max (arg (0), args.size() > 1 ? arg (1) : arg (0)), 0.0 };
        else if (function == "rotate")
            step = { 2.0, 4.0 * std::max (arg (1), arg (2)) };
        else if (function == "skewX" || function == "skewY")
            step = { 1.0 + std::abs (std::tan (arg (0) * 3.14159265358979323846 / 180.0)), 0.0 };
        total = total.then (step);
    }
    return total;
}

/** The widest a stroke-width value can make a stroke: its largest number, a hundredth of the
    largest view box for a percentage, 96 times for a length in inches (the largest unit the
    reader knows). */
double strokeWidthBound (const std::string& value)
{
    const double largest = largestOf (numbersIn (value.c_str()));
    if (value.find ('%') != std::string::npos)
        return largest * maxSvgNumber / 100.0;
    const bool hasUnit = std::any_of (value.begin(), value.end(), [] (char c) { return std::isalpha ((unsigned char) c) != 0; });
    return hasUnit ? largest * 96.0 : largest;
}

/** The widest stroke any declaration of the style sheets sets. */
double styleSheetStrokeWidth (const pugi::xml_node& root)
{
    double widest = 0.0;
    std::vector<pugi::xml_node> pending { root };
    while (! pending.empty())
    {
        const auto node = pending.back();
        pending.pop_back();
        for (auto child = node.first_child(); child; child = child.next_sibling())
        {
            if (child.type() == pugi::node_element)
                pending.push_back (child);
            else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                     && model::xml::XmlInput::hasTagNameIgnoringCase (svgstyle::withoutNamespace (node.name()), "style"))
            {
                const std::string sheet (child.value());
                // A number the library cannot read safely anywhere in a sheet (a dash list's, say)
                // leaves no width to bound.
                for (const double v : numbersIn (sheet.c_str()))
                    if (! std::isfinite (v))
                        return std::numeric_limits<double>::infinity();
                size_t begin = 0, end = 0;
                for (size_t from = 0; svgstyle::nextDeclaration (sheet, "stroke-width", from, begin, end); from = end)
                    widest = std::max (widest, strokeWidthBound (sheet.substr (begin, end - begin)));
            }
        }
    }
    return widest;
}

/** The stroke width an element sets itself (its attribute, else its style list), or -1. */
double ownStrokeWidth (const pugi::xml_node& node)
{
    if (const auto attribute = node.attribute ("stroke-width"))
        return strokeWidthBound (attribute.value());
    bool found = false;
    const auto value = svgstyle::propertyValue (node.attribute ("style").value(), "stroke-width", found);
    return found ? strokeWidthBound (value) : -1.0;
}

double numberOf (const pugi::xml_node& node, const char* name, double absent)
{
    const auto attribute = node.attribute (name);
    if (! attribute)
        return absent;
    const auto numbers = numbersIn (attribute.value());
    return numbers.empty() ? absent : numbers.front();
}

/** An <svg> element's view box scaled onto its width and height. */
Reach reachOfViewBox (const pugi::xml_node& svg)
{
    const auto box = numbersIn (svg.attribute ("viewBox").value());
    if (box.size() < 4)
        return {};
    const double w = std::abs (box[2]), h = std::abs (box[3]);
    if (! (w > 1.0e-6 && h > 1.0e-6))
        return { std::numeric_limits<double>::infinity(), 0.0 };
    const double scale = std::max (std::abs (numberOf (svg, "width", w)) / w, std::abs (numberOf (svg, "height", h)) / h);
    return { scale, scale * std::max (std::abs (box[0]), std::abs (box[1])) };
}
} // namespace

bool svgCoordinatesFit (const pugi::xml_node& root)
{
    struct Visit
    {
        pugi::xml_node node;
        Reach reach;
        double strokeWidth; ///< the widest stroke the element may have, inherited or its own
    };
    const double sheetStrokeWidth = styleSheetStrokeWidth (root);
    if (! std::isfinite (sheetStrokeWidth))
        return false;
    std::vector<Visit> pending { { root, {}, 1.0 } };
    while (! pending.empty())
    {
        const auto visit = pending.back();
        pending.pop_back();
        const auto& node = visit.node;
        auto reach = visit.reach;
        // A stroke reaches half its width past the shape, in the shape's own units.
        auto strokeWidth = visit.strokeWidth;
        if (const double own = ownStrokeWidth (node); own >= 0.0)
            strokeWidth = own;
        else if (node.attribute ("class"))
            strokeWidth = std::max (strokeWidth, sheetStrokeWidth);
        if (model::xml::XmlInput::hasTagNameIgnoringCase (node.name(), "svg"))
            reach = reach.then (reachOfViewBox (node));
        double ownLargest = 0.0;
        for (const auto& attribute : node.attributes())
        {
            const char* name = attribute.name();
            if (const char* colon = std::strrchr (name, ':'))
                name = colon + 1;
            if (! isOneOf (name, numericAttributes, std::size (numericAttributes)))
                continue;
            const bool isPathData = model::xml::XmlInput::hasTagNameIgnoringCase (name, "d");
            double largest = largestOf (numbersIn (attribute.value(), ! isPathData));
            // The path is built by the library's own reader only once each number is one it reads
            // safely.
            if (isPathData && largest <= maxSvgNumber)
                largest = std::max (largest, largestPathCoordinate (attribute.value()));
            if (! (largest <= maxSvgNumber))
                return false;
            if (isOneOf (name, geometryAttributes, std::size (geometryAttributes)))
                ownLargest = std::max (ownLargest, largest);
            if (model::xml::XmlInput::hasTagNameIgnoringCase (name, "transform"))
                reach = reach.then (reachOf (attribute.value()));
        }
        if (! (reach.scale * (ownLargest + strokeWidth) + reach.offset <= maxSvgReach) || ! std::isfinite (reach.scale))
            return false;
        for (auto child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                pending.push_back ({ child, reach, strokeWidth });
    }
    return true;
}
} // namespace glimmerkey::files
