/*
 * Writes notes as XML and reads them back. The writers are shared by the element tree and the text
 * output, the readers by parsed trees and text elements, so one change reaches both forms. Many
 * attributes are left out when they hold the value a reader assumes for a missing one, so a
 * writer's condition and its reader's default must change together. Reading a note goes in order:
 * attributes, then children into capped lists, then sorting, and last the anchors, which are
 * indices into the sorted curves.
 */
#include "model/NoteXml.h"

#include "model/FiniteClamp.h"
#include "model/XmlTextWriter.h"
#include "model/XmlTreeBuilder.h"
#include "model/XmlTextValues.h"
#include "model/XmlValues.h"

#include <algorithm>
#include <array>

namespace glimmerkey::model
{
namespace
{
using namespace xml;

// Attribute and tag names, made once: the writers run over thousands of notes.
const XmlName nnA ("nn"), mpA ("mp"), startA ("start"), lenA ("len"), velA ("vel"), sgrpA ("sgrp"), ochA ("och"), relVelA ("relVel"),
    colAA ("colA"), colBA ("colB"), desDefA ("desDef"), ghostedA ("ghosted"), soloA ("solo"), prEdA ("prEd"), slEdA ("slEd"),
    paEdA ("paEd"), lineWA ("lineW"), opacA ("opac"), ptColA ("ptCol"), exprColA ("exprCol"), exprGradA ("exprGrad"),
    exprCCLaneA ("exprCCLane"), pA ("p"), cA ("c"), tA ("t"), orgA ("org"), t0A ("t0"), t1A ("t1"), p0A ("p0"), p1A ("p1"), v0A ("v0"),
    v1A ("v1"), saA ("sa"), xeA ("xe"), ai0A ("ai0"), ai1A ("ai1"),
    typeA ("type"), modeA ("mode"), slicesA ("slices"), gapA ("gap"), curveA ("curve"), rsA ("rs"), reA ("re"), ra0A ("ra0"),
    ra1A ("ra1"), rlenA ("rlen"), rrateA ("rrate"), sA ("s"), eA ("e"), hixA ("hix"), hiyA ("hiy"), hoxA ("hox"), hoyA ("hoy");

// The two LFO kinds have their own child tags, but their readers both list them as shape, depth,
// speed, generated, the order reserveLfoPoints counts on.
const XmlName notesTag ("Notes"), noteTag ("Note"), exprGSTag ("ExprGS"), ppTag ("PP"), pressTag ("PressP"), slideTag ("SlideP"),
    panTag ("PanP"), lfoTag ("LFO"), exprLfoTag ("ExprLFO"), chopTag ("Chop"), spTag ("SP"), dpTag ("DP"), epTag ("EP"), gpTag ("GP"),
    espTag ("ESP"), edpTag ("EDP"), eepTag ("EEP"), eapTag ("EAP"), cspTag ("CSP"), cvpTag ("CVP"), cgpTag ("CGP"),
    cSliceTag ("CSlice"), crgTag ("CRG");

// Lists stop growing at maxListEntries; the readers pass over further children without failing the
// note.
template <typename List>
bool hasRoom (const List& list) { return (int) list.size() < maxListEntries; }

/** Which of the tags each child carries (findTag's answer) and how many carry each, worked out in
    one walk: the readers size their lists from the counts, then read the children without
    matching their tags again. */
template <size_t numTags, typename Element>
class ChildTags
{
public:
    /** `tagList` must outlive this (a named list: a temporary's elements end with its statement). */
    ChildTags (const Element& e, std::initializer_list<const XmlName*> tagList) : tags (tagList)
    {
        // Tag numbers are remembered in a signed char, which holds no more than 127.
        static_assert (numTags < 128);
        int index = 0;
        for (auto* child : e.getChildIterator())
        {
            const int tag = findTag (*child, tags);
            if (tag >= 0)
                ++counts[(size_t) tag];
            if (index < held)
                known[index] = (signed char) tag;
            // Children without a known tag are counted too, so an index here means the same child
            // as in the reader's own walk.
            ++index;
        }
    }

    // The count is of children present and is not capped; reserveFor applies the cap.
    int count (int tag) const noexcept { return counts[(size_t) tag]; }

    /** The tag of the child at `index` in the element's child order. */
    template <typename Child>
    int of (int index, const Child& child) const noexcept
    {
        return index < held ? known[index] : findTag (child, tags);
    }

private:
    /** Children remembered; those past them (a hand-made element) are matched again. */
    static constexpr int held = 96;

