/*
 * Holds the top-level category lists of the eBay sites as text, one "name|number" line each, and
 * turns the list for a site into SiteCategory values on request. SiteTopCategories resolves the
 * site through FindEbaySite, which ignores case, and keys the lookup by the entry's own spelling
 * of the domain. SiteLists maps each site domain to one of the texts, and several domains point at
 * the same text. ParseLines splits the chosen text anew on each call, so every caller gets a list
 * of its own.
 */
#include "web/site_categories.h"

#include "web/site_pages.h"

#include <QHash>
#include <QStringList>

namespace {
// One "name|number" line per category.
const char UsCategories[] = R"(Antiques|20081
Art|550
Baby|2984
Books & Magazines|267
Business & Industrial|12576
Cameras & Photo|625
Cell Phones & Accessories|15032
Clothing, Shoes & Accessories|11450
Coins & Paper Money|11116
Collectibles|1
Computers/Tablets & Networking|58058
Consumer Electronics|293
Crafts|14339
Dolls & Bears|237
eBay Motors|6000
Entertainment Memorabilia|45100
Gift Cards & Coupons|172008
Health & Beauty|26395
Home & Garden|11700
Jewelry & Watches|281
Movies & TV|11232
Music|11233
Musical Instruments & Gear|619
Pet Supplies|1281
Pottery & Glass|870
Real Estate|10542
Specialty Services|316
Sporting Goods|888
Sports Mem, Cards & Fan Shop|64482
Stamps|260
Tickets & Experiences|1305
Toys & Hobbies|220
Travel|3252
Video Games & Consoles|1249
Everything Else|99)";

// Canada's list holds the lines of the United States list in the same order, without Gift Cards &
// Coupons, Real Estate and Specialty Services.
const char CaCategories[] = R"(Antiques|20081
Art|550
Baby|2984
Books & Magazines|267
Business & Industrial|12576
Cameras & Photo|625
Cell Phones & Accessories|15032
Clothing, Shoes & Accessories|11450
Coins & Paper Money|11116
Collectibles|1
Computers/Tablets & Networking|58058
Consumer Electronics|293
Crafts|14339
Dolls & Bears|237
eBay Motors|6000
Entertainment Memorabilia|45100
Health & Beauty|26395
Home & Garden|11700
Jewelry & Watches|281
Movies & TV|11232
Music|11233
Musical Instruments & Gear|619
Pet Supplies|1281
Pottery & Glass|870
Sporting Goods|888
Sports Mem, Cards & Fan Shop|64482
Stamps|260
Tickets & Experiences|1305
Toys & Hobbies|220
Travel|3252
Video Games & Consoles|1249
Everything Else|99)";

// The United Kingdom and Ireland share one tree.
const char UkCategories[] = R"(Antiques|20081
Art|550
Baby|2984
Books, Comics & Magazines|267
Business, Office & Industrial|12576
Cameras & Photography|625
Cars, Motorcycles & Vehicles|9800
Clothes, Shoes & Accessories|11450
Coins|11116
Collectables|1
Computers/Tablets & Networking|58058
Crafts|14339
Dolls & Bears|237
Events Tickets|1305
Films & TV|11232
Garden & Patio|159912
Health & Beauty|26395
Holidays & Travel|3252
Home, Furniture & DIY|11700
Jewellery & Watches|281
Mobile Phones & Communication|15032
Music|11233
Musical Instruments & DJ Equipment|619
Pet Supplies|1281
Pottery, Ceramics & Glass|870
Sound & Vision|293
Sporting Goods|888
Sports Memorabilia|64482
Stamps|260
Toys & Games|220
Vehicle Parts & Accessories|131090
Video Games & Consoles|1249
Wholesale & Job Lots|40005
Everything Else|99)";

// Australia's list keeps numbers of the other English lists under names of its own, such as 293 as
// Electronics and 9800 as "Cars, Bikes, Boats".
const char AuCategories[] = R"(Antiques|20081
Art|550
Baby|2984
Books & Magazines|267
Business, Office & Industrial|12576
Cameras|625
Cars, Bikes, Boats|9800
Clothing, Shoes & Accessories|11450
Coins|11116
Collectables|1
Computers/Tablets & Networking|58058
Crafts|14339
Dolls & Bears|237
Electronics|293
Health & Beauty|26395
Home & Garden|11700
Jewellery & Watches|281
Mobile Phones & Accessories|15032
Movies & TV|11232
Music|11233
Musical Instruments|619
Pet Supplies|1281
Pottery, Ceramics & Glass|870
Sporting Goods|888
Sports Memorabilia|64482
Stamps|260
Tickets & Experiences|1305
Toys, Hobbies & Games|220
Travel|3252
Vehicle Parts & Accessories|131090
Video Games & Consoles|1249
Everything Else|99)";

