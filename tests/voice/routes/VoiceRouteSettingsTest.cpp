/*
 * Checks how voice routes are read from XML and written back. A VoiceRouteSettings works on the
 * engine settings it was built with: reading stores each route's switch, target and smoothing
 * there, where the tests look them up, while the slot and spacing lists are asked of the object
 * itself. Missing or unusable values must leave a route as it was.
 */
#include "voice/routes/VoiceRouteSettings.h"

#include <gtest/gtest.h>

using namespace glimmerkey::voice;

TEST (VoiceRouteSettings, ReadsOnlyWhatIsThereAndTheFirstOfEachName)
{
    VoiceEngineSettings engine;
    VoiceRouteSettings routes (engine);
    auto xml = juce::parseXML ("<VoiceRoutes><R n=\"jaw\" on=\"1\"/><R n=\"pitch\" on=\"2\" t=\"200\" s=\"0.5\"/>"
                               "<R n=\"pitch\" on=\"0\" t=\"5\"/><R n=\"growl\" on=\"yes\" t=\"-7\" s=\"nan\"/></VoiceRoutes>");
    routes.readVoiceRoutes (*xml);
    EXPECT_TRUE (engine.routeOn[routeJaw].load());
    EXPECT_EQ (engine.routeTarget[routeJaw].load(), 76); // unchanged
    EXPECT_TRUE (engine.routeOn[routePitch].load());     // "2" is on; the second "pitch" is ignored
    EXPECT_EQ (engine.routeTarget[routePitch].load(), 127); // a data byte stays a data byte
    EXPECT_FLOAT_EQ (engine.routeSmooth[routePitch].load(), 0.5f);
    EXPECT_FALSE (engine.routeOn[routeGrowl].load());    // "yes" reads as 0
    // The lowest target is -1, so -7 is raised to it, just as 200 is lowered to 127 above.
    EXPECT_EQ (engine.routeTarget[routeGrowl].load(), -1);
    // "nan" is not taken as a number, so the smoothing keeps its earlier value.
    EXPECT_FLOAT_EQ (engine.routeSmooth[routeGrowl].load(), 0.15f);
    EXPECT_TRUE (engine.routeOn[routeLoud].load());
    EXPECT_EQ (routes.routeSlots(), "");
}

TEST (VoiceRouteSettings, NumbersPastTheirRangeKeepTheRoutesValue)
{
    // A sketch's "s" of 1e9999999999 overflowed the library's reading of its exponent (undefined
    // behaviour); read through the checked reader it is an infinity, which is not taken.
    juce::MemoryBlock sketch;
    ASSERT_TRUE (juce::File (GK_TEST_DATA_DIR "/voice/sketch-voice-route-exponent.gk").loadFileAsData (sketch));
    // The XML starts after the first 8 bytes, so the pointer moves on by 8 and the length shrinks
    // by 8.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (sketch.getData()) + 8, (int) sketch.getSize() - 8);
    const auto root = juce::parseXML (text);
    ASSERT_NE (root, nullptr);
    VoiceEngineSettings engine;
    VoiceRouteSettings routes (engine);
    const float before = engine.routeSmooth[routeLoud].load();
    routes.readVoiceRoutes (*root->getChildByName ("VoiceRoutes"));
    EXPECT_EQ (engine.routeSmooth[routeLoud].load(), before);

    // A target past the int range is held there (and then to a data byte), not wrapped.
    routes.readVoiceRoutes (*juce::parseXML ("<VoiceRoutes><R n=\"jaw\" t=\"99999999999\"/><R n=\"mouth\" t=\"4294967296\"/></VoiceRoutes>"));
    EXPECT_EQ (engine.routeTarget[routeJaw].load(), 127);
    // This is the case that exposes wrapping: 4294967296 is 2^32 and would wrap to 0. The jaw
    // value would wrap to 1215752191, which also ends at 127.
    EXPECT_EQ (engine.routeTarget[routeOpen].load(), 127);
}

TEST (VoiceRouteSettings, SaveAndLoadReproduceEveryRouteAndBothLists)
{
    VoiceEngineSettings a, b;
    VoiceRouteSettings from (a), to (b);
    for (int k = 0; k < routeCount; ++k)
    {
        // Neighbouring routes get different values, so a swapped or shifted route shows up: route
        // 2 is on with 22 and 0.1, route 3 is off with -1 and 0.15.
        a.routeOn[(size_t) k].store (k % 2 == 0);
        a.routeTarget[(size_t) k].store (k == 3 ? -1 : 20 + k);
        a.routeSmooth[(size_t) k].store (0.05f * (float) k);
    }
    from.setRouteSlots ("3,1,4");
    from.setRouteSpacing ("1,2,3,4,5,6,7,8,9,10,11");
    const auto xml = from.writeVoiceRoutes();
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("n"), "loud");
    EXPECT_EQ (xml->getChildElement (10)->getStringAttribute ("n"), "punch");
    // Going through text and a fresh parse also tests number formatting, which handing over the
    // element itself would skip.
    to.readVoiceRoutes (*juce::parseXML (xml->toString()));
    for (int k = 0; k < routeCount; ++k)
    {
        SCOPED_TRACE (VoiceRouteSettings::routeName (k));
        EXPECT_EQ (b.routeOn[(size_t) k].load(), a.routeOn[(size_t) k].load());
        EXPECT_EQ (b.routeTarget[(size_t) k].load(), a.routeTarget[(size_t) k].load());
        EXPECT_FLOAT_EQ (b.routeSmooth[(size_t) k].load(), a.routeSmooth[(size_t) k].load());
    }
    EXPECT_EQ (to.routeSlots(), "3,1,4");
    EXPECT_EQ (to.routeSpacing(), "1,2,3,4,5,6,7,8,9,10,11");
}