    std::initializer_list<const XmlName*> tags;
    std::array<int, numTags> counts {};
    // Left unset until the constructor fills it: only entries for children that exist hold a
    // value, so `of` may be asked only about indices reached by walking the same element.
    signed char known[held];
};

// Capped like hasRoom, so a document with a huge number of children reserves no more than the
// readers will fill.
template <typename List>
void reserveFor (List& list, int count)
{
    list.reserve ((size_t) std::min (count, maxListEntries));
}

/** Room in an LFO's shape, depth, speed and generated points for the children counted of each
    (tags 0 to 3). */
template <typename Lfo, typename Tags>
void reserveLfoPoints (Lfo& lfo, const Tags& tags)
{
    reserveFor (lfo.shapePoints, tags.count (0));
    reserveFor (lfo.depthPoints, tags.count (1));
    reserveFor (lfo.speedPoints, tags.count (2));
    reserveFor (lfo.generatedPoints, tags.count (3));
}

/** std::stable_sort by time, skipped when the points already are in order (as they are when
    written by this program): the sort would keep them as they are, but allocates. */
template <typename Points>
void stableSortByTime (Points& points)
{
    const auto byTime = [] (const auto& a, const auto& b) { return a.time < b.time; };
    if (! std::is_sorted (points.begin(), points.end(), byTime))
        std::stable_sort (points.begin(), points.end(), byTime);
}

//==============================================================================
// The writers are templates over the output (XmlTreeBuilder or XmlTextWriter): the element tree
// of the saved state and the text of the hashed notes document come from one description.

/** Whether a curve read from a document that marks no point "org" takes the older documents'
    rule: their automatic end point, which holds a bent curve to the note's end, was not marked, so
    a last point at (1, 0) without handles after a bent one counts as that point. */
bool looksLikeUnmarkedEnd (const std::vector<PitchPoint>& pp)
{
    // A single marked point shows that the document knows the mark, and the rule then does not
    // apply.
    if (pp.size() < 2 || std::any_of (pp.begin(), pp.end(), [] (const PitchPoint& p) { return p.original; }))
        return false;
    const auto& last = pp.back();
    const auto& before = pp[pp.size() - 2];
    // Points at (0, 2) and (1, 0) without handles match; points at (0, 0) and (1, 0) do not, since
    // the one before the end is not bent. The values are compared exactly, so an end at 0.9999 is
    // an ordinary point.
    return last.time == 1.0 && last.pitch == 0.0 && last.handleInX == 0.0 && last.handleInY == 0.0 && last.handleOutX == 0.0
           && last.handleOutY == 0.0 && before.pitch != 0.0;
}

/** `explicitFlag`: "org" is written whether set or not (as 0), so that a curve the older
    documents' rule would misread (a user's own ramp down to 0 at the end) reads back as it was. */
template <typename Out>
void writePitchPoint (Out& out, const PitchPoint& p, bool explicitFlag)
{
    out.open (ppTag);
    writePitchShapedPoint (out, p, true);
    // The reader looks at whether "org" is present as well as at its value: a written 0 leaves the
    // point unmarked and still turns the older documents' rule off for the whole curve.
    if (p.original || explicitFlag)
        out.attribute (orgA, p.original ? 1 : 0);
    out.close();
}

template <typename Out>
void writeLfoPoints (Out& out, const XmlName& tag, const std::vector<PitchPoint>& points, bool withBroken)
{
    for (const auto& p : points)
    {
        out.open (tag);
        writePitchShapedPoint (out, p, withBroken);
        out.close();
    }
}

template <typename Out>
void writeAutomationPoints (Out& out, const XmlName& tag, const std::vector<AutomationPoint>& points)
{
    for (const auto& p : points)
    {
        out.open (tag);
        writeAutomationPoint (out, p);
        out.close();
    }
}

// Sync mode, kept end and anchors are written only when they differ from what readPitchLfo
// assumes: 0, false and -1. An anchor is tested with >= 0 because 0 is a valid index, that of the
// first point.
template <typename Out>
void writePitchLfo (Out& out, const PitchLfo& lfo)
{
    out.open (lfoTag);
    out.attribute (t0A, lfo.startTime);
    out.attribute (t1A, lfo.endTime);
    out.attribute (p0A, lfo.startPitch);
    out.attribute (p1A, lfo.endPitch);
    writeLfoMotion (out, lfo);
    if (lfo.syncMode != 0)
        out.attribute (saA, lfo.syncMode);
    if (lfo.keepEnd)
        out.attribute (xeA, 1);
    if (lfo.startAnchor >= 0)
        out.attribute (ai0A, lfo.startAnchor);
    if (lfo.endAnchor >= 0)
        out.attribute (ai1A, lfo.endAnchor);

    // The reader tells the lists apart by tag, so their order among themselves does not matter to
    // it. Within shape, depth and speed the order does matter, since those are not sorted on
    // reading.
    writeLfoPoints (out, spTag, lfo.shapePoints, true);
    writeLfoPoints (out, dpTag, lfo.depthPoints, false);
    writeLfoPoints (out, epTag, lfo.speedPoints, false);
    writeLfoPoints (out, gpTag, lfo.generatedPoints, true);
    out.close();
}

// The order of attributes and children is part of the text that gets hashed, so moving a line here
// changes the hash of notes whose content is the same.
template <typename Out>
void writeExpressionLfo (Out& out, const ExpressionLfo& lfo)
{
    out.open (exprLfoTag);
    out.attribute (typeA, lfo.type);
    out.attribute (t0A, lfo.startTime);
    out.attribute (t1A, lfo.endTime);
    out.attribute (v0A, lfo.startValue);
    out.attribute (v1A, lfo.endValue);
    if (lfo.startAnchor >= 0)
        out.attribute (ai0A, lfo.startAnchor);
    if (lfo.endAnchor >= 0)
        out.attribute (ai1A, lfo.endAnchor);
    writeLfoMotion (out, lfo);
    if (lfo.keepEnd)
        out.attribute (xeA, 1);

    writeLfoPoints (out, espTag, lfo.shapePoints, true);
    writeLfoPoints (out, edpTag, lfo.depthPoints, false);
    writeLfoPoints (out, eepTag, lfo.speedPoints, false);
    writeAutomationPoints (out, eapTag, lfo.generatedPoints);
    out.close();
}

// Handles of 0 are left out and read back as 0, so a point without handles costs two attributes.
template <typename Out>
void writeChopEnvelope (Out& out, const XmlName& tag, const std::vector<AutomationPoint>& points)
{
    for (const auto& p : points)
    {
        out.open (tag);
        out.attribute (tA, p.time);
        out.attribute (pA, p.value);
        if (p.handleInX != 0.0) out.attribute (hixA, p.handleInX);
        if (p.handleInY != 0.0) out.attribute (hiyA, p.handleInY);
        if (p.handleOutX != 0.0) out.attribute (hoxA, p.handleOutX);
        if (p.handleOutY != 0.0) out.attribute (hoyA, p.handleOutY);
        out.close();
    }
}

template <typename Out>
void writeChop (Out& out, const NoteData::ChopSettings& chop)
{
    out.open (chopTag);
    out.attribute (modeA, chop.mode);
    out.attribute (slicesA, chop.slices);
    out.attribute (gapA, chop.gap);
    out.attribute (curveA, chop.followCurve ? 1 : 0);
    // A range end within 0.001 of the note's edge is dropped and reads back as exactly that edge:
    // a start of 0.0005 returns as 0, an end of 0.9995 as 1.
    if (chop.rangeStart > 0.001)
        out.attribute (rsA, chop.rangeStart);
    if (chop.rangeEnd < 0.999)
        out.attribute (reA, chop.rangeEnd);
    if (chop.rangeStartAnchor >= 0)
        out.attribute (ra0A, chop.rangeStartAnchor);
    if (chop.rangeEndAnchor >= 0)
        out.attribute (ra1A, chop.rangeEndAnchor);
    // Rhythm length, rate and ranges are saved only for a mode above 0. In mode 0 they are not
    // kept through a save, and the reader ignores any ranges it meets there.
    if (chop.mode > 0)
    {
        out.attribute (rlenA, chop.rhythmLength);
        out.attribute (rrateA, chop.rate);
    }

    // Speed points are written without their handles, and readChop does not look for any on them.
    for (const auto& p : chop.speedEnv)
    {
        out.open (cspTag);
        out.attribute (tA, p.time);
        out.attribute (pA, p.value);
        out.close();
    }
    writeChopEnvelope (out, cvpTag, chop.velocityEnv);
    writeChopEnvelope (out, cgpTag, chop.gapEnv);
    for (const double t : chop.sliceTimes)
    {
        out.open (cSliceTag);
        out.attribute (tA, t);
        out.close();
    }
    if (chop.mode > 0)
    {
        for (const auto& range : chop.rhythmRanges)
        {
            out.open (crgTag);
            out.attribute (sA, range.start);
            out.attribute (eA, range.end);
            out.close();
        }
    }
    out.close();
}

template <typename Out>
void writeNote (Out& out, const NoteData& note)
{
    out.open (noteTag);
    out.attribute (nnA, note.noteNumber);
    if (note.microPitch != 0.0)
        out.attribute (mpA, note.microPitch);
    out.attribute (startA, note.startBeat);
    out.attribute (lenA, note.lengthBeats);
    out.attribute (velA, note.velocity);
    if (note.groupId > 0)
        out.attribute (sgrpA, note.groupId);
    if (note.outputChannel > 0)
        out.attribute (ochA, note.outputChannel);
    out.attribute (relVelA, note.releaseVelocity);
    if (note.hasCustomColours)
    {
        // Colours go out as signed numbers, since the attribute is an int: 0xff22c55e is written
        // as -14498466, and the reader's cast back to uint32_t restores the same bits.
        out.attribute (colAA, (int) note.colourA);
        out.attribute (colBA, (int) note.colourB);
        // Written only beside custom colours, as the reader looks for it only when "colA" is
        // there.
        if (note.designDefault)
            out.attribute (desDefA, 1);
    }
    if (note.ghosted) out.attribute (ghostedA, 1);
    if (note.solo) out.attribute (soloA, 1);
    if (note.pressureEdited) out.attribute (prEdA, 1);
    if (note.slideEdited) out.attribute (slEdA, 1);
    if (note.panEdited) out.attribute (paEdA, 1);
    // A negative width means none is set; it is left out and comes back as -1.
    if (note.lineWidth >= 0.0f)
        out.attribute (lineWA, (double) note.lineWidth);
    // An opacity of 0.999 or more is treated as full and reads back as 1.
    if (note.opacity < 0.999f)
        out.attribute (opacA, (double) note.opacity);
    if (note.hasPointColour)
        out.attribute (ptColA, (int) note.pointColour);

    // A colour of 0 stands for no expression colour. Gradient, lane and stops are then left out
    // even if the note holds some, which matches the reader clearing them.
    const bool withExpression = note.expressionColour != 0;
    if (withExpression)
    {
        out.attribute (exprColA, (int) note.expressionColour);
        out.attribute (exprGradA, note.expressionGradient);
        if (note.expressionCCLane >= 0)
            out.attribute (exprCCLaneA, note.expressionCCLane);

        for (const auto& stop : note.expressionGradientStops)
        {
            out.open (exprGSTag);
            out.attribute (pA, (double) stop.position);
            out.attribute (cA, (int) stop.colour);
            out.close();
        }
    }

    // Only the last point can be mistaken for an automatic end, so only it gets the explicit flag.
    // A user's ramp from (0, 2) to (1, 0) is saved with org 0 on its end; other curves write the
    // mark only where it is set.
    const bool markEnd = looksLikeUnmarkedEnd (note.pitchPoints);
    for (size_t i = 0; i < note.pitchPoints.size(); ++i)
        writePitchPoint (out, note.pitchPoints[i], markEnd && i + 1 == note.pitchPoints.size());
    writeAutomationPoints (out, pressTag, note.pressurePoints);
    writeAutomationPoints (out, slideTag, note.slidePoints);
    writeAutomationPoints (out, panTag, note.panPoints);
    for (const auto& lfo : note.pitchLfos)
        writePitchLfo (out, lfo);
    for (const auto& lfo : note.expressionLfos)
        writeExpressionLfo (out, lfo);
    // The settings of a chop that is off are not saved; such a note reads back with default
    // settings.
    if (note.chopOn)
        writeChop (out, note.chop);
    out.close();
}

// Runs from first note to last, for output that is appended to. The tree of a whole list is built
// the other way round in writeNotesXml.
template <typename Out>
void writeNotes (Out& out, const std::vector<NoteData>& notes)
{
    out.open (notesTag);
    for (const auto& note : notes)
        writeNote (out, note);
    out.close();
}

//==============================================================================
/** A start and end within 0..1 (defaults 0 and 1), swapped when they come reversed. */
template <typename Element>
void readUnitRange (const Element& e, const XmlName& startName, const XmlName& endName, double& start, double& end)
{
    // A missing start is 0 and a missing end 1, so an element without either covers the whole
    // range. A pair of 0.7 and 0.3 is swapped to 0.3 and 0.7, which gives callers start <= end.
    start = clampFinite (readReal (e, startName, 0.0), 0.0, 1.0, 0.0);
    end = clampFinite (readReal (e, endName, 1.0), 0.0, 1.0, 1.0);
    if (end < start)
        std::swap (start, end);
}

template <typename Element>
PitchLfo readPitchLfo (const Element& e)
{
    PitchLfo lfo;
    readUnitRange (e, t0A, t1A, lfo.startTime, lfo.endTime);
    lfo.startPitch = readReal (e, p0A, 0.0);
    lfo.endPitch = readReal (e, p1A, 0.0);
    readLfoMotion (e, lfo, 2.0);
    lfo.syncMode = juce::jlimit (0, 2, e.getIntAttribute (saA, 0));
    lfo.keepEnd = e.getBoolAttribute (xeA);
    lfo.startAnchor = e.getIntAttribute (ai0A, -1);
    lfo.endAnchor = e.getIntAttribute (ai1A, -1);

    // A tag's position in this list is the number tested below and the index its count is kept
    // under. The list has a name because ChildTags refers to its elements and does not copy them.
    const std::initializer_list<const XmlName*> childTags { &spTag, &dpTag, &epTag, &gpTag };
    const ChildTags<4, Element> tags (e, childTags);
    reserveLfoPoints (lfo, tags);
    int index = 0;
    for (auto* child : e.getChildIterator())
    {
        // The index moves on for every child, including those that are unknown or find their list
        // full; skipping one would give the later children the wrong tags.
        const int tag = tags.of (index++, *child);
        if (tag == 0 && hasRoom (lfo.shapePoints))
            lfo.shapePoints.push_back (readPitchShapedPoint (*child, true));
        else if (tag == 1 && hasRoom (lfo.depthPoints))
            lfo.depthPoints.push_back (readPitchShapedPoint (*child, true));
        else if (tag == 2 && hasRoom (lfo.speedPoints))
            lfo.speedPoints.push_back (readPitchShapedPoint (*child, true));
        else if (tag == 3 && hasRoom (lfo.generatedPoints))
        {
            // Generated points lie in note time, so they are clamped to 0..1 and sorted after the
            // loop, unlike the other three lists, which stay as read.
            auto p = readPitchShapedPoint (*child, true);
            p.time = clampFinite (p.time, 0.0, 1.0, 0.0);
            lfo.generatedPoints.push_back (p);
        }
    }
    stableSortByTime (lfo.generatedPoints);
    return lfo;
}

template <typename Element>
ExpressionLfo readExpressionLfo (const Element& e)
{
    ExpressionLfo lfo;
    // The type is also the number of the expression curve the LFO belongs to. The limit keeps it
    // among the kinds 0 to 2 that readNote tidies, so no LFO misses having its anchors checked.
    lfo.type = juce::jlimit (0, 2, e.getIntAttribute (typeA, 0));
    readUnitRange (e, t0A, t1A, lfo.startTime, lfo.endTime);
    lfo.startValue = clampFinite (readReal (e, v0A, 0.5), 0.0, 1.0, 0.5);
    lfo.endValue = clampFinite (readReal (e, v1A, 0.5), 0.0, 1.0, 0.5);
    lfo.startAnchor = e.getIntAttribute (ai0A, -1);
    lfo.endAnchor = e.getIntAttribute (ai1A, -1);
    readLfoMotion (e, lfo, 2.0);
    lfo.keepEnd = e.getBoolAttribute (xeA);

    const std::initializer_list<const XmlName*> childTags { &espTag, &edpTag, &eepTag, &eapTag };
    const ChildTags<4, Element> tags (e, childTags);
    reserveLfoPoints (lfo, tags);
    int index = 0;
    for (auto* child : e.getChildIterator())
    {
        const int tag = tags.of (index++, *child);
        if (tag == 0 && hasRoom (lfo.shapePoints))
            lfo.shapePoints.push_back (readPitchShapedPoint (*child, true));
        else if (tag == 1 && hasRoom (lfo.depthPoints))
            lfo.depthPoints.push_back (readPitchShapedPoint (*child, true));
        else if (tag == 2 && hasRoom (lfo.speedPoints))
            lfo.speedPoints.push_back (readPitchShapedPoint (*child, true));
        else if (tag == 3 && hasRoom (lfo.generatedPoints))
        {
            // The value falls back to 0.5, like the LFO's start and end values, and is held within
            // 0..1.
            auto p = readAutomationPoint (*child, 0.5);
            p.time = clampFinite (p.time, 0.0, 1.0, 0.0);
            p.value = clampFinite (p.value, 0.0, 1.0, 0.5);
            lfo.generatedPoints.push_back (p);
        }
    }
    stableSortByTime (lfo.generatedPoints);
    return lfo;
}

// Only the time is clamped here; the value is kept as read. The default for a missing value
// differs by envelope: 0 for speed, 1 for velocity and gap.
template <typename Element>
AutomationPoint readChopEnvelopePoint (const Element& e, bool withHandles, double defaultValue)
{
    AutomationPoint p;
    p.time = clampFinite (readReal (e, tA, 0.0), 0.0, 1.0, 0.0);
    p.value = readReal (e, pA, defaultValue);
    if (withHandles)
    {
        p.handleInX = readReal (e, hixA, 0.0);
        p.handleInY = readReal (e, hiyA, 0.0);
        p.handleOutX = readReal (e, hoxA, 0.0);
        p.handleOutY = readReal (e, hoyA, 0.0);
    }
    return p;
}

template <typename Element>
NoteData::ChopSettings readChop (const Element& e)
{
    NoteData::ChopSettings chop;
    // Mode and slices have a lower bound only. A missing slice count becomes 4, while a written 0
    // or less becomes 1, so there is at least one slice.
    chop.mode = juce::jmax (0, e.getIntAttribute (modeA, 0));
    chop.slices = juce::jmax (1, e.getIntAttribute (slicesA, 4));
    chop.gap = clampFinite (readReal (e, gapA, 0.1), 0.0, 1.0, 0.1);
    chop.followCurve = e.getBoolAttribute (curveA, true);
    readUnitRange (e, rsA, reA, chop.rangeStart, chop.rangeEnd);
    chop.rangeStartAnchor = e.getIntAttribute (ra0A, -1);
    chop.rangeEndAnchor = e.getIntAttribute (ra1A, -1);
    if (chop.mode > 0)
    {
        const double length = readReal (e, rlenA, 4.0);
        const double rate = readReal (e, rrateA, 1.0);
        // Zero and negative values fall back to the defaults, and so would a NaN, for which the
        // comparison is false.
        chop.rhythmLength = length > 0.0 ? length : 4.0;
        chop.rate = rate > 0.0 ? rate : 1.0;
    }

    for (auto* child : e.getChildIterator())
    {
        // Matched child by child without counting first, so these lists grow as they go. The
        // unnamed tag list is fine here because it is used only within this call.
        const int tag = findTag (*child, { &cspTag, &cvpTag, &cgpTag, &cSliceTag, &crgTag });
        if (tag == 0 && hasRoom (chop.speedEnv))
            chop.speedEnv.push_back (readChopEnvelopePoint (*child, false, 0.0));
        else if (tag == 1 && hasRoom (chop.velocityEnv))
            chop.velocityEnv.push_back (readChopEnvelopePoint (*child, true, 1.0));
        else if (tag == 2 && hasRoom (chop.gapEnv))
            chop.gapEnv.push_back (readChopEnvelopePoint (*child, true, 1.0));
        else if (tag == 3 && hasRoom (chop.sliceTimes))
            chop.sliceTimes.push_back (clampFinite (readReal (*child, tA, 0.0), 0.0, 1.0, 0.0));
        else if (tag == 4 && chop.mode > 0 && hasRoom (chop.rhythmRanges))
        {
            NoteData::ChopSettings::RhythmRange range;
            range.start = clampFinite (readReal (*child, sA, 0.0), 0.0, 1.0, 0.0);
            range.end = clampFinite (readReal (*child, eA, 0.0), 0.0, 1.0, 0.0);
            // Reversed ends are swapped as in readUnitRange, but a missing end counts as 0 here,
            // not 1: a start of 0.4 alone gives the range 0 to 0.4.
            if (range.end < range.start)
                std::swap (range.start, range.end);
            chop.rhythmRanges.push_back (range);
        }
    }

    stableSortByTime (chop.speedEnv);
    stableSortByTime (chop.velocityEnv);
    stableSortByTime (chop.gapEnv);
    // Plain numbers need no stable sort, as equal times cannot be told apart.
    std::sort (chop.sliceTimes.begin(), chop.sliceTimes.end());
    return chop;
}

/** Clamps an expression curve into note time and 0..1, sorts it and keeps the expression LFOs of
    that kind on their points. */
void tidyExpressionCurve (NoteData& note, int kind)
{
    // The kind selects the curve and, further down, the LFOs whose type is the same number. Those
    // LFOs must have been read already, or their anchors would miss the remapping.
    auto& curve = note.expressionCurve (kind);
    for (auto& p : curve)
    {
        p.time = clampFinite (p.time, 0.0, 1.0, 0.0);
        p.value = clampFinite (p.value, 0.0, 1.0, 0.5);
    }

    // A curve already in order keeps its indices (the stable sort would leave it as it is), and
    // anchors outside it are dropped all the same.
    const auto byTime = [] (const AutomationPoint& a, const AutomationPoint& b) { return a.time < b.time; };
    const bool inOrder = std::is_sorted (curve.begin(), curve.end(), byTime);
    // Sorting moves points, so each anchor must follow its point. For a curve with times 0.5 and
    // 0.2, an anchor of 0 has to become 1. The map from old to new index is made only when
    // something moves.
    const auto oldToNew = inOrder ? std::vector<int>() : sortByTimeWithMap (curve);
    const auto remap = [&] (int anchor) {
        if (inOrder)
            return anchor >= 0 && anchor < (int) curve.size() ? anchor : -1;
        return remapAnchor (anchor, oldToNew);
    };
    for (auto& lfo : note.expressionLfos)
    {
        if (lfo.type != kind)
            continue;
        lfo.startAnchor = remap (lfo.startAnchor);
        lfo.endAnchor = remap (lfo.endAnchor);
    }
}

/** The reading of a "Note" element, over the parsed tree or over text. */
template <typename Element>
NoteData readNote (const Element& e)
{
    NoteData note;
    note.noteNumber = juce::jlimit (0, 127, e.getIntAttribute (nnA, 60));
    note.microPitch = clampFinite (readReal (e, mpA, 0.0), -0.5, 0.5, 0.0);
    note.startBeat = juce::jmax (0.0, readReal (e, startA, 0.0));
    // Start and length have lower bounds but no upper ones: a note begins at beat 0 or later and
    // is never shorter than minimumLength, whatever the document says.
    note.lengthBeats = juce::jmax (NoteData::minimumLength, readReal (e, lenA, 1.0));
    note.velocity = juce::jlimit (1, 127, e.getIntAttribute (velA, 100));
    // A sketch numbers its groups from 1 up; a saved number near the top of int would make the
    // store's next group number overflow, so a file's number is kept below a bound no sketch nears
    // (0 and below mean ungrouped, as they always did).
    constexpr int largestGroupId = 1 << 30;
    note.groupId = juce::jlimit (0, largestGroupId, e.getIntAttribute (sgrpA, 0));
    note.outputChannel = juce::jlimit (0, 15, e.getIntAttribute (ochA, 0));
    note.releaseVelocity = juce::jlimit (0, 127, e.getIntAttribute (relVelA, 64));

    // The presence of "colA" decides whether the note has colours of its own; a missing "colB"
    // then takes a default. A "colB" or "desDef" alone has no effect.
    if (e.hasAttribute (colAA))
    {
        note.hasCustomColours = true;
        note.colourA = (uint32_t) e.getIntAttribute (colAA, (int) 0xff22c55e);
        note.colourB = (uint32_t) e.getIntAttribute (colBA, (int) 0xff16a34a);
        note.designDefault = e.getBoolAttribute (desDefA);
    }
    note.ghosted = e.getBoolAttribute (ghostedA);
    note.solo = e.getBoolAttribute (soloA);
    note.pressureEdited = e.getBoolAttribute (prEdA);
    note.slideEdited = e.getBoolAttribute (slEdA);
    note.panEdited = e.getBoolAttribute (paEdA);
    note.lineWidth = (float) readReal (e, lineWA, -1.0);
    note.opacity = (float) clampFinite (readReal (e, opacA, 1.0), 0.0, 1.0, 1.0);
    if (e.hasAttribute (ptColA))
    {
        note.hasPointColour = true;
        note.pointColour = (uint32_t) e.getIntAttribute (ptColA, (int) 0xfffbbf24);
    }

    const bool withExpression = e.hasAttribute (exprColA);
    if (withExpression)
    {
        const int colour = e.getIntAttribute (exprColA, 0);
        // A colour outside 0..7 counts as none. With "exprCol" at 9, gradient, lane and stops are
        // still read but cleared again after the loop.
        note.expressionColour = colour >= 0 && colour <= 7 ? (uint32_t) colour : 0u;
        note.expressionGradient = e.getIntAttribute (exprGradA, 0);
        note.expressionCCLane = e.getIntAttribute (exprCCLaneA, -1);
    }

    // The branches below go by position in this list, and its length must match the 8 given to
    // ChildTags, whose counts have that many places. A new tag belongs at the end, with the number
    // raised.
    const std::initializer_list<const XmlName*> childTags { &ppTag, &pressTag, &slideTag, &panTag, &lfoTag, &exprLfoTag, &exprGSTag, &chopTag };
    const ChildTags<8, Element> tags (e, childTags);
    reserveFor (note.pitchPoints, tags.count (0));
    reserveFor (note.pressurePoints, tags.count (1));
    reserveFor (note.slidePoints, tags.count (2));
    reserveFor (note.panPoints, tags.count (3));
    reserveFor (note.pitchLfos, tags.count (4));
    reserveFor (note.expressionLfos, tags.count (5));
    // Without the colour attribute the stops are skipped in the loop, so they need no room.
    if (withExpression)
        reserveFor (note.expressionGradientStops, tags.count (6));
    bool flagsWritten = false; // some pitch point says "org", set or not
    int index = 0;
    for (auto* child : e.getChildIterator())
    {
        const int tag = tags.of (index++, *child);
        if (tag == 0)
        {
            // A point past the cap is dropped before its "org" is looked at, so only points that
            // are kept decide about the older documents' rule.
            if (! hasRoom (note.pitchPoints))
                continue;
            auto p = readPitchShapedPoint (*child, true);
            p.time = clampFinite (p.time, 0.0, 1.0, 0.0);
            p.original = child->getBoolAttribute (orgA);
            // Presence is noted apart from the value, because org 0 must count as written.
            flagsWritten = flagsWritten || child->hasAttribute (orgA);
            note.pitchPoints.push_back (p);
        }
        else if (tag == 1 && hasRoom (note.pressurePoints))
            note.pressurePoints.push_back (readAutomationPoint (*child, 0.0));
        else if (tag == 2 && hasRoom (note.slidePoints))
            note.slidePoints.push_back (readAutomationPoint (*child, 0.0));
        else if (tag == 3 && hasRoom (note.panPoints))
            note.panPoints.push_back (readAutomationPoint (*child, 0.0));
        else if (tag == 4 && hasRoom (note.pitchLfos))
            note.pitchLfos.push_back (readPitchLfo (*child));
        else if (tag == 5 && hasRoom (note.expressionLfos))
            note.expressionLfos.push_back (readExpressionLfo (*child));
        else if (tag == 6 && withExpression && hasRoom (note.expressionGradientStops))
        {
            GradientStop stop;
            stop.position = (float) clampFinite (readReal (*child, pA, 0.0), 0.0, 1.0, 0.0);
            stop.colour = (uint32_t) child->getIntAttribute (cA, -1);
            note.expressionGradientStops.push_back (stop);
        }
        else if (tag == 7)
        {
            // A note has one chop: if the element holds several, each replaces the one before and
            // the last stays.
            note.chopOn = true;
            note.chop = readChop (*child);
        }
    }

    // Expression settings are only kept with an expression colour.
    if (note.expressionColour == 0)
    {
        // Also reached when the attribute was there but held 0 or a number out of range, which is
        // why stops already read are cleared.
        note.expressionGradient = 0;
        note.expressionCCLane = -1;
        note.expressionGradientStops.clear();
    }

    // Sorted before the check below, which takes the last point in the list for the last in time.
    std::sort (note.pitchPoints.begin(), note.pitchPoints.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.time < b.time; });

