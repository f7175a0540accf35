#include "model/XmlTextValues.h"

#include "model/XmlValues.h"

#include <cmath>
#include <cstring>

namespace glimmerkey::model::xml
{
int findTag (const XmlTextElement& e, std::initializer_list<const XmlName*> tags) noexcept
{
    int index = 0;
    for (const auto* tag : tags)
    {
        if (e.hasTagNameIgnoringCase (*tag))
            return index;
        ++index;
    }
    return -1;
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
struct PointAttributes
{
    explicit PointAttributes (const XmlTextElement& e)
    {
        using namespace pointNames;
        const XmlName* const names[] = { &t, &p, &v, &hix, &hiy, &hox, &hoy, &broken };
        const int count = e.getNumAttributes();
        for (int i = 0; i < count; ++i)
        {
            const auto& a = e.getAttribute (i);
            for (size_t k = 0; k < std::size (names); ++k)
            {
                if (names[k]->length == a.nameLength && std::memcmp (names[k]->text, a.name, (size_t) a.nameLength) == 0)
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

    bool flag (int index) const { return values[index] != nullptr && XmlTextElement::boolValue (*values[index]); }

    enum { time, pitch, value, handleInX, handleInY, handleOutX, handleOutY, brokenFlag };
    const XmlTextAttribute* values[8] = {};
};
} // namespace

PitchPoint readPitchShapedPoint (const XmlTextElement& e, bool readBroken)
{
    const PointAttributes a (e);
    PitchPoint p;
    p.time = a.real (a.time, 0.0);
    p.pitch = a.real (a.pitch, 0.0);
    p.handleInX = a.real (a.handleInX, 0.0);
    p.handleInY = a.real (a.handleInY, 0.0);
    p.handleOutX = a.real (a.handleOutX, 0.0);
    p.handleOutY = a.real (a.handleOutY, 0.0);
    if (readBroken)
        p.broken = a.flag (a.brokenFlag);
    return p;
}

AutomationPoint readAutomationPoint (const XmlTextElement& e, double defaultValue)
{
    const PointAttributes a (e);
    AutomationPoint p;
    p.time = a.real (a.time, 0.0);
    p.value = a.real (a.value, defaultValue);
    p.handleInX = a.real (a.handleInX, 0.0);
    p.handleInY = a.real (a.handleInY, 0.0);
    p.handleOutX = a.real (a.handleOutX, 0.0);
    p.handleOutY = a.real (a.handleOutY, 0.0);
    p.broken = a.flag (a.brokenFlag);
    return p;
}
} // namespace glimmerkey::model::xml
