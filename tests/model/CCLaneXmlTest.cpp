/*
 * Checks how automation lanes are written to XML and read back. The first two tests build a lane
 * in memory and inspect what the writer makes of it; the second also reads that back and writes it
 * again. The last two parse literal XML, to reach absent attributes, values out of range and
 * repeated ids.
 */
#include "model/CCLaneXml.h"

#include <gtest/gtest.h>

using namespace glimmerkey::model;

namespace
{
// Joins the names in the order the element holds them, so a comparison fails on a moved attribute
// as well as on an added or lost one.
juce::String attributeList (const juce::XmlElement& e)
{
    juce::StringArray names;
    for (int i = 0; i < e.getNumAttributes(); ++i)
        names.add (e.getAttributeName (i));
    return names.joinIntoString (",");
}
} // namespace

TEST (CCLaneXml, AOnePointLaneWritesExactlyItsFields)
{
    CCAutomationLane lane;
    lane.laneId = 3;
    lane.controller = 74;
    lane.name = "Bright";
    AutomationPoint p;
    p.time = 0.25;
    p.value = 0.8;
    lane.points = { p };

    const auto e = writeCCLaneXml (lane);
    EXPECT_EQ (attributeList (*e), "id,cc,ch,name,color,defVal");
    // The colour is written as a signed 32-bit number: 0xff22c55e less 2^32 is -14498466.
    EXPECT_EQ (e->getStringAttribute ("color"), "-14498466");
    ASSERT_EQ (e->getNumChildElements(), 1);
    EXPECT_EQ (attributeList (*e->getChildElement (0)), "t,v");
}

TEST (CCLaneXml, RoundTripKeepsPointsAndLfos)
{
    CCAutomationLane lane;
    lane.laneId = 2;
    lane.controller = -1003;
    lane.channel = 5;
    lane.colour = 0xff8b5cf6;
    lane.defaultValue = 0.25;
    AutomationPoint a, b;
    a.time = 1.0;
    a.value = 0.1;
    b.time = 3.0;
    b.value = 0.9;
    b.handleInX = -0.5;
    b.broken = true;
    lane.points = { a, b };
    CCLaneLfo lfo;
    lfo.startAnchor = -1;
    lfo.endAnchor = -1;
    lfo.startTime = 1.0;
    lfo.endTime = 3.0;
    lfo.perpendicular = true;
    lfo.tied = false;
    lfo.depth = 0.4;
    lfo.generatedPoints = { a, b };
    lane.lfos = { lfo };

    const auto e = writeCCLaneXml (lane);
    // The -1 has to be written out: the reader takes absent anchors as 0 and 1, so leaving it off
    // would tie the LFO to points.
    EXPECT_EQ (e->getChildByName ("CCLFO")->getStringAttribute ("ai0"), "-1");
    const auto back = readCCLaneXml (*e);
    EXPECT_EQ (back.laneId, 2);
    EXPECT_EQ (back.controller, -1003);
    EXPECT_EQ (back.channel, 5);
    EXPECT_EQ (back.colour, 0xff8b5cf6u);
    EXPECT_EQ (back.defaultValue, 0.25);
    ASSERT_EQ (back.points.size(), 2u);
    EXPECT_TRUE (back.points[1].broken);
    EXPECT_EQ (back.points[1].handleInX, -0.5);
    ASSERT_EQ (back.lfos.size(), 1u);
    EXPECT_EQ (back.lfos[0].startAnchor, -1);
    EXPECT_EQ (back.lfos[0].endAnchor, -1);
    EXPECT_TRUE (back.lfos[0].perpendicular);
    EXPECT_FALSE (back.lfos[0].tied);
    EXPECT_EQ (back.lfos[0].depth, 0.4);
    EXPECT_EQ (back.lfos[0].generatedPoints.size(), 2u);
    // Writing the result again covers fields with no check of their own, such as the LFO's times.
    EXPECT_EQ (writeCCLaneXml (back)->toString(), e->toString());
}

TEST (CCLaneXml, ReaderDefaultsAndBrokenFlags)
{
    const auto e = juce::parseXML (R"(<CCLane><CCP t="1" v="0.5"/><CCP t="2" v="0.5"/>
        <CCLFO><CSP t="0" p="1" broken="1"/><CDP t="0" p="1" broken="1"/><CEP t="0" p="1" broken="1"/><CGP t="0" v="1" broken="1"/></CCLFO></CCLane>)");
    // All four LFO points carry the broken flag, but the reader is to keep it just for shape and
    // generated points.
    const auto lane = readCCLaneXml (*e);
    EXPECT_EQ (lane.laneId, 1);
    EXPECT_EQ (lane.controller, 11);
    EXPECT_EQ (lane.colour, 0xff22c55eu);
    const auto& lfo = lane.lfos.at (0);
    EXPECT_EQ (lfo.depth, 1.0);   // not 2
    EXPECT_EQ (lfo.endTime, 0.0); // not 1
    EXPECT_EQ (lfo.startAnchor, 0);
    EXPECT_EQ (lfo.endAnchor, 1);
    EXPECT_TRUE (lfo.shapePoints[0].broken);
    EXPECT_FALSE (lfo.depthPoints[0].broken);
    EXPECT_FALSE (lfo.speedPoints[0].broken);
    EXPECT_TRUE (lfo.generatedPoints[0].broken);
}

TEST (CCLaneXml, ReaderDistrustsTheFile)
{
    const auto e = juce::parseXML (R"(<CCLanes>
        <CCLane id="1" cc="1" defVal="7"><CCP t="4" v="2"/><CCP t="-2" v="0.5"/><CCLFO ai0="0" ai1="1"/></CCLane>
        <CCLane id="1" cc="-1000"/>
        <CCLane id="3" cc="-1128"/>
        <CCLane id="4" cc="128"/>
        <CCLane id="0" cc="-2"/>
        <Other/>
      </CCLanes>)");
    const auto lanes = readCCLanesXml (*e);
    ASSERT_EQ (lanes.size(), 3u); // -1128 and 128 are not controllers
    EXPECT_EQ (lanes[0].defaultValue, 1.0);
    // Points are sorted (times kept at 0 or above) and the LFO follows its points.
    EXPECT_EQ (lanes[0].points[0].time, 0.0);
    EXPECT_EQ (lanes[0].points[1].value, 1.0);
    // The point at 4 moves from place 0 to 1 and the one at -2 from 1 to 0, so the anchors swap
    // with them.
    EXPECT_EQ (lanes[0].lfos[0].startAnchor, 1);
    EXPECT_EQ (lanes[0].lfos[0].endAnchor, 0);
    // A repeated id and an id of 0 get fresh ids.
    EXPECT_EQ (lanes[1].laneId, 2);
    // The dropped lane with cc -1128 also had id 3, yet it does not hold that id back.
    EXPECT_EQ (lanes[2].laneId, 3);
    EXPECT_TRUE (isValidLaneController (-1127));
    EXPECT_FALSE (isValidLaneController (-3));
}
