// The expression parser of the equation language.
//
// Written here rather than taken from a library: the expression library Debian carries
// (muparser, libmuparser-dev) reads conventional infix text with its own messages only. This
// language needs what it cannot be configured to do: multiplication left out ("2 pi x", "3(x+1)"),
// run-together names split against the definitions of the text ("ax" is a times x), function calls
// without parentheses ("sin x"), piecewise "{ ... }" blocks, "... if ... else ..." tails, lists
// with "_" and "[ ]" indices, user functions defined in the same text, and its own messages and
// NaN rules. A small recursive-descent parser over a node pool keeps all of that in one place.
//
// Outside text reaches this parser on every keystroke, so every production that recurses counts
// itself against a frame limit, and whole expressions against the nesting limit; a failure is a
// message, never an exception or a crash.
#include "engines/equation/CompiledEquation.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace glimmerkey::engines
{
namespace
{
using Kind = EquationNode::Kind;

// The arity decides both how many arguments builtinCall accepts and which call node it creates, so
// it has to stay within 1 to 3.
struct EquationBuiltin
{
    std::string_view name;
    std::uint8_t id;
    int arity;
};

// Names are lower case because name() folds the source text before looking them up. "ln" and "log"
// share one id. "if" and "mod" are also keywords: at the start of an operand they are read as
// these functions, after an operand as keywords.
constexpr std::array<EquationBuiltin, 29> equationBuiltins { {
    { "sin", equationFn::Sin, 1 },     { "cos", equationFn::Cos, 1 },     { "tan", equationFn::Tan, 1 },
    { "asin", equationFn::Asin, 1 },   { "acos", equationFn::Acos, 1 },   { "atan", equationFn::Atan, 1 },
    { "sinh", equationFn::Sinh, 1 },   { "cosh", equationFn::Cosh, 1 },   { "tanh", equationFn::Tanh, 1 },
    { "abs", equationFn::Abs, 1 },     { "sqrt", equationFn::Sqrt, 1 },   { "cbrt", equationFn::Cbrt, 1 },
    { "exp", equationFn::Exp, 1 },     { "log", equationFn::Log, 1 },     { "ln", equationFn::Log, 1 },
    { "log10", equationFn::Log10, 1 }, { "log2", equationFn::Log2, 1 },   { "floor", equationFn::Floor, 1 },
    { "ceil", equationFn::Ceil, 1 },   { "round", equationFn::Round, 1 }, { "frac", equationFn::Frac, 1 },
    { "sign", equationFn::Sign, 1 },   { "min", equationFn::Min, 2 },     { "max", equationFn::Max, 2 },
    { "pow", equationFn::Pow, 2 },     { "mod", equationFn::Mod, 2 },     { "atan2", equationFn::Atan2, 2 },
    { "clamp", equationFn::Clamp, 3 }, { "if", equationFn::If, 3 },
} };

const EquationBuiltin* findEquationBuiltin (std::string_view name)
{
    for (const auto& b : equationBuiltins)
        if (b.name == name)
            return &b;
    return nullptr;
}

// Plain comparisons keep these tests independent of the locale, and bytes outside ASCII, negative
// where char is signed, fall into none of the classes.
bool eqIsAsciiLetter (char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool eqIsAsciiDigit (char c) { return c >= '0' && c <= '9'; }
bool eqIsAsciiAlnum (char c) { return eqIsAsciiLetter (c) || eqIsAsciiDigit (c); }
bool eqIsCSpace (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
char eqAsciiLower (char c) { return (c >= 'A' && c <= 'Z') ? (char) (c - 'A' + 'a') : c; }

// Bytes outside printable ASCII are written as hex, so 0xC3 appears as \xc3 and a message never
// carries half of a multi-byte character. The cast to unsigned char keeps both hex digits within 0
// to 15; a negative char would index outside the table.
std::string eqShownCharacter (char c)
{
    const auto u = (unsigned char) c;
    if (u >= 0x20 && u < 0x7f)
        return std::string (1, c);
    static const char* hex = "0123456789abcdef";
    return std::string ("\\x") + hex[u >> 4] + hex[u & 15];
}

// Words that end an implicit product. They are compared with lower-cased source text, so entries
// here must be lower case.
constexpr std::array<std::string_view, 7> equationKeywords { "if", "else", "otherwise", "and", "or", "not", "mod" };

/** Recursive descent over one source text, appending to the record. */
class EquationParser
{
public:
    // The names in the record are measured once, here, so parameters, variables, functions and
    // lists that the text may use have to be in place before the parser is built.
    explicit EquationParser (CompiledEquation& target) : eq (target), src (target.source)
    {
        // No known name is longer than this, so splitting a long run of letters ("xxxx...") tries
        // only that many prefixes instead of every one.
        for (const auto& b : equationBuiltins)
            longestKnownName = std::max (longestKnownName, b.name.size());
        if (eq.currentParameters != nullptr)
            for (const auto& p : *eq.currentParameters)
                longestKnownName = std::max (longestKnownName, p.size());
        for (const auto& v : eq.variables)
            longestKnownName = std::max (longestKnownName, v.name.size());
        for (const auto& f : eq.functions)
            longestKnownName = std::max (longestKnownName, f.name.size());
        for (const auto& l : eq.lists)
            longestKnownName = std::max (longestKnownName, l.name.size());
    }

    // Returns the index of the root node, or -1 with the error set. An expression ends at the
    // first character it cannot use, so leftover text has to be rejected here: "2)" parses as 2
    // and then fails on the ")".
    std::int32_t parseWhole()
    {
        const auto root = expression();
        if (! eq.ok())
            return -1;
        skipSpace();
        if (! atEnd())
        {
            fail ("unexpected '" + eqShownCharacter (peek()) + "'");
            return -1;
        }
        return root;
    }

private:
    CompiledEquation& eq;
    const std::string& src;
    // Starts at the length of "tau", because the fixed names in isKnownName are not in any of the
    // tables the constructor measures.
    std::size_t longestKnownName = 3;

    /** Counts a recursive step for as long as it is open. */
    struct Frame
    {
        // The count rises even when the limit is already passed, and the destructor takes it back
        // on every return path, so each production can leave early without any bookkeeping. The
        // object must be a named local to live as long as the call.
        explicit Frame (EquationParser& p) : parser (p) { ++parser.eq.parserFrames; }
        ~Frame() { --parser.eq.parserFrames; }
        // Sets the error itself, so callers only have to return when it reports true.
        bool tooDeep() const
        {
            if (parser.eq.parserFrames <= CompiledEquation::maxParserFrames)
                return false;
            parser.fail ("the equation is nested too deeply");
            return true;
        }
        EquationParser& parser;
    };

    bool atEnd() const { return eq.position >= src.size(); }
    // Past the end this gives '\0', which lets look-ahead such as peek (1) go without a bounds
    // check. A zero byte inside the text looks the same, which is why callers pair it with
    // atEnd().
    char peek (std::size_t ahead = 0) const
    {
        const auto at = eq.position + ahead;
        return at < src.size() ? src[(std::size_t) at] : '\0';
    }
    void skipSpace()
    {
        while (! atEnd() && eqIsCSpace (peek()))
            ++eq.position;
    }
    // Nothing is thrown: the error is recorded at the current position and each production returns
    // as soon as eq.ok() is false. Code that wants the message to point elsewhere must move the
    // position first.
    void fail (const std::string& message) { eq.setError (message); }

    // The comparison ignores case in the source, and the word must not run on into a letter, digit
    // or underscore: "IF x" matches "if", "iffy" does not. Only the end is checked, so a keyword
    // directly after a number, as in "2if x", still counts.
    bool keywordAt (std::size_t at, std::string_view word) const
    {
        if (at + word.size() > src.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (eqAsciiLower (src[at + i]) != word[i])
                return false;
        const auto after = at + word.size();
        return after >= src.size() || ! (eqIsAsciiAlnum (src[after]) || src[after] == '_');
    }
    /** After skipping space: consumes the keyword when it stands here as a whole word. */
    bool acceptKeyword (std::string_view word)
    {
        // The space stays skipped even when the keyword is absent, which is harmless since the
        // productions skip space before a token anyway.
        skipSpace();
        if (! keywordAt ((std::size_t) eq.position, word))
            return false;
        eq.position += word.size();
        return true;
    }
    bool accept (char c)
    {
        skipSpace();
        if (peek() != c || atEnd())
            return false;
        ++eq.position;
        return true;
    }
    // The two characters must be adjacent, so "< =" is not read as "<=".
    bool acceptPair (char c1, char c2)
    {
        skipSpace();
        if (eq.position + 1 >= src.size() || peek() != c1 || peek (1) != c2)
            return false;
        eq.position += 2;
        return true;
    }

    // Appends a node and returns its index rather than a pointer, since growth of the vector may
    // move the nodes. Operands are added before the node that uses them, and -1 marks an unused
    // operand. For references to parameters, variables, functions and lists, value carries the
    // index into their table.
    std::int32_t add (Kind kind, std::int32_t a = -1, std::int32_t b = -1, std::int32_t c = -1, double value = 0.0,
                      std::uint8_t fn = 0)
    {
        EquationNode n;
        n.kind = kind;
        n.functionId = fn;
        n.value = value;
        n.a = a;
        n.b = b;
        n.c = c;
        eq.nodes.push_back (n);
        return (std::int32_t) eq.nodes.size() - 1;
    }
    // Stands for the result where no condition holds and no alternative was written.
    std::int32_t nanNode() { return add (Kind::Number, -1, -1, -1, std::numeric_limits<double>::quiet_NaN()); }

    // Parses a ternary with an optional "if" tail. The alternative is a whole expression again, so
    // tails chain to the right: "1 if a else 2 if b else 3" reads as 1 if a, else (2 if b else 3).
    std::int32_t expression()
    {
        Frame frame (*this);
        if (frame.tooDeep())
            return -1;
        // Counts open expressions only, separately from Frame, which also counts the unary,
        // primary and other steps between them. Like Frame, it restores its counter on every
        // return.
        struct Nesting
        {
            explicit Nesting (CompiledEquation& e) : eq (e) { ++eq.depth; }
            ~Nesting() { --eq.depth; }
            CompiledEquation& eq;
        } nesting (eq);
        if (eq.depth > CompiledEquation::maxNesting)
        {
            fail ("the equation is nested too deeply");
            return -1;
        }

        const auto operand = ternary();
        if (! eq.ok())
            return -1;
        if (! acceptKeyword ("if"))
            return operand;
        const auto condition = ternary();
        if (! eq.ok())
            return -1;
        std::int32_t alternative = -1;
        if (acceptKeyword ("else") || acceptKeyword ("otherwise"))
        {
            alternative = expression();
            if (! eq.ok())
                return -1;
        }
        else
        {
            alternative = nanNode();
        }
        // The value is written before its condition in the text, but the node takes the condition
        // first, as in ternary().
        return add (Kind::Conditional, condition, operand, alternative);
    }

    // Both branches are full expressions, so "a ? 1 : b ? 2 : 3" puts the second choice into the
    // else branch without parentheses.
    std::int32_t ternary()
    {
        const auto condition = orLevel();
        if (! eq.ok())
            return -1;
        if (! accept ('?'))
            return condition;
        const auto then = expression();
        if (! eq.ok())
            return -1;
        if (! accept (':'))
        {
            fail ("expected ':'");
            return -1;
        }
        const auto otherwise = expression();
        if (! eq.ok())
            return -1;
        return add (Kind::Conditional, condition, then, otherwise);
    }

    // "or" binds more loosely than "and", because each side is a complete andLevel: "a or b and c"
    // is a or (b and c). Only a double bar is taken, which leaves a single '|' to close an
    // absolute value.
    std::int32_t orLevel()
    {
        auto left = andLevel();
        while (eq.ok() && (acceptPair ('|', '|') || acceptKeyword ("or")))
        {
            const auto right = andLevel();
            if (! eq.ok())
                return -1;
            left = add (Kind::Or, left, right);
        }
        return eq.ok() ? left : -1;
    }

    std::int32_t andLevel()
    {
        auto left = comparison();
        while (eq.ok() && (acceptPair ('&', '&') || acceptKeyword ("and")))
        {
            const auto right = comparison();
            if (! eq.ok())
                return -1;
            left = add (Kind::And, left, right);
        }
        return eq.ok() ? left : -1;
    }

    // Takes at most one comparison, so comparisons do not chain: in "1 < x < 2" the second '<'
    // stays unread and parseWhole reports it.
    std::int32_t comparison()
    {
        const auto left = sum();
        if (! eq.ok())
            return -1;
        // Two-character operators are tried first; otherwise "<=" would be taken as '<' and leave
        // "=" as the start of the right side. A single '=' means the same as "==".
        Kind kind;
        if (acceptPair ('<', '='))
            kind = Kind::LessEqual;
        else if (acceptPair ('>', '='))
            kind = Kind::GreaterEqual;
        else if (acceptPair ('=', '='))
            kind = Kind::Equal;
        else if (acceptPair ('!', '='))
            kind = Kind::NotEqual;
        else if (accept ('<'))
            kind = Kind::Less;
        else if (accept ('>'))
            kind = Kind::Greater;
        else if (accept ('='))
            kind = Kind::Equal;
        else
            return left;
        const auto right = sum();
        if (! eq.ok())
            return -1;
        return add (kind, left, right);
    }

    // The loop folds to the left, so "5 - 2 - 1" is (5 - 2) - 1 = 2.
    std::int32_t sum()
    {
        auto left = product();
        while (eq.ok())
        {
            Kind kind;
            if (accept ('+'))
                kind = Kind::Add;
            else if (accept ('-'))
                kind = Kind::Subtract;
            else
                break;
            const auto right = product();
            if (! eq.ok())
                return -1;
            left = add (kind, left, right);
        }
        return eq.ok() ? left : -1;
    }

    // Tells whether the next token can start a factor with no operator before it, as in "2 pi x"
    // or "3(x+1)". Signs are left out because "2 -x" is a subtraction, and '|' because it may just
    // as well close an open absolute value.
    bool implicitProductFollows()
    {
        skipSpace();
        if (atEnd())
            return false;
        const char c = peek();
        if (eqIsAsciiDigit (c) || c == '.' || c == '(' || c == '{')
            return true;
        if (! eqIsAsciiLetter (c))
            return false;
        // Without this test "x if x > 0" would be read as x times a name beginning with "if".
        for (auto word : equationKeywords)
            if (keywordAt ((std::size_t) eq.position, word))
                return false;
        return true;
    }

    // Written and implied multiplication share one level with division and modulo and are taken
    // from left to right, so "1/2x" is (1/2) times x, not 1/(2x).
    std::int32_t product()
    {
        auto left = unary();
        while (eq.ok())
        {
            Kind kind = Kind::Multiply;
            skipSpace();
            if (peek() == '*' && peek (1) != '*' && ! atEnd())
            {
                ++eq.position;
            }
            else if (peek() == '/' && ! atEnd())
            {
                ++eq.position;
                kind = Kind::Divide;
            }
            else if (peek() == '%' && ! atEnd())
            {
                ++eq.position;
                kind = Kind::Modulo;
            }
            else if (acceptKeyword ("mod"))
            {
                // Between two operands "mod" is this operator; at the start of an operand name()
                // reads it as the two-value function, so "7 mod 3" and "mod(7, 3)" both parse.
                kind = Kind::Modulo;
            }
            else if (! implicitProductFollows())
            {
                break;
            }
            const auto right = unary();
            if (! eq.ok())
                return -1;
            left = add (kind, left, right);
        }
        return eq.ok() ? left : -1;
    }

    // Prefix operators apply to a whole unary, which includes a power, so "-2^2" is -(2^2) = -4.
    // They bind tighter than comparisons, so "not x > 0" is (not x) > 0.
    std::int32_t unary()
    {
        // A run of signs such as "----x" recurses here without passing through expression(), so
        // the nesting count there would not see it.
        Frame frame (*this);
        if (frame.tooDeep())
            return -1;
        skipSpace();
        if (accept ('-'))
        {
            const auto operand = unary();
            return eq.ok() ? add (Kind::Negate, operand) : -1;
        }
        if (accept ('+'))
            return unary();
        // "!=" is left alone so that comparison() can take it.
        if (peek() == '!' && peek (1) != '=' && ! atEnd())
        {
            ++eq.position;
            const auto operand = unary();
            return eq.ok() ? add (Kind::Not, operand) : -1;
        }
        if (acceptKeyword ("not"))
        {
            const auto operand = unary();
            return eq.ok() ? add (Kind::Not, operand) : -1;
        }
        const auto base = primary();
        if (! eq.ok())
            return -1;
        // The exponent is again a unary, which allows "2^-1" and makes powers group to the right:
        // "2^3^2" is 2^9 = 512. It stops before an implied product, so "2^3x" is (2^3) times x.
        if (acceptPair ('*', '*') || accept ('^'))
        {
            const auto exponent = unary();
            return eq.ok() ? add (Kind::Power, base, exponent) : -1;
        }
        return base;
    }

    // Parses one operand that needs no look at the operators around it. Parentheses add no node of
    // their own: the inner root is returned, and the grouping lives in the shape of the tree.
    std::int32_t primary()
    {
        Frame frame (*this);
        if (frame.tooDeep())
            return -1;
        skipSpace();
        if (atEnd())
        {
            fail ("the equation ends too early");
            return -1;
        }
        const char c = peek();
        if (c == '(')
        {
            ++eq.position;
            const auto inner = expression();
            if (! eq.ok())
                return -1;
            if (! accept (')'))
            {
                fail ("expected ')'");
                return -1;
            }
            return inner;
        }
        if (c == '{')
        {
            ++eq.position;
            return piecewise();
        }
        // The inner expression stops at the first single '|', which then closes the bars. The
        // result is an ordinary call of abs.
        if (c == '|')
        {
            ++eq.position;
            const auto inner = expression();
            if (! eq.ok())
                return -1;
            if (! accept ('|'))
            {
                fail ("expected '|'");
                return -1;
            }
            return add (Kind::Call1, inner, -1, -1, 0.0, equationFn::Abs);
        }
        if (eqIsAsciiDigit (c) || c == '.')
            return number();
        if (eqIsAsciiLetter (c))
            return name();
        fail ("unexpected '" + eqShownCharacter (c) + "'");
        return -1;
    }

    std::int32_t number()
    {
        const auto start = (std::size_t) eq.position;
        auto end = start;
        while (end < src.size() && (eqIsAsciiDigit (src[end]) || src[end] == '.'))
            ++end;
        // An exponent counts only when a digit follows, so "2e3" is 2000 while "2e" is 2 times the
        // constant e, its letter left for name().
        if (end < src.size() && (src[end] == 'e' || src[end] == 'E'))
        {
            auto e = end + 1;
            if (e < src.size() && (src[e] == '+' || src[e] == '-'))
                ++e;
            if (e < src.size() && eqIsAsciiDigit (src[e]))
            {
                while (e < src.size() && eqIsAsciiDigit (src[e]))
                    ++e;
                end = e;
            }
        }
        eq.position = end;
        double value = 0.0;
        // from_chars reads the longest valid prefix and, unlike strtod, ignores the locale.
        const auto result = std::from_chars (src.data() + start, src.data() + end, value);
        // Catches text with no digits, such as a lone ".", and values beyond the range of double,
        // such as 1e999. The position goes back to the start so that the message points at the
        // number.
        if (result.ec != std::errc() || ! std::isfinite (value))
        {
            eq.position = start;
            fail ("bad number");
            return -1;
        }
        return add (Kind::Number, -1, -1, -1, value);
    }

    // Decides whether name() keeps a run of letters whole or splits it, so it has to accept
    // whatever name() can resolve.
    bool isKnownName (const std::string& n) const
    {
        if (eq.parameterIndex (n) >= 0 || eq.variableIndex (n) >= 0 || eq.functionIndex (n) >= 0 || eq.listIndex (n) >= 0)
            return true;
        // This list has to agree with the comparisons at the end of name(): an entry missing here
        // is refused as a prefix, and one missing there ends as an unknown name.
        static constexpr std::array<std::string_view, 9> fixed { "x", "t", "a", "b", "c", "d", "pi", "e", "tau" };
        for (auto f : fixed)
            if (f == n)
                return true;
        return CompiledEquation::isBuiltinName (n);
    }

    // Narrower than isKnownName: only definitions from the record count, since a subscript may
    // join a name only if the joined name was defined.
    bool isDefinedName (const std::string& n) const
    {
        return eq.variableIndex (n) >= 0 || eq.functionIndex (n) >= 0 || eq.listIndex (n) >= 0;
    }

    /** Reads the subscript after a name when the combined name is defined; returns the new name. */
    std::string readSubscript (std::string n)
    {
        // No space is skipped, so the '_' must directly follow the name. Whenever the joined name
        // is not defined, the position stays at the '_' and readIndex can read the same text as an
        // index.
        if (peek() != '_' || atEnd())
            return n;
        const auto afterBar = (std::size_t) eq.position + 1;
        std::string raw;
        std::size_t end = 0;
        if (afterBar < src.size() && src[afterBar] == '{')
        {
            const auto close = src.find ('}', afterBar + 1);
            if (close == std::string::npos)
                return n;
            raw = src.substr (afterBar + 1, close - afterBar - 1);
            end = close + 1;
        }
        else
        {
            end = afterBar;
            while (end < src.size() && eqIsAsciiAlnum (src[end]))
                ++end;
            raw = src.substr (afterBar, end - afterBar);
        }
        // Spaces and braces are dropped and letters folded, so "k_{ Max }" looks for "k_max".
        std::string sub;
        for (char ch : raw)
            if (! eqIsCSpace (ch) && ch != '{' && ch != '}')
                sub += eqAsciiLower (ch);
        if (sub.empty())
            return n;
        const auto combined = n + "_" + sub;
        if (! eqIsAsciiLetter (combined[0]))
            return n;
        // A subscript holding an operator, such as "{i+1}", can never be part of a name and is
        // left to be parsed as an index.
        for (char ch : combined)
            if (! (eqIsAsciiAlnum (ch) || ch == '_'))
                return n;
        if (! isDefinedName (combined))
            return n;
        eq.position = end;
        return combined;
    }

    /** "_" then "{expr}", "(expr)" or one primary; -1 when no index stands here. */
    std::int32_t readIndex (bool& failed)
    {
        // The result -1 covers both "no index" and an error; this flag tells the two apart.
        failed = false;
        if (peek() != '_' || atEnd())
            return -1;
        ++eq.position;
        Frame frame (*this);
        if (frame.tooDeep())
        {
            failed = true;
            return -1;
        }
        std::int32_t index = -1;
        if (peek() == '{' && ! atEnd())
        {
            ++eq.position;
            index = expression();
            if (eq.ok() && ! accept ('}'))
                fail ("expected '}'");
        }
        else if (peek() == '(' && ! atEnd())
        {
            ++eq.position;
            index = expression();
            if (eq.ok() && ! accept (')'))
                fail ("expected ')'");
        }
        else
        {
            // Without brackets the index is a single primary, so "v_i+1" adds 1 to item i rather
            // than reading item i + 1.
            index = primary();
        }
        failed = ! eq.ok();
        return index;
    }

    /** "(" already consumed: arguments up to ")". */
    bool arguments (const std::string& n, std::vector<std::int32_t>& args)
    {
        // Appends one node index per argument. "f()" succeeds with an empty list, and the count is
        // judged later by builtinCall or userCall. After a failure the list may hold a -1, so
        // callers must drop it when this returns false.
        Frame frame (*this);
        if (frame.tooDeep())
            return false;
        skipSpace();
        if (peek() != ')' || atEnd())
        {
            args.push_back (expression());
            while (eq.ok() && accept (','))
                args.push_back (expression());
        }
        if (! eq.ok())
            return false;
        if (! accept (')'))
        {
            fail ("expected ')' after " + n + "(...)");
            return false;
        }
        return true;
    }

    // The count check comes before args is indexed and guarantees args[0], since no arity in the
    // table is below 1.
    std::int32_t builtinCall (const EquationBuiltin& fn, const std::string& n, const std::vector<std::int32_t>& args)
    {
        if ((int) args.size() != fn.arity)
        {
            fail (n + "() takes " + std::to_string (fn.arity) + (fn.arity == 1 ? " value" : " values"));
            return -1;
        }
        const Kind kind = fn.arity == 1 ? Kind::Call1 : fn.arity == 2 ? Kind::Call2 : Kind::Call3;
        return add (kind, args[0], fn.arity > 1 ? args[1] : -1, fn.arity > 2 ? args[2] : -1, 0.0, fn.id);
    }

    std::int32_t userCall (int index, const std::string& n, const std::vector<std::int32_t>& args)
    {
        const auto wanted = eq.functions[(std::size_t) index].parameters.size();
        if (args.size() != wanted)
        {
            fail (n + "() takes " + std::to_string (wanted) + " input(s)");
            return -1;
        }
        // The arguments are complete before this point, so nested calls have already stored theirs
        // and each call owns one unbroken run. In "f(g(1), 2)", starting from an empty table, g's
        // argument takes slot 0 and f's take slots 1 and 2. The node keeps the start in b, the
        // count in c and the function's index in value.
        const auto first = (std::int32_t) eq.callArguments.size();
        eq.callArguments.insert (eq.callArguments.end(), args.begin(), args.end());
        return add (Kind::FunctionCall, -1, first, (std::int32_t) args.size(), (double) index);
    }

    // Takes a run of letters and digits, cuts it to a known name if needed, then picks its meaning
    // in a fixed order: parameter, function, list, variable, built-in function, and finally x, the
    // sliders and the constants. The first match hides later ones of the same name.
    std::int32_t name()
    {
        const auto start = (std::size_t) eq.position;
        auto end = start;
        while (end < src.size() && eqIsAsciiAlnum (src[end]))
            ++end;
        std::string n;
        for (auto i = start; i < end; ++i)
            n += eqAsciiLower (src[i]);

        if (! isKnownName (n))
        {
            // The longest known prefix wins and the rest is left in the text: "log2x" gives "log2"
            // with x as its argument, and "ax" gives a, with x following as an implied factor. A
            // single letter has no shorter prefix, so the loop does not run for it. When no prefix
            // is known, the name stays whole for the error message.
            for (auto len = std::min (n.size() - 1, longestKnownName); len >= 1; --len)
            {
                const auto prefix = n.substr (0, len);
                if (isKnownName (prefix))
                {
                    n = prefix;
                    end = start + len;
                    break;
                }
            }
        }
        // Has to be set before readSubscript and readIndex, which both read on from the current
        // position.
        eq.position = end;

        n = readSubscript (n);
        bool indexFailed = false;
        const auto index = readIndex (indexFailed);
        if (indexFailed)
            return -1;
        const bool hasIndex = index >= 0;

        // Returning here also means that a parameter called "a" does not mark the slider as used.
        if (! hasIndex)
            if (const auto p = eq.parameterIndex (n); p >= 0)
                return add (Kind::ParameterRef, -1, -1, -1, (double) p);

        // An index serves as the only argument, so "f_2" means f(2). Otherwise parentheses are
        // required, unlike for the built-in functions.
        if (const auto f = eq.functionIndex (n); f >= 0)
        {
            std::vector<std::int32_t> args;
            if (hasIndex)
                args.push_back (index);
            else if (accept ('('))
            {
                if (! arguments (n, args))
                    return -1;
            }
            else
            {
                fail (n + " is a function: write " + n + "(...)");
                return -1;
            }
            return userCall (f, n, args);
        }

        // "v_2", "v[2]" and "v(2)" all give the same ListItem node, with the item's expression in
        // a and the list's index in value.
        if (const auto l = eq.listIndex (n); l >= 0)
        {
            if (hasIndex)
                return add (Kind::ListItem, index, -1, -1, (double) l);
            std::int32_t item = -1;
            if (accept ('['))
            {
                item = expression();
                if (eq.ok() && ! accept (']'))
                    fail ("expected ']'");
            }
            else if (accept ('('))
            {
                item = expression();
                if (eq.ok() && ! accept (')'))
                    fail ("expected ')'");
            }
            else
            {
                fail (n + " is a list: write " + n + "[i]");
            }
            if (! eq.ok())
                return -1;
            return add (Kind::ListItem, item, -1, -1, (double) l);
        }

        std::int32_t node = -1;
        if (const auto v = eq.variableIndex (n); v >= 0)
        {
            node = add (Kind::VariableRef, -1, -1, -1, (double) v);
        }
        else if (const auto* fn = findEquationBuiltin (n))
        {
            std::vector<std::int32_t> args;
            if (hasIndex)
                args.push_back (index);
            else if (accept ('('))
            {
                if (! arguments (n, args))
                    return -1;
            }
            else
            {
                // Without parentheses the argument is one unary: "sin x^2" is sin(x^2), but "sin
                // 2x" is sin(2) times x. With parentheses the call ends at the ")", so "sin(x)^2"
                // squares the sine.
                args.push_back (unary());
                if (! eq.ok())
                    return -1;
            }
            return builtinCall (*fn, n, args);
        }
        else if (n == "x" || n == "t")
            node = add (Kind::VarX);
        else if (n == "a")
        {
            eq.usesA = true;
            node = add (Kind::SliderA);
        }
        else if (n == "b")
        {
            eq.usesB = true;
            node = add (Kind::SliderB);
        }
        else if (n == "c")
        {
            eq.usesC = true;
            node = add (Kind::SliderC);
        }
        else if (n == "d")
        {
            eq.usesD = true;
            node = add (Kind::SliderD);
        }
        else if (n == "pi")
            node = add (Kind::Number, -1, -1, -1, 3.141592653589793);
        else if (n == "tau")
            node = add (Kind::Number, -1, -1, -1, 6.283185307179586);
        else if (n == "e")
            node = add (Kind::Number, -1, -1, -1, 2.718281828459045);
        else
        {
            // The position moves back first because fail() records it, and the message should
            // point at the start of the name.
            eq.position = start;
            fail ("unknown name '" + n + "'");
            return -1;
        }
        // An index after a plain value acts as a factor, so "x_2" is x times 2 unless a name "x_2"
        // is defined.
        return hasIndex ? add (Kind::Multiply, node, index) : node;
    }

    // Entered after the '{'. A case is "condition: value" or "value if condition", and a value
    // standing alone is the fallback, optionally followed by "otherwise" or "else". For example,
    // "{x<0: -1, x>0: 1, 0}" gives the sign of x.
    std::int32_t piecewise()
    {
        Frame frame (*this);
        if (frame.tooDeep())
            return -1;
        struct Case
        {
            std::int32_t condition, value;
        };
        std::vector<Case> cases;
        std::int32_t fallback = -1;
        for (;;)
        {
            // Skips any run of separators, so a trailing comma before the '}' is accepted.
            for (;;)
            {
                skipSpace();
                if ((peek() == ',' || peek() == ';') && ! atEnd())
                    ++eq.position;
                else
                    break;
            }
            if (accept ('}'))
                break;
            // Calls ternary() rather than expression(), which would take the "if" and its
            // condition as a tail of its own. Whether v is a condition or a value is known only
            // from the token after it.
            const auto v = ternary();
            if (! eq.ok())
                return -1;
            if (accept (':'))
            {
                const auto w = ternary();
                if (! eq.ok())
                    return -1;
                cases.push_back ({ v, w });
            }
            else if (acceptKeyword ("if"))
            {
                const auto c = ternary();
                if (! eq.ok())
                    return -1;
                cases.push_back ({ c, v });
            }
            else
            {
                // The fallback may stand anywhere among the cases, and a later one replaces an
                // earlier one.
                fallback = v;
                if (! acceptKeyword ("otherwise"))
                    acceptKeyword ("else");
            }
            if (accept (',') || accept (';'))
                continue;
            if (accept ('}'))
                break;
            fail ("expected ',' or '}' in { ... }");
            return -1;
        }
        // The chain is built from the last case back to the first, so the first case ends up
        // outermost and is tested before the others. "{p: 1, q: 2, 3}" becomes p ? 1 : (q ? 2 :
        // 3). Empty braces, or cases without a fallback, end in NaN.
        auto result = fallback >= 0 ? fallback : nanNode();
        for (auto it = cases.rbegin(); it != cases.rend(); ++it)
            result = add (Kind::Conditional, it->condition, it->value, result);
        return result;
    }
};
} // namespace

// Resets only the state of reading. Nodes, call arguments, slider flags and an earlier error
// remain, so several texts can be parsed into one record and node indices returned before stay
// valid.
std::int32_t CompiledEquation::parseText (const std::string& text)
{
    source = text;
    position = 0;
    depth = 0;
    parserFrames = 0;
    EquationParser parser (*this);
    return parser.parseWhole();
}

// The first error wins, so messages set while the productions unwind cannot replace the one
// nearest the cause. The source is copied because the next parseText overwrites it, and the offset
// is meaningful only with its own text.
void CompiledEquation::setError (const std::string& message)
{
    if (! error.empty())
        return;
    error = contextLabel.empty() ? message : contextLabel + ": " + message;
    errorOffset = (std::int64_t) position;
    errorSource = source;
}

// Adds the place of the error and up to 16 characters of the text from there on. For "2 + foo" the
// offset is 4 and the result is: unknown name 'foo' (at character 5: "foo"). Positions count
// bytes, starting at 1 for the reader.
std::string equationErrorWithPosition (const CompiledEquation& eq)
{
    if (eq.error.empty() || eq.errorOffset < 0)
        return eq.error;
    constexpr std::size_t shown = 16;
    const auto& text = eq.errorSource;
    const auto at = std::min ((std::size_t) eq.errorOffset, text.size());
    // At the end there is nothing left to quote, so the last 16 characters are shown instead, with
    // "..." in front when the text is longer.
    if (at >= text.size())
    {
        const auto from = text.size() > shown ? text.size() - shown : 0;
        return eq.error + " (at the end of \"" + (from > 0 ? "..." : "") + text.substr (from) + "\")";
    }
    const bool more = text.size() - at > shown;
    return eq.error + " (at character " + std::to_string (at + 1) + ": \"" + text.substr (at, shown) + (more ? "..." : "") + "\")";
}

// Without a current parameter list no name counts as a parameter, and the same name can then
// resolve to a variable, slider or function.
int CompiledEquation::parameterIndex (const std::string& name) const
{
    if (currentParameters == nullptr)
        return -1;
    for (std::size_t i = 0; i < currentParameters->size(); ++i)
        if ((*currentParameters)[i] == name)
            return (int) i;
    return -1;
}

// VariableRef nodes store the index found here, so entries must keep their place in the table once
// text that refers to them has been parsed. Of two equal names the first is found.
int CompiledEquation::variableIndex (const std::string& name) const
{
    for (std::size_t i = 0; i < variables.size(); ++i)
        if (variables[i].name == name)
            return (int) i;
    return -1;
}

// The index ends up in FunctionCall nodes, and userCall uses it to look up how many parameters the
// function wants.
int CompiledEquation::functionIndex (const std::string& name) const
{
    for (std::size_t i = 0; i < functions.size(); ++i)
        if (functions[i].name == name)
            return (int) i;
    return -1;
}

int CompiledEquation::listIndex (const std::string& name) const
{
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (lists[i].name == name)
            return (int) i;
    return -1;
}

// Covers the function table only; x, the sliders and the constants are not built-in names in this
// sense. The comparison is exact, so the name has to be in lower case.
bool CompiledEquation::isBuiltinName (const std::string& name)
{
    return findEquationBuiltin (name) != nullptr;
}
} // namespace glimmerkey::engines
