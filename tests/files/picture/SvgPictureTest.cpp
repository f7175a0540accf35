/*
 * Gives SVG texts to readSvgPicture and checks both sides of its bounds: what is refused has a
 * null drawable and a problem text with the expected words, what is accepted has a drawable, in
 * most tests drawn and compared at single pixels. The refusals fall into three kinds: content such
 * as clip paths and images, numbers that come out too large, and pictures that would cost too much
 * in dashes, lines or lookups. Accepted pictures with the same features keep the checks from
 * growing too strict. Drawing goes into a local juce::Image, so no state passes between tests.
 */
#include "files/picture/HostilePictures.h"
#include "files/picture/SvgPicture.h"

#include <gtest/gtest.h>

#include <string>

using glimmerkey::files::readSvgPicture;

TEST (SvgPicture, ReadsShapesAndDrawsThem)
{
    auto read = readSvgPicture (R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="10"><rect x="0" y="0" width="30" height="10" fill="#ff0000"/></svg>)svg");
    ASSERT_NE (read.drawable, nullptr) << read.problem;
    EXPECT_TRUE (read.problem.isEmpty());
    EXPECT_FLOAT_EQ (read.drawable->getDrawableBounds().getWidth() / read.drawable->getDrawableBounds().getHeight(), 3.0f);
    juce::Image image (juce::Image::ARGB, 30, 10, true);
    {
        // The inner block ends the Graphics before a pixel is read, so that its drawing is
        // finished by then.
        juce::Graphics g (image);
        read.drawable->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    }
    EXPECT_EQ (image.getPixelAt (15, 5), juce::Colours::red);
}

