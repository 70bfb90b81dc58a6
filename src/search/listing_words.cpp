/*
 * Reads counts, times, captions, conditions, seller feedback and locations out of the text rows of
 * listing pages by matching them against the per-language word tables in PageWords. Each reader
 * tries the given languages in order and returns the first match. Counts come back as plain whole
 * numbers: LeadingCount reads digits with thousands marks, and WholeCountOf reads K and M forms.
 * Times come back as the time column's number-and-unit pairs. Substring tests run on a lower-cased
 * copy of the row, while prefix and suffix tests go through BeginsWithWord and EndsWithWord, and
 * no state is kept between calls.
 */
#include "search/listing_words.h"

#include "search/market_columns.h"

#include <algorithm>

namespace {
// Every character up to and including space (0x20), the no-break space and the narrow no-break
// space count as blanks, so "5 000" written with a narrow no-break space still reads as one
// number.
bool IsBlank(QChar ch) {
    return ch.unicode() <= 0x20 || ch == QChar(0x00A0) || ch == QChar(0x202F);
}

bool IsDigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

// Reads a whole number with thousands separators ("1,024", "1.300", "5 000")
// at the start of the text; the digits, or empty.
QString LeadingCount(QStringView &text) {
    // A separator is skipped only when digits are already read and a digit follows it, so "1,024
    // sold" gives "1024" and leaves " sold", while "13, 5" stops after "13".
    QString digits;
    qsizetype at = 0;
    while (at < text.size()) {
        if (IsDigit(text[at])) {
            digits.append(text[at++]);
            continue;
        }
        const bool separator = text[at] == u',' || text[at] == u'.' || IsBlank(text[at]);
        if (!digits.isEmpty() && separator && at + 1 < text.size() && IsDigit(text[at + 1])) {
            ++at;
            continue;
        }
        break;
    }
    // The view moves past everything consumed, skipped separators included; with no leading digit,
    // at stays 0 and the text is unchanged.
    text = text.sliced(at);
    return digits;
}

// Declared here because LeadingShortenedCount calls it before its definition in the later
// anonymous namespace block of this file.
QString WholeCountOf(QStringView text);

// A count at the start of the text as a whole number, eBay's shortened form
// read too ("10K+ sold", "1.5K+ sold"); the text after it left in `text`.
QString LeadingShortenedCount(QStringView &text) {
    // The start is kept so the whole shortened count can be read again, since LeadingCount alone
    // turns "1.5K" into "15".
    const QStringView start = text;
    QString digits = LeadingCount(text);
    if (digits.isEmpty() || text.isEmpty())
        return digits;
    const QChar unit = text.front();
    // A K or M counts as a multiplier only when no letter follows it, so "5kg" stays "5".
    const bool shortened =
        QStringView(u"KkMm").contains(unit) && (text.size() == 1 || !text[1].isLetter());
    if (!shortened)
        return digits;
    // Trace "1.5K+ sold": LeadingCount leaves "K+ sold", so the first four characters "1.5K" go to
    // WholeCountOf, which gives "1500", and text becomes "+ sold". A blank before the unit, as in
    // "1,2 K", leaves the K unread here.
    digits = WholeCountOf(start.first(start.size() - text.size() + 1));
    text = text.sliced(1);
    return digits;
}

// The count of a part of a row that is the number between the words of one
// entry: "13 bids", "8+ verkauft", "Suivi par 43 personnes", "입찰 0건".
QString FramedCount(QStringView part, const WordList<FramedWord> &list) {
    // Each framed word is tried on a fresh copy of the trimmed part, and the first whose
    // before-word, count and after-word all match gives the count: with no before-word and
    // after-word "bids", "13 bids" gives "13".
    const QStringView text = TrimBlanks(part);
    for (const FramedWord &word : list) {
        QStringView rest = text;
        if (!word.before.isEmpty()) {
            if (!BeginsWithWord(rest, word.before))
                continue;
            rest = SkipBlanks(rest.sliced(word.before.size()));
        }
        const QString digits = LeadingShortenedCount(rest);
        if (digits.isEmpty())
            continue;
        // A "+" after the count, as in "8+ verkauft", is skipped, and the count is given without
        // it.
        if (rest.startsWith(u'+'))
            rest = rest.sliced(1);
        if (BeginsWithWord(SkipBlanks(rest), word.after))
            return digits;
    }
    return QString();
}

// The count of the first part of a row, parts divided by "·", that is one
// in a table of the page.
template <typename ListOf>
QString CountInRow(QStringView rowText, const PageWords &words, ListOf listOf) {
    // Parts form the outer loop, so a count in an earlier part wins even when a later part matches
    // an earlier language; "Buy It Now · 3 watchers" fails on the first part and gives "3" from
    // the second.
    for (const QStringView part : rowText.split(QChar(0x00B7))) {
        for (const LanguageWords *language : words) {
            const QString digits = FramedCount(part, listOf(*language));
            if (!digits.isEmpty())
                return digits;
        }
    }
    return QString();
}

// The lists of words a row holds anywhere are written in lower case, and
// so is `lower`.
template <typename ListOf>
bool ContainsAny(const QString &lower, const PageWords &words, ListOf listOf) {
    for (const LanguageWords *language : words) {
        for (const PageWord &word : listOf(*language)) {
            // Plain substring test, case-sensitive and without word bounds, so callers pass a
            // lower-cased row.
            if (lower.contains(word.text))
                return true;
        }
    }
    return false;
}

QString Lowered(QStringView text) {
    return text.toString().toLower();
}

QString OfferInLowered(const QString &lower, const PageWords &words) {
    // "Best offer accepted" holds the words of an offer too: accepted first.
    if (ContainsAny(lower, words, [](const LanguageWords &l) { return l.offerAccepted; }))
        return OfferAcceptedCell;
    if (ContainsAny(lower, words, [](const LanguageWords &l) { return l.bestOffer; }))
        return BestOfferCell;
    return QString();
}

template <typename ListOf>
bool BeginsWithAny(QStringView text, const PageWords &words, ListOf listOf) {
    // The text is trimmed first so leading blanks do not stop a begins-with-word match.
    const QStringView trimmed = TrimBlanks(text);
    for (const LanguageWords *language : words) {
        for (const PageWord &word : listOf(*language)) {
            if (BeginsWithWord(trimmed, word.text))
                return true;
        }
    }
    return false;
}

// Drops the frame words of a time left from both ends.
QStringView WithoutFrames(QStringView text, const PageWords &words) {
    // The loop repeats until a pass strips nothing, since removing one frame word can bare another
    // or leave blanks at an end. With "left" among the frames, "2d 7h left" becomes "2d 7h". Each
    // frame is tried at the start before the end, and these tests have no word bounds.
    for (bool changed = true; changed;) {
        changed = false;
        text = TrimBlanks(text);
        for (const LanguageWords *language : words) {
            for (const PageWord &frame : language->timeLeftFrames) {
                if (text.startsWith(frame.text, Qt::CaseInsensitive)) {
                    text = text.sliced(frame.text.size());
                    changed = true;
                } else if (text.endsWith(frame.text, Qt::CaseInsensitive)) {
                    text.chop(frame.text.size());
                    changed = true;
                }
            }
        }
    }
    return text;
}

// The unit a word names; a null character when none.
QChar UnitOf(QStringView word, const PageWords &words) {
    // Trailing points are dropped so an abbreviation such as "Std." matches a unit word written
    // without them.
    while (word.endsWith(u'.'))
        word.chop(1);
    for (const LanguageWords *language : words) {
        for (const TimeUnitWord &unit : language->timeUnits) {
            // "T" and "t" differ in no language, "M" and "m" neither.
            if (word.compare(unit.text, Qt::CaseInsensitive) == 0)
                return unit.unit;
        }
    }
    return QChar();
}

// The numbers and units of a time left without its frame words, in the one
// form of the time column; false when a part is not a number and a unit.
bool ReadTimeUnits(QStringView text, const PageWords &words, QString *time) {
    QStringView rest = text;
    // Each round reads a digit run, skips blanks, then takes the characters up to the next digit
    // or blank as the unit, so "2 T 3 Std." and "2天3小時" both split into number-unit pairs. Pairs
    // are joined by single spaces, and empty text gives true with nothing added.
    while (!(rest = SkipBlanks(rest)).isEmpty()) {
        qsizetype digits = 0;
        while (digits < rest.size() && IsDigit(rest[digits]))
            ++digits;
        // Text that does not begin with a digit here fails the whole reading; pairs already
        // appended stay in *time, so callers use it only on true.
        if (digits == 0)
            return false;
        const QStringView number = rest.first(digits);
        rest = SkipBlanks(rest.sliced(digits));
        qsizetype unitEnd = 0;
        while (unitEnd < rest.size() && !IsDigit(rest[unitEnd]) && !IsBlank(rest[unitEnd]))
            ++unitEnd;
        const QChar unit = UnitOf(rest.first(unitEnd), words);
        // This fails when no table's unit word matches, as with a number at the very end of the
        // text.
        if (unit.isNull())
            return false;
        if (!time->isEmpty())
            *time += u' ';
        *time += number;
        *time += unit;
        rest = rest.sliced(unitEnd);
    }
    return true;
}
} // namespace