// Germany, Austria and Switzerland share one tree in German.
const char DeCategories[] = R"(Antiquitäten & Kunst|353
Auto & Motorrad: Fahrzeuge|9800
Auto & Motorrad: Teile|131090
Baby|2984
Bastel- & Künstlerbedarf|14339
Beauty & Gesundheit|26395
Briefmarken|260
Business & Industrie|12576
Bücher & Zeitschriften|267
Computer, Tablets & Netzwerk|58058
Feinschmecker|14308
Filme & DVDs|11232
Foto & Camcorder|625
Garten & Terrasse|159912
Handys & Kommunikation|15032
Haushaltsgeräte|20710
Haustierbedarf|1281
Heimwerker|3187
Immobilien|10542
Kleidung & Accessoires|11450
Möbel & Wohnen|11700
Modellbau|22128
Münzen|11116
Musik|11233
Musikinstrumente|619
PC- & Videospiele|1249
Sammeln & Seltenes|1
Spielzeug|220
Sport|888
Tickets|1305
TV, Video & Audio|293
Uhren & Schmuck|281
Sonstiges|99)";

// France's list, which SiteLists also gives to befr.ebay.be. Its catch-all line, "Autres", keeps
// the 99 that closes every list in this file.
const char FrCategories[] = R"(Art, antiquités|550
Auto, moto - pièces, accessoires|131090
Auto, moto - véhicules|9800
Bateaux, voile, nautisme|26429
Beauté, bien-être, parfums|26395
Bijoux, montres|281
Bébé, puériculture|2984
Collections|1
Image, son|293
Informatique, réseaux|58058
Instruments de musique|619
Jardin, terrasse|159912
Jeux vidéo, consoles|1249
Jouets et jeux|220
Livres, BD, revues|267
Loisirs créatifs, beaux-arts|14339
Maison|11700
Monnaies|11116
Musique, CD, vinyles|11233
Photo, caméscopes|625
Sports, vacances|888
Téléphonie, mobilité|15032
Timbres|260
Vêtements, accessoires|11450
DVD, cinéma|11232
Animalerie|1281
Autres|99)";

// Italy's list. The same numbers recur from site to site under the names of each language: 11700
// stands here as "Casa, arredamento e bricolage".
const char ItCategories[] = R"(Arte e antiquariato|353
Auto e moto: ricambi e accessori|131090
Auto e moto: veicoli|9800
Bellezza e salute|26395
Biglietti ed eventi|1305
Collezionismo|1
Commercio, ufficio e industria|12576
Elettrodomestici|20710
Film e DVD|11232
Fotografia e video|625
Francobolli|260
Giardino e arredamento esterni|159912
Giocattoli e modellismo|220
Gioielli e orologi|281
Informatica|58058
Libri e riviste|267
Monete e banconote|11116
Musica, CD e vinili|11233
Strumenti musicali|619
Animali domestici|1281
Abbigliamento e accessori|11450
Casa, arredamento e bricolage|11700
Infanzia e premaman|2984
Sport e viaggi|888
Telefonia fissa e mobile|15032
TV, audio e video|293
Videogiochi e console|1249
Altre categorie|99)";

// Spain's list. Accented names are stored as UTF-8 bytes, which ParseLines decodes with
// QString::fromUtf8; the literal has to keep those bytes for names such as "Bebés" to read right.
const char EsCategories[] = R"(Antigüedades y arte|353
Bebés|2984
Belleza y salud|26395
Cámaras y fotografía|625
Coches y motos|9800
Coleccionismo|1
Consolas y videojuegos|1249
Deportes|888
Electrodomésticos|20710
Equipamiento y maquinaria|12576
Hogar, jardín y bricolaje|11700
Informática y tablets|58058
Instrumentos musicales|619
Joyería y relojes|281
Juguetes|220
Libros, revistas y cómics|267
Mascotas|1281
Monedas y billetes|11116
Motor: recambios y accesorios|131090
Música|11233
Películas y DVD|11232
Ropa, calzado y complementos|11450
Sellos|260
Telefonía móvil y fija|15032
TV, audio y vídeo|293
Otras categorías|99)";

// The Netherlands and Belgium in Dutch share one tree.
const char NlCategories[] = R"(Antiek en Kunst|20081
Auto's|9800
Auto-onderdelen en accessoires|131090
Baby|2984
Boeken|267
Cd's en dvd's|11233
Computers en software|58058
Consumentenelektronica|293
Dieren en toebehoren|1281
Fotografie en camera's|625
Hobby en vrije tijd|14339
Huis en inrichting|11700
Kleding en accessoires|11450
Mobiele telefoons|15032
Muziekinstrumenten|619
Munten en bankbiljetten|11116
Postzegels|260
Sieraden en horloges|281
Speelgoed|220
Sport en fitness|888
Tuin en terras|159912
Verzamelen|1
Videogames en consoles|1249
Witgoed en apparatuur|20710
Overige|99)";

