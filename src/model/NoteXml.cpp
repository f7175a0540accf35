#include "model/NoteXml.h"

#include "model/FiniteClamp.h"
#include "model/XmlValues.h"

#include <algorithm>

namespace glimmerkey::model
{
namespace
{
using namespace xml;

// Attribute and tag names, made once: the writers run over thousands of notes.
const juce::Identifier nnA ("nn"), mpA ("mp"), startA ("start"), lenA ("len"), velA ("vel"), sgrpA ("sgrp"), ochA ("och"),
    relVelA ("relVel"), colAA ("colA"), colBA ("colB"), desDefA ("desDef"), ghostedA ("ghosted"), soloA ("solo"), prEdA ("prEd"),
    slEdA ("slEd"), paEdA ("paEd"), lineWA ("lineW"), opacA ("opac"), ptColA ("ptCol"), exprColA ("exprCol"), exprGradA ("exprGrad"),
    exprCCLaneA ("exprCCLane"), pA ("p"), cA ("c"), tA ("t"), orgA ("org"), t0A ("t0"), t1A ("t1"), p0A ("p0"), p1A ("p1"),
    v0A ("v0"), v1A ("v1"), cyA ("cy"), dpA ("dp"), tiedA ("tied"), perpA ("perp"), saA ("sa"), xeA ("xe"), ai0A ("ai0"),
    ai1A ("ai1"), typeA ("type"), modeA ("mode"), slicesA ("slices"), gapA ("gap"), curveA ("curve"), rsA ("rs"), reA ("re"),
    ra0A ("ra0"), ra1A ("ra1"), rlenA ("rlen"), rrateA ("rrate"), sA ("s"), eA ("e"), hixA ("hix"), hiyA ("hiy"), hoxA ("hox"),
    hoyA ("hoy");

const juce::String noteTag ("Note"), exprGSTag ("ExprGS"), ppTag ("PP"), pressTag ("PressP"), slideTag ("SlideP"), panTag ("PanP"),
    lfoTag ("LFO"), exprLfoTag ("ExprLFO"), chopTag ("Chop"), spTag ("SP"), dpTag ("DP"), epTag ("EP"), gpTag ("GP"), espTag ("ESP"),
    edpTag ("EDP"), eepTag ("EEP"), eapTag ("EAP"), cspTag ("CSP"), cvpTag ("CVP"), cgpTag ("CGP"), cSliceTag ("CSlice"),
    crgTag ("CRG");

template <typename List>
bool hasRoom (const List& list) { return (int) list.size() < maxListEntries; }

//==============================================================================
void writePitchPoint (juce::XmlElement& parent, const juce::String& tag, const PitchPoint& p)
{
    auto* e = parent.createNewChildElement (tag);
    writePitchShapedPoint (*e, p, true);
    if (p.original)
        e->setAttribute (orgA, 1);
}

void writeLfoPoints (juce::XmlElement& parent, const juce::String& tag, const std::vector<PitchPoint>& points, bool withBroken)
{
    for (const auto& p : points)
        writePitchShapedPoint (*parent.createNewChildElement (tag), p, withBroken);
}

void writeAutomationPoints (juce::XmlElement& parent, const juce::String& tag, const std::vector<AutomationPoint>& points)
{
    for (const auto& p : points)
        writeAutomationPoint (*parent.createNewChildElement (tag), p);
}

void writePitchLfo (juce::XmlElement& parent, const PitchLfo& lfo)
{
    auto* e = parent.createNewChildElement (lfoTag);
    e->setAttribute (t0A, lfo.startTime);
    e->setAttribute (t1A, lfo.endTime);
    e->setAttribute (p0A, lfo.startPitch);
    e->setAttribute (p1A, lfo.endPitch);
    e->setAttribute (cyA, lfo.cycles);
    e->setAttribute (dpA, lfo.depth);
    e->setAttribute (tiedA, lfo.tied ? 1 : 0);
    if (lfo.perpendicular)
        e->setAttribute (perpA, 1);
    if (lfo.syncMode != 0)
        e->setAttribute (saA, lfo.syncMode);
    if (lfo.keepEnd)
        e->setAttribute (xeA, 1);
    if (lfo.startAnchor >= 0)
        e->setAttribute (ai0A, lfo.startAnchor);
    if (lfo.endAnchor >= 0)
        e->setAttribute (ai1A, lfo.endAnchor);

    writeLfoPoints (*e, spTag, lfo.shapePoints, true);
    writeLfoPoints (*e, dpTag, lfo.depthPoints, false);
    writeLfoPoints (*e, epTag, lfo.speedPoints, false);
    writeLfoPoints (*e, gpTag, lfo.generatedPoints, true);
}

void writeExpressionLfo (juce::XmlElement& parent, const ExpressionLfo& lfo)
{
    auto* e = parent.createNewChildElement (exprLfoTag);
    e->setAttribute (typeA, lfo.type);
    e->setAttribute (t0A, lfo.startTime);
    e->setAttribute (t1A, lfo.endTime);
    e->setAttribute (v0A, lfo.startValue);
    e->setAttribute (v1A, lfo.endValue);
    if (lfo.startAnchor >= 0)
        e->setAttribute (ai0A, lfo.startAnchor);
    if (lfo.endAnchor >= 0)
        e->setAttribute (ai1A, lfo.endAnchor);
    e->setAttribute (cyA, lfo.cycles);
    e->setAttribute (dpA, lfo.depth);
    e->setAttribute (tiedA, lfo.tied ? 1 : 0);
    if (lfo.perpendicular)
        e->setAttribute (perpA, 1);
    if (lfo.keepEnd)
        e->setAttribute (xeA, 1);

    writeLfoPoints (*e, espTag, lfo.shapePoints, true);
    writeLfoPoints (*e, edpTag, lfo.depthPoints, false);
    writeLfoPoints (*e, eepTag, lfo.speedPoints, false);
    writeAutomationPoints (*e, eapTag, lfo.generatedPoints);
}

void writeChopEnvelope (juce::XmlElement& parent, const juce::String& tag, const std::vector<AutomationPoint>& points)
{
    for (const auto& p : points)
    {
        auto* e = parent.createNewChildElement (tag);
        e->setAttribute (tA, p.time);
        e->setAttribute (pA, p.value);
        if (p.handleInX != 0.0) e->setAttribute (hixA, p.handleInX);
        if (p.handleInY != 0.0) e->setAttribute (hiyA, p.handleInY);
        if (p.handleOutX != 0.0) e->setAttribute (hoxA, p.handleOutX);
        if (p.handleOutY != 0.0) e->setAttribute (hoyA, p.handleOutY);
    }
}

void writeChop (juce::XmlElement& parent, const NoteData::ChopSettings& chop)
{
    auto* e = parent.createNewChildElement (chopTag);
    e->setAttribute (modeA, chop.mode);
    e->setAttribute (slicesA, chop.slices);
    e->setAttribute (gapA, chop.gap);
    e->setAttribute (curveA, chop.followCurve ? 1 : 0);
    if (chop.rangeStart > 0.001)
        e->setAttribute (rsA, chop.rangeStart);
    if (chop.rangeEnd < 0.999)
        e->setAttribute (reA, chop.rangeEnd);
    if (chop.rangeStartAnchor >= 0)
        e->setAttribute (ra0A, chop.rangeStartAnchor);
    if (chop.rangeEndAnchor >= 0)
        e->setAttribute (ra1A, chop.rangeEndAnchor);
    if (chop.mode > 0)
    {
        e->setAttribute (rlenA, chop.rhythmLength);
        e->setAttribute (rrateA, chop.rate);
    }

    for (const auto& p : chop.speedEnv)
    {
        auto* s = e->createNewChildElement (cspTag);
        s->setAttribute (tA, p.time);
        s->setAttribute (pA, p.value);
    }
    writeChopEnvelope (*e, cvpTag, chop.velocityEnv);
    writeChopEnvelope (*e, cgpTag, chop.gapEnv);
    for (const double t : chop.sliceTimes)
        e->createNewChildElement (cSliceTag)->setAttribute (tA, t);
    if (chop.mode > 0)
    {
        for (const auto& range : chop.rhythmRanges)
        {
            auto* r = e->createNewChildElement (crgTag);
            r->setAttribute (sA, range.start);
            r->setAttribute (eA, range.end);
        }
    }
}

//==============================================================================
PitchLfo readPitchLfo (const juce::XmlElement& e)
{
    PitchLfo lfo;
    lfo.startTime = clampFinite (readReal (e, t0A, 0.0), 0.0, 1.0, 0.0);
    lfo.endTime = clampFinite (readReal (e, t1A, 1.0), 0.0, 1.0, 1.0);
    if (lfo.endTime < lfo.startTime)
        std::swap (lfo.startTime, lfo.endTime);
    lfo.startPitch = readReal (e, p0A, 0.0);
    lfo.endPitch = readReal (e, p1A, 0.0);
    lfo.cycles = readReal (e, cyA, 2.0);
    lfo.depth = readReal (e, dpA, 2.0);
    lfo.tied = e.getBoolAttribute (tiedA, true);
    lfo.perpendicular = e.getBoolAttribute (perpA);
    lfo.syncMode = juce::jlimit (0, 2, e.getIntAttribute (saA, 0));
    lfo.keepEnd = e.getBoolAttribute (xeA);
    lfo.startAnchor = e.getIntAttribute (ai0A, -1);
    lfo.endAnchor = e.getIntAttribute (ai1A, -1);

    for (auto* child : e.getChildIterator())
    {
        if (child->hasTagName (spTag) && hasRoom (lfo.shapePoints))
            lfo.shapePoints.push_back (readPitchShapedPoint (*child, true));
        else if (child->hasTagName (dpTag) && hasRoom (lfo.depthPoints))
            lfo.depthPoints.push_back (readPitchShapedPoint (*child, true));
        else if (child->hasTagName (epTag) && hasRoom (lfo.speedPoints))
            lfo.speedPoints.push_back (readPitchShapedPoint (*child, true));
        else if (child->hasTagName (gpTag) && hasRoom (lfo.generatedPoints))
        {
            auto p = readPitchShapedPoint (*child, true);
            p.time = clampFinite (p.time, 0.0, 1.0, 0.0);
            lfo.generatedPoints.push_back (p);
        }
    }
    std::stable_sort (lfo.generatedPoints.begin(), lfo.generatedPoints.end(),
                      [] (const PitchPoint& a, const PitchPoint& b) { return a.time < b.time; });
    return lfo;
}

ExpressionLfo readExpressionLfo (const juce::XmlElement& e)
{
    ExpressionLfo lfo;
    lfo.type = juce::jlimit (0, 2, e.getIntAttribute (typeA, 0));
    lfo.startTime = clampFinite (readReal (e, t0A, 0.0), 0.0, 1.0, 0.0);
    lfo.endTime = clampFinite (readReal (e, t1A, 1.0), 0.0, 1.0, 1.0);
    if (lfo.endTime < lfo.startTime)
        std::swap (lfo.startTime, lfo.endTime);
    lfo.startValue = clampFinite (readReal (e, v0A, 0.5), 0.0, 1.0, 0.5);
    lfo.endValue = clampFinite (readReal (e, v1A, 0.5), 0.0, 1.0, 0.5);
    lfo.startAnchor = e.getIntAttribute (ai0A, -1);
    lfo.endAnchor = e.getIntAttribute (ai1A, -1);
    lfo.cycles = readReal (e, cyA, 2.0);
    lfo.depth = readReal (e, dpA, 2.0);
    lfo.tied = e.getBoolAttribute (tiedA, true);
    lfo.perpendicular = e.getBoolAttribute (perpA);
    lfo.keepEnd = e.getBoolAttribute (xeA);

    for (auto* child : e.getChildIterator())
    {
        if (child->hasTagName (espTag) && hasRoom (lfo.shapePoints))
            lfo.shapePoints.push_back (readPitchShapedPoint (*child, true));
        else if (child->hasTagName (edpTag) && hasRoom (lfo.depthPoints))
            lfo.depthPoints.push_back (readPitchShapedPoint (*child, true));
        else if (child->hasTagName (eepTag) && hasRoom (lfo.speedPoints))
            lfo.speedPoints.push_back (readPitchShapedPoint (*child, true));
        else if (child->hasTagName (eapTag) && hasRoom (lfo.generatedPoints))
        {
            auto p = readAutomationPoint (*child, 0.5);
            p.time = clampFinite (p.time, 0.0, 1.0, 0.0);
            p.value = clampFinite (p.value, 0.0, 1.0, 0.5);
            lfo.generatedPoints.push_back (p);
        }
    }
    std::stable_sort (lfo.generatedPoints.begin(), lfo.generatedPoints.end(),
                      [] (const AutomationPoint& a, const AutomationPoint& b) { return a.time < b.time; });
    return lfo;
}

AutomationPoint readChopEnvelopePoint (const juce::XmlElement& e, bool withHandles, double defaultValue)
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

NoteData::ChopSettings readChop (const juce::XmlElement& e)
{
    NoteData::ChopSettings chop;
    chop.mode = juce::jmax (0, e.getIntAttribute (modeA, 0));
    chop.slices = juce::jmax (1, e.getIntAttribute (slicesA, 4));
    chop.gap = clampFinite (readReal (e, gapA, 0.1), 0.0, 1.0, 0.1);
    chop.followCurve = e.getBoolAttribute (curveA, true);
    chop.rangeStart = clampFinite (readReal (e, rsA, 0.0), 0.0, 1.0, 0.0);
    chop.rangeEnd = clampFinite (readReal (e, reA, 1.0), 0.0, 1.0, 1.0);
    if (chop.rangeEnd < chop.rangeStart)
        std::swap (chop.rangeStart, chop.rangeEnd);
    chop.rangeStartAnchor = e.getIntAttribute (ra0A, -1);
    chop.rangeEndAnchor = e.getIntAttribute (ra1A, -1);
    if (chop.mode > 0)
    {
        const double length = readReal (e, rlenA, 4.0);
        const double rate = readReal (e, rrateA, 1.0);
        chop.rhythmLength = length > 0.0 ? length : 4.0;
        chop.rate = rate > 0.0 ? rate : 1.0;
    }

    for (auto* child : e.getChildIterator())
    {
        if (child->hasTagName (cspTag) && hasRoom (chop.speedEnv))
            chop.speedEnv.push_back (readChopEnvelopePoint (*child, false, 0.0));
        else if (child->hasTagName (cvpTag) && hasRoom (chop.velocityEnv))
            chop.velocityEnv.push_back (readChopEnvelopePoint (*child, true, 1.0));
        else if (child->hasTagName (cgpTag) && hasRoom (chop.gapEnv))
            chop.gapEnv.push_back (readChopEnvelopePoint (*child, true, 1.0));
        else if (child->hasTagName (cSliceTag) && hasRoom (chop.sliceTimes))
            chop.sliceTimes.push_back (clampFinite (readReal (*child, tA, 0.0), 0.0, 1.0, 0.0));
        else if (child->hasTagName (crgTag) && chop.mode > 0 && hasRoom (chop.rhythmRanges))
        {
            NoteData::ChopSettings::RhythmRange range;
            range.start = clampFinite (readReal (*child, sA, 0.0), 0.0, 1.0, 0.0);
            range.end = clampFinite (readReal (*child, eA, 0.0), 0.0, 1.0, 0.0);
            if (range.end < range.start)
                std::swap (range.start, range.end);
            chop.rhythmRanges.push_back (range);
        }
    }

    const auto byTime = [] (const AutomationPoint& a, const AutomationPoint& b) { return a.time < b.time; };
    std::stable_sort (chop.speedEnv.begin(), chop.speedEnv.end(), byTime);
    std::stable_sort (chop.velocityEnv.begin(), chop.velocityEnv.end(), byTime);
    std::stable_sort (chop.gapEnv.begin(), chop.gapEnv.end(), byTime);
    std::sort (chop.sliceTimes.begin(), chop.sliceTimes.end());
    return chop;
}

/** Clamps an expression curve into note time and 0..1, sorts it and keeps the expression LFOs of
    that kind on their points. */
void tidyExpressionCurve (NoteData& note, int kind)
{
    auto& curve = note.expressionCurve (kind);
    for (auto& p : curve)
    {
        p.time = clampFinite (p.time, 0.0, 1.0, 0.0);
        p.value = clampFinite (p.value, 0.0, 1.0, 0.5);
    }

    const auto oldToNew = sortByTimeWithMap (curve);
    for (auto& lfo : note.expressionLfos)
    {
        if (lfo.type != kind)
            continue;
        lfo.startAnchor = remapAnchor (lfo.startAnchor, oldToNew);
        lfo.endAnchor = remapAnchor (lfo.endAnchor, oldToNew);
    }
}
} // namespace

//==============================================================================
std::unique_ptr<juce::XmlElement> writeNoteXml (const NoteData& note)
{
    auto e = std::make_unique<juce::XmlElement> (noteTag);
    e->setAttribute (nnA, note.noteNumber);
    if (note.microPitch != 0.0)
        e->setAttribute (mpA, note.microPitch);
    e->setAttribute (startA, note.startBeat);
    e->setAttribute (lenA, note.lengthBeats);
    e->setAttribute (velA, note.velocity);
    if (note.groupId > 0)
        e->setAttribute (sgrpA, note.groupId);
    if (note.outputChannel > 0)
        e->setAttribute (ochA, note.outputChannel);
    e->setAttribute (relVelA, note.releaseVelocity);
    if (note.hasCustomColours)
    {
        e->setAttribute (colAA, (int) note.colourA);
        e->setAttribute (colBA, (int) note.colourB);
        if (note.designDefault)
            e->setAttribute (desDefA, 1);
    }
    if (note.ghosted) e->setAttribute (ghostedA, 1);
    if (note.solo) e->setAttribute (soloA, 1);
    if (note.pressureEdited) e->setAttribute (prEdA, 1);
    if (note.slideEdited) e->setAttribute (slEdA, 1);
    if (note.panEdited) e->setAttribute (paEdA, 1);
    if (note.lineWidth >= 0.0f)
        e->setAttribute (lineWA, (double) note.lineWidth);
    if (note.opacity < 0.999f)
        e->setAttribute (opacA, (double) note.opacity);
    if (note.hasPointColour)
        e->setAttribute (ptColA, (int) note.pointColour);

    const bool withExpression = note.expressionColour != 0;
    if (withExpression)
    {
        e->setAttribute (exprColA, (int) note.expressionColour);
        e->setAttribute (exprGradA, note.expressionGradient);
        if (note.expressionCCLane >= 0)
            e->setAttribute (exprCCLaneA, note.expressionCCLane);

        for (const auto& stop : note.expressionGradientStops)
        {
            auto* s = e->createNewChildElement (exprGSTag);
            s->setAttribute (pA, (double) stop.position);
            s->setAttribute (cA, (int) stop.colour);
        }
    }

    for (const auto& p : note.pitchPoints)
        writePitchPoint (*e, ppTag, p);
    writeAutomationPoints (*e, pressTag, note.pressurePoints);
    writeAutomationPoints (*e, slideTag, note.slidePoints);
    writeAutomationPoints (*e, panTag, note.panPoints);
    for (const auto& lfo : note.pitchLfos)
        writePitchLfo (*e, lfo);
    for (const auto& lfo : note.expressionLfos)
        writeExpressionLfo (*e, lfo);
    if (note.chopOn)
        writeChop (*e, note.chop);

    return e;
}

NoteData readNoteXml (const juce::XmlElement& e)
{
    NoteData note;
    note.noteNumber = juce::jlimit (0, 127, e.getIntAttribute (nnA, 60));
    note.microPitch = clampFinite (readReal (e, mpA, 0.0), -0.5, 0.5, 0.0);
    note.startBeat = juce::jmax (0.0, readReal (e, startA, 0.0));
    note.lengthBeats = juce::jmax (NoteData::minimumLength, readReal (e, lenA, 1.0));
    note.velocity = juce::jlimit (1, 127, e.getIntAttribute (velA, 100));
    note.groupId = e.getIntAttribute (sgrpA, 0);
    note.outputChannel = juce::jlimit (0, 15, e.getIntAttribute (ochA, 0));
    note.releaseVelocity = juce::jlimit (0, 127, e.getIntAttribute (relVelA, 64));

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
        note.expressionColour = colour >= 0 && colour <= 7 ? (uint32_t) colour : 0u;
        note.expressionGradient = e.getIntAttribute (exprGradA, 0);
        note.expressionCCLane = e.getIntAttribute (exprCCLaneA, -1);
    }