    if (! flagsWritten && looksLikeUnmarkedEnd (note.pitchPoints))
        note.pitchPoints.back().original = true;

    // Done after the loop because an LFO may stand before or after the points it is anchored to.
    // The kinds 0, 1 and 2 cover the types readExpressionLfo lets through.
    for (int kind = 0; kind < 3; ++kind)
        tidyExpressionCurve (note, kind);

    // Pitch LFOs keep the anchors they were read with until here; the repair needs the pitch
    // points in their final order.
    note.repairLfoAnchors();
    return note;
}
} // namespace

//==============================================================================
std::unique_ptr<juce::XmlElement> writeNoteXml (const NoteData& note)
{
    XmlTreeBuilder out;
    writeNote (out, note);
    return out.take();
}

NoteData readNoteXml (const juce::XmlElement& e)
{
    return readNote (e);
}

NoteData readNoteXml (const xml::XmlTextElement& e)
{
    return readNote (e);
}

std::vector<NoteData> readNotesXml (const juce::XmlElement& notesElement, int maxNotes)
{
    std::vector<NoteData> notes;
    for (auto* child : notesElement.getChildIterator())
    {
        // The limit counts notes taken, not children, so text between them uses none of it. A
        // limit of 0 or less gives an empty list. The child's tag is not checked: any element here
        // is read as a note, with defaults for what it lacks.
        if ((int) notes.size() >= maxNotes)
            break;
        if (! child->isTextElement()) // text between the notes is not a note
            notes.push_back (readNoteXml (*child));
    }
    return notes;
}

std::unique_ptr<juce::XmlElement> writeNotesXml (const std::vector<NoteData>& notes)
{
    // Built last note first: see XmlTreeBuilder on why the order of allocation matters here.
    XmlTreeBuilder out;
    // The tree is told to expect its children last first, so this must stay paired with the
    // reverse loop; a forward loop here would turn the order of the notes round.
    out.openWithChildrenLastFirst (notesTag);
    for (auto note = notes.rbegin(); note != notes.rend(); ++note)
        writeNote (out, *note);
    out.close();
    return out.take();
}

void writeNoteXml (xml::XmlTextWriter& out, const NoteData& note)
{
    writeNote (out, note);
}

// Appends to the caller's writer in list order, so the text follows the same order as the tree
// although that one is built backwards.
void writeNotesXml (xml::XmlTextWriter& out, const std::vector<NoteData>& notes)
{
    writeNotes (out, notes);
}
} // namespace glimmerkey::model
