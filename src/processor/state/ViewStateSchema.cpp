/*
 * Keeps the process-wide list of saved window values, where a key's index is its handle. The
 * constructor puts the built-in keys first and add() appends the declared ones behind them.
 * Indexes stay valid because keys are never reordered, and only the reset for tests removes any.
 */
#include "processor/state/ViewStateSchema.h"

#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/SavedRootAttributes.h"

namespace glimmerkey::processor::state
{
ViewStateSchema& ViewStateSchema::instance()
{
    static ViewStateSchema schema;
    return schema;
}

ViewStateSchema::ViewStateSchema()
{
    for (auto& declaration : builtInViewKeyDeclarations())
        keys.push_back (std::move (declaration));
    numBuiltIn = (int) keys.size();
}

int ViewStateSchema::find (const juce::String& name) const
{
    const std::lock_guard<std::mutex> guard (lock);
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].name == name)
            return (int) i;
    return -1;
}

int ViewStateSchema::size() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return (int) keys.size();
}

ViewKeyDeclaration ViewStateSchema::declaration (int index) const
{
    const std::lock_guard<std::mutex> guard (lock);
    jassert (index >= 0 && index < (int) keys.size());
    return keys[(size_t) index];
}

int ViewStateSchema::add (ViewKeyDeclaration declaration)
{
    if (! juce::XmlElement::isValidXmlName (declaration.name) || isProcessorRootAttributeName (declaration.name))
    {
        jassertfalse; // a saved value needs a name an attribute can carry, and one of its own
        return -1;
    }

    const std::lock_guard<std::mutex> guard (lock);
    // Searches here instead of through find(), which would lock the same non-recursive mutex
    // again.
    for (size_t i = 0; i < keys.size(); ++i)
    {
        if (keys[i].name != declaration.name)
            continue;
        // Declaring again is harmless (a second window, a test); another kind under the same name is a mistake.
        const bool sameKind = keys[i].readerDefault.index() == declaration.readerDefault.index();
        // Kinds compare by their place in ViewValue, so int and double differ. For the same kind
        // the first declaration stays: declaring an int with default 3, then with 5, returns the
        // same index and keeps 3.
        jassert (sameKind);
        return sameKind ? (int) i : -1;
    }
    keys.push_back (std::move (declaration));
    return (int) keys.size() - 1;
}

void ViewStateSchema::forgetDeclaredKeysForTesting()
{
    const std::lock_guard<std::mutex> guard (lock);
    // Indexes handed out for declared keys name nothing after this, until new declarations take
    // them over.
    keys.resize ((size_t) numBuiltIn);
}
} // namespace glimmerkey::processor::state
