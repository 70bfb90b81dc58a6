/*
 * Checks that search result pages in many languages are parsed into the right table cells, and
 * that the helpers that find words in a line of text read each language correctly. Most table
 * tests load a saved page by name and choose the current or completed reader from that name. The
 * page is folded, its listings are read, and each listing becomes a row of a fresh grid set up for
 * that kind; cells are then found by caption or by fixed column constants. The other tests call
 * one helper at a time on a line of text with one language's word table, checking the value read
 * and that another language's words give nothing. No state is shared between tests: each builds
 * its own grid and status panels.
 */
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "parser_test_support.h"
#include "search/completed_listings_parser.h"
#include "search/current_listings_parser.h"
#include "search/hot_table.h"
#include "search/listing_blocks.h"
#include "search/listing_words.h"
#include "search/market_columns.h"
#include "tables/grid.h"
#include "web/count_heading.h"
#include "web/markup_scanner.h"
#include "web/page_words.h"
#include "web/text_helpers.h"

#include <QtTest>

// Lets ConditionClass be carried through QTest data columns and QFETCH; without this declaration
// the addColumn and QFETCH calls for it would not compile.
Q_DECLARE_METATYPE(ConditionClass)

// The market columns read from result cards, and the word tables of every
// language they are read through.
class TestMarketColumns : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each slot as a test, first calling its _data slot to build named rows; the test
    // body then runs once per row with that row's values fetched.
    void marketCells_data();
    void marketCells();
    void languageCards_data();
    void languageCards();
    void missingWordsLeaveDashes_data();
    void missingWordsLeaveDashes();
    void rowWordsAreLowerCase();
    void conditionInText_data();
    void conditionInText();
    void feedbackInText_data();
    void feedbackInText();
    void locationInText_data();
    void locationInText();
    void rowWords_data();
    void rowWords();
    void freeShippingInText_data();
    void freeShippingInText();
    void offerInText_data();
    void offerInText();
    void timeLeftInText_data();
    void timeLeftInText();
    void countsInText_data();
    void countsInText();
    void soldCaptions_data();
    void soldCaptions();
    void endedCaptions_data();
    void endedCaptions();
    void countHeadings_data();
    void countHeadings();
};

namespace {
// Picks the completed or the current reader and hands it the folded page, so every listing read in
// these tests passes through FoldedPage first.
QList<HotListing> Read(const QString &page, bool completed) {
    return completed ? ReadCompletedListings(FoldedPage(page))
                     : ReadCurrentListings(FoldedPage(page));
}

// The table a search of the kind fills with the listings of a page.
void FillTable(Grid &table, const QString &page, bool completed) {
    // The status panels are sized by HotPanelCount, passed to SetHotGrid and live only for this
    // call.
    StatusPanels status(HotPanelCount);
    const ListingKind kind = completed ? ListingKind::Completed : ListingKind::Current;
    // The grid is set up before any row is added, so its columns depend on the kind alone;
    // marketCells checks that count against CurrentHotColumnCount or CompletedHotColumnCount.
    SetHotGrid(table, status, kind);
    // Rows are appended in the order the reader returns listings, each passed through
    // SealedListing with a last argument of 0.
    for (const HotListing &listing : Read(page, completed))
        AddHotRow(table, SealedListing(listing), 0);
}

// A cell of the table a current search fills from the page.
QString CurrentCell(const QString &page, int column, int row) {
    // A fresh grid on every call, so two calls on different pages share nothing;
    // missingWordsLeaveDashes relies on this to compare an edited page with the page as loaded.
    Grid table;
    FillTable(table, page, false);
    return table.cell(column, row);
}

// The market cells of a row, found by caption.
QStringList MarketCellsOf(const Grid &table, int row) {
    // Looks each market caption up with HotColumnOf instead of using fixed indexes, so the same
    // code reads current and completed tables whose column counts differ. The result follows the
    // order of MarketCaptions, which marketCells_data expects as condition, seller, feedback,
    // feedback count, location, offer.
    QStringList cells;
    for (const QString &caption : MarketCaptions())
        cells << table.cell(HotColumnOf(table, caption), row);
    return cells;
}

// Tells the kind from the fixture name alone. cards_sold_de.html and evo_completed.html are read
// as completed, while cards_market_de.html and evo_lang_de.html are read as current.
bool IsCompleted(const QString &fixture) {
    return fixture.contains(QLatin1String("_sold_")) ||
           fixture.contains(QLatin1String("completed"));
}
} // namespace

