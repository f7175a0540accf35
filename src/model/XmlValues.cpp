#include "model/XmlValues.h"

#include "model/XmlNumberText.h"

namespace glimmerkey::model::xml
{
int findTag (const juce::XmlElement& e, std::initializer_list<const XmlName*> tags) noexcept
{
    const auto* tagText = e.getTagName().getCharPointer().getAddress();
    int index = 0;
    for (const auto* tag : tags)
    {
        if (tag->id.getCharPointer().getAddress() == tagText)
            return index;
        ++index;
    }
    index = 0;
    for (const auto* tag : tags)
    {
        if (e.hasTagName (*tag))
            return index;
        ++index;
    }
    return -1;
}

double readReal (const juce::XmlElement& e, juce::StringRef name, double fallback)
{
    const auto& text = e.getStringAttribute (name);
    if (text.isEmpty() && ! e.hasAttribute (name))
        return fallback;
    const double v = readNumberText (text);
    return std::isfinite (v) ? v : fallback;
}

namespace
{
/** The attribute texts of a point element, found in one walk over its attributes. Attribute
    names are pooled identifiers, so comparing their text pointers is exact. As with a look-up
    by name, the first of repeated attributes counts. */
struct PointAttributes
{
    explicit PointAttributes (const juce::XmlElement& e)
    {
        using namespace pointNames;
        const XmlName* const names[] = { &t, &p, &v, &hix, &hiy, &hox, &hoy, &broken };
        const int count = e.getNumAttributes();
        for (int i = 0; i < count; ++i)
        {
            const auto* name = e.getAttributeName (i).getCharPointer().getAddress();
            for (size_t k = 0; k < std::size (names); ++k)
            {
                if (names[k]->id.getCharPointer().getAddress() == name)
                {
                    if (values[k] == nullptr)
                        values[k] = &e.getAttributeValue (i);
                    break;
                }
            }
        }
    }

    double real (int index, double fallback) const
    {
        if (values[index] == nullptr)
            return fallback;
        const double v = readNumberText (*values[index]);
        return std::isfinite (v) ? v : fallback;
    }

    /** As XmlElement::getBoolAttribute: true when the text starts, after white space, with 1, t, y, T or Y. */
    bool flag (int index) const
    {
        if (values[index] == nullptr)
            return false;
        const auto c = *values[index]->getCharPointer().findEndOfWhitespace();
        return c == '1' || c == 't' || c == 'y' || c == 'T' || c == 'Y';
    }

    enum { time, pitch, value, handleInX, handleInY, handleOutX, handleOutY, brokenFlag };
    const juce::String* values[8] = {};
};
} // namespace

PitchPoint readPitchShapedPoint (const juce::XmlElement& e, bool readBroken)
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

AutomationPoint readAutomationPoint (const juce::XmlElement& e, double defaultValue)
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
