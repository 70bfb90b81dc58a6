#include "search/listing_words.h"

#include "web/text_helpers.h"

namespace {
// A word of the pages and the fixture that shows it.
struct Word {
    QStringView text;
    QStringView fixture;
};

// A number stands between `before` and `after`: "13 bids", "입찰 0건".
struct BidsWord {
    QStringView before;
    QStringView after;
    QStringView fixture;
};

const BidsWord BidsWords[] = {
    {u"", u"bids", u"scard_current.html"},
    {u"", u"bid", u"scard_current.html"},
    {u"", u"ofertas de subasta", u"scard_lang_es.html"},
    {u"", u"enchères", u"scard_lang_fr.html"},
    {u"", u"enchère", u"scard_lang_fr.html"},
    {u"", u"Gebote", u"scard_lang_de.html"},
    {u"", u"Gebot", u"scard_lang_de.html"},
    {u"", u"offerte", u"scard_lang_it.html"},
    {u"", u"offerta", u"scard_lang_it.html"},
    {u"", u"件の入札", u"scard_lang_ja.html"},
    {u"입찰", u"건", u"scard_lang_ko.html"},
};

// Counts of a listing's demand: the number, perhaps a "+", then the word.
const Word SoldWords[] = {
    {u"sold", u"scard_sold_watchers.html"},
    {u"verkauft", u"scard_lang_de.html"},
    {u"vendus", u"scard_lang_fr.html"},
    {u"vendu", u"scard_lang_fr.html"},
};

// What the caption of a listing that ended unsold begins with; a sold one
// begins with a word of SoldWords.
const Word EndedWords[] = {
    {u"ended", u"evo_completed.html"},
    {u"beendet", u"evo_lang_de.html"},
};

const Word WatchersWords[] = {
    {u"watchers", u"scard_sold_watchers.html"}, {u"watcher", u"scard_sold_watchers.html"},
    {u"watching", u"scard_sold_watchers.html"}, {u"Beobachter", u"scard_lang_de.html"},
    {u"observateurs", u"item_page_fr.html"},    {u"observateur", u"item_page_fr.html"},
};

// What follows the number of an item page's views: "164 viewed in the last
// 24 hours".
const Word ViewsWords[] = {
    {u"viewed in the last 24 hours", u"item_page_en.html"},
    {u"Mal in den letzten 24 Stunden angesehen", u"item_page_de.html"},
    {u"vues au cours des dernières 24 heures", u"item_page_fr.html"},
};

// What follows the quantity an item page offers ("10 available"), and what
// may stand before it ("More than 10 available").
const Word AvailableWords[] = {
    {u"available", u"item_page_en.html"},
    {u"verfügbar", u"item_page_de.html"},
    {u"disponibles", u"item_page_fr.html"},
    {u"disponible", u"item_page_fr.html"},
};
const Word MoreThanWords[] = {
    {u"More than", u"item_page_en.html"},
    {u"Mehr als", u"item_page_de.html"},
    {u"Plus de", u"item_page_fr.html"},
};

// What stands around the units of a time left: "left", "Il reste"...
const Word TimeLeftFrames[] = {
    {u"left", u"scard_current.html"},     {u"Quedan", u"scard_lang_es.html"},
    {u"Il reste", u"scard_lang_fr.html"}, {u"Noch", u"scard_lang_de.html"},
    {u"Mancano", u"scard_lang_it.html"},  {u"残り", u"scard_lang_ja.html"},
    {u"남음", u"scard_lang_ko.html"},
};

struct TimeUnit {
    QStringView text;
    QChar unit; // d, h, m or s
    QStringView fixture;
};

const TimeUnit TimeUnits[] = {
    {u"d", u'd', u"scard_current.html"},    {u"h", u'h', u"scard_current.html"},
    {u"m", u'm', u"scard_current.html"},    {u"min", u'm', u"scard_lang_es.html"},
    {u"j", u'd', u"scard_lang_fr.html"},    {u"T", u'd', u"scard_lang_de.html"},
    {u"Std", u'h', u"scard_lang_de.html"},  {u"Min", u'm', u"scard_lang_de.html"},
    {u"g", u'd', u"scard_lang_it.html"},    {u"日", u'd', u"scard_lang_ja.html"},
    {u"時間", u'h', u"scard_lang_ja.html"}, {u"分", u'm', u"scard_lang_ja.html"},
    {u"일", u'd', u"scard_lang_ko.html"},   {u"시간", u'h', u"scard_lang_ko.html"},
    {u"분", u'm', u"scard_lang_ko.html"},
};

const Word ShippingWords[] = {
    {u"delivery", u"scard_current.html"},   {u"postage", u"sitem_current.html"},
    {u"shipping", u"scard_current.html"},   {u"envío", u"scard_lang_es.html"},
    {u"livraison", u"scard_lang_fr.html"},  {u"versand", u"scard_lang_de.html"},
    {u"spedizione", u"scard_lang_it.html"}, {u"送料", u"scard_lang_ja.html"},
    {u"배송", u"scard_lang_ko.html"},
};

// What a shipping row says when delivery costs nothing ("Free delivery",
// "Envío gratis", "Livraison gratuite", "送料無料").
const Word FreeShippingWords[] = {
    {u"free", u"scard_current.html"},     {u"gratis", u"scard_lang_es.html"},
    {u"gratuite", u"scard_lang_fr.html"}, {u"kostenlos", u"scard_lang_de.html"},
    {u"gratuita", u"scard_lang_it.html"}, {u"無料", u"scard_lang_ja.html"},
    {u"무료", u"scard_lang_ko.html"},
};

const Word BuyItNowWords[] = {
    {u"buy it now", u"scard_current.html"},      {u"cómpralo ya", u"scard_lang_es.html"},
    {u"achat immédiat", u"scard_lang_fr.html"},  {u"sofort-kaufen", u"scard_lang_de.html"},
    {u"compralo subito", u"scard_lang_it.html"}, {u"即決価格", u"scard_lang_ja.html"},
    {u"즉시 구매", u"scard_lang_ko.html"},
};

const Word BestOfferWords[] = {
    {u"best offer", u"scard_current.html"},          {u"mejor oferta", u"scard_lang_es.html"},
    {u"offre directe", u"scard_lang_fr.html"},       {u"preisvorschlag", u"scard_lang_de.html"},
    {u"proposta d'acquisto", u"scard_lang_it.html"}, {u"ベストオファー", u"scard_lang_ja.html"},
    {u"가격 제안", u"scard_lang_ko.html"},
};

bool IsBlank(QChar ch) {
    return ch.unicode() <= 0x20 || ch == QChar(0x00A0) || ch == QChar(0x202F);
}

QStringView SkipBlanks(QStringView text) {
    qsizetype at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    return text.sliced(at);
}

QStringView TrimBlanks(QStringView text) {
    text = SkipBlanks(text);
    qsizetype end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    return text.first(end);
}

bool IsDigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

// Reads a whole number with thousands separators ("1,024", "1.300", "5 000")
// at the start of the text; the digits, or empty.
QString LeadingCount(QStringView &text) {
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
    text = text.sliced(at);
    return digits;
}

// The count of a part of a row that is the number and one of the words.
QString CountBeforeWord(QStringView part, const Word *words, qsizetype count) {
    QStringView rest = TrimBlanks(part);
    const QString digits = LeadingCount(rest);
    if (digits.isEmpty())
        return QString();
    if (rest.startsWith(u'+'))
        rest = rest.sliced(1);
    rest = SkipBlanks(rest);
    for (qsizetype i = 0; i < count; ++i) {
        if (BeginsWithWord(rest, words[i].text))
            return digits;
    }
    return QString();
}

// The count of the first part of a row, parts divided by "·", that is one.
QString CountInRow(QStringView rowText, const Word *words, qsizetype count) {
    for (const QStringView part : rowText.split(QChar(0x00B7))) {
        const QString digits = CountBeforeWord(part, words, count);
        if (!digits.isEmpty())
            return digits;
    }
    return QString();
}

// The words of these tables are written in lower case: the row is lowered
// once, not compared without case word by word.
bool ContainsAny(QStringView text, const Word *words, qsizetype count) {
    const QString lower = text.toString().toLower();
    for (qsizetype i = 0; i < count; ++i) {
        if (lower.contains(words[i].text))
            return true;
    }
    return false;
}

// Drops the frame words of a time left from both ends.
QStringView WithoutFrames(QStringView text) {
    for (bool changed = true; changed;) {
        changed = false;
        text = TrimBlanks(text);
        for (const Word &frame : TimeLeftFrames) {
            if (text.startsWith(frame.text, Qt::CaseInsensitive)) {
                text = text.sliced(frame.text.size());
                changed = true;
            } else if (text.endsWith(frame.text, Qt::CaseInsensitive)) {
                text.chop(frame.text.size());
                changed = true;
            }
        }
    }
    return text;
}

// The unit a word names; a null character when none.
QChar UnitOf(QStringView word) {
    while (word.endsWith(u'.'))
        word.chop(1);
    for (const TimeUnit &unit : TimeUnits) {
        // "T" and "t" differ in no language, "M" and "m" neither.
        if (word.compare(unit.text, Qt::CaseInsensitive) == 0)
            return unit.unit;
    }
    return QChar();
}
} // namespace

