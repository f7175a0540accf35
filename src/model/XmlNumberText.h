#pragma once

namespace juce
{
class String;
}

namespace glimmerkey::model::xml
{
/** The value `text.getDoubleValue()` gives, found quickly for the plain decimals the writers
    produce ("-12.375"); any other text goes through the library's own reading, but with its
    exponent checked (platform::CheckedNumbers), as outside text may hold any. */
double readNumberText (const juce::String& text);

/** The text an XML attribute carries for a number, made on the stack: an int as JUCE's
    `String (int)` writes it, a double exactly as `XmlElement::setAttribute (double)` writes it
    (shortest of the library's fixed or scientific forms, integral values with one decimal,
    "nan", "inf"). Saved states and the hashed notes document depend on these bytes. */
class NumberText
{
public:
    /** Room the writers need: the longest text, plus what their fixed-size copies overwrite. */
    static constexpr int maxLength = 48;

    explicit NumberText (int value) noexcept;
    explicit NumberText (double value) noexcept;

    const char* data() const noexcept { return text; }
    int size() const noexcept { return length; }

    /** Write the same text at `destination`, which must have room for maxLength bytes (bytes
        past the text may be overwritten); return the end of the text. */
    static char* write (int value, char* destination) noexcept;
    static char* write (double value, char* destination) noexcept;

private:
    char text[maxLength];
    int length = 0;
};
} // namespace glimmerkey::model::xml
