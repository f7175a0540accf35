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
        if (e.getTagName().equalsIgnoreCase (juce::StringRef (*tag)))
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
        const int count = e.getNumAttributes();
        for (int i = 0; i < count; ++i)
        {
            const auto* name = e.getAttributeName (i).getCharPointer().getAddress();
            for (int k = 0; k < pointReading::count; ++k)
            {
                if (pointReading::names[k]->id.getCharPointer().getAddress() == name)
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

    const juce::String* values[pointReading::count] = {};
};
} // namespace

PitchPoint readPitchShapedPoint (const juce::XmlElement& e, bool readBroken)
{
    return pointReading::pitchShaped (PointAttributes (e), readBroken);
}

AutomationPoint readAutomationPoint (const juce::XmlElement& e, double defaultValue)
{
    return pointReading::automation (PointAttributes (e), defaultValue);
}
} // namespace glimmerkey::model::xml
