/*
 * Reads numbers and points from elements parsed straight from text, giving the caller's fallback
 * where a number is missing or not finite. For a point, the attributes are walked once into a
 * table of pointers, which the pointReading functions then query by index. Both point readers
 * build the same table and differ only in the rules applied to it.
 */
#include "model/XmlTextValues.h"

#include "model/XmlValues.h"

#include <cmath>

namespace glimmerkey::model::xml
{
int findTag (const XmlTextElement& e, std::initializer_list<const XmlName*> tags) noexcept
{
    return e.findTagIgnoringCase (tags);
}

double readReal (const XmlTextElement& e, const XmlName& name, double fallback)
{
    const auto* a = e.findAttribute (name);
    if (a == nullptr)
        return fallback;
    const double v = XmlTextElement::realValue (*a);
    return std::isfinite (v) ? v : fallback;
}

namespace
{
/** The attribute values of a point element, found in one walk over its attributes; as with a
    look-up by name, the first of repeated attributes counts. */
struct TextPointAttributes
{
    // Keeps pointers to the element's attributes, not copies, so the element must outlive the
    // table; both readers below use it as a temporary within one call.
    explicit TextPointAttributes (const XmlTextElement& e)
    {
        const int count = e.getNumAttributes();
        for (int i = 0; i < count; ++i)
        {
            const auto& a = e.getAttribute (i);
            for (int k = 0; k < pointReading::count; ++k)
            {
                if (a.hasName (*pointReading::names[k]))
                {
                    if (values[k] == nullptr)
                        values[k] = &a;
                    break;
                }
            }
        }
    }

    double real (int index, double fallback) const
    {
        if (values[index] == nullptr)
            return fallback;
        const double v = XmlTextElement::realValue (*values[index]);
        return std::isfinite (v) ? v : fallback;
    }

    // A missing flag reads as false, so callers cannot tell it from one written as false.
    bool flag (int index) const { return values[index] != nullptr && XmlTextElement::boolValue (*values[index]); }

    const XmlTextAttribute* values[pointReading::count] = {};
};
} // namespace

PitchPoint readPitchShapedPoint (const XmlTextElement& e, bool readBroken)
{
    return pointReading::pitchShaped (TextPointAttributes (e), readBroken);
}

AutomationPoint readAutomationPoint (const XmlTextElement& e, double defaultValue)
{
    return pointReading::automation (TextPointAttributes (e), defaultValue);
}
} // namespace glimmerkey::model::xml
