#pragma once

#include "search/hot_table.h"
#include "search/listing_layout.h"
#include "web/page_words.h"

#include <QVarLengthArray>

#include <algorithm>
#include <optional>

// One listing of a layout: the elements of its card that the field rules
// read, and the rules that make its row of them.
namespace listing_card {
// The elements of one listing that the field rules read, by their tag's "<".
struct CardElements {
    qsizetype title = -1;
    qsizetype link = -1;
    QVarLengthArray<qsizetype, 4> prices;
    qsizetype bids = -1;
    qsizetype timeLeft = -1;
    qsizetype shipping = -1;
    QVarLengthArray<qsizetype, 12> rows;
    qsizetype caption = -1;
    qsizetype endedDate = -1;
    QVarLengthArray<qsizetype, 4> purchaseOptions;
    QVarLengthArray<qsizetype, 4> demand;
    qsizetype offerMark = -1;
    qsizetype subtitle = -1;
    QVarLengthArray<qsizetype, 2> seller;
    qsizetype location = -1;
    // Cards of other listings inside this one (a carousel): not its own.
    QVarLengthArray<Span, 2> nested;
};

inline void Note(qsizetype &slot, qsizetype tag) {
    if (slot < 0)
        slot = tag;
}

// An element of a field that has several: once, however many of the field's
// classes its tag names.
template <qsizetype N> void NoteAnother(QVarLengthArray<qsizetype, N> &list, qsizetype tag) {
    if (list.isEmpty() || list.back() != tag)
        list.append(tag);
}

enum class Field {
    Title,
    Link,
    Price,
    Bids,
    TimeLeft,
    Shipping,
    Row,
    Caption,
    EndedDate,
    Options,
    Demand,
    OfferMark,
    Subtitle,
    Seller,
    Location
};

// Every class name of a layout with the field it marks.
class FieldClasses {
public:
    explicit FieldClasses(const LayoutMarkers &layout) {
        add(layout.title, Field::Title);
        add(layout.link, Field::Link);
        add(layout.price, Field::Price);
        add(layout.bids, Field::Bids);
        add(layout.timeLeft, Field::TimeLeft);
        add(layout.shipping, Field::Shipping);
        add(layout.attributeRow, Field::Row);
        add(layout.caption, Field::Caption);
        add(layout.endedDate, Field::EndedDate);
        add(layout.purchaseOptions, Field::Options);
        add(layout.demand, Field::Demand);
        add(layout.offerMark, Field::OfferMark);
        add(layout.subtitle, Field::Subtitle);
        add(layout.seller, Field::Seller);
        add(layout.location, Field::Location);
    }

    // Whether the class marks a field.
    bool marks(QStringView token) const {
        return std::any_of(classes_.begin(), classes_.end(), [token](const auto &entry) {
            return entry.first.size() == token.size() && entry.first == token;
        });
    }

    // Files an element of the listing under the field whose class it has.
    void note(QStringView token, qsizetype tag, CardElements &card) const {
        for (const auto &[name, field] : classes_) {
            if (name.size() == token.size() && name == token) {
                file(field, tag, card);
                return;
            }
        }
    }

private:
    void add(QStringView list, Field field) {
        for (qsizetype start = 0; start < list.size();) {
            qsizetype end = list.indexOf(u' ', start);
            if (end < 0)
                end = list.size();
            if (end > start)
                classes_.append({list.sliced(start, end - start), field});
            start = end + 1;
        }
    }

    static void file(Field field, qsizetype tag, CardElements &card) {
        switch (field) {
        case Field::Title:
            Note(card.title, tag);
            break;
        case Field::Link:
            Note(card.link, tag);
            break;
        case Field::Price:
            NoteAnother(card.prices, tag);
            break;
        case Field::Bids:
            Note(card.bids, tag);
            break;
        case Field::TimeLeft:
            Note(card.timeLeft, tag);
            break;
        case Field::Shipping:
            Note(card.shipping, tag);
            break;
        case Field::Row:
            NoteAnother(card.rows, tag);
            break;
        case Field::Caption:
            Note(card.caption, tag);
            break;
        case Field::EndedDate:
            Note(card.endedDate, tag);
            break;
        case Field::Options:
            NoteAnother(card.purchaseOptions, tag);
            break;
        case Field::Demand:
            NoteAnother(card.demand, tag);
            break;
        case Field::OfferMark:
            Note(card.offerMark, tag);
            break;
        case Field::Subtitle:
            Note(card.subtitle, tag);
            break;
        case Field::Seller:
            NoteAnother(card.seller, tag);
            break;
        case Field::Location:
            Note(card.location, tag);
            break;
        }
    }

    QVarLengthArray<std::pair<QStringView, Field>, 24> classes_;
};

// Files every element of a card under the field its classes mark; the
// cards nested in it are left out.
void NoteCardFields(const FoldedText &page, qsizetype cardTag, const FieldClasses &fields,
                    CardElements &card);

// The listing of a card, its words read through the page's tables; nothing
// for a placeholder or a card without an item number.
std::optional<HotListing> ReadCard(const FoldedText &page, qsizetype cardTag,
                                   const LayoutMarkers &layout, ListingKind kind,
                                   const CardElements &card, const PageWords &words);
} // namespace listing_card