QList<std::pair<QString, QString>> ListingWordFixtures() {
    QList<std::pair<QString, QString>> entries;
    const auto add = [&entries](QStringView word, QStringView fixture) {
        entries.append({word.toString(), fixture.toString()});
    };
    for (const BidsWord &word : BidsWords) {
        add(word.before, word.fixture);
        add(word.after, word.fixture);
    }
    for (const Word &frame : TimeLeftFrames)
        add(frame.text, frame.fixture);
    for (const Word &word : SoldWords)
        add(word.text, word.fixture);
    for (const Word &word : WatchersWords)
        add(word.text, word.fixture);
    for (const Word &word : EndedWords)
        add(word.text, word.fixture);
    for (const TimeUnit &unit : TimeUnits)
        add(unit.text, unit.fixture);
    const auto addAll = [&add](const auto &table) {
        for (const Word &word : table)
            add(word.text, word.fixture);
    };
    addAll(ShippingWords);
    addAll(FreeShippingWords);
    addAll(BuyItNowWords);
    addAll(BestOfferWords);
    entries.append(ResultsWordFixtures());
    addAll(ViewsWords);
    addAll(AvailableWords);
    addAll(MoreThanWords);
    return entries;
}

QString BidsInText(QStringView rowText) {
    const QStringView text = TrimBlanks(rowText);
    for (const BidsWord &word : BidsWords) {
        if (!text.startsWith(word.before, Qt::CaseInsensitive))
            continue;
        QStringView rest = SkipBlanks(text.sliced(word.before.size()));
        const QString digits = LeadingCount(rest);
        if (digits.isEmpty())
            continue;
        if (BeginsWithWord(SkipBlanks(rest), word.after))
            return digits;
    }
    return QString();
}

