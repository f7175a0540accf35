/*
 * Turns the typed text of an equation into a pool of nodes. The text is normalised to ASCII and
 * cut into statements, and each is filed as the condition, y, a function, a list or a variable
 * before any expression is parsed. Parsing then takes functions, variables and lists in that
 * order, checks them for cycles, and ends with the condition and y. The record's error text is the
 * signal shared by the stages: it is tested after each one that can fail, and an error ends the
 * compile with a y root of -1. Flat programs are added last, over the finished tree.
 */
#include "engines/equation/EquationCompile.h"

#include "engines/equation/EquationGen.h"
#include "engines/equation/EquationPrograms.h"

#include <array>
#include <string_view>

namespace glimmerkey::engines
{
namespace
{
struct eqTypographic
{
    std::string_view utf8, ascii;
};

// Matched in this order against the text at a byte of 0x80 or more.
constexpr std::array<eqTypographic, 33> eqTypographicCharacters { {
    { "\xCF\x80", " pi " },       { "\xCF\x84", " tau " },      { "\xC2\xB7", "*" },
    { "\xC3\x97", "*" },          { "\xE2\x8B\x85", "*" },      { "\xE2\x88\x99", "*" },
    { "\xC3\xB7", "/" },          { "\xE2\x88\x92", "-" },      { "\xE2\x80\x93", "-" },
    { "\xE2\x89\xA4", "<=" },     { "\xE2\x89\xA5", ">=" },     { "\xE2\x89\xA0", "!=" },
    { "\xE2\x8C\x8A", " floor(" }, { "\xE2\x8C\x8B", ")" },      { "\xE2\x8C\x89", ")" },
    { "\xE2\x8C\x88", " ceil(" }, { "\xE2\x88\x9A", " sqrt " }, { "\xC2\xB2", "^2" },
    { "\xC2\xB3", "^3" },         { "\xE2\x82\x80", "_0" },     { "\xE2\x82\x81", "_1" },
    { "\xE2\x82\x82", "_2" },     { "\xE2\x82\x83", "_3" },     { "\xE2\x82\x84", "_4" },
    { "\xE2\x82\x85", "_5" },     { "\xE2\x82\x86", "_6" },     { "\xE2\x82\x87", "_7" },
    { "\xE2\x82\x88", "_8" },     { "\xE2\x82\x89", "_9" },     { "\xE2\x82\x96", "_k" },
    { "\xE2\x82\x99", "_n" },   { "\xE2\x80\x99", "'" },     { "\xC2\xA0", " " },
} };

bool eqIsSpaceChar (char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool eqIsLetterChar (char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool eqIsNameChar (char c) { return eqIsLetterChar (c) || (c >= '0' && c <= '9') || c == '_'; }

std::string eqTrimmed (const std::string& s)
{
    std::size_t from = 0, to = s.size();
    while (from < to && eqIsSpaceChar (s[from]))
        ++from;
    while (to > from && eqIsSpaceChar (s[to - 1]))
        --to;
    return s.substr (from, to - from);
}

// Only ASCII letters change and the length stays the same, so a prefix length found in the lowered
// copy also fits the original text.
std::string eqLowerCase (std::string s)
{
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z')
            c = (char) (c - 'A' + 'a');
    return s;
}

// Gives both spellings of a subscript one key: "a_{1}" and "a_1" become "a_1". Round and square
// brackets stay, so a left side containing them fails the name test.
std::string eqWithoutSpaceAndBraces (const std::string& s)
{
    std::string out;
    for (char c : s)
        if (! eqIsSpaceChar (c) && c != '{' && c != '}')
            out += c;
    return out;
}

std::string eqWithoutSpace (const std::string& s)
{
    std::string out;
    for (char c : s)
        if (! eqIsSpaceChar (c))
            out += c;
    return out;
}

bool eqIsEquationName (const std::string& s)
{
    if (s.empty() || ! eqIsLetterChar (s[0]))
        return false;
    for (char c : s)
        if (! eqIsNameChar (c))
            return false;
    return true;
}

/** The first "=" outside brackets that is neither part of "<=", "==", ">=", "!=" nor "==". */
std::size_t eqAssignmentSign (const std::string& s)
{
    int depth = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const char c = s[i];
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if ((c == ')' || c == ']' || c == '}') && depth > 0)
            --depth;
        else if (c == '=' && depth == 0)
        {
            const char before = i > 0 ? s[i - 1] : '\0';
            const char after = i + 1 < s.size() ? s[i + 1] : '\0';
            // "y = x >= 1" gives 2, the position of its first sign. In "x == 1" the first sign
            // fails on what follows it and the second on what precedes it, so there is none.
            if (before != '<' && before != '=' && before != '>' && before != '!' && after != '=')
                return i;
        }
    }
    return std::string::npos;
}

void eqStatementError (CompiledEquation& eq, const std::string& message)
{
    // The label has to go before setError, which would put it in front of the message; the place
    // is wiped afterwards because a statement error has none.
    eq.contextLabel.clear();
    eq.setError (message);
    eq.errorOffset = -1;
    eq.errorSource.clear();
}

/** Definitions that reach themselves through references; the name of the first one found. */
void eqCheckSelfReference (CompiledEquation& eq)
{
    // All definitions share one numbering: variables from 0, functions from nv, lists from nv +
    // nf. With 2 variables and 1 function the first list is number 3.
    const auto nv = eq.variables.size(), nf = eq.functions.size(), nl = eq.lists.size();
    const auto total = nv + nf + nl;
    std::vector<std::vector<std::size_t>> edges (total);
    std::vector<std::int32_t> pending;
    std::vector<char> seen (eq.nodes.size(), 0);

    auto collect = [&] (std::size_t def, const std::vector<std::int32_t>& roots)
    {
        std::fill (seen.begin(), seen.end(), 0);
        pending = roots;
        while (! pending.empty())
        {
            const auto at = pending.back();
            pending.pop_back();
            if (at < 0 || (std::size_t) at >= eq.nodes.size() || seen[(std::size_t) at])
                continue;
            seen[(std::size_t) at] = 1;
            const auto& n = eq.nodes[(std::size_t) at];
            // Only reference nodes keep an index in their value; a number's value may be anything.
            const auto target = [&n] { return (std::size_t) n.value; };
            switch (n.kind)
            {
                case EquationNode::Kind::VariableRef: edges[def].push_back (target()); break;
                case EquationNode::Kind::ListItem: edges[def].push_back (nv + nf + target()); break;
                case EquationNode::Kind::FunctionCall:
                    // In a call node b is the first place in callArguments and c the number of
                    // arguments, not node indices; the continue keeps them from being pushed as
                    // nodes.
                    edges[def].push_back (nv + target());
                    for (std::int32_t k = 0; k < n.c; ++k)
                        pending.push_back (eq.callArguments[(std::size_t) (n.b + k)]);
                    continue;
                default: break;
            }
            pending.push_back (n.a);
            pending.push_back (n.b);
            pending.push_back (n.c);
        }
    };
    for (std::size_t i = 0; i < nv; ++i)
        collect (i, { eq.variables[i].root });
    for (std::size_t i = 0; i < nf; ++i)
        collect (nv + i, { eq.functions[i].root });
    for (std::size_t i = 0; i < nl; ++i)
        collect (nv + nf + i, eq.lists[i].roots);

    auto nameOf = [&] (std::size_t def) -> const std::string&
    {
        if (def < nv)
            return eq.variables[def].name;
        if (def < nv + nf)
            return eq.functions[def - nv].name;
        return eq.lists[def - nv - nf].name;
    };

    // 0 unvisited, 1 in progress, 2 done; an explicit stack keeps long chains off the call stack.
    std::vector<char> state (total, 0);
    struct Step
    {
        std::size_t def, next;
    };
    std::vector<Step> stack;
    for (std::size_t startDef = 0; startDef < total; ++startDef)
    {
        if (state[startDef] != 0)
            continue;
        state[startDef] = 1;
        stack.push_back ({ startDef, 0 });
        while (! stack.empty())
        {
            auto& top = stack.back();
            if (top.next >= edges[top.def].size())
            {
                state[top.def] = 2;
                stack.pop_back();
                continue;
            }
            // The edge index moves on before the push below, which may move the stack's storage
            // and leave top dangling.
            const auto to = edges[top.def][top.next++];
            if (to >= total)
                continue;
            // In progress means still on the current path, so this edge closes a cycle. With a = b
            // + 1 and b = 2a, the search goes from a to b, and b's edge finds a still at 1: the
            // message names a.
            if (state[to] == 1)
            {
                eqStatementError (eq, "'" + nameOf (to) + "' refers to itself - a definition can't use its own name");
                return;
            }
            if (state[to] == 0)
            {
                state[to] = 1;
                stack.push_back ({ to, 0 });
            }
        }
    }
}
} // namespace

std::vector<std::string> splitTopLevel (const std::string& text, const std::string& separators)
{
    std::vector<std::string> pieces;
    std::string current;
    int depth = 0;
    for (char c : text)
    {
        if (c == '(' || c == '[' || c == '{')
            ++depth;
        else if ((c == ')' || c == ']' || c == '}') && depth > 0)
            --depth;
        // A closing bracket has already lowered the depth, so the second comma of "min(a,b),c"
        // cuts and the first doesn't. Neighbouring separators give an empty piece between them,
        // which is kept.
        if (depth == 0 && separators.find (c) != std::string::npos)
        {
            pieces.push_back (current);
            current.clear();
            continue;
        }
        current += c;
    }
    pieces.push_back (current);
    return pieces;
}

std::string normaliseEquationText (const std::string& text)
{
    std::string out;
    out.reserve (text.size() + 16);
    int openBraces = 0;
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto byte = (unsigned char) text[i];
        if (byte < 0x80)
        {
            const char c = text[i++];
            if (c == '{')
                ++openBraces;
            else if (c == '}' && openBraces > 0)
                --openBraces;
            out += ((c == '\n' || c == '\r') && openBraces > 0) ? ',' : c;
            continue;
        }
        const std::string_view rest (text.data() + i, text.size() - i);
        bool matched = false;
        for (const auto& t : eqTypographicCharacters)
            if (rest.substr (0, t.utf8.size()) == t.utf8)
            {
                // The spaces around the words keep names apart: a pi sign between 2 and x gives "2
                // pi x". In UTF-8 no character's bytes begin another's, so at most one entry can
                // match.
                out.append (t.ascii);
                i += t.utf8.size();
                matched = true;
                break;
            }
        if (matched)
            continue;
        out += ' ';
        ++i;
        while (i < text.size() && (unsigned char) text[i] >= 0x80 && (unsigned char) text[i] <= 0xBF)
            ++i;
    }
    return out;
}

// Only the text counts here; the range, sliders and mode are read when a sample is taken, so
// changing them needs no new compile.
CompiledEquation equationCompile (const EquationGen::Settings& settings)
{
    return equationCompile (settings.text);
}

CompiledEquation equationCompileTree (const std::string& text)
{
    CompiledEquation eq;
    // Each exit goes through here. The pointer to a function's inputs must not leave with the
    // record, and a failed compile loses its y root, so testing the error or the root tells the
    // outcome. The move is spelled out because eq is captured by reference and would otherwise be
    // copied.
    auto finish = [&eq]() -> CompiledEquation
    {
        eq.currentParameters = nullptr;
        if (! eq.ok())
            eq.yRoot = -1;
        return std::move (eq);
    };

    if (text.size() > maxEquationTextBytes)
    {
        eqStatementError (eq, "the equation is too long (4000 characters at most)");
        return finish();
    }

    std::vector<std::string> statements;
    // "y = a x, a = 2" gives two statements, while the comma in "min(x, 1)" stays inside its
    // bracket. Blank pieces are dropped.
    for (const auto& line : splitTopLevel (normaliseEquationText (text), "\n\r;"))
        for (const auto& piece : splitTopLevel (line, ","))
            if (auto s = eqTrimmed (piece); ! s.empty())
                statements.push_back (std::move (s));
    if (statements.empty())
    {
        eqStatementError (eq, "type an equation, for example y = sin(x)");
        return finish();
    }

    std::string yText, conditionText;
    bool hasCondition = false;
    for (const auto& statement : statements)
    {
        const auto lower = eqLowerCase (statement);
        bool isCondition = false;
        // The blank that ends each prefix keeps a name such as "format" from being read as a
        // condition. The test comes before the search for "=", and with several conditions the
        // last one counts.
        for (std::string_view prefix : { "defined for ", "for ", "where ", "when " })
            if (lower.compare (0, prefix.size(), prefix) == 0)
            {
                conditionText = statement.substr (prefix.size());
                hasCondition = true;
                isCondition = true;
                break;
            }
        if (isCondition)
            continue;

        auto setBareY = [&]
        {
            if (! yText.empty())
            {
                eqStatementError (eq, "more than one equation for y - define the others with a name");
                return;
            }
            yText = statement;
        };

        const auto sign = eqAssignmentSign (statement);
        if (sign == std::string::npos)
        {
            setBareY();
            if (! eq.ok())
                return finish();
            continue;
        }
        const auto left = eqTrimmed (statement.substr (0, sign));
        const auto right = eqTrimmed (statement.substr (sign + 1));
        const auto leftLower = eqLowerCase (left);
        const auto leftKey = eqWithoutSpace (leftLower);
        // Case and blanks are gone from the key, so "F ( X )" also matches. This must come before
        // the function test, which would take "f(x) = ..." for a function named f.
        if (leftKey == "y" || leftKey == "f(x)" || leftKey == "f(t)" || leftKey == "y(x)" || leftKey == "pitch")
        {
            if (! yText.empty())
            {
                eqStatementError (eq, "y is defined twice");
                return finish();
            }
            yText = right;
            continue;
        }

        // In "g(a,b)" the bracket is at 1 and the length is 6, so the 3 characters from 2 on,
        // "a,b", are the inputs. "g()" gives one empty piece, which fails the name test.
        const auto open = leftLower.find ('(');
        if (open != std::string::npos && ! leftLower.empty() && leftLower.back() == ')'
            && eqIsEquationName (eqWithoutSpaceAndBraces (leftLower.substr (0, open))))
        {
            FunctionDef fn;
            fn.name = eqWithoutSpaceAndBraces (leftLower.substr (0, open));
            for (const auto& p : splitTopLevel (leftLower.substr (open + 1, leftLower.size() - open - 2), ","))
            {
                const auto param = eqTrimmed (p);
                if (! eqIsEquationName (param))
                {
                    eqStatementError (eq, "a function's inputs must be names: " + left);
                    return finish();
                }
                fn.parameters.push_back (param);
            }
            // Four is also the number of argument slots the evaluator gives a call.
            if (fn.parameters.empty() || fn.parameters.size() > 4)
            {
                eqStatementError (eq, "a function takes 1 to 4 inputs: " + left);
                return finish();
            }
            fn.body = right;
            eq.functions.push_back (std::move (fn));
            continue;
        }

        const auto defName = eqWithoutSpaceAndBraces (leftLower);
        if (! eqIsEquationName (defName))
        {
            // A left side such as "x + 1" is no name, so the whole statement, sign included, is
            // kept as the y expression.
            setBareY();
            if (! eq.ok())
                return finish();
            continue;
        }
        if (defName == "x" || defName == "t" || defName == "pi" || defName == "e" || defName == "tau")
        {
            eqStatementError (eq, "'" + left + "' cannot be redefined");
            return finish();
        }
        // A length above 1 makes the two brackets different characters. "(1, 2, 3)" splits into
        // three items; "(1+2)*(3+4)" also passes the bracket test but yields a single piece and is
        // stored as a variable below.
        if (right.size() > 1 && ((right.front() == '(' && right.back() == ')') || (right.front() == '[' && right.back() == ']')))
        {
            auto items = splitTopLevel (right.substr (1, right.size() - 2), ",");
            if (items.size() >= 2)
            {
                ListDef list;
                list.name = defName;
                for (const auto& item : items)
                    list.items.push_back (eqTrimmed (item));
                eq.lists.push_back (std::move (list));
                continue;
            }
        }
        eq.variables.push_back ({ defName, right, -1 });
    }
    if (yText.empty())
    {
        eqStatementError (eq, "no y = ... line");
        return finish();
    }

    // Expressions are parsed only now that all definitions are in their tables, so one may refer
    // to a name written further down. The parameter pointer is set for one body at a time:
    // variables and lists mustn't see a function's inputs.
    for (auto& fn : eq.functions)
    {
        eq.contextLabel = fn.name + "(...)";
        eq.currentParameters = &fn.parameters;
        fn.root = eq.parseText (fn.body);
        eq.currentParameters = nullptr;
        if (! eq.ok())
            return finish();
    }
    for (auto& v : eq.variables)
    {
        eq.contextLabel = v.name;
        v.root = eq.parseText (v.text);
        if (! eq.ok())
            return finish();
    }
    for (auto& list : eq.lists)
    {
        eq.contextLabel = list.name;
        for (const auto& item : list.items)
        {
            list.roots.push_back (eq.parseText (item));
            if (! eq.ok())
                return finish();
        }
    }
    eq.contextLabel.clear();
    // The definitions' roots must be parsed by now. The condition and y can wait, because no
    // definition refers to them and they can't be part of a cycle.
    eqCheckSelfReference (eq);
    if (! eq.ok())
        return finish();
    if (hasCondition)
    {
        eq.contextLabel = "defined for";
        eq.conditionRoot = eq.parseText (conditionText);
        eq.contextLabel.clear();
        if (! eq.ok())
            return finish();
    }
    eq.yRoot = eq.parseText (yText);
    return finish();
}

CompiledEquation equationCompile (const std::string& text)
{
    // The program builder also receives records whose compile failed, with a y root of -1 and
    // perhaps definitions that were never parsed.
    auto eq = equationCompileTree (text);
    equationBuildPrograms (eq);
    return eq;
}
} // namespace glimmerkey::engines
