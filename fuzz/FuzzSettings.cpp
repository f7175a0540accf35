// settings.json as Preferences::load reads it: every key, the shortcuts and their modifiers.
#include "support/FuzzJuce.h"

#include "platform/OutsideJson.h"
#include "prefs/SettingsKeys.h"
#include "prefs/SettingsValues.h"
#include "prefs/ShortcutRegistry.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    glimmerkey::fuzz::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace glimmerkey;
    juce::var root;
    // Input that does not parse stops here, so the steps below run only on a root the parser
    // accepted.
    if (platform::OutsideJson::parse (fuzz::textOf (data, size), root).failed())
        return 0;
    prefs::SettingsValues values;
    prefs::SettingsKeys::read (values, root);
    prefs::SettingsKeys::write (values);
    // A root such as [1, 2] parses but has no dynamic object: the settings are still read from it,
    // while the registry is left alone.
    if (auto* object = root.getDynamicObject())
    {
        auto& registry = prefs::ShortcutRegistry::instance();
        // An absent key comes through as a void var, so both loaders also run on missing values.
        registry.loadBindings (object->getProperty ("shortcuts"));
        registry.loadModifiers (object->getProperty ("modifiers"));
    }
    return 0;
}