QString SoldInText(QStringView rowText) {
    return CountInRow(rowText, SoldWords, std::size(SoldWords));
}

QString WatchersInText(QStringView rowText) {
    return CountInRow(rowText, WatchersWords, std::size(WatchersWords));
}

QString ViewsInText(QStringView rowText) {
    return CountInRow(rowText, ViewsWords, std::size(ViewsWords));
}

QString AvailableInText(QStringView rowText) {
    for (const QStringView part : rowText.split(QChar(0x00B7))) {
        QStringView rest = TrimBlanks(part);
        bool moreThan = false;
        for (const Word &word : MoreThanWords) {
            if (BeginsWithWord(rest, word.text)) {
                rest = rest.sliced(word.text.size());
                moreThan = true;
                break;
            }
        }
        const QString digits = CountBeforeWord(rest, AvailableWords, std::size(AvailableWords));
        if (!digits.isEmpty())
            return moreThan ? digits + u'+' : digits;
    }
    return QString();
}

namespace {
// The numbers and units of a time left without its frame words, in the one
// form of the time column; false when a part is not a number and a unit.
bool ReadTimeUnits(QStringView text, QString *time) {
    QStringView rest = text;
    while (!(rest = SkipBlanks(rest)).isEmpty()) {
        qsizetype digits = 0;
        while (digits < rest.size() && IsDigit(rest[digits]))
            ++digits;
        if (digits == 0)
            return false;
        const QStringView number = rest.first(digits);
        rest = SkipBlanks(rest.sliced(digits));
        qsizetype unitEnd = 0;
        while (unitEnd < rest.size() && !IsDigit(rest[unitEnd]) && !IsBlank(rest[unitEnd]))
            ++unitEnd;
        const QChar unit = UnitOf(rest.first(unitEnd));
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

bool BeginsWithAny(QStringView text, const Word *words, qsizetype count) {
    const QStringView trimmed = TrimBlanks(text);
    for (qsizetype i = 0; i < count; ++i) {
        if (BeginsWithWord(trimmed, words[i].text))
            return true;
    }
    return false;
}
} // namespace

QString TimeLeftInText(QStringView shown) {
    const QStringView text = WithoutFrames(shown);
    QString time;
    return ReadTimeUnits(text, &time) ? time : text.toString();
}

QString TimeLeftOfRow(QStringView rowText) {
    const QStringView text = WithoutFrames(rowText);
    QString time;
    if (text.size() == TrimBlanks(rowText).size() || !ReadTimeUnits(text, &time))
        return QString();
    return time;
}

bool IsSoldCaption(QStringView caption) {
    return BeginsWithAny(caption, SoldWords, std::size(SoldWords));
}

bool IsEndedCaption(QStringView caption) {
    return BeginsWithAny(caption, EndedWords, std::size(EndedWords));
}

bool IsShippingText(QStringView rowText) {
    return ContainsAny(rowText, ShippingWords, std::size(ShippingWords));
}

bool IsFreeShippingText(QStringView rowText) {
    return IsShippingText(rowText) &&
           ContainsAny(rowText, FreeShippingWords, std::size(FreeShippingWords));
}

bool IsBuyItNowText(QStringView rowText) {
    return ContainsAny(rowText, BuyItNowWords, std::size(BuyItNowWords));
}

bool IsBestOfferText(QStringView rowText) {
    return ContainsAny(rowText, BestOfferWords, std::size(BestOfferWords));
}
