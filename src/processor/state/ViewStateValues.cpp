/*
 * Holds window values by their schema index and moves them to and from root attributes. Storage
 * grows only when a slot is asked for; an index beyond it reads its start value from the schema.
 * The loops over declared keys begin after the built-in ones, which are read and written one by
 * one through readKey and writeKey.
 */
#include "processor/state/ViewStateValues.h"

#include "processor/state/SavedRootAttributesValues.h"

namespace glimmerkey::processor::state
{
namespace
{
ViewValue startValue (const ViewKeyDeclaration& declaration, bool readerDefault)
{
    return readerDefault ? declaration.readerDefault : declaration.initialValue;
}
} // namespace

// Stores no values, only the flag that makes startValue choose the reader's default over the
// initial value.
ViewStateValues ViewStateValues::readerDefaults()
{
    ViewStateValues v;
    v.atReaderDefaults = true;
    return v;
}

ViewValue ViewStateValues::value (int index) const
{
    if (index >= 0 && index < (int) values.size())
        return values[(size_t) index];
    return startValue (ViewStateSchema::instance().declaration (index), atReaderDefaults);
}

ViewValue& ViewStateValues::slotFor (int index)
{
    auto& schema = ViewStateSchema::instance();
    jassert (index >= 0 && index < schema.size());
    // Fills every place up to the index, so that position and schema index stay equal: with 3
    // values stored, asking for index 5 adds 3, 4 and 5.
    while ((int) values.size() <= index)
        values.push_back (startValue (schema.declaration ((int) values.size()), atReaderDefaults));
    return values[(size_t) index];
}

void ViewStateValues::readKey (int index, const juce::XmlElement& root)
{
    const auto declaration = ViewStateSchema::instance().declaration (index);
    auto& slot = slotFor (index);
    // The declared default fixes the type that is read and stored. Integers are limited after
    // reading, so with a maximum of 10 a saved 25 becomes 10.
    std::visit (
        [&] (const auto& fallback)
        {
            using T = std::decay_t<decltype (fallback)>;
            auto read = values::read<T> (root, declaration.name, fallback);
            if constexpr (std::is_same_v<T, int>)
                read = juce::jlimit (declaration.minimum, declaration.maximum, read);
            slot = ViewValue (std::in_place_type<T>, std::move (read));
        },
        declaration.readerDefault);
    // Raised for each key read, even when the value stays the same.
    ++changes;
}

bool ViewStateValues::isWritten (int index) const
{
    const auto declaration = ViewStateSchema::instance().declaration (index);
    const auto v = value (index);
    if (declaration.writtenWhenNonNegative)
        if (const auto* number = std::get_if<int> (&v); number != nullptr && *number < 0)
            return false;
    // The value depends on another key's text: when that is empty, or the key holds no text, this
    // one is left out.
    if (declaration.writtenWithKey >= 0)
        if (const auto guard = value (declaration.writtenWithKey); std::get_if<juce::String> (&guard) == nullptr
                                                                   || std::get<juce::String> (guard).isEmpty())
            return false;
    return true;
}

void ViewStateValues::writeKey (int index, juce::XmlElement& root) const
{
    const juce::Identifier name (ViewStateSchema::instance().declaration (index).name);
    std::visit ([&] (const auto& v) { values::write (root, name, v); }, value (index));
}

void ViewStateValues::readDeclaredKeys (const juce::XmlElement& root)
{
    auto& schema = ViewStateSchema::instance();
    for (int i = schema.builtInCount(); i < schema.size(); ++i)
        readKey (i, root);
}

void ViewStateValues::writeDeclaredKeys (juce::XmlElement& root) const
{
    auto& schema = ViewStateSchema::instance();
    for (int i = schema.builtInCount(); i < schema.size(); ++i)
    {
        const auto name = schema.declaration (i).name;
        // This check sees the processor's names only if its attributes were written to the root
        // before this call.
        if (root.hasAttribute (name))
        {
            jassertfalse; // a window key must not take a name the processor already saves
            continue;
        }
        if (isWritten (i))
            writeKey (i, root);
    }
}
} // namespace glimmerkey::processor::state