// Each row names a fixture, a row of the filled table, the six market cells expected there and the
// class ConditionClassOf should give the first cell. A dash stands for a cell where nothing was
// read. Counts are whole numbers, so a shown 82.4K becomes 82400 and 2.5M becomes 2500000. The
// data never asks for row 0.
void TestMarketColumns::marketCells_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("row");
    // Condition, Seller, Feedback, Feedback Count, Location, Offer.
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<ConditionClass>("conditionClass");
    using C = ConditionClass;
    const QString en = "cards_market_en.html";
    // English current cards. Rows 2 and 3 have sellers named like a condition or like a number,
    // and those names must land in the seller cell, not in the condition or feedback cell.
    QTest::newRow("en: auction, located in")
        << en << 1 << QStringList{"Pre-Owned", "zepumpkinking", "100", "39", "United States", "-"}
        << C::Used;
    QTest::newRow("en: seller named like a condition, K count, Best Offer")
        << en << 2
        << QStringList{"Brand New", "Pre-Owned", "99.8", "82400", "United States", "Best Offer"}
        << C::New;
    QTest::newRow("en: seller named like a number, from")
        << en << 3 << QStringList{"Open Box", "100", "97.5", "1234", "China", "-"} << C::OpenBox;
    // Field words that appear only in the title are not taken as fields, so every cell except the
    // condition stays a dash.
    QTest::newRow("en: title full of field words, no seller row")
        << en << 4 << QStringList{"Certified Refurbished", "-", "-", "-", "-", "-"}
        << C::Refurbished;
    // A subtitle without a condition gives a dash and the class Other, so ConditionClassOf must
    // map a dash to Other.
    QTest::newRow("en: subtitle without a condition, M count")
        << en << 5 << QStringList{"-", "case_shop", "100", "2500000", "-", "-"} << C::Other;
    const QString sold = "cards_sold_en.html";
    // Sold fixtures are read as completed, and an accepted offer fills the offer cell with Offer
    // accepted rather than Best Offer.
    QTest::newRow("en sold: offer accepted")
        << sold << 1 << QStringList{"Pre-Owned", "zepumpkinking",  "100",
                                    "39",        "United Kingdom", "Offer accepted"}
        << C::Used;
    QTest::newRow("en sold: for parts")
        << sold << 2
        << QStringList{"For parts or not working", "parts4u", "98.1", "310", "United States", "-"}
        << C::ForParts;
    // German rows. The offer cell holds the same Best Offer text as on English pages, so offer
    // cells carry no language. A count written with a point, 1.234, is read as 1234.
    const QString de = "cards_market_de.html";
    QTest::newRow("de: Neu | Gewerblich, Preisvorschlag")
        << de << 1
        << QStringList{"Neu", "handyprofi", "99.8", "82400", "Großbritannien", "Best Offer"}
        << C::New;
    QTest::newRow("de: Gebraucht | Privat, thousands with a point")
        << de << 2 << QStringList{"Gebraucht", "berlin_1999", "100", "1234", "Deutschland", "-"}
        << C::Used;
    const QString deSold = "cards_sold_de.html";
    QTest::newRow("de sold: Preisvorschlag angenommen")
        << deSold << 1
        << QStringList{"Gebraucht", "wien_handy", "99.6", "1234", "Österreich", "Offer accepted"}
        << C::Used;
    QTest::newRow("de ended: an accepted offer named in the title only")
        << deSold << 2 << QStringList{"Als Ersatzteil / defekt",
                                      "teile_shop",
                                      "98.1",
                                      "310",
                                      "Deutschland",
                                      "Best Offer"}
        << C::ForParts;
    // French rows. A count written 1,2 K gives 1200, and a seller named de_shop must not be taken
    // for the location word de.
    const QString fr = "cards_market_fr.html";
    QTest::newRow("fr: Occasion | Particulier, 1,2 K, de Japon")
        << fr << 1 << QStringList{"Occasion", "vendeur_fr", "99.5", "1200", "Japon", "-"}
        << C::Used;
    QTest::newRow("fr: seller named de_shop, Faire une offre")
        << fr << 2 << QStringList{"Neuf", "de_shop", "100", "310", "France", "Best Offer"}
        << C::New;
    const QString es = "cards_market_es.html";
    QTest::newRow("es: De segunda mano")
        << es << 1
        << QStringList{"De segunda mano", "vendedor_es", "99.8", "1234", "Estados Unidos", "-"}
        << C::Used;
    QTest::newRow("es: Nuevo, Mejor oferta")
        << es << 2 << QStringList{"Nuevo", "tienda_es", "100", "82400", "España", "Best Offer"}
        << C::New;
    QTest::newRow("ja: 中古, ベストオファー")
        << "cards_market_ja.html" << 1
        << QStringList{"中古", "jp_seller", "99.8", "82400", "日本", "Best Offer"} << C::Used;
    QTest::newRow("ja: 新品, no seller row")
        << "cards_market_ja.html" << 2 << QStringList{"新品", "-", "-", "-", "-", "-"} << C::New;
    QTest::newRow("ja sold: offer accepted")
        << "cards_sold_ja.html" << 1
        << QStringList{"中古", "jp_seller", "99.8", "82400", "日本", "Offer accepted"} << C::Used;
    // Italian rows 3 to 7 cover each condition family. Nuovo (Altro) is classed OpenBox, not New,
    // and both Ricondizionato forms are classed Refurbished.
    const QString it = "cards_market_it.html";
    QTest::newRow("it: Usato | Privato, da Cina, a title of field words")
        << it << 1 << QStringList{"Usato", "mario_shop", "99.6", "1234", "Cina", "-"} << C::Used;
    // A seller named 2020 must stay a seller and not become a feedback number; the location comes
    // from the Luogo in cui si trova form.
    QTest::newRow("it: seller named like a number, Luogo in cui si trova, Proposta d'acquisto")
        << it << 2 << QStringList{"Nuovo", "2020", "100", "82400", "Italia", "Best Offer"}
        << C::New;
    QTest::newRow("it: seller named like a condition, Nuovo (Altro)")
        << it << 3 << QStringList{"Nuovo (Altro)", "Usato", "98.1", "310", "-", "-"} << C::OpenBox;
    QTest::newRow("it: Aperto, mai usato")
        << it << 4 << QStringList{"Aperto, mai usato", "-", "-", "-", "-", "-"} << C::OpenBox;
    QTest::newRow("it: Ricondizionato - Certificato")
        << it << 5 << QStringList{"Ricondizionato - Certificato", "-", "-", "-", "-", "-"}
        << C::Refurbished;
    QTest::newRow("it: Ricondizionato - Ottimo")
        << it << 6 << QStringList{"Ricondizionato - Ottimo", "-", "-", "-", "-", "-"}
        << C::Refurbished;
    QTest::newRow("it: Solo ricambi, non funzionante")
        << it << 7 << QStringList{"Solo ricambi, non funzionante", "-", "-", "-", "-", "-"}
        << C::ForParts;
    QTest::newRow("it: Oggetto che si trova a")
        << it << 8 << QStringList{"Usato", "teapotlover", "99.8", "1200", "Svizzera", "-"}
        << C::Used;
    const QString itSold = "cards_sold_it.html";
    QTest::newRow("it sold: Proposta d'acquisto accettata")
        << itSold << 1
        << QStringList{"Usato", "mario_shop", "99.6", "1234", "Germania", "Offer accepted"}
        << C::Used;
    // A comma count, 2,1K, gives 2100.
    QTest::newRow("it sold: for parts, 2,1K")
        << itSold << 2
        << QStringList{"Solo ricambi, non funzionante", "pezzi_it", "97.5", "2100", "Cina", "-"}
        << C::ForParts;
    QTest::newRow("it ended: Terminata")
        << itSold << 3 << QStringList{"Nuovo", "kitchen_finds", "100", "87", "Svizzera", "-"}
        << C::New;
    // Korean rows repeat the Italian cases: field words in the title, a seller named like a number
    // or like a condition, and one row for each condition family.
    const QString ko = "cards_market_ko.html";
    QTest::newRow("ko: 중고 | 개인, 중국에서 발송, a title of field words")
        << ko << 1 << QStringList{"중고", "kr_seller", "99.6", "1234", "중국", "-"} << C::Used;
    QTest::newRow("ko: seller named like a number, 위치:, 가격 제안")
        << ko << 2 << QStringList{"새 상품", "2020", "100", "82400", "대한민국", "Best Offer"}
        << C::New;
    QTest::newRow("ko: seller named like a condition, 개봉 상품")
        << ko << 3 << QStringList{"개봉 상품", "중고", "98.1", "310", "-", "-"} << C::OpenBox;
    QTest::newRow("ko: 인증 리퍼브")
        << ko << 4 << QStringList{"인증 리퍼브", "-", "-", "-", "-", "-"} << C::Refurbished;
    QTest::newRow("ko: 리퍼브") << ko << 5 << QStringList{"리퍼브", "-", "-", "-", "-", "-"}
                                << C::Refurbished;
    QTest::newRow("ko: 부품용 또는 작동 불가")
        << ko << 6 << QStringList{"부품용 또는 작동 불가", "-", "-", "-", "-", "-"} << C::ForParts;
    QTest::newRow("ko sold: 가격 제안 수락됨")
        << "cards_sold_ko.html" << 1
        << QStringList{"중고", "kr_seller", "99.6", "1234", "일본", "Offer accepted"} << C::Used;
    // In the Dutch, Polish and Chinese second rows the offer is read even though no seller row is
    // read, so the offer cell does not depend on finding a feedback line.
    QTest::newRow("nl: Tweedehands")
        << "scard_lang_nl.html" << 1
        << QStringList{"Tweedehands", "nl_verkoper", "99.6", "1234", "Nederland", "-"} << C::Used;
    QTest::newRow("nl: Nieuw, Doe een bod")
        << "scard_lang_nl.html" << 2 << QStringList{"Nieuw", "-", "-", "-", "-", "Best Offer"}
        << C::New;
    QTest::newRow("pl: Używany") << "scard_lang_pl.html" << 1
                                 << QStringList{"Używany", "sprzedawca_pl", "99.9",
                                                "2100",    "Polska",        "-"}
                                 << C::Used;
    QTest::newRow("pl: Nowy, Złóż ofertę")
        << "scard_lang_pl.html" << 2 << QStringList{"Nowy", "-", "-", "-", "-", "Best Offer"}
        << C::New;
    QTest::newRow("zh: 二手") << "scard_lang_zh.html" << 1
                              << QStringList{"二手", "hk_seller", "99.7", "5321", "香港", "-"}
                              << C::Used;
    QTest::newRow("zh: 全新, 議價")
        << "scard_lang_zh.html" << 2 << QStringList{"全新", "-", "-", "-", "-", "Best Offer"}
        << C::New;
    // Other card layouts follow: s-item cards, then search-evo pages, current, completed and
    // German.
    QTest::newRow("s-item: subtitle, seller info, location, Best Offer")
        << "sitem_market.html" << 1
        << QStringList{"Pre-Owned", "zepumpkinking", "100", "39", "United States", "Best Offer"}
        << C::Used;
    QTest::newRow("s-item: seller named like a number")
        << "sitem_market.html" << 2 << QStringList{"Parts Only", "2020", "98.9", "1234", "-", "-"}
        << C::ForParts;
    // Words that appear only in the title give an all-dash row and the class Other.
    QTest::newRow("s-item: nothing shown, words in the title only")
        << "sitem_market.html" << 3 << QStringList{"-", "-", "-", "-", "-", "-"} << C::Other;
    QTest::newRow("search-evo: seller row, K count")
        << "evo_current.html" << 1
        << QStringList{"Pre-owned", "n64world", "99.5", "2100", "United States", "-"} << C::Used;
    // The completed search-evo page has a struck price and still gives Offer accepted.
    QTest::newRow("search-evo sold: struck price, offer accepted")
        << "evo_completed.html" << 1
        << QStringList{"Pre-owned", "snarebot_gaming", "98.1", "927", "Canada", "Offer accepted"}
        << C::Used;
    // evo_lang_de.html has neither _sold_ nor completed in its name, so it is read as current.
    QTest::newRow("search-evo: condition of the subtitle")
        << "evo_lang_de.html" << 1 << QStringList{"Gebraucht", "-", "-", "-", "Österreich", "-"}
        << C::Used;
}

