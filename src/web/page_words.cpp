/*
 * Picks the word tables a page is read with and supplies the text helpers the readers use to match
 * those words. Languages() gathers every language's table on its first call; WordsOfPage reads the
 * lang attribute of the page's html tag, LanguageWordsOf maps that code to one table, and a
 * missing or unknown language falls back to every table through AllPageWords. BeginsWithWord and
 * EndsWithWord match without regard to case and only at a word boundary, which CJK words do not
 * need. PageWordFixtures flattens each list of each table into word and fixture pairs for a test.
 */
#include "web/page_words.h"

#include "web/words/languages.h"

namespace {
// Every table, built on first use (the tables are statics of their files).
const QVarLengthArray<const LanguageWords *, 12> &Languages() {
    // Built on the first call, so each table function runs only when a reader first needs the
    // tables; ten pointers fit in the twelve reserved slots without a heap allocation.
    static const QVarLengthArray<const LanguageWords *, 12> languages = {
        &EnglishWords(),  &GermanWords(), &FrenchWords(), &SpanishWords(), &ItalianWords(),
        &JapaneseWords(), &KoreanWords(), &DutchWords(),  &PolishWords(),  &ChineseWords(),
    };
    return languages;
}

bool IsBlank(QChar ch) {
    // Everything up to U+0020 counts as blank, so tabs and line breaks do as well as spaces, along
    // with the no-break space U+00A0 and the narrow no-break space U+202F.
    return ch.unicode() <= 0x20 || ch == QChar(0x00A0) || ch == QChar(0x202F);
}

// CJK words stand without blanks between them and what they count.
bool IsCjk(QChar ch) {
    // A single threshold: every code point above U+2E80 counts, Hangul included, so Korean words
    // also skip the boundary check.
    return ch.unicode() > 0x2E80;
}

// The "lang" value of the page's "html" tag, lower case; empty when none.
QStringView PageLanguage(const FoldedText &page) {
    // Searched in the lowered copy, so "<HTML LANG=" is found too and the returned code is already
    // lower case.
    const qsizetype html = FindIn(page.lower, u"<html");
    if (html < 0)
        return {};
    const qsizetype end = page.lower.indexOf(u'>', html);
    // With no closing '>' the tag runs to the end of the text.
    const QStringView tag = page.lower.sliced(html, (end < 0 ? page.size() : end) - html);
    for (qsizetype at = 0; (at = tag.indexOf(u"lang=", at)) >= 0; at += 5) {
        // The match must follow a blank, so "xml:lang=" and "data-lang=" are passed over.
        if (at == 0 || !IsBlank(tag[at - 1]))
            continue;
        // Example: for `<html lang="de-AT" dir="ltr">` the quote is dropped, the letter run stops
        // at '-', and "de" is returned.
        QStringView value = tag.sliced(at + 5);
        if (!value.isEmpty() && (value.front() == u'"' || value.front() == u'\''))
            value = value.sliced(1);
        qsizetype letters = 0;
        while (letters < value.size() && value[letters] >= u'a' && value[letters] <= u'z')
            ++letters;
        // The first attribute that qualifies decides, even when its value yields no letters; the
        // view points into page.lower and lives only as long as the page.
        return value.first(letters);
    }
    return {};
}
} // namespace

PageWords::PageWords() : tables_(Languages()) {}

PageWords::PageWords(const LanguageWords &words) {
    tables_.append(&words);
}

const PageWords &AllPageWords() {
    static const PageWords all;
    return all;
}

const LanguageWords *LanguageWordsOf(QStringView language) {
    // "de-AT" gives "de", and "DE" matches "de" as well.
    const qsizetype dash = language.indexOf(u'-');
    const QStringView code = dash < 0 ? language : language.first(dash);
    for (const LanguageWords *words : Languages()) {
        if (code.compare(words->language, Qt::CaseInsensitive) == 0)
            return words;
    }
    return nullptr;
}

PageWords WordsOfPage(const FoldedText &page) {
    const LanguageWords *words = LanguageWordsOf(PageLanguage(page));
    // An empty code, an unknown one or a page without an html tag all give every table.
    return words != nullptr ? PageWords(*words) : AllPageWords();
}

bool BeginsWithWord(QStringView text, QStringView word) {
    if (word.isEmpty() || !text.startsWith(word, Qt::CaseInsensitive))
        return false;
    // Example: "bids" matches "Bids, 3" but not "bidsx"; a CJK word may be followed directly by
    // letters.
    return text.size() == word.size() || !text[word.size()].isLetter() || IsCjk(word.back());
}

bool EndsWithWord(QStringView text, QStringView word) {
    if (word.isEmpty() || !text.endsWith(word, Qt::CaseInsensitive))
        return false;
    // Index of the character before the word; -1 when the word fills the whole text.
    const qsizetype before = text.size() - word.size() - 1;
    return before < 0 || !text[before].isLetter() || IsCjk(word.front());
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

QList<std::pair<QString, QString>> PageWordFixtures() {
    QList<std::pair<QString, QString>> entries;
    // Empty words are skipped, so a framed word with nothing before "bids" adds only its after
    // side.
    const auto add = [&entries](QStringView word, QStringView fixture) {
        if (!word.isEmpty())
            entries.append({word.toString(), fixture.toString()});
    };
    const auto addWords = [&add](const auto &list) {
        for (const auto &word : list)
            add(word.text, word.fixture);
    };
    const auto addFramed = [&add](const WordList<FramedWord> &list) {
        for (const FramedWord &word : list) {
            add(word.before, word.fixture);
            add(word.after, word.fixture);
        }
    };
    for (const LanguageWords *words : Languages()) {
        addWords(words->results);
        addFramed(words->bids);
        addWords(words->timeLeftFrames);
        addWords(words->timeUnits);
        addFramed(words->sold);
        addFramed(words->watchers);
        addWords(words->soldCaptions);
        addWords(words->endedCaptions);
        addWords(words->shipping);
        addWords(words->returns);
        addWords(words->buyItNow);
        addWords(words->bestOffer);
        addWords(words->offerAccepted);
        addWords(words->conditions);
        addFramed(words->locations);
        addWords(words->positiveFeedback);
        addWords(words->views);
        addWords(words->available);
        addWords(words->moreThan);
        addWords(words->freeShipping);
    }
    return entries;
}
