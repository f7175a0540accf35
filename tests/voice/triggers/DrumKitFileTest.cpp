// Drum kits on disk: the written form, a round trip with take audio at another sample rate, and
// what the reader does with damaged, hostile or foreign kits.
#include "voice/triggers/DrumKitFile.h"

#include "platform/AppFolders.h"
#include "support/TempFolder.h"
#include "support/WaitingPipe.h"
#include "voice/triggers/TriggerSample.h"

#include <gtest/gtest.h>

using namespace glimmerkey::voice;

namespace
{
VoiceTrigger taughtPad (int takes)
{
    VoiceTrigger pad;
    pad.name = "Snare";
    pad.note = 38;
    pad.type = triggerSnare;
    pad.guardMs = 40.0f;
    pad.simLo = 0.625f;
    pad.takeCount = takes;
    pad.templateCount = takes;
    for (int i = 0; i < takes; ++i)
    {
        pad.takeDb[(size_t) i] = -12.5f - i;
        pad.takeDbE[(size_t) i] = -15.25f - i;
        pad.takeBrightness[(size_t) i] = 0.5f;
        pad.bank[(size_t) i][(size_t) i] = 0.75f;
    }
    pad.templ[2] = 0.125f;
    // Take 0 holds 0.1 s of a 1 kHz tone at 48 kHz; take 1 has no audio.
    pad.takeAudio[0].setSize (1, 4800);
    for (int s = 0; s < 4800; ++s)
        pad.takeAudio[0].setSample (0, s, 0.5f * (float) std::sin (2.0 * M_PI * 1000.0 * s / 48000.0));
    pad.takeHasAudio[0] = true;
    return pad;
}

juce::String kitWith (const juce::String& padElements) { return "<?xml version=\"1.0\"?><GKKit>" + padElements + "</GKKit>"; }
} // namespace

TEST (DrumKitFile, TheWrittenFormAndARoundTripAtAnotherRate)
{
    const auto text = DrumKitFile::toText ({ taughtPad (3) }, 48000.0);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (text.contains ("\r\n"));
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    auto* trig = xml->getChildByName ("Trig");
    ASSERT_NE (trig, nullptr);
    EXPECT_EQ (trig->getStringAttribute ("takeDb"), "-12.50,-13.50,-14.50,");
    EXPECT_EQ (trig->getStringAttribute ("takeBr"), "0.500,0.500,0.500,");
    EXPECT_EQ (trig->getStringAttribute ("guardMs"), "40.0");
    EXPECT_EQ (trig->getStringAttribute ("simLo"), "0.625");
    EXPECT_TRUE (trig->hasAttribute ("bank2"));
    EXPECT_FALSE (trig->hasAttribute ("bank3"));
    EXPECT_TRUE (trig->hasAttribute ("aud0"));
    EXPECT_FALSE (trig->hasAttribute ("aud1"));
    EXPECT_TRUE (trig->getStringAttribute ("aud0").startsWith ("4410.")); // 2205 values at 22050 Hz

    const auto read = DrumKitFile::parse (text, 44100.0);
    ASSERT_TRUE (read.ok);
    ASSERT_EQ (read.pads.size(), 1u);
    const auto& pad = read.pads[0];
    EXPECT_EQ (pad.name, "Snare");
    EXPECT_EQ (pad.note, 38);
    EXPECT_EQ (pad.type, triggerSnare);
    EXPECT_EQ (pad.takeCount, 3);
    EXPECT_FLOAT_EQ (pad.takeDbE[2], -17.25f);
    EXPECT_FLOAT_EQ (pad.bank[1][1], 0.75f);
    EXPECT_FLOAT_EQ (pad.templ[2], 0.125f);
    EXPECT_FLOAT_EQ (pad.simLo, 0.625f);
    ASSERT_TRUE (pad.takeHasAudio[0]);
    EXPECT_FALSE (pad.takeHasAudio[1]);
    // 0.1 s again, now at 44.1 kHz, with the tone still at 1 kHz (a peak of 0.5).
    EXPECT_EQ (pad.takeAudio[0].getNumSamples(), 4410);
    EXPECT_NEAR (pad.takeAudio[0].getMagnitude (0, 0, 4410), 0.5f, 0.01f);
    EXPECT_NEAR (pad.takeAudio[0].getSample (0, 11), 0.5f * std::sin (2.0 * M_PI * 1000.0 * 11 / 44100.0), 0.02);
}