// Fills a grid from the named fixture with the kind IsCompleted gives. It then checks that kind's
// column count, that the row exists, the six market cells found by caption, and the class of the
// condition cell.
void TestMarketColumns::marketCells() {
    QFETCH(QString, fixture);
    QFETCH(int, row);
    QFETCH(QStringList, cells);
    QFETCH(ConditionClass, conditionClass);
    // The kind comes only from the name, so a new completed fixture needs _sold_ or completed in
    // its name, or it is read as current and the column count check fails.
    const bool completed = IsCompleted(fixture);
    Grid table;
    FillTable(table, SearchFixture(fixture), completed);
    QCOMPARE(table.cols(), completed ? int(CompletedHotColumnCount) : int(CurrentHotColumnCount));
    // Stops the row before cell() is asked for a row past the end.
    QVERIFY(row < table.rows());
    QCOMPARE(MarketCellsOf(table, row), cells);
    // The class is taken from the cell as read, not from the page, so a dash must give Other and
    // each language's condition word must give its own class.
    QCOMPARE(ConditionClassOf(cells.front()), conditionClass);
}

// Bids, time left, sold and watchers of current cards in languages other than English. Time left
// is normalised to d and h units whatever the page says, so Noch 2 T 3 Std. becomes 2d 3h. Rows
// without a time or watchers read a dash there, but their bids cell reads 0.
void TestMarketColumns::languageCards_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("row");
    // Bids, Time, Sold, Watchers of a current table.
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("fr: Suivi par 43 personnes")
        << "cards_market_fr.html" << 1 << QStringList{"3", "1d 1h", "-", "43"};
    QTest::newRow("de: Noch 2 T 3 Std.")
        << "cards_market_de.html" << 2 << QStringList{"5", "2d 3h", "-", "40"};
    QTest::newRow("es: Quedan 1 d 4 h")
        << "cards_market_es.html" << 1 << QStringList{"1", "1d 4h", "-", "12"};
    QTest::newRow("es: vendidos") << "cards_market_es.html" << 2 << QStringList{"0", "-", "5", "-"};
    QTest::newRow("ja: ウォッチ, 販売済み")
        << "cards_market_ja.html" << 1 << QStringList{"0", "-", "3", "43"};
    QTest::newRow("ja: 残り1日2時間")
        << "cards_market_ja.html" << 2 << QStringList{"10", "1d 2h", "-", "-"};
    QTest::newRow("it: Mancano 1g 4h, osservatori")
        << "cards_market_it.html" << 1 << QStringList{"3", "1d 4h", "-", "12"};
    QTest::newRow("it: venduti") << "cards_market_it.html" << 2 << QStringList{"0", "-", "5", "-"};
    QTest::newRow("it: 1 venduto · 1 osservatore")
        << "cards_market_it.html" << 3 << QStringList{"0", "-", "1", "1"};
    QTest::newRow("it: osservati")
        << "cards_market_it.html" << 8 << QStringList{"2", "2d 14h", "-", "23"};
    QTest::newRow("ko: 1일 4시간 남음, 관심 12명")
        << "cards_market_ko.html" << 1 << QStringList{"3", "1d 4h", "-", "12"};
    QTest::newRow("ko: 5개 판매됨")
        << "cards_market_ko.html" << 2 << QStringList{"0", "-", "5", "-"};
    QTest::newRow("ko: 1개 판매됨 · 관심 1명")
        << "cards_market_ko.html" << 3 << QStringList{"0", "-", "1", "1"};
    QTest::newRow("nl: Nog 2d 3u, volgers")
        << "scard_lang_nl.html" << 1 << QStringList{"7", "2d 3h", "-", "21"};
    QTest::newRow("nl: verkocht") << "scard_lang_nl.html" << 2 << QStringList{"0", "-", "8", "-"};
    QTest::newRow("pl: Pozostało 2 d 3 godz.")
        << "scard_lang_pl.html" << 1 << QStringList{"4", "2d 3h", "-", "15"};
    QTest::newRow("pl: sprzedanych")
        << "scard_lang_pl.html" << 2 << QStringList{"0", "-", "6", "-"};
    QTest::newRow("zh: 剩餘 2天3小時, 人關注")
        << "scard_lang_zh.html" << 1 << QStringList{"6", "2d 3h", "-", "18"};
    QTest::newRow("zh: 已售出 9 件")
        << "scard_lang_zh.html" << 2 << QStringList{"0", "-", "9", "-"};
}