QString BidsInText(QStringView rowText, const PageWords &words) {
    // Unlike the sold and watchers readers, the whole row is matched without splitting at "·".
    for (const LanguageWords *language : words) {
        const QString digits = FramedCount(rowText, language->bids);
        if (!digits.isEmpty())
            return digits;
    }
    return QString();
}

QString SoldInText(QStringView rowText, const PageWords &words) {
    return CountInRow(rowText, words, [](const LanguageWords &l) { return l.sold; });
}

QString WatchersInText(QStringView rowText, const PageWords &words) {
    return CountInRow(rowText, words, [](const LanguageWords &l) { return l.watchers; });
}

QString ViewsInText(QStringView rowText, const PageWords &words) {
    for (const QStringView part : rowText.split(QChar(0x00B7))) {
        for (const LanguageWords *language : words) {
            for (const PageWord &word : language->views) {
                // Each view word becomes a one-entry frame with no before-word, so FramedCount
                // reads the count just in front of that word.
                const FramedWord framed[] = {{u"", word.text, word.fixture}};
                const QString digits = FramedCount(part, WordsOf(framed));
                if (!digits.isEmpty())
                    return digits;
            }
        }
    }
    return QString();
}

QString AvailableInText(QStringView rowText, const PageWords &words) {
    for (const QStringView part : rowText.split(QChar(0x00B7))) {
        for (const LanguageWords *language : words) {
            QStringView rest = TrimBlanks(part);
            // moreThan is reset for each language, and a leading more-than word is stripped before
            // the available words are tried, so "More than 10 available" reads "10" and gives
            // "10+".
            bool moreThan = false;
            for (const PageWord &word : language->moreThan) {
                if (BeginsWithWord(rest, word.text)) {
                    rest = rest.sliced(word.text.size());
                    moreThan = true;
                    break;
                }
            }
            for (const PageWord &word : language->available) {
                const FramedWord framed[] = {{u"", word.text, word.fixture}};
                const QString digits = FramedCount(rest, WordsOf(framed));
                if (!digits.isEmpty())
                    return moreThan ? digits + u'+' : digits;
            }
        }
    }
    return QString();
}

