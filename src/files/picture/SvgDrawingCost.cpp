#include "files/picture/SvgDrawingCost.h"

#include "files/picture/SvgStyleText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glimmerkey::files
{
namespace
{
/** The colour every stroke is given in the reading that counts: a path whose stroke fill has it
    was stroked in the picture, whatever colour or opacity it had there. */
const juce::Colour strokeMark (0x01, 0x02, 0x03);
const char* const strokeMarkText = "#010203";

/** The library strokes and dashes a path after flattening it to this tolerance (its tolerance
    for measuring, made four times finer). */
constexpr float strokeTolerance = 0.6f / 4.0f;

juce::String strokeValueFor (const juce::String& value)
{
    return value.equalsIgnoreCase ("none") ? value : juce::String (strokeMarkText);
}

std::string strokeDeclarationFor (const std::string& value)
{
    return juce::String::fromUTF8 (value.data(), (int) value.size()).trim().equalsIgnoreCase ("none") ? value : std::string (strokeMarkText);
}

/** The document as it is read for counting: no stroke of any width (so nothing is stroked or
    dashed while it is read), and every stroke in the one marked colour. */
void prepareForCounting (juce::XmlElement& svg)
{
    std::vector<juce::XmlElement*> pending { &svg };
    while (! pending.empty())
    {
        auto* element = pending.back();
        pending.pop_back();
        if (element->isTextElement())
        {
            // Style sheets are text: their declarations of a stroke are marked too.
            const auto text = element->getText().toStdString();
            const auto marked = svgstyle::replaceDeclarations (text, "stroke", strokeDeclarationFor);
            if (marked != text)
                element->setText (juce::String::fromUTF8 (marked.data(), (int) marked.size()));
            continue;
        }
        // An attribute wins over every style the reader would look at.
        element->setAttribute ("stroke-width", "0");
        if (element->hasAttribute ("stroke"))
            element->setAttribute ("stroke", strokeValueFor (element->getStringAttribute ("stroke")));
        if (element->hasAttribute ("style"))
        {
            const auto style = element->getStringAttribute ("style").toStdString();
            const auto marked = svgstyle::replaceDeclarations (style, "stroke", strokeDeclarationFor);
            element->setAttribute ("style", juce::String::fromUTF8 (marked.data(), (int) marked.size()));
        }
        for (auto* child : element->getChildIterator())
            pending.push_back (child);
    }
}

/** A path flattened as the library flattens it, counted up to `limit` segments. */
struct Flattened
{
    double segments = 0.0, length = 0.0;
};

Flattened flatten (const juce::Path& path, float tolerance, double limit)
{
    Flattened f;
    for (juce::PathFlatteningIterator it (path, {}, tolerance); it.next();)
    {
        f.segments += 1.0;
        f.length += std::hypot ((double) (it.x2 - it.x1), (double) (it.y2 - it.y1));
        if (f.segments > limit)
            break;
    }
    return f;
}

/** The dashes the library's dashing makes along `length`: it takes one entry of the pattern a
    step, the entries as the reader left them (no entry is 0 or less). */
double dashSteps (const juce::Array<float>& dashes, double length)
{
    double pattern = 0.0;
    for (const float d : dashes)
        pattern += std::max (0.0, (double) d);
    if (! (pattern > 0.0))
        return 0.0;
    return length / pattern * dashes.size();
}

/** The segments drawing one shape comes to: its fill flattened for the picture's size, and its
    stroke (the path flattened as the stroke is made, each side and each dash's outline). */
double segmentsOf (const juce::DrawablePath& shape, float fillTolerance, double budget)
{
    double segments = 0.0;
    if (! shape.getFill().isInvisible())
        segments += flatten (shape.getPath(), fillTolerance, budget).segments;
    const auto& stroke = shape.getStrokeFill();
    const bool stroked = stroke.isColour() && stroke.colour.withAlpha ((juce::uint8) 255) == strokeMark;
    if (stroked)
    {
        const auto along = flatten (shape.getPath(), strokeTolerance, budget);
        segments += 2.0 * along.segments;
        if (! shape.getDashLengths().isEmpty())
            segments += 3.0 * dashSteps (shape.getDashLengths(), along.length);
    }
    return segments;
}
} // namespace

juce::String svgDrawingCostProblem (const juce::XmlElement& svg)
{
    juce::XmlElement counted (svg);
    prepareForCounting (counted);
    const auto drawable = juce::Drawable::createFromSVG (counted);
    if (drawable == nullptr)
        return {};
    const auto bounds = drawable->getDrawableBounds();
    // The picture is drawn at most a few hundred pixels across: its curves are counted as if it
    // were drawn at 2,048.
    const float fillTolerance = std::max (1.0e-6f, std::max (bounds.getWidth(), bounds.getHeight()) / 2048.0f);

    double segments = 0.0;
    std::vector<juce::Component*> pending { drawable.get() };
    while (! pending.empty())
    {
        auto* part = pending.back();
        pending.pop_back();
        if (const auto* shape = dynamic_cast<const juce::DrawablePath*> (part))
        {
            segments += segmentsOf (*shape, fillTolerance, (double) maxSvgSegments - segments);
            if (! (segments <= (double) maxSvgSegments))
                return "The SVG picture is too detailed to draw: its lines and dashes come to more than "
                       + juce::String (maxSvgSegments) + " segments.";
        }
        for (int i = 0; i < part->getNumChildComponents(); ++i)
            pending.push_back (part->getChildComponent (i));
    }
    return {};
}
} // namespace glimmerkey::files