// Every fixture here is a current page, so the kind is fixed to current. The four cells are read
// through the fixed column constants, not looked up by caption.
void TestMarketColumns::languageCards() {
    QFETCH(QString, fixture);
    QFETCH(int, row);
    QFETCH(QStringList, cells);
    Grid table;
    FillTable(table, SearchFixture(fixture), false);
    QVERIFY(row < table.rows());
    const QStringList read{table.cell(ColBids, row), table.cell(ColTime, row),
                           table.cell(ColSold, row), table.cell(ColWatchers, row)};
    QCOMPARE(read, cells);
}

// Each row swaps one phrase of a page for the same field in another language, or swaps the page's
// lang attribute. Going by the row names, ColWatchers + 1 is the condition cell, + 3 the feedback
// cell and + 5 the location cell.
void TestMarketColumns::missingWordsLeaveDashes_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("column");
    // A Dutch page that says "watchers" is not read with the English table.
    QTest::newRow("nl page, English watchers") << "scard_lang_nl.html"
                                               << "21 volgers"
                                               << "21 watchers" << int(ColWatchers);
    QTest::newRow("nl page, English location") << "scard_lang_nl.html"
                                               << "uit Nederland"
                                               << "Located in Netherlands" << ColWatchers + 5;
    QTest::newRow("pl page, German condition") << "scard_lang_pl.html"
                                               << "Używany"
                                               << "Gebraucht" << ColWatchers + 1;
    // An English page marked Korean: "Located in" is no Korean frame.
    QTest::newRow("ko page, English location") << "cards_market_en.html"
                                               << "lang=\"en\""
                                               << "lang=\"ko\"" << ColWatchers + 5;
    QTest::newRow("ko page, Japanese location") << "cards_market_ko.html"
                                                << "중국에서 발송"
                                                << "中国から発送" << ColWatchers + 5;
    // Korean page given Japanese watcher wording: the cell turns to a dash, so a page is read only
    // with the word table of its own language, not any table that happens to match.
    QTest::newRow("ko page, Japanese watchers") << "cards_market_ko.html"
                                                << "관심 12명"
                                                << "12人がウォッチ中" << int(ColWatchers);
    QTest::newRow("it page, English watchers") << "cards_market_it.html"
                                               << "12 osservatori"
                                               << "12 watchers" << int(ColWatchers);
    QTest::newRow("it page, Spanish condition") << "cards_market_it.html"
                                                << "Usato"
                                                << "Usado" << ColWatchers + 1;
    // Only the feedback word is swapped and the count in brackets stays, yet the feedback cell
    // must still become a dash.
    QTest::newRow("it page, English feedback") << "cards_market_it.html"
                                               << "di feedback positivi (1.234)"
                                               << "positive (1.234)" << ColWatchers + 3;
}

// The first cell check shows that the phrase matters: without it, a dash after the swap could come
// from a page that never filled the cell.
void TestMarketColumns::missingWordsLeaveDashes() {
    QFETCH(QString, fixture);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, column);
    const QString page = SearchFixture(fixture);
    // If the fixture no longer held the phrase, the swap would change nothing and the test would
    // not exercise the other language at all.
    QVERIFY(page.contains(from));
    // The page as it is has the cell; with the other language's words, "-".
    QVERIFY(CurrentCell(page, column, 1) != QLatin1String("-"));
    // QString(page) copies first because QString::replace edits in place; replace changes every
    // occurrence of from, not just the first.
    QCOMPARE(CurrentCell(QString(page).replace(from, to), column, 1), QString("-"));
}

// The words a row holds anywhere are compared with the lowered row.
void TestMarketColumns::rowWordsAreLowerCase() {
    // Walks every language table and the five lists matched against whole rows; since rows are
    // lowered first, a word with a capital letter could never match.
    for (const LanguageWords *language : AllPageWords()) {
        for (const auto &list : {language->shipping, language->returns, language->buyItNow,
                                 language->bestOffer, language->offerAccepted}) {
            for (const PageWord &word : list)
                QCOMPARE(word.text.toString(), word.text.toString().toLower());
        }
    }
}

