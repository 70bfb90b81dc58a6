/*
 * Reads a condition text once into a tree of nodes and evaluates that tree against cell texts. The
 * Parser strips blanks outside double quotes into flagged characters, then reads terms and joins
 * by recursive descent. It builds a Sequence node for joined terms and a leaf for each comparison,
 * empty test or wildcard pattern. Without case sensitivity, the pattern's literals are upper-cased
 * while parsing and the cell's characters while matching.
 */
#include "analysis/filter_condition.h"

#include <charconv>
#include <cmath>

namespace {
bool IsOrChar(QChar c) {
    return c == QLatin1Char('^') || c == QLatin1Char(';') || c == QLatin1Char('|');
}

// A decimal number with "." as the point, optional leading blanks and sign,
// an optional exponent; nothing may follow. Locale-independent.
bool ReadNumber(QStringView text, double *value) {
    // Only a "+" is consumed here; a "-" stays in the text for std::from_chars, which reads a
    // leading minus but rejects a plus. For example, "  +12.5" leaves "12.5".
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    if (i < text.size() && text[i] == QLatin1Char('+'))
        ++i;
    const QStringView rest = text.mid(i);
    // More than 400 characters would not fit the buffer below, so such text counts as no number,
    // as does an empty rest.
    if (rest.isEmpty() || rest.size() > 400)
        return false;
    char buffer[401];
    for (int k = 0; k < rest.size(); ++k) {
        const ushort u = rest[k].unicode();
        if (u >= 0x80)
            return false;
        buffer[k] = char(u);
    }
    // The first character after an optional minus must be a digit or a point; a lone "-" is tested
    // as itself and fails.
    const char first = buffer[0] == '-' && rest.size() > 1 ? buffer[1] : buffer[0];
    if (!((first >= '0' && first <= '9') || first == '.'))
        return false; // no "inf", "nan" or hexadecimal forms
    double parsed = 0;
    const auto result = std::from_chars(buffer, buffer + rest.size(), parsed);
    // The whole text must be consumed, so "12abc" fails; an out-of-range value such as "1e400"
    // fails through the error code.
    if (result.ec != std::errc() || result.ptr != buffer + rest.size() || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

// One element of a wildcard pattern.
struct PatternChar {
    enum Kind { Literal, AnyRun, AnyOne } kind;
    QChar c;
};

// Upper case of one character, as both texts are compared without case.
QChar Upper(QChar c) {
    // ASCII letters are shifted directly; other characters go through QChar::toUpper.
    const ushort u = c.unicode();
    if (u < 0x80)
        return u >= 'a' && u <= 'z' ? QChar(u - ('a' - 'A')) : c;
    return c.toUpper();
}

// The pattern's literals are in upper case already when `fold` is set.
bool WildcardMatch(const std::vector<PatternChar> &pattern, QStringView text, bool fold) {
    // Backtracks only to the latest "*": starP and starT record that star and where its run began,
    // and on a mismatch the run takes one more character and matching resumes after the star. For
    // pattern "A*C" against "ABC": A matches, the star starts at B, C fails against B, the run
    // grows over B, and C then matches C.
    size_t p = 0;
    qsizetype t = 0;
    size_t starP = size_t(-1);
    qsizetype starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p].kind == PatternChar::AnyRun) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p].kind == PatternChar::AnyOne ||
                                          pattern[p].c == (fold ? Upper(text[t]) : text[t]))) {
            ++p;
            ++t;
        } else if (starP != size_t(-1)) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p].kind == PatternChar::AnyRun)
        ++p;
    return p == pattern.size();
}
} // namespace