TEST (DrumKitFile, TheReaderClampsCountsAndSurvivesDamagedKits)
{
    struct Case
    {
        const char* name;
        juce::String kit;
        int pads, takes;
        bool ok;
    };
    juce::String nine;
    for (int i = 0; i < 9; ++i)
        nine << "<Trig name=\"p" << i << "\"/>";
    const Case cases[] = {
        { "20 takes keep 12", kitWith ("<Trig takeCount=\"20\"/>"), 1, 12, true },
        { "negative takes keep none", kitWith ("<Trig takeCount=\"-1\"/>"), 1, 0, true },
        { "another tool's tag", kitWith ("<Trigger name=\"Hat\" takeCount=\"2\" takeDb=\"-3,-4\"/>"), 1, 2, true },
        { "no pads: the default Kick", kitWith (""), 1, 0, true },
        { "nine pads keep eight", kitWith (nine), 8, 0, true },
        { "another root", "<VoiceProfile/>", 0, 0, false },
        { "not XML", "RIFF....WAVE", 0, 0, false },
    };
    for (const auto& c : cases)
    {
        const auto r = DrumKitFile::parse (c.kit, 48000.0);
        EXPECT_EQ (r.ok, c.ok) << c.name;
        EXPECT_EQ ((int) r.pads.size(), c.pads) << c.name;
        if (! r.pads.empty())
        {
            EXPECT_EQ (r.pads[0].takeCount, c.takes) << c.name;
        }
    }
    EXPECT_EQ (DrumKitFile::parse (kitWith (""), 48000.0).pads[0].name, "Kick");
    const auto other = DrumKitFile::parse (kitWith ("<Trigger name=\"Hat\" takeCount=\"2\" takeDb=\"-3,x\"/>"), 48000.0);
    EXPECT_FLOAT_EQ (other.pads[0].takeDb[0], -3.0f);
    EXPECT_FLOAT_EQ (other.pads[0].takeDb[1], 0.0f);

    // Out-of-range and non-finite values are brought back into range.
    const auto wild = DrumKitFile::parse (kitWith ("<Trig note=\"300\" type=\"9\" guardMs=\"nan\" simLo=\"7\" takeCount=\"1\" takeBr=\"inf,\"/>"), 48000.0);
    EXPECT_EQ (wild.pads[0].note, 127);
    EXPECT_EQ (wild.pads[0].type, triggerReject);
    EXPECT_FLOAT_EQ (wild.pads[0].guardMs, 30.0f);
    EXPECT_FLOAT_EQ (wild.pads[0].simLo, 1.0f);
    EXPECT_TRUE (std::isfinite (wild.pads[0].takeBrightness[0]));
}

TEST (DrumKitFile, DamagedTakeAudioLeavesTheTakeWithoutAudio)
{
    juce::AudioBuffer<float> take (1, 10);
    // Sizes the decoder would trust: gigabytes, a wrapped negative, more than the text holds.
    for (const char* text : { "4000000000.AAAA", "-1.AAAA", "100000.AAAA", "", ".", "12", "4.!!!!", "1.AA" })
    {
        take.setSize (1, 10);
        EXPECT_FALSE (decodeTakeAudio (text, take, 48000.0)) << text;
        EXPECT_EQ (take.getNumSamples(), 0) << text;
    }
    juce::AudioBuffer<float> sound (1, 2205);
    sound.clear();
    EXPECT_TRUE (decodeTakeAudio (encodeTakeAudio (sound, 22050.0), take, 7999.0));
    EXPECT_FALSE (decodeTakeAudio (encodeTakeAudio (sound, 22050.0), take, 0.5));
    juce::AudioBuffer<float> empty;
    EXPECT_EQ (encodeTakeAudio (empty, 48000.0), "");
}