    for (auto* child : e.getChildIterator())
    {
        if (child->hasTagName (ppTag))
        {
            if (! hasRoom (note.pitchPoints))
                continue;
            auto p = readPitchShapedPoint (*child, true);
            p.time = clampFinite (p.time, 0.0, 1.0, 0.0);
            p.original = child->getBoolAttribute (orgA);
            note.pitchPoints.push_back (p);
        }
        else if (child->hasTagName (pressTag) && hasRoom (note.pressurePoints))
            note.pressurePoints.push_back (readAutomationPoint (*child, 0.0));
        else if (child->hasTagName (slideTag) && hasRoom (note.slidePoints))
            note.slidePoints.push_back (readAutomationPoint (*child, 0.0));
        else if (child->hasTagName (panTag) && hasRoom (note.panPoints))
            note.panPoints.push_back (readAutomationPoint (*child, 0.0));
        else if (child->hasTagName (lfoTag) && hasRoom (note.pitchLfos))
            note.pitchLfos.push_back (readPitchLfo (*child));
        else if (child->hasTagName (exprLfoTag) && hasRoom (note.expressionLfos))
            note.expressionLfos.push_back (readExpressionLfo (*child));
        else if (child->hasTagName (exprGSTag) && withExpression && hasRoom (note.expressionGradientStops))
        {
            GradientStop stop;
            stop.position = (float) clampFinite (readReal (*child, pA, 0.0), 0.0, 1.0, 0.0);
            stop.colour = (uint32_t) child->getIntAttribute (cA, -1);
            note.expressionGradientStops.push_back (stop);
        }
        else if (child->hasTagName (chopTag))
        {
            note.chopOn = true;
            note.chop = readChop (*child);
        }
    }

