/*
 * Drives a ConfirmDialog with no window on screen: mouse and key handlers are called directly,
 * painting goes into an in-memory image, and the dialog's geometry, colours and answers are
 * checked. The fixture owns an 800 x 600 dialog whose onResult appends to a list, so a second
 * answer would show up as a second entry. Tests that need other texts, another style or an
 * unanswered dialog build their own and give it a size before using it. The theme store is shared
 * by the whole process, so it is reset before and after each test.
 */
#include "ImageProbe.h"
#include "OwnThemeStore.h"
#include "prefs/PrefsTestFixture.h"

#include "uikit/ConfirmDialog.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::test
{
using uikit::ConfirmDialog;
using prefs::ThemeStore;

class ConfirmDialogTest : public PrefsTest
{
protected:
    // The store is reset here as well as in TearDown, so a skin picked by an earlier test in the
    // process cannot colour this one. Teardown runs the two steps in reverse, the base fixture
    // last.
    void SetUp() override
    {
        PrefsTest::SetUp();
        ThemeStore::instance().resetForTesting();
        dialog.setSize (800, 600);
        dialog.onResult = [this] (bool confirmed) { answers.push_back (confirmed); };
    }
    void TearDown() override
    {
        ThemeStore::instance().resetForTesting();
        PrefsTest::TearDown();
    }

    // Sends a press with no release, so the tests expect the answer to come on mouse down.
    void click (juce::Point<float> p)
    {
        dialog.mouseDown (mouseAt (p));
    }

    juce::MouseEvent mouseAt (juce::Point<float> p)
    {
        const auto now = juce::Time::getCurrentTime();
        // The position is in the dialog's own coordinates, and the press position and time repeat
        // the current ones: a single click that was not dragged. The modifiers are empty, so no
        // mouse button is flagged as held.
        return { juce::Desktop::getInstance().getMainMouseSource(), p, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &dialog, &dialog, now, p, now, 1, false };
    }

    juce::Image render()
    {
        // The image starts fully transparent, so a translucent backdrop is read back with its own
        // alpha instead of blended into a background.
        auto image = ImageProbe::blank (dialog.getWidth(), dialog.getHeight());
        juce::Graphics g (image);
        dialog.paintEntireComponent (g, false);
        return image;
    }

    /** The dialog's own preferences: the process's stay at 100 %, so only these can scale it. */
    prefs::Preferences preferences;
    // Must stay below preferences: members are initialised in order of declaration, and the dialog
    // is handed preferences here.
    ConfirmDialog dialog { preferences, ThemeStore::instance(), "Switch synth?", "The current synth will be unloaded.", "Switch" };
    std::vector<bool> answers;
};

TEST_F (ConfirmDialogTest, LayoutFollowsTheUiScale)
{
    // The card is centred across, (800 - 380) / 2 = 210, but sits above the middle: (600 - 150) *
    // 0.45 = 202.5. The confirm button ends 18 inside the card's right edge, 590 - 18 = 572, and
    // the cancel button ends 8 before it.
    EXPECT_EQ (dialog.cardBounds(), juce::Rectangle<float> (210.0f, 202.5f, 380.0f, 150.0f));
    EXPECT_EQ (dialog.confirmButtonBounds(), juce::Rectangle<float> (464.0f, 300.5f, 108.0f, 32.0f));
    EXPECT_EQ (dialog.cancelButtonBounds(), juce::Rectangle<float> (366.0f, 300.5f, 90.0f, 32.0f));

    preferences.uiScale = 150;
    dialog.addTextInput ("Name", "Rhythm 1");
    const auto card = dialog.cardBounds();
    // At 150 % the width is 380 * 1.5 = 570. The text field adds 46 to the unscaled height, so
    // (150 + 46) * 1.5 = 294. The margins grow too: 18 becomes 27.
    EXPECT_EQ (card, juce::Rectangle<float> (115.0f, (600.0f - 294.0f) * 0.45f, 570.0f, 294.0f));
    EXPECT_EQ (dialog.confirmButtonBounds(), juce::Rectangle<float> (115.0f + 570.0f - 27.0f - 162.0f, card.getBottom() - 78.0f, 162.0f, 48.0f));
    EXPECT_EQ (dialog.getTextInput()->getBounds(), juce::Rectangle<float> (142.0f, card.getY() + 150.0f, 516.0f, 45.0f).toNearestInt());
}

TEST_F (ConfirmDialogTest, KeysAnswerOnceAndAreAllConsumed)
{
    // Escape and return answer only without modifiers, yet these presses still report true, so
    // they do not travel on to a parent component.
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (answers.empty());

    // The first plain return gives the answer. The later return, escape and click on cancel must
    // add nothing to the list, though the keys are still consumed.
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    click (dialog.cancelButtonBounds().getCentre());
    EXPECT_EQ (answers, std::vector<bool> { true });
    EXPECT_TRUE (dialog.hasAnswered());
}

TEST_F (ConfirmDialogTest, EscapeCancels)
{
    dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (answers, std::vector<bool> { false });
}

TEST_F (ConfirmDialogTest, ClicksOnTheCardTheButtonsAndTheBackdrop)
{
    // The points are measured on the fixture's dialog but clicked on new ones, so both need the
    // same size and scale. The first point, (240, 262.5), is inside the card and above the
    // buttons, which start at 300.5; it must give no answer, while the backdrop counts as cancel.
    const struct
    {
        const char* where;
        juce::Point<float> point;
        std::vector<bool> expected;
    } cases[] = {
        { "card body", dialog.cardBounds().getTopLeft() + juce::Point<float> (30, 60), {} },
        { "backdrop", { 20, 20 }, { false } },
        { "cancel", dialog.cancelButtonBounds().getCentre(), { false } },
        { "confirm", dialog.confirmButtonBounds().getCentre(), { true } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        // A new dialog for each case, because one that has answered would ignore the next click.
        ConfirmDialog fresh (preferences, ThemeStore::instance(), "T", "M", "OK");
        fresh.setSize (800, 600);
        std::vector<bool> got;
        fresh.onResult = [&got] (bool b) { got.push_back (b); };
        const auto now = juce::Time::getCurrentTime();
        fresh.mouseDown ({ juce::Desktop::getInstance().getMainMouseSource(), c.point, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                           &fresh, &fresh, now, c.point, now, 1, false });
        EXPECT_EQ (got, c.expected);
    }
}

TEST_F (ConfirmDialogTest, HoverFollowsTheMouse)
{
    // hoveredButton gives 2 for confirm, 1 for cancel and 0 for neither. The pointer goes straight
    // from one button to the other, with no exit in between.
    dialog.mouseMove (mouseAt (dialog.confirmButtonBounds().getCentre()));
    EXPECT_EQ (dialog.hoveredButton(), 2);
    EXPECT_EQ (dialog.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    dialog.mouseMove (mouseAt (dialog.cancelButtonBounds().getCentre()));
    EXPECT_EQ (dialog.hoveredButton(), 1);
    dialog.mouseExit (mouseAt ({ 1, 1 }));
    EXPECT_EQ (dialog.hoveredButton(), 0);
    EXPECT_EQ (dialog.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST_F (ConfirmDialogTest, ColoursFollowTheSkinAndTheStyle)
{
    // The strip of the card where the title's text is drawn. Glyph edges are smoothed, so the
    // checks below count pixels close to the text colour instead of reading a single one.
    const auto titleArea = dialog.cardBounds().translated (18, 14).withSize (200, 24).toNearestInt();

    ThemeStore::instance().setCurrentIndex (8); // Paper: light
    auto light = render();
    EXPECT_EQ (light.getPixelAt (5, 5), juce::Colour (0x66000000));
    EXPECT_GT (ImageProbe::countColour (light, titleArea, juce::Colour (0xff111111), 16), 20);

    ThemeStore::instance().setCurrentIndex (0); // Midnight: dark
    auto dark = render();
    EXPECT_TRUE (ImageProbe::near (dark.getPixelAt (5, 5), juce::Colour (0xb8060a12), 1)); // premultiplied rounding
    EXPECT_GT (ImageProbe::countColour (dark, titleArea, juce::Colours::white, 16), 20);

    // The confirm button's lower edge is base.darker(0.5): the skin's green, or red for style 1.
    const auto probe = dialog.confirmButtonBounds().getBottomLeft().translated (3, -3).toInt();
    EXPECT_TRUE (ImageProbe::near (dark.getPixelAt (probe.x, probe.y), ThemeStore::instance().accent().darker (0.5f), 24));

    ConfirmDialog danger (preferences, ThemeStore::instance(), "Delete?", "Gone for good.", "Delete", 1);
    // The same size as the fixture's dialog, so that probe lands on this confirm button too. The
    // green skin is still current, so the red can only come from the style.
    danger.setSize (800, 600);
    auto red = ImageProbe::blank (800, 600);
    {
        juce::Graphics g (red);
        danger.paintEntireComponent (g, false);
    }
    // darker (0.5) divides the colour channels by 1.5, so (217, 38, 38) becomes about (144, 25,
    // 25); the tolerance of 24 leaves room for shading around the edge.
    EXPECT_TRUE (ImageProbe::near (red.getPixelAt (probe.x, probe.y), juce::Colour (0xffd92626).darker (0.5f), 24));
}

TEST_F (ConfirmDialogTest, PaintsTheSkinOfTheStoreItIsGiven)
{
    // The process's store stays on its dark green skin; the dialog's own store is light with a
    // magenta accent, and the dialog must paint that one: light card text and a magenta button.
    OwnThemeStore own (juce::Colour (0xffff00ff));
    // A copy, so the new background reaches the store only through setCustomTheme. The accent
    // passed to the constructor stays in it.
    auto custom = own.themes.customTheme();
    custom.background = 0xfff5f5f0;
    own.themes.setCustomTheme (custom);
    ConfirmDialog mine (preferences, own.themes, "Switch synth?", "The current synth will be unloaded.", "Switch");
    mine.setSize (800, 600);
    auto image = ImageProbe::blank (800, 600);
    {
        juce::Graphics g (image);
        mine.paintEntireComponent (g, false);
    }
    const auto probe = mine.confirmButtonBounds().getBottomLeft().translated (3, -3).toInt();
    EXPECT_TRUE (ImageProbe::near (image.getPixelAt (probe.x, probe.y), juce::Colour (0xffff00ff).darker (0.5f), 24));
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0x66000000)); // the light skin's backdrop
}

TEST_F (ConfirmDialogTest, TextInputIsSelectedAndAnswersFromTheField)
{
    dialog.addTextInput ("Rhythm name", "Groove");
    // The field makes the card 46 taller: 150 + 46 = 196.
    EXPECT_EQ (dialog.cardBounds().getHeight(), 196.0f);

    // JUCE ignores setVisible when nothing changes, so hiding first makes the next call a real
    // showing. That must select the whole text, 0 to 6 for "Groove", so typing replaces it.
    dialog.setVisible (false);
    dialog.setVisible (true);
    EXPECT_EQ (dialog.getTextInput()->getHighlightedRegion(), juce::Range<int> (0, 6));

    dialog.getTextInput()->setText ("Swing", false);
    // Calls the field's own callbacks, which needs no keyboard focus. Return confirms, the escape
    // after it must not add a second answer, and the edited text can still be read afterwards.
    dialog.getTextInput()->onReturnKey();
    dialog.getTextInput()->onEscapeKey();
    EXPECT_EQ (answers, std::vector<bool> { true });
    EXPECT_EQ (dialog.getInputText(), "Swing");
}

TEST_F (ConfirmDialogTest, InputCaptionIsUpperCase)
{
    // The dialogs differ in nothing but the caption, so any pixel that differs between two images
    // comes from it.
    const auto renderWithCaption = [this] (const juce::String& caption)
    {
        ConfirmDialog d (preferences, ThemeStore::instance(), "Save rhythm", "Give it a name.", "Save");
        d.setSize (600, 400);
        d.addTextInput (caption);
        auto image = ImageProbe::blank (600, 400);
        juce::Graphics g (image);
        d.paintEntireComponent (g, false);
        return image;
    };

    const auto mixed = renderWithCaption ("Rhythm name");
    const auto upper = renderWithCaption ("RHYTHM NAME");
    const auto lower = renderWithCaption ("rhythm name");
    const auto other = renderWithCaption ("Tempo");
    // Counts equal pixels over the whole image. The unrelated caption is the control: at least 21
    // pixels must differ, or the two equalities would also hold for a caption that is never
    // painted.
    int sameAsUpper = 0, sameAsLower = 0, sameAsOther = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
        {
            sameAsUpper += mixed.getPixelAt (x, y) == upper.getPixelAt (x, y) ? 1 : 0;
            sameAsLower += mixed.getPixelAt (x, y) == lower.getPixelAt (x, y) ? 1 : 0;
            sameAsOther += mixed.getPixelAt (x, y) == other.getPixelAt (x, y) ? 1 : 0;
        }
    EXPECT_EQ (sameAsUpper, 600 * 400);
    EXPECT_EQ (sameAsLower, 600 * 400); // both are drawn upper-cased
    EXPECT_LT (sameAsOther, 600 * 400 - 20); // and the caption is drawn at all
}
} // namespace glimmerkey::test
