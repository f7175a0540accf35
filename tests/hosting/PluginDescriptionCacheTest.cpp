#include "HostingSandbox.h"

#include "hosting/PluginDescriptionCache.h"

using namespace glimmerkey;
using hosting::PluginDescriptionCache;

namespace
{
/** A bundle whose module file the test can change: the cache never opens it. */
juce::String makeBundle (const juce::File& folder, const juce::String& name, const juce::String& moduleText)
{
    const auto bundle = folder.getChildFile (name + ".vst3");
    const auto module = PluginDescriptionCache::binaryOf (bundle.getFullPathName());
    if (! bundle.isDirectory())
        bundle.createDirectory();
    EXPECT_TRUE (module.getParentDirectory().createDirectory().wasOk());
    EXPECT_TRUE (module.replaceWithText (moduleText));
    EXPECT_EQ (PluginDescriptionCache::binaryOf (bundle.getFullPathName()), module);
    return bundle.getFullPathName();
}

juce::PluginDescription describe (const juce::String& name, const juce::String& file)
{
    juce::PluginDescription d;
    d.name = name;
    d.pluginFormatName = "VST3";
    d.manufacturerName = "Maker";
    d.fileOrIdentifier = file;
    d.uniqueId = 1234;
    d.isInstrument = true;
    d.numOutputChannels = 6;
    return d;
}
} // namespace

TEST (PluginDescriptionCache, AnEntryServesItsPathUntilTheModuleChanges)
{
    test::HostingSandbox sandbox;
    const auto path = makeBundle (sandbox.scanFolder, "Synth", "module v1");
    PluginDescriptionCache::write (path, describe ("Synth", path));
    const auto entry = PluginDescriptionCache::fileFor (path);
    EXPECT_EQ (entry.getFileName(), juce::String (path.hashCode64()) + ".xml");
    const auto xml = juce::parseXML (entry);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("_cachedFileSize"), 9);
    EXPECT_EQ (xml->getStringAttribute ("_cachedFilePath"), path);

    const auto hit = PluginDescriptionCache::read (path);
    ASSERT_TRUE (hit.has_value());
    EXPECT_TRUE (hit->isDuplicateOf (describe ("Synth", path)));
    EXPECT_EQ (hit->numOutputChannels, 6);

    // A rebuild of the same size but a newer time, then one of another size: both are misses,
    // and the stale entry goes.
    PluginDescriptionCache::binaryOf (path).setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::hours (1));
    EXPECT_FALSE (PluginDescriptionCache::read (path).has_value());
    EXPECT_FALSE (entry.exists());
    PluginDescriptionCache::write (path, describe ("Synth", path));
    makeBundle (sandbox.scanFolder, "Synth", "module version 2");
    EXPECT_FALSE (PluginDescriptionCache::read (path).has_value());
    EXPECT_FALSE (entry.exists());
}

TEST (PluginDescriptionCache, EntriesOfOtherPathsAndBrokenEntriesAreMisses)
{
    test::HostingSandbox sandbox;
    const auto path = makeBundle (sandbox.scanFolder, "Synth", "module");
    const auto entry = PluginDescriptionCache::fileFor (path);

    // Another path with the same hash wrote the entry: kept for it, not used for this one.
    PluginDescriptionCache::write (path, describe ("Synth", path));
    auto xml = juce::parseXML (entry);
    xml->setAttribute ("_cachedFilePath", "/elsewhere/Synth.vst3");
    entry.replaceWithText (xml->toString());
    EXPECT_FALSE (PluginDescriptionCache::read (path).has_value());
    EXPECT_TRUE (entry.exists());

    // Whatever file an entry names, the path asked for is the one a load opens.
    PluginDescriptionCache::write (path, describe ("Synth", "/elsewhere/Other.vst3"));
    EXPECT_EQ (PluginDescriptionCache::read (path)->fileOrIdentifier, path);

    // This path's own entry with a size no module has, then documents no entry is.
    PluginDescriptionCache::write (path, describe ("Synth", path));
    xml = juce::parseXML (entry);
    xml->setAttribute ("_cachedFileSize", "99999999999999999999");
    const auto deep = juce::String::repeatedString ("<a>", 30000) + juce::String::repeatedString ("</a>", 30000);
    for (const auto& broken : { xml->toString(), juce::String ("not xml at all"), juce::String ("<PLUGIN/>"),
                                juce::String ("<a><b><c/></b></a>"), deep })
    {
        SCOPED_TRACE (broken.substring (0, 80));
        entry.replaceWithText (broken);
        EXPECT_FALSE (PluginDescriptionCache::read (path).has_value());
    }
    // Cut off inside a character: the bytes end on a UTF-8 lead byte.
    const char cut[] = "<PLUGIN name=\"\xc3";
    entry.replaceWithData (cut, sizeof (cut) - 1);
    EXPECT_FALSE (PluginDescriptionCache::read (path).has_value());
}

TEST (PluginDescriptionCache, AModuleOfFiveGigabytesIsComparedByItsLow32Bits)
{
    test::HostingSandbox sandbox;
    const auto path = makeBundle (sandbox.scanFolder, "Huge", "");
    {
        juce::FileOutputStream out (PluginDescriptionCache::binaryOf (path));
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition (5000000000LL - 1)); // sparse: no disk space used
        out.writeByte (1);
    }
    PluginDescriptionCache::write (path, describe ("Huge", path));
    EXPECT_EQ (juce::parseXML (PluginDescriptionCache::fileFor (path))->getStringAttribute ("_cachedFileSize"), "705032704");
    EXPECT_TRUE (PluginDescriptionCache::read (path).has_value());
}