QString TimeLeftInText(QStringView shown, const PageWords &words) {
    const QStringView text = WithoutFrames(shown, words);
    QString time;
    // When the remainder is not all number-unit pairs, it is given back without its frames; an
    // empty remainder gives an empty time.
    return ReadTimeUnits(text, words, &time) ? time : text.toString();
}

QString TimeLeftOfRow(QStringView rowText, const PageWords &words) {
    const QStringView text = WithoutFrames(rowText, words);
    QString time;
    // An unchanged length means no frame word was stripped, so a row without frame words, even a
    // bare "2d 7h", gives empty.
    if (text.size() == TrimBlanks(rowText).size() || !ReadTimeUnits(text, words, &time))
        return QString();
    return time;
}

bool IsSoldCaption(QStringView caption, const PageWords &words) {
    // This is a prefix test, so the date after the caption word does not affect it.
    return BeginsWithAny(caption, words, [](const LanguageWords &l) { return l.soldCaptions; });
}

bool IsEndedCaption(QStringView caption, const PageWords &words) {
    return BeginsWithAny(caption, words, [](const LanguageWords &l) { return l.endedCaptions; });
}

bool IsShippingText(QStringView rowText, const PageWords &words) {
    return ContainsAny(Lowered(rowText), words, [](const LanguageWords &l) { return l.shipping; });
}

bool IsReturnsText(QStringView rowText, const PageWords &words) {
    return ContainsAny(Lowered(rowText), words, [](const LanguageWords &l) { return l.returns; });
}

bool IsFreeShippingText(QStringView rowText, const PageWords &words) {
    // A shipping word and a free word must both appear, so a free word alone, in a row of another
    // kind, does not count.
    const QString lower = Lowered(rowText);
    return ContainsAny(lower, words, [](const LanguageWords &l) { return l.shipping; }) &&
           ContainsAny(lower, words, [](const LanguageWords &l) { return l.freeShipping; });
}

bool IsBuyItNowText(QStringView rowText, const PageWords &words) {
    return ContainsAny(Lowered(rowText), words, [](const LanguageWords &l) { return l.buyItNow; });
}

