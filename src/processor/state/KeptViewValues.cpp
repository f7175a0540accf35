/*
 * Turns the window's values into XML or comparable text, and merges such XML into a saved root,
 * walking the schema by index each time. Writer and merger share the "Unset" child: a key found
 * neither as an attribute nor in that list leaves the root's value as it was.
 */
#include "processor/state/KeptViewValues.h"

#include "processor/state/ViewStateSchema.h"

namespace glimmerkey::processor::state
{
namespace
{
constexpr const char* keptViewUnsetTag = "Unset";
} // namespace

std::unique_ptr<juce::XmlElement> writeViewDocument (const ViewStateValues& values, const juce::String& tag)
{
    auto document = std::make_unique<juce::XmlElement> (tag);
    juce::StringArray unset;
    const auto& schema = ViewStateSchema::instance();
    for (int i = 0; i < schema.size(); ++i)
    {
        if (values.isWritten (i))
            values.writeKey (i, *document);
        else
            unset.add (schema.declaration (i).name);
    }
    // The merger splits this list on spaces, so a declared name must not contain one.
    if (! unset.isEmpty())
        document->createNewChildElement (keptViewUnsetTag)->setAttribute ("names", unset.joinIntoString (" "));
    return document;
}

juce::String viewValuesText (const ViewStateValues& values)
{
    // Scratch element: going through writeKey gives the text the same value formatting as a saved
    // document.
    juce::XmlElement written ("v");
    const auto& schema = ViewStateSchema::instance();
    for (int i = 0; i < schema.size(); ++i)
        if (values.isWritten (i))
            values.writeKey (i, written);
    juce::String text;
    for (int i = 0; i < written.getNumAttributes(); ++i)
        text << written.getAttributeName (i) << '=' << written.getAttributeValue (i) << '\n';
    return text;
}

void layViewOver (juce::XmlElement& root, const juce::XmlElement& view)
{
    const auto& schema = ViewStateSchema::instance();
    juce::StringArray unset;
    if (const auto* names = view.getChildByName (keptViewUnsetTag))
        unset.addTokens (names->getStringAttribute ("names"), " ", "");
    for (int i = 0; i < schema.size(); ++i)
    {
        const auto name = schema.declaration (i).name;
        // An attribute wins when the same name is also listed as unset.
        if (view.hasAttribute (name))
            root.setAttribute (name, view.getStringAttribute (name));
        else if (unset.contains (name))
            root.removeAttribute (name);
    }
}
} // namespace glimmerkey::processor::state
