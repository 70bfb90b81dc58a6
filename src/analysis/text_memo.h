#pragma once

#include <QStringView>

#include <cstddef>
#include <unordered_map>

// A hash of a text for tables read once per row and cell: a multiply-and-
// rotate over four UTF-16 units at a time, keyed once per process so that a
// page cannot simply carry texts known to collide (it is no cryptographic
// hash). Qt's own string hash (SipHash on most builds) costs more than the
// rest of a row's reading.
struct TextViewHash {
    std::size_t operator()(QStringView text) const noexcept;
};

// What was read of each different text of a column, read once per text:
// tables hold few different conditions, dates, shippings or places. The keys
// are views of the texts, never copies, so the texts must outlive the memo,
// as a table's cells do while it is read.
template <typename Value> class TextMemo {
public:
    // The value `read(text)` gave the first time this text came.
    template <typename Read> const Value &of(QStringView text, Read read) {
        const auto [at, added] = values_.try_emplace(text);
        if (added)
            at->second = read(text);
        return at->second;
    }

private:
    std::unordered_map<QStringView, Value, TextViewHash> values_;
};