// The cases marked too large reach the bound by different routes: one number, an exponent,
// transforms multiplied together or digits JUCE finds behind a '#'. Checking the coordinates as
// written is not enough: a path of 9 units under three scales of 1000 ends at 9,000,000,000, past
// the int limit of 2,147,483,647. An exponent such as e-2555555555 is refused though its value is
// practically zero, because the overflow is in adding up the digits.
TEST (SvgPicture, RefusesWhatJuceCannotDrawSafelyWithTheReason)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* problem;
    };
    // The wanted words separate the reasons, so a clip path refused as unreadable would fail.
    // Letter case and prefix must not hide a clip path: s:CLIPPATH has to be found too. The
    // rectangle of 2e7 would fit an int, which shows that the bound lies well below the int range.
    const Case cases[] = {
        { "a clip path (JUCE's edge table copies overlapping memory)", glimmerkey::test::hostile::svgClipPath, "clip paths" },
        { "a clip path in another namespace spelling", R"svg(<svg xmlns:s="http://www.w3.org/2000/svg"><s:CLIPPATH id="c"><rect width="2" height="2"/></s:CLIPPATH><rect width="9" height="9" clip-path="url(#c)"/></svg>)svg", "clip paths" },
        { "an embedded picture (JUCE's unguarded decoders)", R"svg(<svg width="9" height="9"><image width="9" height="9" xlink:href="data:image/png;base64,iVBORw0KGgo="/></svg>)svg", "contain images" },
        { "a linked file (opened as any path)", R"svg(<svg width="9" height="9"><g><image width="9" height="9" xlink:href="/dev/zero"/></g></svg>)svg", "contain images" },
        { "not XML", "<svg><rect", "not a readable SVG" },
        { "another document", "<html><body/></html>", "not a readable SVG" },
        { "nothing to show", "<svg width=\"10\" height=\"10\"></svg>", "no size" },
        // JUCE keeps a drawable's bounds in ints: these overflowed the conversion while reading.
        { "a huge coordinate", "<svg><path d=\"M88888888888\"/></svg>", "too large" },
        { "an exponent past the int range", "<svg><path d=\"M1e9999999999 0 L 5 5\"/></svg>", "too large" },
        { "a huge rectangle", "<svg><rect width=\"2e7\" height=\"5\"/></svg>", "too large" },
        { "a scale of a thousand applied thrice",
          "<svg><g transform=\"scale(1000)\"><g transform=\"matrix(1000 0 0 1000 0 0)\"><path transform=\"scale(1000)\" d=\"M0 0 L9 9\"/></g></g></svg>", "too large" },
        { "a skew at a right angle", "<svg><path transform=\"skewX(90)\" d=\"M0 0 L9 9\"/></svg>", "too large" },
        { "a view box a millionth wide", "<svg width=\"1000\" height=\"1000\" viewBox=\"0 0 0.0000001 1\"><path d=\"M0 0 L9 9\"/></svg>", "too large" },
        { "a huge stroke in a style", "<svg><path style=\"stroke-width:1e300\" d=\"M0 0 L9 9\"/></svg>", "too large" },
        // JUCE's path reader skips a '#' and reads the digits after it as a number.
        { "digits after a '#' in path data", "<svg><path d=\"M0 0 L#5555555555 5\"/></svg>", "too large" },
        { "a '#' before a number of a later command", "<svg><path d=\"M0 0 L5 5 #C 1 1 2 2 99999999999 3\"/></svg>", "too large" },
        // A move the reader keeps (the L after a lone number is skipped, the M goes on) and no line:
        // the path draws nothing, but its bounds still reach the move.
        { "only a move, to a huge point", "<svg><path d=\"M 0,L#5555555555 5\"/></svg>", "too large" },
        // JUCE adds an exponent's digits up in an int: ten of them overflow it, even where the
        // value comes to nothing.
        { "an exponent of ten digits towards zero", "<svg><path d=\"M0 0 L5 5e-2555555555\"/></svg>", "too large" },
        { "an exponent of ten digits after a '#'", "<svg><path d=\"M0 0 L5 #5e-2555555555\"/></svg>", "too large" },
        { "an exponent of ten digits in a size", "<svg><rect width=\"5\" height=\"5e-2555555555\"/></svg>", "too large" },
        { "an exponent of ten digits in a dash list", "<svg><line x2=\"9\" stroke=\"red\" stroke-dasharray=\"2,8e8888888888\"/></svg>", "too large" },
        { "an exponent of ten digits in a style's dash list",
          "<svg><line x2=\"9\" style=\"stroke:red;stroke-dasharray:2 8e-8888888888\"/></svg>", "too large" },
        { "an exponent of ten digits in a style sheet",
          "<svg><style>.d{stroke-dasharray:2 8e8888888888}</style><line class=\"d\" x2=\"9\" stroke=\"red\"/></svg>", "too large" },
    };
    // Relative steps each inside the bound that add up past the int range.
    const auto steps = "<svg><path d=\"M0 0" + juce::String::repeatedString (" l900000 900000", 3000) + "\"/></svg>";
    // 3000 steps of 900,000 add up to 2,700,000,000. No single number in the path is over the
    // bound, so it has to be checked against the running position.
    const auto stepsRead = readSvgPicture (steps);
    EXPECT_EQ (stepsRead.drawable, nullptr);
    EXPECT_TRUE (stepsRead.problem.contains ("too large")) << stepsRead.problem;
    // The path ends at count x 1000 on both axes, so 900 steps stop at 900,000 and 1001 steps at
    // 1,001,000, one on either side of the bound.
    const auto stepsTo = [] (int count) { return "<svg><path d=\"M0 0" + juce::String::repeatedString (" l1000 1000", count) + "\"/></svg>"; };
    EXPECT_NE (readSvgPicture (stepsTo (900)).drawable, nullptr) << "900,000 is inside the bound";
    EXPECT_TRUE (readSvgPicture (stepsTo (1001)).problem.contains ("too large")) << "1,001,000 is not";
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto read = readSvgPicture (c.text);
        EXPECT_EQ (read.drawable, nullptr);
        EXPECT_TRUE (read.problem.contains (c.problem)) << read.problem;
    }
}