    // Expression settings are only kept with an expression colour.
    if (note.expressionColour == 0)
    {
        note.expressionGradient = 0;
        note.expressionCCLane = -1;
        note.expressionGradientStops.clear();
    }

    std::sort (note.pitchPoints.begin(), note.pitchPoints.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.time < b.time; });

    // Older documents did not mark the automatic end point that holds a bent curve to the note end.
    const auto& pp = note.pitchPoints;
    const bool anyOriginal = std::any_of (pp.begin(), pp.end(), [] (const PitchPoint& p) { return p.original; });
    if (! anyOriginal && pp.size() >= 2)
    {
        const auto& last = pp.back();
        const auto& before = pp[pp.size() - 2];
        if (last.time == 1.0 && last.pitch == 0.0 && last.handleInX == 0.0 && last.handleInY == 0.0 && last.handleOutX == 0.0
            && last.handleOutY == 0.0 && before.pitch != 0.0)
            note.pitchPoints.back().original = true;
    }

    for (int kind = 0; kind < 3; ++kind)
        tidyExpressionCurve (note, kind);

    note.repairLfoAnchors();
    return note;
}

std::vector<NoteData> readNotesXml (const juce::XmlElement& notesElement, int maxNotes)
{
    std::vector<NoteData> notes;
    for (auto* child : notesElement.getChildIterator())
    {
        if ((int) notes.size() >= maxNotes)
            break;
        notes.push_back (readNoteXml (*child));
    }
    return notes;
}

std::unique_ptr<juce::XmlElement> writeNotesXml (const std::vector<NoteData>& notes)
{
    auto e = std::make_unique<juce::XmlElement> ("Notes");
    for (const auto& note : notes)
        e->addChildElement (writeNoteXml (note).release());
    return e;
}
} // namespace glimmerkey::model