// Each row gives a subtitle, the page language, the text ConditionInText should return and the
// expected class. An empty condition means no word of that language matched. The last two rows put
// another language's words on the page: no text is read, yet the class still comes from the
// subtitle.
void TestMarketColumns::conditionInText_data() {
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<ConditionClass>("conditionClass");
    using C = ConditionClass;
    QTest::newRow("en") << "Pre-Owned · Apple iPhone 12"
                        << "en"
                        << "Pre-Owned" << C::Used;
    QTest::newRow("en new") << "Brand New"
                            << "en"
                            << "Brand New" << C::New;
    QTest::newRow("en open box") << "Open Box · 64 GB"
                                 << "en"
                                 << "Open Box" << C::OpenBox;
    QTest::newRow("en refurbished") << "Certified Refurbished"
                                    << "en"
                                    << "Certified Refurbished" << C::Refurbished;
    QTest::newRow("en parts") << "For parts or not working"
                              << "en"
                              << "For parts or not working" << C::ForParts;
    QTest::newRow("en not a condition") << "Apple · Unlocked"
                                        << "en"
                                        << "" << C::Other;
    // The condition is only the part before the bar, so Neu | Gewerblich gives Neu.
    QTest::newRow("de business") << "Neu | Gewerblich"
                                 << "de"
                                 << "Neu" << C::New;
    QTest::newRow("de private") << "Gebraucht | Privat"
                                << "de"
                                << "Gebraucht" << C::Used;
    QTest::newRow("fr private") << "Occasion | Particulier"
                                << "fr"
                                << "Occasion" << C::Used;
    QTest::newRow("fr refurbished") << "Reconditionné | Professionnel"
                                    << "fr"
                                    << "Reconditionné" << C::Refurbished;
    QTest::newRow("es") << "De segunda mano"
                        << "es"
                        << "De segunda mano" << C::Used;
    QTest::newRow("es open box") << "Caja abierta"
                                 << "es"
                                 << "Caja abierta" << C::OpenBox;
    QTest::newRow("ja") << "中古"
                        << "ja"
                        << "中古" << C::Used;
    QTest::newRow("ja parts") << "ジャンク品"
                              << "ja"
                              << "ジャンク品" << C::ForParts;
    QTest::newRow("nl") << "Tweedehands | Particulier"
                        << "nl"
                        << "Tweedehands" << C::Used;
    QTest::newRow("pl") << "Odnowiony"
                        << "pl"
                        << "Odnowiony" << C::Refurbished;
    // The language code is zh-HK, and the null check below shows that LanguageWordsOf accepts a
    // code with a region.
    QTest::newRow("zh") << "全新"
                        << "zh-HK"
                        << "全新" << C::New;
    QTest::newRow("it private") << "Usato | Privato"
                                << "it"
                                << "Usato" << C::Used;
    QTest::newRow("it new, other") << "Nuovo (Altro) | Professionale"
                                   << "it"
                                   << "Nuovo (Altro)" << C::OpenBox;
    QTest::newRow("it open box") << "Aperto, mai usato"
                                 << "it"
                                 << "Aperto, mai usato" << C::OpenBox;
    QTest::newRow("it refurbished") << "Ricondizionato - Certificato | Professionale"
                                    << "it"
                                    << "Ricondizionato - Certificato" << C::Refurbished;
    QTest::newRow("it parts") << "Solo ricambi, non funzionante"
                              << "it"
                              << "Solo ricambi, non funzionante" << C::ForParts;
    QTest::newRow("ko") << "중고 | 개인"
                        << "ko"
                        << "중고" << C::Used;
    QTest::newRow("ko new") << "새 상품"
                            << "ko"
                            << "새 상품" << C::New;
    QTest::newRow("ko open box") << "개봉 상품 | 비즈니스"
                                 << "ko"
                                 << "개봉 상품" << C::OpenBox;
    QTest::newRow("ko refurbished") << "인증 리퍼브"
                                    << "ko"
                                    << "인증 리퍼브" << C::Refurbished;
    QTest::newRow("ko parts") << "부품용 또는 작동 불가"
                              << "ko"
                              << "부품용 또는 작동 불가" << C::ForParts;
    QTest::newRow("Italian words on a Spanish page") << "Usato"
                                                     << "es"
                                                     << "" << C::Used;
    QTest::newRow("English words on a German page") << "Brand New"
                                                    << "de"
                                                    << "" << C::New;
}

// The table pointer is checked before PageWords dereferences it, so an unknown code fails here and
// does not crash.
void TestMarketColumns::conditionInText() {
    QFETCH(QString, subtitle);
    QFETCH(QString, language);
    QFETCH(QString, condition);
    QFETCH(ConditionClass, conditionClass);
    const LanguageWords *words = LanguageWordsOf(language);
    QVERIFY(words != nullptr);
    // ConditionInText sees only this language's words, so Usato on an es page gives an empty
    // string.
    QCOMPARE(ConditionInText(subtitle, PageWords(*words)), condition);
    // The class of a cell is told by every table: the cell holds no language.
    QCOMPARE(ConditionClassOf(condition.isEmpty() ? subtitle : condition), conditionClass);
}

// Each row is a seller line and the three strings read from it: seller, percent with a point as
// decimal mark, and count as a whole number. An empty list means the line must be refused.
void TestMarketColumns::feedbackInText_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("read"); // seller, percent, count; empty: not a feedback row
    // Worked counts: 82.4K gives 82400, 1,234 gives 1234, 2.5M gives 2500000; on the German line
    // the percent 99,8 gives 99.8 and the count 1.234 gives 1234.
    QTest::newRow("en") << "zepumpkinking 100% positive (39)"
                        << QStringList{"zepumpkinking", "100", "39"};
    QTest::newRow("en K") << "bigstore 99.8% positive (82.4K)"
                          << QStringList{"bigstore", "99.8", "82400"};
    QTest::newRow("en thousands") << "shop 98% positive (1,234)"
                                  << QStringList{"shop", "98", "1234"};
    QTest::newRow("en M") << "giant 97.1% positive (2.5M)"
                          << QStringList{"giant", "97.1", "2500000"};
    // The seller is everything before the percent, even when it looks like a number or a
    // condition.
    QTest::newRow("name like a number")
        << "100 99% positive (12)" << QStringList{"100", "99", "12"};
    QTest::newRow("name like a condition")
        << "Brand New 99% positive (12)" << QStringList{"Brand New", "99", "12"};
    QTest::newRow("de") << "handyprofi 99,8% positiv (1.234)"
                        << QStringList{"handyprofi", "99.8", "1234"};
    QTest::newRow("fr") << "vendeur 99,5 % d'évaluations positives (1,2 K)"
                        << QStringList{"vendeur", "99.5", "1200"};
    QTest::newRow("es") << "tienda 100% de votos positivos (82,4K)"
                        << QStringList{"tienda", "100", "82400"};
    QTest::newRow("ja") << "jp_seller 99.8% 高評価 (82.4K)"
                        << QStringList{"jp_seller", "99.8", "82400"};
    QTest::newRow("nl") << "verkoper 99,6% positief (310)"
                        << QStringList{"verkoper", "99.6", "310"};
    QTest::newRow("pl") << "sprzedawca 99,9% pozytywnych (2,1 K)"
                        << QStringList{"sprzedawca", "99.9", "2100"};
    QTest::newRow("zh") << "hk_seller 99.7% 好評 (5,321)"
                        << QStringList{"hk_seller", "99.7", "5321"};
    QTest::newRow("it") << "mario_shop 99,6% di feedback positivi (1.234)"
                        << QStringList{"mario_shop", "99.6", "1234"};
    QTest::newRow("it K") << "negozio 100% di Feedback positivi (82,4K)"
                          << QStringList{"negozio", "100", "82400"};
    QTest::newRow("ko") << "kr_seller 99.6% 긍정적 피드백 (1,234)"
                        << QStringList{"kr_seller", "99.6", "1234"};
    QTest::newRow("ko name like a condition")
        << "중고 98.1% 긍정적 피드백 (310)" << QStringList{"중고", "98.1", "310"};
    // The older layout puts the count before the percent and still gives the same three fields.
    QTest::newRow("older layout") << "zepumpkinking (39) 100%"
                                  << QStringList{"zepumpkinking", "100", "39"};
    // Refusals: a percent above 100, a line without a count, one without a feedback word, and
    // lines that belong to other fields.
    QTest::newRow("percent over 100") << "x 150% positive (3)" << QStringList();
    QTest::newRow("no count") << "x 100% positive" << QStringList();
    QTest::newRow("no word") << "x 100% (3)" << QStringList();
    QTest::newRow("delivery row") << "+$10.57 delivery" << QStringList();
    QTest::newRow("count row") << "13 bids" << QStringList();
}

