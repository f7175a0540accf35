#include "model/NoteXml.h"
#include "model/XmlTextWriter.h"
#include "model/XmlTreeBuilder.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <variant>

using namespace glimmerkey::model;
using xml::XmlName;
using xml::XmlTreeBuilder;

// The builder must make the same tree as the XML library's own calls, whichever order it is given
// the children in and however large a recorded subtree grows.

namespace
{
/** Names live as long as the test: the builder keeps pointers to them while it records. */
const XmlName& nameFor (int index)
{
    static const std::deque<XmlName> names { XmlName ("a"), XmlName ("bb"), XmlName ("t"), XmlName ("Val"), XmlName ("x_1") };
    return names[(size_t) index];
}

const XmlName& tagFor (int index)
{
    static const std::deque<XmlName> tags { XmlName ("Root"), XmlName ("Item"), XmlName ("P"), XmlName ("Deep"), XmlName ("Empty") };
    return tags[(size_t) index];
}

struct Node
{
    int tag = 0;
    std::vector<std::pair<int, std::variant<int, double, juce::String>>> attributes;
    std::vector<Node> children;
};

Node randomNode (juce::Random& r, int depth, int& budget)
{
    Node n;
    n.tag = 1 + r.nextInt (4);
    for (int i = r.nextInt (5); --i >= 0;)
    {
        const int name = r.nextInt (5); // repeats on purpose: a repeated name replaces the value
        switch (r.nextInt (4))
        {
            case 0: n.attributes.push_back ({ name, r.nextInt ({ -3, 300 }) }); break;
            case 1: n.attributes.push_back ({ name, r.nextInt() }); break;
            case 2: n.attributes.push_back ({ name, (r.nextDouble() - 0.5) * std::pow (10.0, r.nextInt ({ -6, 8 })) }); break;
            default: n.attributes.push_back ({ name, juce::String::fromUTF8 ("v<&\"\xc3\xa9") + juce::String (r.nextInt (3)) }); break;
        }
    }
    if (depth < 4)
        for (int i = r.nextInt (depth == 0 ? 12 : 5); --i >= 0 && --budget > 0;)
            n.children.push_back (randomNode (r, depth + 1, budget));
    return n;
}

/** The reference: the library's own calls. */
std::unique_ptr<juce::XmlElement> libraryTree (const Node& n)
{
    auto e = std::make_unique<juce::XmlElement> (tagFor (n.tag).id);
    for (const auto& [name, value] : n.attributes)
    {
        if (const auto* i = std::get_if<int> (&value))
            e->setAttribute (nameFor (name).id, *i);
        else if (const auto* d = std::get_if<double> (&value))
            e->setAttribute (nameFor (name).id, *d);
        else
            e->setAttribute (nameFor (name).id, std::get<juce::String> (value));
    }
    for (const auto& child : n.children)
        e->addChildElement (libraryTree (child).release());
    return e;
}

void emitAttributes (XmlTreeBuilder& out, const Node& n)
{
    for (const auto& [name, value] : n.attributes)
        std::visit ([&out, name = name] (const auto& v) { out.attribute (nameFor (name), v); }, value);
}

void emit (XmlTreeBuilder& out, const Node& n)
{
    out.open (tagFor (n.tag));
    emitAttributes (out, n);
    for (const auto& child : n.children)
        emit (out, child);
    out.close();
}

/** The root's children given last first, each child's subtree in reading order. */
std::unique_ptr<juce::XmlElement> builtLastFirst (const Node& root)
{
    XmlTreeBuilder out;
    out.openWithChildrenLastFirst (tagFor (root.tag));
    emitAttributes (out, root);
    for (auto child = root.children.rbegin(); child != root.children.rend(); ++child)
        emit (out, *child);
    out.close();
    return out.take();
}

std::unique_ptr<juce::XmlElement> builtInOrder (const Node& root)
{
    XmlTreeBuilder out;
    emit (out, root);
    return out.take();
}

juce::String textOf (const juce::XmlElement& e)
{
    return e.toString (juce::XmlElement::TextFormat().singleLine());
}

/** A child with more calls than the builder records in place. */
Node wideNode (int children)
{
    Node n;
    n.tag = 1;
    n.attributes.push_back ({ 2, 0.5 });
    for (int i = 0; i < children; ++i)
    {
        Node c;
        c.tag = 2;
        c.attributes = { { 2, i / 7.0 }, { 3, i }, { 0, juce::String ("s") + juce::String (i) } };
        n.children.push_back (c);
    }
    return n;
}
} // namespace