QString OfferInText(QStringView rowText, const PageWords &words) {
    return OfferInLowered(Lowered(rowText), words);
}

RowWords RowWordsOf(QStringView rowText, const PageWords &words) {
    // The row is lowered once and gets the same tests as IsShippingText, IsReturnsText,
    // IsBuyItNowText and OfferInText, with the same answers.
    const QString lower = Lowered(rowText);
    RowWords row;
    row.shipping = ContainsAny(lower, words, [](const LanguageWords &l) { return l.shipping; });
    row.returns = ContainsAny(lower, words, [](const LanguageWords &l) { return l.returns; });
    row.buyItNow = ContainsAny(lower, words, [](const LanguageWords &l) { return l.buyItNow; });
    row.offer = OfferInLowered(lower, words);
    return row;
}

namespace {
// The condition word of the tables the text begins with, the longest.
const ConditionWord *ConditionWordOf(QStringView text, const PageWords &words) {
    const ConditionWord *found = nullptr;
    for (const LanguageWords *language : words) {
        for (const ConditionWord &word : language->conditions) {
            // Only a strictly longer word replaces the one found, so among words of equal length
            // the first table and entry win.
            if (BeginsWithWord(text, word.text) &&
                (found == nullptr || word.text.size() > found->text.size()))
                found = &word;
        }
    }
    return found;
}
} // namespace

QString ConditionInText(QStringView subtitle, const PageWords &words) {
    QStringView first = TrimBlanks(subtitle);
    // The text is cut at the first "|", then what remains at the first "·", so "Neu | Gewerblich"
    // gives "Neu", returned as the page writes it.
    for (const QStringView divider : {QStringView(u"|"), QStringView(u"\u00B7")}) {
        const qsizetype at = first.indexOf(divider);
        if (at >= 0)
            first = TrimBlanks(first.first(at));
    }
    return ConditionWordOf(first, words) != nullptr ? first.toString() : QString();
}

ConditionClass ConditionClassOfText(QStringView condition) {
    // Every table is tried, whatever the page language, so a cell in any language gets a class.
    const ConditionWord *word = ConditionWordOf(TrimBlanks(condition), AllPageWords());
    return word != nullptr ? word->conditionClass : ConditionClass::Other;
}

namespace {
bool IsNumberChar(QChar ch) {
    return IsDigit(ch) || ch == u'.' || ch == u',';
}

// The number at the end of a text ("99.8", "99,5"), the text before it left
// in `text`; empty when the text does not end with a digit.
QStringView TrailingNumber(QStringView &text) {
    // The text stays trimmed even when no number is found.
    text = TrimBlanks(text);
    qsizetype start = text.size();
    // The walk goes back over digits, points and commas, and the run must start and end with a
    // digit, so "rated." gives nothing.
    while (start > 0 && IsNumberChar(text[start - 1]))
        --start;
    const QStringView number = text.sliced(start);
    if (number.isEmpty() || !IsDigit(number.back()) || !IsDigit(number.front()))
        return {};
    text = TrimBlanks(text.first(start));
    return number;
}

// A feedback percent with a point before its decimals: "99,5" gives "99.5".
QString PercentOf(QStringView number) {
    QString percent = number.toString();
    percent.replace(u',', u'.');
    bool ok = false;
    const double value = percent.toDouble(&ok);
    // "99,5" becomes "99.5" and parses as 99.5, so it is kept; values outside 0 to 100, or text
    // that does not parse, give empty.
    return ok && value >= 0 && value <= 100 ? percent : QString();
}

// A feedback count as a whole number: "39", "1,234", "1.234", "82.4K",
// "1,2 K", "2.5M". Before a K or an M the separator marks decimals, else
// thousands. Empty when the text is not such a count.
QString WholeCountOf(QStringView text) {
    text = TrimBlanks(text);
    qint64 scale = 1;
    // A trailing K or M of either case sets the multiplier and is cut off along with the blanks
    // before it, so "1,2 K" reads as "1,2" times 1000.
    if (text.endsWith(u'K', Qt::CaseInsensitive))
        scale = 1000;
    else if (text.endsWith(u'M', Qt::CaseInsensitive))
        scale = 1000000;
    if (scale > 1)
        text = TrimBlanks(text.chopped(1));
    // At most 12 characters: a count times a million stays within 64 bits.
    if (text.isEmpty() || text.size() > 12)
        return QString();
    qint64 whole = 0;
    qint64 decimals = 0;
    qint64 decimalScale = 1;
    bool afterPoint = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar ch = text[at];
        if (IsDigit(ch)) {
            if (afterPoint) {
                decimals = decimals * 10 + (ch.unicode() - u'0');
                decimalScale *= 10;
            } else {
                whole = whole * 10 + (ch.unicode() - u'0');
            }
        } else if ((ch == u',' || ch == u'.') && at > 0 && at + 1 < text.size()) {
            if (scale > 1) {
                if (afterPoint)
                    return QString();
                afterPoint = true;
            }
        } else {
            return QString();
        }
    }
    if (!IsDigit(text.front()) || !IsDigit(text.back()))
        return QString();
    // Trace "82.4K": scale 1000, whole 82, decimals 4, decimalScale 10, giving 82000 + 4000/10 =
    // 82400. Decimal digits beyond the scale are cut by integer division: "1.2345K" gives 1000 +
    // 2345000/10000 = 1234.
    return QString::number(whole * scale + decimals * scale / decimalScale);
}

