#pragma once

#include "../HostingSandbox.h"
#include "prefs/Preferences.h"

#include "hosting/scanner/PluginScanner.h"

namespace glimmerkey::test
{
/** A user's data folder and scan folders under a temporary root, no guide address (nothing leaves
    the machine), no shared quick result from an earlier test. */
struct ScannerSandbox : HostingSandbox
{
    ScannerSandbox()
    {
        prefs::Preferences::instance().synthGuideAddress.clear();
        hosting::PluginScanner::resetSharedQuickResultForTesting();
    }

    ~ScannerSandbox() { hosting::PluginScanner::resetSharedQuickResultForTesting(); }

    /** A bundle folder as installers leave it (a binary inside unless `withBinary` is false). */
    juce::File bundle (const juce::String& relativePath, bool withBinary = true)
    {
        const auto folder = root.get().getChildFile (relativePath);
        folder.createDirectory();
        if (withBinary)
            folder.getChildFile ("Contents/x86_64-linux/" + folder.getFileNameWithoutExtension() + ".so").create();
        return folder;
    }

    juce::File folder (const juce::String& relativePath)
    {
        const auto f = root.get().getChildFile (relativePath);
        f.createDirectory();
        return f;
    }

    /** A scanner over the given folders under the root. */
    std::unique_ptr<hosting::PluginScanner> scanner (juce::StringArray folders = { "vst3" })
    {
        const auto base = root.get();
        return std::make_unique<hosting::PluginScanner> (glimmerkey::prefs::Preferences::instance(), [base, folders] {
            juce::Array<juce::File> list;
            for (const auto& f : folders)
                list.add (base.getChildFile (f));
            return list;
        });
    }

    static hosting::PluginEntryList list (std::vector<hosting::PluginEntry> entries)
    {
        hosting::PluginEntryList out;
        for (auto& e : entries)
            out.add (e);
        return out;
    }

    static juce::StringArray names (const hosting::PluginEntryList& entries)
    {
        juce::StringArray out;
        for (const auto& e : entries)
            out.add (e.name);
        return out;
    }
};
} // namespace glimmerkey::test