TEST (XmlTreeBuilder, MakesTheLibrarysTreeInEitherChildOrder)
{
    juce::Random r (0x7ee);
    for (int round = 0; round < 200; ++round)
    {
        int budget = 200;
        Node root = randomNode (r, 0, budget);
        root.tag = 0;
        SCOPED_TRACE (round);
        const auto expected = textOf (*libraryTree (root));
        ASSERT_EQ (textOf (*builtInOrder (root)), expected);
        ASSERT_EQ (textOf (*builtLastFirst (root)), expected);
    }
}

TEST (XmlTreeBuilder, RecordedSubtreesOfAnySize)
{
    // Empty, tiny, beyond the calls kept in place (twice, so the grown record is used again), then
    // tiny again; and a root with no children at all.
    Node root;
    root.children = { wideNode (0), wideNode (1), wideNode (400), wideNode (3000), wideNode (2), wideNode (2500) };
    const auto expected = textOf (*libraryTree (root));
    EXPECT_EQ (textOf (*builtLastFirst (root)), expected);
    EXPECT_EQ (textOf (*builtInOrder (root)), expected);

    Node empty;
    empty.attributes.push_back ({ 1, 7 });
    EXPECT_EQ (textOf (*builtLastFirst (empty)), "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Root bb=\"7\"/>");
}

TEST (XmlTreeBuilder, AbandonedHalfWayFreesEverything)
{
    // What could leak: children waiting for their parent, a subtree being recorded, the root. The
    // test asserts through the leak checker: CTest runs it again on its own with leak detection
    // on (model.XmlTreeBuilderLeaks), where a leak fails it.
    {
        XmlTreeBuilder out;
        out.open (tagFor (0));
        out.open (tagFor (1));
        out.open (tagFor (2));
        out.attribute (nameFor (0), 1.5);
    }
    {
        XmlTreeBuilder out;
        out.openWithChildrenLastFirst (tagFor (0));
        emit (out, wideNode (3));
        out.open (tagFor (1));
        out.attribute (nameFor (1), juce::String ("kept while recording"));
        out.open (tagFor (2));
    }
}

TEST (XmlTreeBuilder, NotesWithLongCurvesMatchTheirText)
{
    // A note of thousands of points is a recorded subtree far beyond the usual size.
    std::vector<NoteData> notes (3);
    for (int k = 0; k < 3000; ++k)
    {
        PitchPoint p;
        p.time = k / 2999.0;
        p.pitch = std::sin (k * 0.01) * 3.0;
        p.handleOutX = k % 3 == 0 ? 0.01 : 0.0;
        notes[1].pitchPoints.push_back (p);
        notes[1].pressurePoints.push_back ({ p.time, 0.5, 0, 0, 0, 0, false });
    }
    notes[2].startBeat = 4.0;
    notes[2].velocity = std::numeric_limits<int>::max();

    const auto tree = writeNotesXml (notes);
    xml::XmlTextWriter text (xml::XmlTextWriter::Layout::singleLine);
    writeNotesXml (text, notes);
    EXPECT_EQ (textOf (*tree), text.toString());
    EXPECT_EQ (readNotesXml (*tree).size(), 3u);
    EXPECT_EQ (writeNotesXml ({})->toString(), juce::XmlElement ("Notes").toString());
}