struct FilterCondition::Node {
    // Never stands for a comparison whose number could not be read; it fails every cell before
    // negation.
    enum Kind { Sequence, Greater, GreaterEqual, Less, LessEqual, Empty, Pattern, Never } kind;
    bool negate = false;
    // A sequence's terms, combined from left to right: andJoins[i] tells
    // whether terms[i + 1] joins by "&" (else by an or). Kept as a list, not
    // as a tree, so that a condition of many terms costs no deep recursion.
    std::vector<std::unique_ptr<Node>> terms;
    std::vector<bool> andJoins;
    double number = 0;
    std::vector<PatternChar> pattern;

    bool eval(const QString &cell, bool fold) const {
        bool result = false;
        switch (kind) {
        case Sequence:
            // sequence() builds a Sequence only after a join, so it holds two terms or more.
            // "a|b&c" evaluates as (a or b) and c, and a settled result skips evaluating the right
            // term.
            result = terms.front()->eval(cell, fold);
            for (size_t i = 1; i < terms.size(); ++i) {
                if (andJoins[i - 1])
                    result = result && terms[i]->eval(cell, fold);
                else
                    result = result || terms[i]->eval(cell, fold);
            }
            break;
        case Greater:
        case GreaterEqual:
        case Less:
        case LessEqual: {
            double value = 0;
            // A cell that is no number leaves the result false, so it fails every comparison and
            // passes one negated by "!".
            if (ReadNumber(cell, &value)) {
                result = kind == Greater        ? value > number
                         : kind == GreaterEqual ? value >= number
                         : kind == Less         ? value < number
                                                : value <= number;
            }
            break;
        }
        case Empty:
            result = cell.isEmpty();
            break;
        case Pattern:
            result = WildcardMatch(pattern, cell, fold);
            break;
        case Never:
            result = false;
            break;
        }
        return negate ? !result : result;
    }
};

namespace {
using Node = FilterCondition::Node;

// The condition with blanks outside quotes removed: each character with a
// flag telling whether it stood inside double quotes (the quotes themselves
// are kept, unflagged, so that a term of two quotes can be told apart).
struct Char {
    QChar c;
    bool quoted;
};

constexpr int MaxGroupDepth = 100;

class Parser {
public:
    // A quote never closed leaves the rest of the text flagged as quoted.
    Parser(const QString &text, bool caseSensitive) : caseSensitive_(caseSensitive) {
        bool inQuotes = false;
        for (const QChar c : text) {
            if (c == QLatin1Char('"')) {
                inQuotes = !inQuotes;
                chars_.push_back({c, false});
            } else if (c == QLatin1Char(' ') && !inQuotes) {
                continue;
            } else {
                chars_.push_back({c, inQuotes});
            }
        }
        if (!chars_.empty() && chars_[0].c == QLatin1Char('=') && !chars_[0].quoted)
            pos_ = 1;
    }

    std::unique_ptr<Node> parse() { return sequence(0); }

private:
    bool at(QChar c) const {
        return pos_ < chars_.size() && !chars_[pos_].quoted && chars_[pos_].c == c;
    }
    bool atJoin() const {
        return pos_ < chars_.size() && !chars_[pos_].quoted &&
               (chars_[pos_].c == QLatin1Char('&') || IsOrChar(chars_[pos_].c));
    }

    std::unique_ptr<Node> sequence(int depth) {
        std::unique_ptr<Node> node = term(depth);
        if (!atJoin())
            return node;
        auto joined = std::make_unique<Node>();
        joined->kind = Node::Sequence;
        joined->terms.push_back(std::move(node));
        while (atJoin()) {
            joined->andJoins.push_back(chars_[pos_].c == QLatin1Char('&'));
            ++pos_;
            joined->terms.push_back(term(depth));
        }
        return joined;
    }