// Poland's list, with letters such as "ż" and "ł" that rely on the same UTF-8 decoding as the
// other non-English lists.
const char PlCategories[] = R"(Antyki i sztuka|353
Biżuteria i zegarki|281
Dom i ogród|11700
Dziecko|2984
Elektronika|293
Filmy|11232
Fotografia|625
Gry wideo i konsole|1249
Instrumenty muzyczne|619
Kolekcje|1
Komputery|58058
Książki i komiksy|267
Monety i banknoty|11116
Motoryzacja: części|131090
Motoryzacja: pojazdy|9800
Moda|11450
Muzyka|11233
Sport i turystyka|888
Telefony i akcesoria|15032
Uroda i zdrowie|26395
Zabawki|220
Zwierzęta|1281
Znaczki|260
Pozostałe|99)";

// Singapore, Malaysia and the Philippines list their trees in English.
const char AsiaCategories[] = R"(Antiques|20081
Art|550
Baby|2984
Books & Magazines|267
Business & Industrial|12576
Cameras & Photo|625
Clothing, Shoes & Accessories|11450
Coins & Paper Money|11116
Collectibles|1
Computers/Tablets & Networking|58058
Consumer Electronics|293
Crafts|14339
Dolls & Bears|237
Health & Beauty|26395
Home & Garden|11700
Jewelry & Watches|281
Mobile Phones & Accessories|15032
Movies & TV|11232
Music|11233
Musical Instruments & Gear|619
Pet Supplies|1281
Pottery & Glass|870
Sporting Goods|888
Sports Memorabilia|64482
Stamps|260
Toys & Hobbies|220
Vehicle Parts & Accessories|131090
Video Games & Consoles|1249
Everything Else|99)";

// Hong Kong's list in Chinese. The bar and the digits stay ASCII, so splitting at the last "|"
// works as it does for the other lists.
const char HkCategories[] = R"(古董|20081
藝術品|550
嬰兒用品|2984
書籍及雜誌|267
商業及工業|12576
相機及攝影|625
服裝、鞋類及配件|11450
錢幣及紙幣|11116
收藏品|1
電腦/平板電腦及網絡|58058
消費性電子產品|293
手工藝|14339
玩偶及熊|237
健康及美容|26395
家居及園藝|11700
珠寶及手錶|281
手機及配件|15032
電影及電視|11232
音樂|11233
樂器|619
寵物用品|1281
體育用品|888
郵票|260
玩具及嗜好|220
汽車零件及配件|131090
電子遊戲及遊戲機|1249
其他|99)";

// Splits each line at its last bar, so a name may hold "|" and the number is everything after it:
// "Clothing, Shoes & Accessories|11450" gives the name "Clothing, Shoes & Accessories" and the
// number "11450". The number stays text.
QList<SiteCategory> ParseLines(const char *text) {
    QList<SiteCategory> categories;
    // Every list ends right after its last number with no line break, so splitting at '\n' gives
    // one line per category and no empty last entry.
    for (const QString &line : QString::fromUtf8(text).split(u'\n')) {
        const qsizetype bar = line.lastIndexOf(u'|');
        categories.append({line.left(bar), line.mid(bar + 1)});
    }
    return categories;
}

// Built once, on first use. Shared texts: ebay.at and ebay.ch get the German list, ebay.ie the
// United Kingdom one, befr.ebay.be the French and benl.ebay.be the Dutch, and ebay.com.sg,
// ebay.com.my and ebay.ph the English Asian one. Keys have to match the site field as spelled in
// EbaySites, because lookups go through that field.
const QHash<QString, const char *> &SiteLists() {
    static const QHash<QString, const char *> lists = {
        {SiteUS, UsCategories},
        {SiteUK, UkCategories},
        {SiteAU, AuCategories},
        {SiteCA, CaCategories},
        {QStringLiteral("ebay.de"), DeCategories},
        {QStringLiteral("ebay.fr"), FrCategories},
        {QStringLiteral("ebay.it"), ItCategories},
        {QStringLiteral("ebay.es"), EsCategories},
        {QStringLiteral("ebay.at"), DeCategories},
        {QStringLiteral("ebay.ch"), DeCategories},
        {QStringLiteral("ebay.ie"), UkCategories},
        {QStringLiteral("ebay.nl"), NlCategories},
        {QStringLiteral("befr.ebay.be"), FrCategories},
        {QStringLiteral("benl.ebay.be"), NlCategories},
        {QStringLiteral("ebay.pl"), PlCategories},
        {QStringLiteral("ebay.com.sg"), AsiaCategories},
        {QStringLiteral("ebay.com.hk"), HkCategories},
        {QStringLiteral("ebay.com.my"), AsiaCategories},
        {QStringLiteral("ebay.ph"), AsiaCategories},
    };
    return lists;
}
} // namespace

// A text that is no site makes FindEbaySite return null, and the answer is empty. A known site
// without a text in SiteLists makes value() return nullptr, and the answer is also empty.
// "EBAY.DE" finds the ebay.de entry and so the German list.
QList<SiteCategory> SiteTopCategories(const QString &site) {
    const EbaySite *entry = FindEbaySite(site);
    const char *text = entry ? SiteLists().value(entry->site) : nullptr;
    return text ? ParseLines(text) : QList<SiteCategory>();
}
