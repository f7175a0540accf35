/*
 * Converts the saved designs, video markers, expression gradients and per-key settings to XML
 * elements and back. Each writer returns a new tree owned by the caller, and the matching reader
 * must use the same attribute names. Readers go through the children in document order without
 * checking their tags, and an absent attribute falls back to a default.
 */
#include "processor/state/SketchListsXml.h"

#include "processor/state/SavedRootAttributesValues.h"

namespace glimmerkey::processor::state
{
namespace
{
// Colours are held as signed 32-bit values but read as unsigned, so the fallback is cast on the
// way in and the result turned back. The default 0xff22c55e, for example, is written as -14498466.
std::int32_t colourAttribute (const juce::XmlElement& e, const char* name, std::int32_t fallback)
{
    return values::colourAsSignedInt (values::readColour (e, name, (juce::uint32) fallback));
}
} // namespace

std::unique_ptr<juce::XmlElement> writeSavedDesigns (const std::vector<SavedDesign>& designs)
{
    auto e = std::make_unique<juce::XmlElement> ("SavedDesigns");
    for (const auto& d : designs)
    {
        auto* c = e->createNewChildElement ("Design");
        c->setAttribute ("name", d.name);
        c->setAttribute ("colA", (int) d.colourA);
        c->setAttribute ("colB", (int) d.colourB);
        c->setAttribute ("grad", d.gradient ? 1 : 0);
    }
    return e;
}

std::vector<SavedDesign> readSavedDesigns (const juce::XmlElement& element)
{
    std::vector<SavedDesign> designs;
    for (auto* c : element.getChildIterator())
    {
        // Reading stops at the cap, so of 5000 children the first 4096 are kept and the rest
        // ignored.
        if ((int) designs.size() >= maxListEntries)
            break;
        SavedDesign d;
        // The fresh design's own values serve as fallbacks, so an absent name gives "Design",
        // whereas a name that is present but empty stays empty.
        d.name = c->getStringAttribute ("name", d.name);
        d.colourA = colourAttribute (*c, "colA", d.colourA);
        d.colourB = colourAttribute (*c, "colB", d.colourB);
        d.gradient = c->getBoolAttribute ("grad");
        designs.push_back (std::move (d));
    }
    return designs;
}

std::unique_ptr<juce::XmlElement> writeVideoMarkers (const std::vector<VideoMarker>& markers)
{
    auto e = std::make_unique<juce::XmlElement> ("videoMarkers");
    for (const auto& m : markers)
    {
        auto* c = e->createNewChildElement ("m");
        c->setAttribute ("t", m.time);
        c->setAttribute ("label", m.label);
    }
    return e;
}

std::vector<VideoMarker> readVideoMarkers (const juce::XmlElement& element)
{
    std::vector<VideoMarker> markers;
    for (auto* c : element.getChildIterator())
    {
        if ((int) markers.size() >= maxListEntries)
            break;
        // Markers keep their document order and are not sorted by time; a negative time is not
        // clamped.
        markers.push_back ({ values::readDouble (*c, "t", 0.0), c->getStringAttribute ("label") });
    }
    return markers;
}

std::unique_ptr<juce::XmlElement> writeSavedExpressionGradients (const std::vector<SavedExpressionGradient>& gradients)
{
    auto e = std::make_unique<juce::XmlElement> ("SavedExprGrads");
    for (const auto& g : gradients)
    {
        auto* c = e->createNewChildElement ("ExprGrad");
        c->setAttribute ("name", g.name);
        for (const auto& stop : g.stops)
        {
            auto* s = c->createNewChildElement ("S");
            s->setAttribute ("p", (double) stop.position);
            s->setAttribute ("c", (int) stop.colour);
        }
    }
    return e;
}

std::vector<SavedExpressionGradient> readSavedExpressionGradients (const juce::XmlElement& element)
{
    std::vector<SavedExpressionGradient> gradients;
    for (auto* c : element.getChildIterator())
    {
        if ((int) gradients.size() >= maxListEntries)
            break;
        SavedExpressionGradient g;
        g.name = c->getStringAttribute ("name", g.name);
        for (auto* s : c->getChildIterator())
        {
            // The cap applies to each gradient's stops separately; leaving this loop still keeps
            // the gradient with the stops read so far.
            if ((int) g.stops.size() >= maxListEntries)
                break;
            // The fallback -1 is 0xffffffff. Positions are neither sorted nor limited to a range
            // here.
            g.stops.push_back ({ values::readFloat (*s, "p", 0.0f), colourAttribute (*s, "c", -1) });
        }
        gradients.push_back (std::move (g));
    }
    return gradients;
}

std::unique_ptr<juce::XmlElement> writeCustomNoteSettings (const CustomNoteSettings& settings)
{
    auto e = std::make_unique<juce::XmlElement> ("CustomNoteSettings");
    for (const auto& [key, setting] : settings) // std::map: ascending keys
    {
        // An element is written even for a setting with no name and no colour, so its key survives
        // a round trip.
        auto* c = e->createNewChildElement ("CNS");
        c->setAttribute ("nn", key);
        if (setting.name.isNotEmpty())
            c->setAttribute ("name", setting.name);
        // A colour held while ownColour is false is not saved and reads back as the default.
        if (setting.ownColour)
        {
            // Despite its name, autoCol set to 1 means that the key has its own colour; the reader
            // fills ownColour from it.
            c->setAttribute ("autoCol", 1);
            c->setAttribute ("col", (int) setting.colour);
        }
    }
    return e;
}

CustomNoteSettings readCustomNoteSettings (const juce::XmlElement& element)
{
    CustomNoteSettings settings;
    for (auto* c : element.getChildIterator())
    {
        // An absent "nn" becomes -1 and is skipped by the range check, which also limits the map
        // to 128 keys, so no entry cap is needed.
        const int key = values::readInt (*c, "nn", -1);
        if (key < 0 || key > 127)
            continue;
        CustomNoteSetting s;
        s.name = c->getStringAttribute ("name");
        s.ownColour = c->getBoolAttribute ("autoCol");
        // The inner call runs first and supplies the fallback: "col" wins, then "colA", then the
        // default colour.
        s.colour = colourAttribute (*c, "col", colourAttribute (*c, "colA", s.colour));
        // When two children carry the same key, the later one replaces the earlier.
        settings[key] = std::move (s);
    }
    return settings;
}
} // namespace glimmerkey::processor::state