void TestMarketColumns::feedbackInText() {
    QFETCH(QString, row);
    QFETCH(QStringList, read);
    SellerFeedback feedback;
    // The return value says whether the line was a feedback line; the fields are compared only
    // when it was, and nothing is asserted about them after a refusal.
    QCOMPARE(SellerFeedbackInText(row, &feedback), !read.isEmpty());
    if (!read.isEmpty())
        QCOMPARE((QStringList{feedback.seller, feedback.percent, feedback.count}), read);
}

// A row, the page language and the place read from it; empty means no place. A price after from or
// da is not a place, and Dal venditore shows that a location word must stand alone, not begin a
// longer word.
void TestMarketColumns::locationInText_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("location");
    QTest::newRow("en located") << "Located in United States"
                                << "en"
                                << "United States";
    QTest::newRow("en from") << "from United States"
                             << "en"
                             << "United States";
    QTest::newRow("en price is no place") << "from $20.00"
                                          << "en"
                                          << "";
    QTest::newRow("de") << "aus Großbritannien"
                        << "de"
                        << "Großbritannien";
    QTest::newRow("fr") << "de Japon"
                        << "fr"
                        << "Japon";
    QTest::newRow("es") << "de Estados Unidos"
                        << "es"
                        << "Estados Unidos";
    QTest::newRow("ja") << "日本から発送"
                        << "ja"
                        << "日本";
    QTest::newRow("nl") << "uit Nederland"
                        << "nl"
                        << "Nederland";
    // Location frames belong to one language: the English frame on a de or ko page gives nothing.
    QTest::newRow("en words on a German page") << "Located in United States"
                                               << "de"
                                               << "";
    QTest::newRow("it from") << "da Cina"
                             << "it"
                             << "Cina";
    QTest::newRow("it located") << "Luogo in cui si trova: Italia"
                                << "it"
                                << "Italia";
    QTest::newRow("it price is no place") << "da EUR 20,00"
                                          << "it"
                                          << "";
    QTest::newRow("it word runs on") << "Dal venditore"
                                     << "it"
                                     << "";
    QTest::newRow("it object located") << "Oggetto che si trova a: Svizzera"
                                       << "it"
                                       << "Svizzera";
    QTest::newRow("ko from") << "중국에서 발송"
                             << "ko"
                             << "중국";
    QTest::newRow("ko located") << "위치: 대한민국"
                                << "ko"
                                << "대한민국";
    QTest::newRow("en words on a Korean page") << "Located in United States"
                                               << "ko"
                                               << "";
}

// LocationInText gets only one table through PageWords, which is why a foreign frame reads as
// empty.
void TestMarketColumns::locationInText() {
    QFETCH(QString, row);
    QFETCH(QString, language);
    QFETCH(QString, location);
    QCOMPARE(LocationInText(row, PageWords(*LanguageWordsOf(language))), location);
}

// Three flags a row can set, one per list; each row sets at most one of them.
void TestMarketColumns::rowWords_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("shipping");
    QTest::addColumn<bool>("returns");
    QTest::addColumn<bool>("buyItNow");
    QTest::newRow("en free delivery") << "Free delivery"
                                      << "en" << true << false << false;
    QTest::newRow("en free returns") << "Free returns"
                                     << "en" << false << true << false;
    QTest::newRow("en Buy It Now") << "Buy It Now"
                                   << "en" << false << false << true;
    QTest::newRow("de free shipping") << "Kostenloser Versand"
                                      << "de" << true << false << false;
    QTest::newRow("de free returns") << "Kostenlose Rücknahme"
                                     << "de" << false << true << false;
    QTest::newRow("de Sofort-Kaufen") << "Sofort-Kaufen"
                                      << "de" << false << false << true;
    QTest::newRow("fr free delivery") << "Livraison gratuite"
                                      << "fr" << true << false << false;
    QTest::newRow("fr free returns") << "Retours gratuits"
                                     << "fr" << false << true << false;
    QTest::newRow("fr Achat immédiat") << "Achat immédiat"
                                       << "fr" << false << false << true;
    QTest::newRow("es free delivery") << "Envío gratis"
                                      << "es" << true << false << false;
    QTest::newRow("es free returns") << "Devoluciones gratis"
                                     << "es" << false << true << false;
    QTest::newRow("ja free delivery") << "送料無料"
                                      << "ja" << true << false << false;
    QTest::newRow("ja free returns") << "返品無料"
                                     << "ja" << false << true << false;
    QTest::newRow("nl free returns") << "Gratis retourneren"
                                     << "nl" << false << true << false;
    QTest::newRow("pl free returns") << "Bezpłatny zwrot"
                                     << "pl" << false << true << false;
    QTest::newRow("zh free returns") << "免費退貨"
                                     << "zh" << false << true << false;
    QTest::newRow("it free delivery") << "Spedizione gratuita"
                                      << "it" << true << false << false;
    QTest::newRow("it free returns") << "Reso gratuito"
                                     << "it" << false << true << false;
    QTest::newRow("it Compralo Subito") << "Compralo Subito"
                                        << "it" << false << false << true;
    QTest::newRow("ko free delivery") << "무료 배송"
                                      << "ko" << true << false << false;
    QTest::newRow("ko free returns") << "무료 반품"
                                     << "ko" << false << true << false;
    QTest::newRow("ko 즉시 구매") << "즉시 구매"
                                  << "ko" << false << false << true;
    // English words with the German table set no flag.
    QTest::newRow("English returns on a German page") << "Free returns"
                                                      << "de" << false << false << false;
}

