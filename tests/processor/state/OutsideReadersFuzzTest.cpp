// Seeded random input for the readers fuzzing found least covered: trigger routes and the
// open-sketch dialog's apply. Reading never trips the sanitisers, keeps its bounds, and what it
// keeps reads back the same.
#include "RichSketch.h"
#include "StateTestSupport.h"

#include "model/XmlInput.h"
#include "processor/state/TriggerRouteXml.h"

#include <gtest/gtest.h>

#include <random>

using namespace glimmerkey;
using namespace glimmerkey::testsupport;

namespace
{
// Picks one of a fixed set of awkward values: empty text, values at and past a limit (127 and 128,
// or 2147483648, one more than a 32-bit int holds), huge exponents and text that is no number.
// fromUTF8 is needed for the last entry, which is not ASCII.
juce::String randomText (std::mt19937& random)
{
    static const char* const values[] = { "", "0", "1", "-1", "2", "5", "11", "127", "128", "-0.0", "0.5", "1e308", "-1e308",
                                          "nan", "inf", "2147483648", "0.259e9999999999.5.0", "1e-99999999999", "abc",
                                          "99999999999999999999", "\xef\xbf\xbd" };
    return juce::String::fromUTF8 (values[random() % std::size (values)]);
}

// Writes routes to text so that two sets can be compared as strings. Attributes and curves have
// separate writers, and both must go into the same root.
juce::String written (const std::vector<processor::TriggerModRoute>& routes)
{
    juce::XmlElement root ("Glimmerkey");
    processor::state::writeTriggerRouteAttributes (routes, root);
    processor::state::writeTriggerRouteCurves (routes, root);
    return root.toString (juce::XmlElement::TextFormat().withoutHeader());
}
} // namespace

TEST (OutsideReadersFuzz, TriggerRoutesReadSafelyAndSettle)
{
    // A real save supplies attribute names, so those the writer uses for this sketch are tried as
    // well as the ones listed by hand.
    GlimmerkeyAudioProcessor donor;
    buildRichSketch (donor);
    const auto root = saveState (donor).xml;
    ASSERT_NE (root, nullptr);

    // The route attributes and curves, in every form the reader takes.
    juce::StringArray names { "triggerModRouteCount", "triggerModRoute0En", "triggerModPitch", "triggerModPitchCC" };
    for (int i = 0; i < root->getNumAttributes(); ++i)
        if (root->getAttributeName (i).startsWith ("triggerMod"))
            names.addIfNotAlreadyThere (root->getAttributeName (i));
    // The sketch has only two routes, so names for routes 0 to 4 are built here;
    // addIfNotAlreadyThere keeps a name from being drawn more often for being listed twice.
    for (int n = 0; n < 5; ++n)
        for (const char* part : { "En", "Src", "CC", "Tgt", "TgtCC", "Ovr", "Anchor", "Bind", "BndCue", "OutMin", "OutMax" })
            names.addIfNotAlreadyThere ("triggerModRoute" + juce::String (n) + part);

    // The fixed seed lets a failing round be repeated with the same build.
    std::mt19937 random (20261217);
    for (int round = 0; round < 600; ++round)
    {
        juce::XmlElement e ("Glimmerkey");
        // Makes 1 to 20 draws. A name drawn twice keeps its later value, so the element may end up
        // with fewer attributes than draws.
        for (int i = 1 + (int) (random() % 20); --i >= 0;)
            e.setAttribute (names[(int) (random() % (unsigned) names.size())], randomText (random));
        for (int c = (int) (random() % 3); --c >= 0;)
        {
            // The curve's route number is drawn apart from the attributes, so a curve can turn up
            // for a route nothing else mentions, or twice for the same route.
            auto* curve = e.createNewChildElement (processor::state::triggerRouteCurveName ((int) (random() % 5)));
            for (int p = (int) (random() % 5); --p >= 0;)
            {
                // About one point in four gets a tag other than Pt, and each attribute is left out
                // half the time, so missing fields are tried along with bad ones.
                auto* point = curve->createNewChildElement (random() % 4 == 0 ? "X" : "Pt");
                for (const char* a : { "t", "v", "hix", "hiy", "hox", "hoy" })
                    if (random() % 2 == 0)
                        point->setAttribute (a, randomText (random));
            }
        }
        // Through the text and the outside reader, as a state arrives.
        const auto text = e.toString (juce::XmlElement::TextFormat().withoutHeader()).toStdString();
        SCOPED_TRACE (text);
        const auto parsed = model::xml::XmlInput::parse (text.data(), text.size());
        ASSERT_NE (parsed, nullptr);

        // The route count is itself random text and may be enormous, so the limit of 16 passed
        // here has to hold whatever the input claims.
        const auto routes = processor::state::readTriggerRoutes (*parsed, 16);
        ASSERT_LE (routes.size(), 16u);
        for (const auto& route : routes)
        {
            // Input such as "nan", "inf" or an overflowing exponent must never come through as a
            // non-finite number.
            ASSERT_TRUE (std::isfinite (route.anchor) && std::isfinite (route.outMin) && std::isfinite (route.outMax));
            for (const auto& p : route.curve)
                ASSERT_TRUE (std::isfinite (p.time) && std::isfinite (p.value));
        }

        // The random input may be corrected on its first reading, so it is not compared itself.
        // What was kept is written, read and written again, and the two texts must match exactly.
        const auto once = written (routes);
        const auto reparsed = juce::parseXML (once);
        ASSERT_NE (reparsed, nullptr);
        ASSERT_EQ (written (processor::state::readTriggerRoutes (*reparsed, 16)), once);
    }
}

