#pragma once

#include <QString>

#include <memory>
#include <vector>

// A filter condition on one cell, in the condition language of the result
// filter:
//   - blanks outside double quotes are ignored, and so is a leading "=";
//   - terms are joined by "&" (and) and by "^", ";" or "|" (or), combined
//     from left to right without precedence; round brackets group terms
//     (100 levels deep at most: brackets nested deeper are text);
//   - ">", ">=", "<", "<=" followed by a number compare the cell's number
//     ("." as the decimal point); a cell that is no number fails them;
//   - a term of two double quotes holds for an empty cell;
//   - any other term is a wildcard pattern that must match the whole cell:
//     "*" any run of characters, "?" exactly one, everything else itself.
//     Inside double quotes blanks and the joining characters are part of the
//     pattern; the quotes themselves are not;
//   - "!" in front of a term negates it.
// Without case sensitivity both texts are compared in upper case.
//
// The text is read once; matches() then runs for every row.
class FilterCondition {
public:
    FilterCondition(const QString &text, bool caseSensitive);
    ~FilterCondition();
    FilterCondition(FilterCondition &&) noexcept;
    FilterCondition &operator=(FilterCondition &&) noexcept;

    bool matches(const QString &cell) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
    bool foldCell_ = false;
};

// One-off form of the above.
bool ConditionMatches(const QString &condition, const QString &cell, bool caseSensitive);