// RowWordsOf reads every flag and the offer at once; the offer is checked to be a null string on
// every row, since none of these rows names an offer.
void TestMarketColumns::rowWords() {
    QFETCH(QString, row);
    QFETCH(QString, language);
    QFETCH(bool, shipping);
    QFETCH(bool, returns);
    QFETCH(bool, buyItNow);
    const RowWords read = RowWordsOf(row, PageWords(*LanguageWordsOf(language)));
    QCOMPARE(read.shipping, shipping);
    QCOMPARE(read.returns, returns);
    QCOMPARE(read.buyItNow, buyItNow);
    QCOMPARE(read.offer, QString());
}

// A paid delivery line and a free returns line both give false, so the word for free only counts
// together with a delivery word.
void TestMarketColumns::freeShippingInText_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("free");
    QTest::newRow("en") << "Free delivery"
                        << "en" << true;
    QTest::newRow("en paid") << "+$10.57 delivery"
                             << "en" << false;
    QTest::newRow("fr") << "Livraison gratuite"
                        << "fr" << true;
    QTest::newRow("it gratuita") << "Spedizione gratuita"
                                 << "it" << true;
    QTest::newRow("it gratis") << "Spedizione gratis"
                               << "it" << true;
    QTest::newRow("it paid") << "+EUR 6,50 spedizione"
                             << "it" << false;
    QTest::newRow("it free returns are no delivery") << "Reso gratuito"
                                                     << "it" << false;
    QTest::newRow("ko") << "무료 배송"
                        << "ko" << true;
    QTest::newRow("ko paid") << "배송비 +US $20.00"
                             << "ko" << false;
    QTest::newRow("ko free returns are no delivery") << "무료 반품"
                                                     << "ko" << false;
    // The English phrase on an Italian page gives false.
    QTest::newRow("English words on an Italian page") << "Free delivery"
                                                      << "it" << false;
}

void TestMarketColumns::freeShippingInText() {
    QFETCH(QString, row);
    QFETCH(QString, language);
    QFETCH(bool, free);
    // IsFreeShippingText is given only the page language's words, as in the other single-field
    // tests.
    QCOMPARE(IsFreeShippingText(row, PageWords(*LanguageWordsOf(language))), free);
}

// OfferInText takes no word table, so one call must know every language's offer phrases. The
// expected values are the two shared cell texts, and rows naming no offer give a null string.
void TestMarketColumns::offerInText_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("offer");
    // Plain phrases map to BestOfferCell and accepted forms to OfferAcceptedCell, though an
    // accepted form holds the plain phrase: Preisvorschlag angenommen must still give
    // OfferAcceptedCell.
    QTest::newRow("en") << "or Best Offer" << BestOfferCell;
    QTest::newRow("en accepted") << "Best offer accepted" << OfferAcceptedCell;
    QTest::newRow("de") << "oder Preisvorschlag" << BestOfferCell;
    QTest::newRow("de accepted") << "Preisvorschlag angenommen" << OfferAcceptedCell;
    QTest::newRow("fr") << "ou Faire une offre" << BestOfferCell;
    QTest::newRow("fr direct") << "ou Offre directe" << BestOfferCell;
    QTest::newRow("es") << "o Mejor oferta" << BestOfferCell;
    QTest::newRow("ja") << "ベストオファー可" << BestOfferCell;
    QTest::newRow("ja accepted") << "ベストオファー承認済み" << OfferAcceptedCell;
    QTest::newRow("nl") << "of Doe een bod" << BestOfferCell;
    QTest::newRow("pl") << "lub Złóż ofertę" << BestOfferCell;
    QTest::newRow("zh") << "或議價" << BestOfferCell;
    QTest::newRow("it") << "o Proposta d'acquisto" << BestOfferCell;
    QTest::newRow("it accepted") << "Proposta d'acquisto accettata" << OfferAcceptedCell;
    QTest::newRow("ko") << "또는 가격 제안" << BestOfferCell;
    QTest::newRow("ko accepted") << "가격 제안 수락됨" << OfferAcceptedCell;
    QTest::newRow("Buy It Now") << "Buy It Now" << QString();
    QTest::newRow("returns") << "Free returns" << QString();
}

void TestMarketColumns::offerInText() {
    QFETCH(QString, row);
    QFETCH(QString, offer);
    QCOMPARE(OfferInText(row), offer);
}

// The time left as shown and its normal form in d, h and m units separated by a space, e.g. Quedan
// 10 h 24 min gives 10h 24m and 剩餘 45分鐘 gives 45m.
void TestMarketColumns::timeLeftInText_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("time");
    QTest::newRow("en") << "2d 7h left"
                        << "2d 7h";
    QTest::newRow("de") << "Noch 2 T. 3 Std."
                        << "2d 3h";
    QTest::newRow("fr") << "Il reste 1 j 1 h"
                        << "1d 1h";
    QTest::newRow("es") << "Quedan 10 h 24 min"
                        << "10h 24m";
    QTest::newRow("ja") << "残り1日2時間"
                        << "1d 2h";
    QTest::newRow("nl") << "Nog 2d 3u"
                        << "2d 3h";
    QTest::newRow("pl") << "Pozostało 2 d 3 godz."
                        << "2d 3h";
    QTest::newRow("zh") << "剩餘 2天3小時"
                        << "2d 3h";
    QTest::newRow("it") << "Mancano 1g 4h"
                        << "1d 4h";
    QTest::newRow("ko") << "1일 4시간 남음"
                        << "1d 4h";
    QTest::newRow("zh minutes") << "剩餘 45分鐘"
                                << "45m";
}

// TimeLeftInText and TimeLeftOfRow must agree on every row, so both ways of reading the time give
// the same cell.
void TestMarketColumns::timeLeftInText() {
    QFETCH(QString, shown);
    QFETCH(QString, time);
    QCOMPARE(TimeLeftInText(shown), time);
    QCOMPARE(TimeLeftOfRow(shown), time);
}

