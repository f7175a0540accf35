// A state or sketch file nested hundreds of thousands of levels deep would overflow the stack of
// the library's recursive parser (and so crash the host): it is refused like any broken state,
// while the same nesting hidden in a comment or CDATA section changes nothing.
#include "RichSketch.h"
#include "StateTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace glimmerkey;
using namespace glimmerkey::testsupport;

namespace
{
constexpr int hostileLevels = 200000;

std::string repeat (const std::string& piece, int times)
{
    // Reserving up front avoids repeated regrowth: the opening tags alone are 9 characters times
    // 200000, or 1.8 million bytes.
    std::string s;
    s.reserve (piece.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

const std::string& deepElements()
{
    // Every opened element is closed again, so depth is the only thing wrong with this text. It is
    // built once and shared by reference, as each copy is 2.6 million bytes.
    static const std::string deep = repeat ("<d a='1'>", hostileLevels) + repeat ("</d>", hostileLevels);
    return deep;
}

std::string stateText (const juce::MemoryBlock& block)
{
    // The header is eight bytes, with the text's length in little-endian order at offset 4.
    // Reading that length leaves out the terminating zero.
    const auto* data = static_cast<const char*> (block.getData());
    return std::string (data + 8, (size_t) juce::ByteOrder::littleEndianInt (data + 4));
}

juce::MemoryBlock blockOf (const std::string& text)
{
    juce::MemoryBlock block;
    // A dummy element makes the library write its own header. Cutting the block to 8 bytes keeps
    // that header and drops the dummy text, after which the real length has to overwrite the
    // dummy's at offset 4.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("x"), block); // the envelope
    block.setSize (8);
    block.append (text.data(), text.size());
    block.append ("", 1);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.size());
    block.copyFrom (&length, 4, 4);
    return block;
}

/** The text with `insert` placed just after the first '>' at or after `anchor`. */
std::string insertedAfter (const std::string& text, const std::string& anchor, const std::string& insert)
{
    // The anchor must occur in the text: if it is missing, find gives npos, and npos + 1 wraps to
    // 0, which puts the insert in front of everything.
    const auto at = text.find ('>', text.find (anchor)) + 1;
    return text.substr (0, at) + insert + text.substr (at);
}

struct Variant
{
    const char* name;
    std::string text;
    bool refused;
};

/** A source's state with deep nesting placed where a restore meets it. */
std::vector<Variant> variants (const std::string& source)
{
    // The last "</" starts the root's closing tag, so text inserted here is still inside the root,
    // after all its other children.
    const auto rootEnd = source.rfind ("</");
    const auto beforeRootEnd = source.substr (0, rootEnd) + deepElements() + source.substr (rootEnd);
    // These are never closed. In the unclosed tail the root's end tag is dropped as well; inside a
    // comment or CDATA section they are only characters and add no depth.
    const auto opens = repeat ("<d>", hostileLevels);
    return {
        { "before the notes", insertedAfter (source, "<Glimmerkey", deepElements()), true },
        { "inside the notes", insertedAfter (source, "<Notes", deepElements()), true },
        { "inside a note", insertedAfter (source, "<Note ", deepElements()), true },
        { "after the notes", beforeRootEnd, true },
        { "an unclosed tail", source.substr (0, rootEnd) + opens, true },
        { "in a comment", insertedAfter (source, "<Notes", "<!--" + opens + "-->"), false },
        { "in a CDATA section", source.substr (0, rootEnd) + "<![CDATA[" + opens + "]]>" + source.substr (rootEnd), false },
    };
}
} // namespace

TEST (StateNesting, DeepStatesAreRefusedAndHiddenNestingIsNot)
{
    GlimmerkeyAudioProcessor source;
    buildRichSketch (source);
    const auto sourceText = stateText (saveState (source).block);
    // The "inside a note" variant needs this anchor. The trailing space keeps it from matching
    // "<Notes".
    ASSERT_NE (sourceText.find ("<Note "), std::string::npos);

    for (const auto& v : variants (sourceText))
    {
        SCOPED_TRACE (v.name);
        GlimmerkeyAudioProcessor target;
        // A note of its own makes the target differ from an empty processor, so a refusal that
        // cleared the state would show.
        target.getMainSequence().addNote (richNote (40, 0.0));
        const auto before = saveState (target).block;

        restoreState (target, blockOf (v.text));
        // Runs whatever the restore may have posted before comparing, so a late change is not
        // missed.
        runPostedMessages();

        // A refusal must leave the saved bytes identical, while an accepted state is checked only
        // by its note count against the source.
        if (v.refused)
            EXPECT_EQ (saveState (target).block, before);
        else
            EXPECT_EQ (target.getMainSequence().copyNotes().size(), source.getMainSequence().copyNotes().size());
    }
}

TEST (StateNesting, DeepSketchFilesAreRefusedByEveryWayOfOpeningThem)
{
    GlimmerkeyAudioProcessor source;
    buildRichSketch (source);
    const auto sourceText = stateText (saveState (source).block);
    const auto file = blockOf (insertedAfter (sourceText, "<Notes", deepElements()));

    // The fields follow the argument order of applySketchState. The choices cover replacing,
    // adding, synth only and keeping the look, since each could reach the parser by its own route.
    const struct
    {
        bool includeNotes, includeSynth, addToRoll, keepLook;
    } choices[] = { { true, true, false, false }, { true, false, false, false }, { false, true, false, true },
                    { true, false, true, false }, { true, true, true, true } };
    for (const auto& c : choices)
    {
        SCOPED_TRACE (testing::Message() << c.includeNotes << c.includeSynth << c.addToRoll << c.keepLook);
        GlimmerkeyAudioProcessor target;
        target.getMainSequence().addNote (richNote (40, 0.0));
        const auto before = saveState (target).block;

        target.applySketchState (file.getData(), (int) file.getSize(), c.includeNotes, c.includeSynth, c.addToRoll, c.keepLook);
        runPostedMessages();

        EXPECT_EQ (saveState (target).block, before);
    }
}