// The view box scales by 800 / 80000 = 0.01. The last step takes x from 40000 to -860000, which
// the group turns into -860000 x 0.5 + 40000 = -390000 and the view box into -3900. The digits in
// the colour #12345678 and in the id are above a million too, but are no coordinates and must not
// be held against the picture.
TEST (SvgPicture, LargePicturesWithinTheBoundsStillRead)
{
    // An exported drawing: big coordinates under a scale down, colours of eight hex digits, ids.
    const auto read = readSvgPicture (R"svg(<svg width="800" height="600" viewBox="0 0 80000 60000"><g id="layer12345678" transform="translate(40000 30000) scale(0.5)"><path style="fill:#12345678;stroke-width:20" d="M-40000 -30000 L 40000 30000 l -900000 0 Z"/></g></svg>)svg");
    EXPECT_NE (read.drawable, nullptr) << read.problem;
}

// The whole path is a blue rectangle from (0, 0) to (20, 10). The cut versions add a lone command
// after its Z, with nothing, a space, a comma or a stray sign behind it, and have to give the same
// two pixels: blue inside at (10, 5), clear below at (10, 15).
TEST (SvgPicture, PathDataThatStopsAfterACommandDrawsWhatCameBefore)
{
    // JUCE's path reader used to step past the end of data that stops after an H or V command.
    const auto drawn = [] (const char* data) {
        auto read = readSvgPicture (juce::String (R"svg(<svg width="20" height="20" viewBox="0 0 20 20"><path fill="#0000ff" d=")svg") + data
                                    + "\"/></svg>");
        // A fatal assertion can't be used here, since googletest allows one only in functions
        // returning void. The null check below takes its place, and a failed read gives back a
        // clear image.
        EXPECT_NE (read.drawable, nullptr) << read.problem;
        juce::Image image (juce::Image::ARGB, 20, 20, true);
        if (read.drawable != nullptr)
        {
            juce::Graphics g (image);
            // The view box and the image are both 20 x 20, so path units are pixels.
            read.drawable->draw (g, 1.0f);
        }
        return image;
    };
    const auto whole = drawn ("M0 0 H20 V10 H0 Z");
    EXPECT_EQ (whole.getPixelAt (10, 5), juce::Colours::blue);
    EXPECT_EQ (whole.getPixelAt (10, 15).getAlpha(), 0);
    for (const char* cut : { "M0 0 H20 V10 H0 Z h", "M0 0 H20 V10 H0 Z v ", "M0 0 H20 V10 H0 Z H,", "M0 0 H20 V10 H0 Z h !" })
    {
        SCOPED_TRACE (cut);
        const auto image = drawn (cut);
        EXPECT_EQ (image.getPixelAt (10, 5), juce::Colours::blue);
        EXPECT_EQ (image.getPixelAt (10, 15).getAlpha(), 0);
    }
}

// The library makes every dash, stroke and linked part as it reads a picture: what any of these
// would cost is bounded before it reads it. Each of these ended the program, ran for minutes or
// asked for gigabytes.
TEST (SvgPicture, PicturesTooCostlyToReadOrDrawAreRefusedWithTheReason)
{
    const auto repeated = [] (const std::string& text, int count) {
        std::string out;
        out.reserve (text.size() * (size_t) count);
        for (int i = 0; i < count; ++i)
            out += text;
        return out;
    };
    // Puts the index between before and after, counting from 0: .c0{fill:red}.c1{fill:red} and so
    // on. With 20,000 of them the rules come to 328,890 bytes.
    const auto numbered = [] (const std::string& before, const std::string& after, int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            ((out += before) += std::to_string (i)) += after;
        return out;
    };
    struct Case
    {
        const char* name;
        // A std::string, because several of these texts are put together at run time and the case
        // has to own them.
        std::string text;
        const char* problem;
    };
    // The line from (0, 0) to (10, 10) is about 14.14 long, so a dash and a gap of 0.000001 each
    // would make some seven million dashes. The chain of uses runs from u0 to u40, where a real
    // path ends it, so it needs another reason than the circles. Parts and lookups multiply:
    // 20,000 searches past 20,000 elements are 400 million steps.
    const Case cases[] = {
        { "dashes a millionth long", R"svg(<svg viewBox="0 0 10 10"><path d="M0 0 L10 10" stroke="#000" stroke-width="0.1" stroke-dasharray="0.000001 0.000001"/></svg>)svg", "too detailed" },
        { "the same with a stroke wider than the picture", R"svg(<svg viewBox="0 0 10 10"><path d="M0 0 L10 10" stroke="#000" stroke-width="999999" stroke-dasharray="0.000001 0.000001"/></svg>)svg", "too detailed" },
        { "dashes from a style sheet, on a transparent stroke", R"svg(<svg viewBox="0 0 10 10"><style>.d{stroke-dasharray:0.00001;stroke:transparent}</style><g class="d"><path d="M0 0 L10 10"/></g></svg>)svg", "too detailed" },
        { "dashes inherited from a group's style", R"svg(<svg viewBox="0 0 10 10"><g style="stroke:#000;stroke-dasharray:0.0001 0.0002"><path d="M0 0 L10 10"/></g></svg>)svg", "too detailed" },
        { "dashes of a unit made long by a scale", R"svg(<svg viewBox="0 0 10 10"><g transform="scale(100000)"><path d="M0 0 L10 10" stroke="#000" stroke-dasharray="1"/></g></svg>)svg", "too detailed" },
        { "a stroke along thousands of huge curves",
          "<svg viewBox=\"0 0 1000000 1000000\"><path d=\"M0 0" + repeated (" C1000000 0 0 1000000 1000000 1000000", 2000) + "\" stroke=\"#000\" fill=\"none\"/></svg>", "too detailed" },
        { "a fill of 80,000 lines crossing every row", "<svg viewBox=\"0 0 80000 10\"><path fill=\"#000\" d=\"M0 0" + repeated (" l1 10 l1 -10", 40000) + "\"/></svg>", "too detailed" },
        { "a stroke scaled past the library's coordinates", R"svg(<svg viewBox="0 0 10 10"><g transform="scale(10000)"><path d="M0 0 L1 1" stroke="#000" stroke-width="999999"/></g></svg>)svg", "too large" },
        { "a stroke width from a style sheet", R"svg(<svg viewBox="0 0 10 10"><style>.w{stroke-width:999999}</style><g transform="scale(1000)"><path class="w" d="M0 0 L1 1" stroke="#000"/></g></svg>)svg", "too large" },
        { "a part that uses itself", R"svg(<svg xmlns:xlink="http://www.w3.org/1999/xlink"><use id="a" xlink:href="#a"/></svg>)svg", "in a circle" },
        { "two parts that use each other", R"svg(<svg xmlns:xlink="http://www.w3.org/1999/xlink"><use id="a" xlink:href="#b"/><use id="b" xlink:href="#a"/></svg>)svg", "in a circle" },
        { "a chain of uses forty links long",
          "<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><path id=\"u40\" d=\"M0 0 L9 9 L0 9 Z\"/>"
              + [] {
                    std::string uses;
                    for (int i = 0; i < 40; ++i)
                        uses += "<use id=\"u" + std::to_string (i) + "\" xlink:href=\"#u" + std::to_string (i + 1) + "\"/>";
                    return uses;
                }()
              + "</svg>",
          "too many times over" },
        { "20,000 fills of a gradient defined after 20,000 parts",
          "<svg><defs>" + repeated ("<g/>", 20000) + "<linearGradient id=\"g\"><stop offset=\"0\"/></linearGradient></defs>"
              + repeated ("<path d=\"M0 0L1 1L0 1Z\" fill=\"url(#g)\"/>", 20000) + "</svg>",
          "too often" },
        { "20,000 uses of a part that is not there",
          "<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><path d=\"M0 0L1 1L0 1Z\"/>" + repeated ("<g/>", 20000)
              + repeated ("<use xlink:href=\"#q\"/>", 20000) + "</svg>",
          "too often" },
        { "20,000 classed parts over a style sheet of 300 KB",
          "<svg><style>" + numbered (".c", "{fill:red}", 20000) + "</style>" + repeated ("<path class=\"z\" d=\"M0 0L1 1L0 1Z\"/>", 20000) + "</svg>",
          "style sheet" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto read = readSvgPicture (juce::String::fromUTF8 (c.text.data(), (int) c.text.size()));
        EXPECT_EQ (read.drawable, nullptr);
        EXPECT_TRUE (read.problem.contains (c.problem)) << read.problem;
    }
}

// Counterpart to the refusals above: the same features in modest amounts have to be read and
// drawn. The view box equals the image size, so the coordinates in the text are the pixels
// checked.
TEST (SvgPicture, DashedStrokesGradientsAndUsesWithinTheBoundsStillDraw)
{
    // A dashed frame, a gradient defined at the end, a shape used twice and a class.
    auto read = readSvgPicture (R"svg(<svg xmlns:xlink="http://www.w3.org/1999/xlink" width="40" height="20" viewBox="0 0 40 20">
        <style>.blue{fill:#0000ff}</style>
        <rect x="1" y="1" width="38" height="18" fill="none" stroke="#ff0000" stroke-width="2" stroke-dasharray="4 2"/>
        <path id="dot" class="blue" d="M5 8 H9 V12 H5 Z"/>
        <use xlink:href="#dot" transform="translate(10 0)"/>
        <rect x="30" y="8" width="4" height="4" fill="url(#shade)"/>
        <defs><linearGradient id="shade"><stop offset="0" stop-color="#00ff00"/><stop offset="1" stop-color="#00ff00"/></linearGradient></defs>
    </svg>)svg");
    ASSERT_NE (read.drawable, nullptr) << read.problem;
    juce::Image image (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics g (image);
        read.drawable->draw (g, 1.0f);
    }
    // The path covers x 5 to 9 and y 8 to 12, and the use shifts it by 10 to x 15 to 19.
    EXPECT_EQ (image.getPixelAt (7, 10), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (17, 10).getAlpha(), 255) << "the used copy (in the use's own fill)";
    // Both stops are the same green, so the colour doesn't depend on where in the gradient the
    // pixel lies.
    EXPECT_EQ (image.getPixelAt (32, 10), juce::Colour (0xff00ff00)) << "the gradient";
    // The stroke is 2 wide around y = 1, so it covers y 0 to 2. Dashes start at x = 1: 4 units of
    // dash up to x = 5, then 2 of gap up to 7. Pixel 2 is in the dash and pixel 5 in the gap.
    EXPECT_EQ (image.getPixelAt (2, 1), juce::Colours::red) << "a dash";
    EXPECT_EQ (image.getPixelAt (5, 1).getAlpha(), 0) << "a gap between dashes";
}