TEST (DrumKitFile, SavesAreAtomicFactoryKitsStayAndTheLabelNamesTheKit)
{
    glimmerkey::test::TempFolder root;
    glimmerkey::platform::AppFolders::overrideRootForTesting (root.get());
    const auto folder = DrumKitFile::kitsFolder();
    EXPECT_TRUE (folder.getFullPathName().endsWith ("Voice Profiles/Kits"));
    folder.createDirectory();
    const auto kit = folder.getChildFile ("Mine.gkkit");
    ASSERT_TRUE (DrumKitFile::write (kit, { taughtPad (2) }, 48000.0));
    EXPECT_EQ (DrumKitFile::kitNameLabel (kit.getFullPathName()), "Mine");
    EXPECT_EQ (DrumKitFile::kitNameLabel (folder.getChildFile ("Gone.gkkit").getFullPathName()), "Unsaved kit");
    EXPECT_EQ (DrumKitFile::kitNameLabel ({}), "Unsaved kit");
    const auto back = DrumKitFile::read (kit, 48000.0);
    ASSERT_TRUE (back.ok);
    EXPECT_EQ (back.pads[0].takeCount, 2);

    const auto factory = folder.getChildFile ("Starter.gkkit");
    ASSERT_TRUE (factory.replaceWithText ("<?xml version=\"1.0\"?>\r\n<GKKit factory=\"1\"><Trig name=\"Kick\"/></GKKit>"));
    EXPECT_TRUE (DrumKitFile::isFactoryKit (factory));
    EXPECT_FALSE (DrumKitFile::isFactoryKit (kit));
    const auto before = factory.loadFileAsString();
    EXPECT_FALSE (DrumKitFile::write (factory, { taughtPad (2) }, 48000.0));
    EXPECT_EQ (factory.loadFileAsString(), before);
    EXPECT_TRUE (DrumKitFile::read (factory, 48000.0).factory);

    // An oversized file is refused before it is read.
    const auto huge = folder.getChildFile ("Huge.gkkit");
    {
        juce::FileOutputStream out (huge);
        juce::MemoryBlock zeros ((size_t) (DrumKitFile::maxFileBytes + 1), true);
        out.write (zeros.getData(), zeros.getSize());
    }
    EXPECT_FALSE (DrumKitFile::read (huge, 48000.0).ok);
    glimmerkey::platform::AppFolders::overrideRootForTesting ({});
}

TEST (DrumKitFile, BrokenUtf8InAKitIsRefusedOrReadWithoutReadingPastTheText)
{
    // Found by the fuzz program: an XML declaration with a run of stray UTF-8 lead bytes made the
    // library's own parser read past the end of its text.
    glimmerkey::test::TempFolder root;
    const auto file = root.get().getChildFile ("broken.gkkit");
    juce::MemoryOutputStream decoded;
    ASSERT_TRUE (juce::Base64::convertFromBase64 (decoded,
        "PD94bWwgdmVyc2lvbj0iMS4wIiBlbkNvZO3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t"
        "7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3t7e3taW6JPSJVVEYtOCI/Pg0="));
    ASSERT_TRUE (file.replaceWithData (decoded.getData(), decoded.getDataSize()));
    EXPECT_FALSE (DrumKitFile::read (file, 48000.0).ok);
    EXPECT_FALSE (DrumKitFile::isFactoryKit (file));

    // A kit whose pad name carries broken bytes still loads, the bytes replaced.
    const char kit[] = "<GKKit><Trig name=\"K\xed\xed\" note=\"40\"/></GKKit>";
    ASSERT_TRUE (file.replaceWithData (kit, sizeof (kit) - 1));
    const auto read = DrumKitFile::read (file, 48000.0);
    ASSERT_TRUE (read.ok);
    EXPECT_EQ (read.pads[0].note, 40);
    EXPECT_TRUE (read.pads[0].name.startsWith ("K"));

    // Numbers too long for an int are held to their range (the library's integer reading overflowed).
    const auto wide = DrumKitFile::parse ("<GKKit factory=\"88888888888888\"><Trig note=\"888888888888888888\" "
                                          "takeCount=\"1\" takeDb=\"1e8888888888888\" type=\"7777777777777\"/></GKKit>", 48000.0);
    ASSERT_TRUE (wide.ok);
    EXPECT_EQ (wide.pads[0].note, 127);
    EXPECT_EQ (wide.pads[0].takeCount, 1);
    EXPECT_EQ (wide.pads[0].takeDb[0], 0.0f); // an exponent past any double: not finite, left at 0
    EXPECT_EQ (wide.pads[0].type, (int) glimmerkey::voice::triggerReject);
    EXPECT_TRUE (wide.factory);
}

// A kit named as a pipe, or naming a pipe as a pad's sample: opening either waited for ever for
// a writer. Neither is opened, and the kit says why.
TEST (DrumKitFile, PipesAsAKitOrAPadsSampleAreNeverOpened)
{
    glimmerkey::test::WaitingPipe kit ("Kit.gkkit");
    ASSERT_TRUE (kit.wasMade());
    const auto read = DrumKitFile::read (kit.file(), 48000.0);
    EXPECT_FALSE (read.ok);
    EXPECT_EQ (read.error, "it is not a file but a pipe or a device");

    glimmerkey::test::WaitingPipe sample ("hit.wav");
    ASSERT_TRUE (sample.wasMade());
    EXPECT_FALSE (glimmerkey::voice::loadTriggerSampleFile (sample.file().getFullPathName(), 48000.0).has_value());
    EXPECT_FALSE (kit.someoneWaited());
    EXPECT_FALSE (sample.someoneWaited());
}
