/*
 * Builds the table that describes each built-in window value: its attribute name, its type, its
 * two defaults and any limits or writing conditions. Small helpers each take a declaration by
 * value, set their own fields and return it, so they can be wrapped around one another in a table
 * row. A row's position is its key's index in `viewkeys`, so the rows here and the handles in the
 * header have to change together.
 */
#include "processor/state/BuiltInViewKeys.h"

namespace glimmerkey::processor::state
{
namespace
{
// `T` is spelled out at each call and has to match the type of the `ViewKey` with the same index.
// The in-place construction stores exactly that type, with no choice left to conversion, so a
// float key holds a float and not a double.
template <typename T>
ViewKeyDeclaration declared (const char* name, T readerDefault, T initialValue)
{
    ViewKeyDeclaration d;
    d.name = name;
    d.readerDefault = ViewValue (std::in_place_type<T>, readerDefault);
    d.initialValue = ViewValue (std::in_place_type<T>, initialValue);
    return d;
}

// For keys whose two defaults agree; `editorW` needs the longer form, with 1000 for the reader and
// 1400 for a new processor.
template <typename T>
ViewKeyDeclaration declared (const char* name, T readerDefault)
{
    return declared<T> (name, readerDefault, readerDefault);
}

// The bounds are whole numbers and apply to the int keys `uiEDO` (1 to 128) and `uiTab` (0 to 1);
// rows without this wrapper keep the declaration's own limits.
ViewKeyDeclaration inRange (ViewKeyDeclaration d, int minimum, int maximum)
{
    d.minimum = minimum;
    d.maximum = maximum;
    return d;
}

// For a key whose negative value means there is nothing to write: `tuneRootSrc` starts at -1.
ViewKeyDeclaration writtenWhenNonNegative (ViewKeyDeclaration d)
{
    d.writtenWhenNonNegative = true;
    return d;
}

/** The video group is written only while a video is chosen. */
ViewKeyDeclaration withVideo (ViewKeyDeclaration d)
{
    // The link is an index, 53, not a name, so it follows the handle in the header. `videoPath`
    // carries it too and so depends on itself.
    d.writtenWithKey = viewkeys::videoPath.index;
    return d;
}
} // namespace

std::vector<ViewKeyDeclaration> builtInViewKeyDeclarations()
{
    using juce::uint32;
    using juce::String;
    // In index order; the reader's defaults, then a new processor's value where it differs.
    std::vector<ViewKeyDeclaration> table {
        declared<int> ("editorW", 1000, 1400),
        declared<int> ("editorH", 650, 850),
        declared<bool> ("loopMarkerGhosted", true),
        declared<bool> ("gridTuningOn", false),
        declared<int> ("gridTuningEdo", 12),
        declared<int> ("gridTuningRoot", 0),
        declared<bool> ("scaleLock", false),
        declared<bool> ("scaleFold", false),
        declared<bool> ("scalePredictor", false),
        declared<float> ("viewScrollX", 0.0f),
        declared<float> ("viewScrollY", 55.0f),
        declared<float> ("viewZoomX", 2.0f),
        declared<float> ("viewZoomY", 5.12f),
        declared<bool> ("exprPanelOpen", false),
        declared<double> ("joinLen", 0.5),
        declared<bool> ("joinRand", false),
        declared<bool> ("joinSmart", true),
        declared<double> ("joinRMin", 0.01),
        declared<double> ("joinRMax", 1.0),
        declared<float> ("noteWidthFactor", 0.35f),
        declared<float> ("pitchPointSize", 10.0f, 12.0f),
        declared<uint32> ("playheadColor", 0xfffbbf24),
        declared<float> ("playheadOpacity", 1.0f),
        declared<float> ("playheadThickness", 2.0f),
        declared<bool> ("spaceBarDAW", false),
        declared<int> ("uiTool", 0),
        declared<bool> ("uiTriplet", false),
        declared<int> ("uiGridFixed", -1),
        declared<bool> ("uiGridDotted", false),
        declared<bool> ("uiGridVis", true),
        declared<float> ("uiGridOp", 0.5f),
        declared<bool> ("uiClean", false),
        declared<bool> ("uiLinkPanel", false),
        declared<bool> ("uiReveal", false),
        declared<int> ("uiFollow", 0),
        declared<double> ("uiMarker", 0.0),
        declared<int> ("uiExprH", 150),
        inRange (declared<int> ("uiEDO", 12), 1, 128),
        inRange (declared<int> ("uiTab", 0), 0, 1),
        declared<double> ("uiRampD", 7.0),
        declared<double> ("uiRampT", 0.25),
        declared<bool> ("uiRampExt", false),
        declared<bool> ("uiRampEnd", false),
        declared<double> ("uiStrumAmt", 0.125),
        declared<int> ("uiStrumDir", 0),
        declared<bool> ("uiStrumKeep", true),
        declared<double> ("uiNoteLen", 1.0),
        declared<int> ("uiKbOctave", 3),
        declared<bool> ("autoColor", true),
        declared<bool> ("exprPitchGlobal", false),
        declared<double> ("exprPitchMin", 0.0),
        declared<double> ("exprPitchMax", 127.0),
        declared<bool> ("exprPitchHz", false),
        withVideo (declared<String> ("videoPath", String())),
        withVideo (declared<double> ("videoAnchorBeat", 0.0)),
        withVideo (declared<double> ("videoAnchorSec", 0.0)),
        withVideo (declared<double> ("videoFps", 0.0)),
        withVideo (declared<double> ("videoTimeOffset", 0.0)),
        withVideo (declared<bool> ("videoOnTop", true)),
        declared<bool> ("tuneSnapOn", false),
        declared<int> ("tuneSnapIdx", 0),
        declared<double> ("tuneSnapHz", 440.0),
        writtenWhenNonNegative (declared<int> ("tuneRootSrc", -1)),
    };
    // Checks the count alone, and in debug builds only: a missing row is caught, but two swapped
    // rows still make 63 and would pair handles with the wrong names.
    jassert ((int) table.size() == numBuiltInViewKeys);
    return table;
}
} // namespace glimmerkey::processor::state