TEST (OutsideReadersFuzz, DamagedSketchFilesApplySafelyWithEveryChoice)
{
    GlimmerkeyAudioProcessor donor;
    buildRichSketch (donor);
    const auto block = saveState (donor).block;
    // The literal is split after \x80 because a hex escape swallows every hex digit that follows
    // it.
    static const char damage[] = "<>/=\"'&;#x!-?[] \xf3\xff\x80" "0123456789eE.";

    std::mt19937 random (20261217);
    // One target serves all rounds, so each damaged file is applied on top of whatever the earlier
    // ones left.
    GlimmerkeyAudioProcessor target;
    for (int round = 0; round < 48; ++round)
    {
        juce::MemoryBlock damaged (block);
        auto* bytes = static_cast<char*> (damaged.getData());
        // Overwrites 1 to 6 bytes without changing the length. The 8-byte header and the last byte
        // are spared: in a block of 100 bytes the index runs from 8 to 98.
        for (int d = 1 + (int) (random() % 6); --d >= 0;)
            bytes[8 + random() % (damaged.getSize() - 9)] = damage[random() % (sizeof (damage) - 1)];
        // Four bits give the four flags, so 5 sets the first and third and clears the others.
        const int choice = (int) (random() % 16);
        SCOPED_TRACE (testing::Message() << "round " << round << ", choice " << choice);

        target.applySketchState (damaged.getData(), (int) damaged.getSize(), (choice & 1) != 0, (choice & 2) != 0,
                                 (choice & 4) != 0, (choice & 8) != 0);
        runPostedMessages();
        const auto saved = saveState (target);
        ASSERT_NE (saved.xml, nullptr);
        // A fatal assertion inside a helper only leaves that helper, so the loop has to stop here
        // itself.
        if (HasFatalFailure())
            return;
    }
}

TEST (OutsideReadersFuzz, FuzzingFindingsAreRefusedOrReadSafely)
{
    // A lone UTF-8 lead byte made the library's parser read past the block; a huge exponent on a
    // pitch LFO overflowed the library's number reading. Neither may reach the library now.
    GlimmerkeyAudioProcessor target;
    target.getMainSequence().addNote (richNote (40, 0.0));
    // The refused blocks below must leave the target's saved state the same, byte for byte.
    const auto before = saveState (target).block;
    for (const char lead : { '\xf3', '\xff' })
    {
        // Built as an array, so no terminating zero follows. 0xf3 announces a four-byte character
        // with a single byte left after it, and 0xff never occurs in valid UTF-8.
        const char text[] = { '<', 'a', '>', lead, ';' };
        juce::MemoryBlock block;
        // The second word is the text's length, and both are stored little-endian on every
        // machine: 8 header bytes and 5 of text make the 13 checked below.
        const juce::uint32 header[2] = { juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x21324356),
                                         juce::ByteOrder::swapIfBigEndian ((juce::uint32) sizeof text) };
        block.append (header, sizeof header);
        block.append (text, sizeof text);
        ASSERT_EQ (block.getSize(), 13u);
        target.setStateInformation (block.getData(), (int) block.getSize());
        runPostedMessages();
        EXPECT_EQ (saveState (target).block, before);
    }

    GlimmerkeyAudioProcessor donor;
    buildRichSketch (donor);
    auto text = saveState (donor).xml->toString (juce::XmlElement::TextFormat().withoutHeader()).toStdString();
    const auto lfo = text.find ("<LFO ");
    ASSERT_NE (lfo, std::string::npos);
    // "<LFO " is five characters long, so the new attribute lands ahead of the first LFO's own
    // attributes.
    text.insert (lfo + 5, "t0=\"0.259e9999999999.5.0\" ");
    const auto parsed = model::xml::XmlInput::parse (text.data(), text.size());
    ASSERT_NE (parsed, nullptr);
    restoreXml (target, *parsed);
    runPostedMessages();
    for (const auto& note : target.getMainSequence().copyNotes())
        for (const auto& l : note.pitchLfos)
            EXPECT_TRUE (std::isfinite (l.startTime) && l.startTime >= 0.0 && l.startTime <= 1.0);
}