// "(39)" at the end of the text: the count, the text before it left.
QString TrailingParenthesisCount(QStringView &text) {
    text = TrimBlanks(text);
    if (!text.endsWith(u')'))
        return QString();
    // The last "(" is used, and the text before it is cut off only when the inside is a count.
    const qsizetype open = text.lastIndexOf(u'(');
    if (open < 0)
        return QString();
    const QString count = WholeCountOf(text.sliced(open + 1, text.size() - open - 2));
    if (!count.isEmpty())
        text = TrimBlanks(text.first(open));
    return count;
}

// "name 100% positive (39)".
bool ReadPositiveForm(QStringView text, const PageWords &words, SellerFeedback *feedback) {
    // "name 100% positive (39)" is peeled from the right: first the count, then a
    // positive-feedback word, then the percent. The rest is the seller, which may be empty.
    const QString count = TrailingParenthesisCount(text);
    if (count.isEmpty())
        return false;
    bool positive = false;
    for (const LanguageWords *language : words) {
        for (const PageWord &word : language->positiveFeedback) {
            // Once one word has matched, the !positive test stops any other word from stripping
            // more text.
            if (!positive && EndsWithWord(text, word.text)) {
                text = TrimBlanks(text.chopped(word.text.size()));
                positive = true;
            }
        }
    }
    if (!positive || !text.endsWith(u'%'))
        return false;
    // A blank before the sign, as in "99,5 %", is allowed, since TrailingNumber trims after the
    // sign is chopped.
    text.chop(1);
    const QString percent = PercentOf(TrailingNumber(text));
    if (percent.isEmpty())
        return false;
    *feedback = {text.toString(), percent, count};
    return true;
}

// The older layouts' "name (39) 100%": no words, in every language.
bool ReadPercentLastForm(QStringView text, SellerFeedback *feedback) {
    text = TrimBlanks(text);
    if (!text.endsWith(u'%'))
        return false;
    text.chop(1);
    const QString percent = PercentOf(TrailingNumber(text));
    // The order mirrors "name (39) 100%" read from the right: the percent first, then the
    // parenthesis count before it.
    const QString count = TrailingParenthesisCount(text);
    if (percent.isEmpty() || count.isEmpty())
        return false;
    *feedback = {text.toString(), percent, count};
    return true;
}
} // namespace

bool SellerFeedbackInText(QStringView rowText, SellerFeedback *feedback, const PageWords &words) {
    // Both forms take the text by value, so a failed first try leaves nothing for the second;
    // *feedback is written only on success.
    return ReadPositiveForm(rowText, words, feedback) || ReadPercentLastForm(rowText, feedback);
}

QString LocationInText(QStringView rowText, const PageWords &words) {
    const QStringView text = TrimBlanks(rowText);
    for (const LanguageWords *language : words) {
        for (const FramedWord &word : language->locations) {
            // Each location frame gets the full trimmed row: a before-word must start it and an
            // after-word must end it, so "Located in United States" gives "United States".
            QStringView place = text;
            if (!word.before.isEmpty()) {
                if (!BeginsWithWord(place, word.before))
                    continue;
                place = place.sliced(word.before.size());
            }
            if (!word.after.isEmpty()) {
                if (!EndsWithWord(place, word.after))
                    continue;
                place.chop(word.after.size());
            }
            place = TrimBlanks(place);
            // A place is a name: no digits, no price, no sentence.
            const bool name = !place.isEmpty() && place.size() <= 60 &&
                              std::none_of(place.begin(), place.end(), [](QChar ch) {
                                  return IsDigit(ch) || ch == u'%' || ch == u'$' || ch == u'(';
                              });
            if (name)
                return place.toString();
        }
    }
    return QString();
}