// Each row is read for bids, sold and watchers with no language given; a field the row lacks reads
// empty. Rows joined by a middle dot carry two counts, e.g. 8 verkocht · 21 volgers gives sold 8
// and watchers 21.
void TestMarketColumns::countsInText_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("bids");
    QTest::addColumn<QString>("sold");
    QTest::addColumn<QString>("watchers");
    QTest::newRow("fr watchers") << "Suivi par 43 personnes"
                                 << ""
                                 << ""
                                 << "43";
    // Singular forms count too: personne here, and venduto and osservatore further down.
    QTest::newRow("fr one watcher") << "Suivi par 1 personne"
                                    << ""
                                    << ""
                                    << "1";
    QTest::newRow("es") << "12 observadores"
                        << ""
                        << ""
                        << "12";
    QTest::newRow("es bids") << "1 oferta de subasta"
                             << "1"
                             << ""
                             << "";
    QTest::newRow("ja") << "43人がウォッチ中"
                        << ""
                        << ""
                        << "43";
    QTest::newRow("ja sold") << "3個販売済み"
                             << ""
                             << "3"
                             << "";
    QTest::newRow("it") << "3 offerte"
                        << "3"
                        << ""
                        << "";
    // The thousands point is dropped: 1.234 venduti gives 1234.
    QTest::newRow("it counts") << "1.234 venduti · 12 osservatori"
                               << ""
                               << "1234"
                               << "12";
    QTest::newRow("it watched") << "23 osservati"
                                << ""
                                << ""
                                << "23";
    QTest::newRow("it singular counts") << "1 venduto · 1 osservatore"
                                        << ""
                                        << "1"
                                        << "1";
    QTest::newRow("ko") << "입찰 3건"
                        << "3"
                        << ""
                        << "";
    QTest::newRow("ko counts") << "5개 판매됨 · 관심 12명"
                               << ""
                               << "5"
                               << "12";
    QTest::newRow("nl") << "7 biedingen"
                        << "7"
                        << ""
                        << "";
    QTest::newRow("nl counts") << "8 verkocht · 21 volgers"
                               << ""
                               << "8"
                               << "21";
    QTest::newRow("pl") << "4 oferty"
                        << "4"
                        << ""
                        << "";
    QTest::newRow("pl counts") << "6 sprzedanych · 15 obserwujących"
                               << ""
                               << "6"
                               << "15";
    QTest::newRow("zh") << "6 次出價"
                        << "6"
                        << ""
                        << "";
    QTest::newRow("zh counts") << "已售出 9 件 · 18 人關注"
                               << ""
                               << "9"
                               << "18";
}

// All three readers run on every row, so each must ignore the other fields' words, e.g.
// WatchersInText gives empty for 3 offerte.
void TestMarketColumns::countsInText() {
    QFETCH(QString, row);
    QFETCH(QString, bids);
    QFETCH(QString, sold);
    QFETCH(QString, watchers);
    QCOMPARE(BidsInText(row), bids);
    QCOMPARE(SoldInText(row), sold);
    QCOMPARE(WatchersInText(row), watchers);
}

// A sold fixture, a caption the page holds and the date text the listing's time should carry.
// Day-first, month-first and dotted-day forms, and the double space after some words, are kept
// exactly as the page has them.
void TestMarketColumns::soldCaptions_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("time");
    QTest::newRow("en, day first") << "cards_sold_en.html"
                                   << "Sold  19 Apr 2026"
                                   << "19 Apr 2026";
    QTest::newRow("en, month first") << "cards_sold_en.html"
                                     << "Sold Mar 3, 2026"
                                     << "Mar 3, 2026";
    QTest::newRow("ja") << "cards_sold_ja.html"
                        << "販売済み Jan 9, 2026"
                        << "Jan 9, 2026";
    QTest::newRow("it") << "cards_sold_it.html"
                        << "Venduto 19 apr 2026"
                        << "19 apr 2026";
    QTest::newRow("ko") << "cards_sold_ko.html"
                        << "판매됨 Jan 9, 2026"
                        << "Jan 9, 2026";
    QTest::newRow("de") << "cards_sold_de.html"
                        << "Verkauft  4. Jul 2026"
                        << "4. Jul 2026";
}

// Each form of a sold caption gives its date to the time column, also
// when eBay leaves the caption unmarked.
void TestMarketColumns::soldCaptions() {
    QFETCH(QString, fixture);
    QFETCH(QString, caption);
    QFETCH(QString, time);
    const QString page = SearchFixture(fixture);
    QVERIFY(page.contains(caption));
    // replace turns every positive default on the page into default, so all sold captions lose
    // their mark at once, not only the one under test.
    for (const QString &form : {page, QString(page).replace("positive default", "default")}) {
        const QList<HotListing> listings = Read(form, true);
        // The listing is found by its time text rather than by row, so the order of listings does
        // not matter; on a miss the caption is printed.
        const auto found = std::find_if(listings.begin(), listings.end(),
                                        [&time](const HotListing &l) { return l.time == time; });
        QVERIFY2(found != listings.end(), qPrintable(caption));
        // found is dereferenced only after QVERIFY2 has returned on a miss.
        QVERIFY(found->sold);
    }
}

// Ended captions use the same date forms for listings that did not sell.
void TestMarketColumns::endedCaptions_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("time");
    QTest::newRow("en") << "scard_completed.html"
                        << "Ended  Oct 27, 2025"
                        << "Oct 27, 2025";
    QTest::newRow("it") << "cards_sold_it.html"
                        << "Terminata 8 dic 2026"
                        << "8 dic 2026";
    QTest::newRow("de") << "cards_sold_de.html"
                        << "Beendet  2. Jul 2026"
                        << "2. Jul 2026";
}

// An unsold listing's caption gives its date to the time column, also when
// eBay leaves the caption unmarked.
void TestMarketColumns::endedCaptions() {
    QFETCH(QString, fixture);
    QFETCH(QString, caption);
    QFETCH(QString, time);
    const QString page = SearchFixture(fixture);
    QVERIFY(page.contains(caption));
    // Here the mark taken away is negative default, and the listing must come out unsold in both
    // forms of the page.
    for (const QString &form : {page, QString(page).replace("negative default", "default")}) {
        const QList<HotListing> listings = Read(form, true);
        const auto found = std::find_if(listings.begin(), listings.end(),
                                        [&time](const HotListing &l) { return l.time == time; });
        QVERIFY2(found != listings.end(), qPrintable(caption));
        QVERIFY(!found->sold);
    }
}

// The total that each fixture's count heading should give when read from the folded page.
void TestMarketColumns::countHeadings_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("total");
    QTest::newRow("nl") << "scard_lang_nl.html" << 1800;
    QTest::newRow("pl") << "scard_lang_pl.html" << 1200;
    QTest::newRow("zh") << "scard_lang_zh.html" << 2400;
    QTest::newRow("es") << "cards_market_es.html" << 3100;
    QTest::newRow("fr") << "cards_market_fr.html" << 5000;
    QTest::newRow("it") << "cards_market_it.html" << 3400;
    QTest::newRow("ko") << "cards_market_ko.html" << 2100;
}

void TestMarketColumns::countHeadings() {
    QFETCH(QString, fixture);
    QFETCH(int, total);
    // CountHeadingTotal returns an optional; comparing it with a filled optional fails both when
    // no heading is found and when the number differs.
    QCOMPARE(CountHeadingTotal(FoldedPage(SearchFixture(fixture))), std::optional<int>(total));
}

// The moc include below is needed because TestMarketColumns declares Q_OBJECT inside a .cpp file.
QUILLORY_PARSER_TEST_MAIN(TestMarketColumns)
#include "test_market_columns.moc"