    std::unique_ptr<Node> term(int depth) {
        bool negate = false;
        while (at(QLatin1Char('!'))) {
            negate = !negate;
            ++pos_;
        }
        std::unique_ptr<Node> node;
        // Brackets nested deeper than any condition a person writes are read
        // as text, so that a pasted text cannot exhaust the stack.
        if (at(QLatin1Char('(')) && depth < MaxGroupDepth) {
            ++pos_;
            node = sequence(depth + 1);
            // A missing closing bracket is accepted: the group then runs to the end of the text.
            if (at(QLatin1Char(')')))
                ++pos_;
            // Text between the closing bracket and the next join is ignored.
            while (pos_ < chars_.size() && !atJoin() && !(depth > 0 && at(QLatin1Char(')'))))
                ++pos_;
        } else {
            std::vector<Char> text;
            // At the top level an unmatched ")" is ordinary text; inside a group it ends the term
            // unconsumed, so the caller can take it as the group's close.
            while (pos_ < chars_.size() && !atJoin() && !(depth > 0 && at(QLatin1Char(')'))))
                text.push_back(chars_[pos_++]);
            node = leaf(text);
        }
        // The group's node may already be negated inside, so the flags combine: "!(!a)" carries
        // two negations and matches as a.
        node->negate = node->negate != negate;
        return node;
    }

    std::unique_ptr<Node> leaf(const std::vector<Char> &text) {
        auto node = std::make_unique<Node>();
        if (text.size() == 2 && text[0].c == QLatin1Char('"') && text[1].c == QLatin1Char('"') &&
            !text[0].quoted && !text[1].quoted) {
            node->kind = Node::Empty;
            return node;
        }
        size_t start = 0;
        node->kind = Node::Pattern;
        if (!text.empty() && !text[0].quoted &&
            (text[0].c == QLatin1Char('>') || text[0].c == QLatin1Char('<'))) {
            const bool greater = text[0].c == QLatin1Char('>');
            start = 1;
            const bool orEqual =
                text.size() > 1 && !text[1].quoted && text[1].c == QLatin1Char('=');
            if (orEqual)
                start = 2;
            node->kind = greater ? (orEqual ? Node::GreaterEqual : Node::Greater)
                                 : (orEqual ? Node::LessEqual : Node::Less);
        }
        QString plain;
        for (size_t i = start; i < text.size(); ++i) {
            // Unquoted quote characters are dropped and everything else is kept, so "*" and "?"
            // act as wildcards even inside quotes.
            if (text[i].c == QLatin1Char('"') && !text[i].quoted)
                continue;
            plain.append(text[i].c);
        }
        if (node->kind != Node::Pattern) {
            // A number that cannot be read, as in ">abc", turns the node into Never.
            if (!ReadNumber(plain, &node->number))
                node->kind = Node::Never;
            return node;
        }
        if (!caseSensitive_) {
            for (QChar &c : plain)
                c = Upper(c);
        }
        node->pattern.reserve(plain.size());
        for (const QChar c : plain) {
            if (c == QLatin1Char('*'))
                node->pattern.push_back({PatternChar::AnyRun, c});
            else if (c == QLatin1Char('?'))
                node->pattern.push_back({PatternChar::AnyOne, c});
            else
                node->pattern.push_back({PatternChar::Literal, c});
        }
        return node;
    }

    std::vector<Char> chars_;
    size_t pos_ = 0;
    bool caseSensitive_;
};
} // namespace

FilterCondition::FilterCondition(const QString &text, bool caseSensitive) {
    Parser parser(text, caseSensitive);
    root_ = parser.parse();
    foldCell_ = !caseSensitive;
}

// Defined here, where Node is complete, since unique_ptr's deleter needs the full type.
FilterCondition::~FilterCondition() = default;
FilterCondition::FilterCondition(FilterCondition &&) noexcept = default;
FilterCondition &FilterCondition::operator=(FilterCondition &&) noexcept = default;

bool FilterCondition::matches(const QString &cell) const {
    return root_->eval(cell, foldCell_);
}

bool ConditionMatches(const QString &condition, const QString &cell, bool caseSensitive) {
    // Parses the condition anew on every call; for many cells, build one FilterCondition and call
    // matches() on it.
    return FilterCondition(condition, caseSensitive).matches(cell);
}
