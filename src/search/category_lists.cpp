#include "search/category_lists.h"

#include "web/site_pages.h"
#include "web/text_helpers.h"

namespace {
const QStringList UsCategories = {
    QStringLiteral("Antiques: 20081"),
    QStringLiteral("Art: 550"),
    QStringLiteral("Baby: 2984"),
    QStringLiteral("Books: 267"),
    QStringLiteral("Business and Industrial: 12576"),
    QStringLiteral("Cameras and Photo: 625"),
    QStringLiteral("Cell Phones and PDAs: 15032"),
    QStringLiteral("Clothing, Shoes and Accessories: 11450"),
    QStringLiteral("Coins and Paper Money: 11116"),
    QStringLiteral("Collectibles: 1"),
    QStringLiteral("Computers and Networking: 58058"),
    QStringLiteral("Consumer Electronics: 293"),
    QStringLiteral("Crafts: 14339"),
    QStringLiteral("Dolls and Bears: 237"),
    QStringLiteral("DVDs and Movies: 11232"),
    QStringLiteral("eBay Motors: 6000"),
    QStringLiteral("Entertainment Memorabilia: 45100"),
    QStringLiteral("Gift Certificates: 31411"),
    QStringLiteral("Health and Beauty: 26395"),
    QStringLiteral("Home and Garden: 11700"),
    QStringLiteral("Jewelry and Watches: 281"),
    QStringLiteral("Music: 11233"),
    QStringLiteral("Musical Instruments: 619"),
    QStringLiteral("Pottery and Glass: 870"),
    QStringLiteral("Real Estate: 10542"),
    QStringLiteral("Specialty Services: 316"),
    QStringLiteral("Sporting Goods: 382"),
    QStringLiteral("Sports Mem, Cards and Fan Shop: 64482"),
    QStringLiteral("Stamps: 260"),
    QStringLiteral("Tickets: 1305"),
    QStringLiteral("Toys and Hobbies: 220"),
    QStringLiteral("Travel: 3252"),
    QStringLiteral("Video Games: 1249"),
    QStringLiteral("Everything Else: 99"),
};

// "Music: 11233 " and "Stamps: 260 " carry a blank after the number, and the
// search sends it along.
const QStringList UkCategories = {
    QStringLiteral("Antiques: 353"),
    QStringLiteral("Art: 550"),
    QStringLiteral("Baby: 2984"),
    QStringLiteral("Books, Comics and Magazines: 267"),
    QStringLiteral("Business, Office and Industrial: 12576"),
    QStringLiteral("Cars, Parts and Vehicles: 9800"),
    QStringLiteral("Clothes, Shoes and Accessories: 11450"),
    QStringLiteral("Coins: 11116"),
    QStringLiteral("Collectables: 1"),
    QStringLiteral("Computing: 58058"),
    QStringLiteral("Consumer Electronics: 293"),
    QStringLiteral("Crafts: 14339"),
    QStringLiteral("Dolls and Bears: 237"),
    QStringLiteral("DVD, Film and TV: 11232"),
    QStringLiteral("Health and Beauty: 26395"),
    QStringLiteral("Home and Garden: 11700"),
    QStringLiteral("Jewellery and Watches: 281"),
    QStringLiteral("Mobile and Home Phones: 14675"),
    QStringLiteral("Music: 11233 "),
    QStringLiteral("Musical Instruments: 619"),
    QStringLiteral("Photography: 625"),
    QStringLiteral("Pottery, Porcelain and Glass: 870"),
    QStringLiteral("Sporting Goods: 382"),
    QStringLiteral("Sports Memorabilia: 64482"),
    QStringLiteral("Stamps: 260 "),
    QStringLiteral("Tickets and Travel: 11730"),
    QStringLiteral("Toys and Games: 220"),
    QStringLiteral("Video Games: 1249"),
    QStringLiteral("Wholesale and Job Lots: 40005"),
    QStringLiteral("Everything Else: 99"),
};

// "&amp;" is shown as written.
const QStringList AuCategories = {
    QStringLiteral("Antiques: 353"),
    QStringLiteral("Art: 550"),
    QStringLiteral("Baby and Maternity: 2984"),
    QStringLiteral("Books, Comics &amp; Mags: 267"),
    QStringLiteral("Beauty and Health: 26395"),
    QStringLiteral("Business and Industrial: 12576"),
    QStringLiteral("Cameras and Accessories: 625"),
    QStringLiteral("Cars, Bikes and Boats: 9800"),
    QStringLiteral("Clothing and Accessories: 11450"),
    QStringLiteral("Coins: 11116"),
    QStringLiteral("Collectables: 1"),
    QStringLiteral("Crafts: 120"),
    QStringLiteral("Computers and IT: 160"),
    QStringLiteral("Dolls and Bears: 237"),
    QStringLiteral("DVDs and Movies: 11232"),
    QStringLiteral("Electronics: 293"),
    QStringLiteral("Home and Lifestyle: 11700"),
    QStringLiteral("Jewellery, Gems, Watches: 281"),
    QStringLiteral("Mobiles and Phones: 3286"),
    QStringLiteral("Music: 11233"),
    QStringLiteral("Musical Instruments: 619"),
    QStringLiteral("PC and Video Games: 1249"),
    QStringLiteral("Pottery and Glass: 870"),
    QStringLiteral("Sporting Goods: 382"),
    QStringLiteral("Sports Memorabilia: 888"),
    QStringLiteral("Stamps: 260"),
    QStringLiteral("Tickets and Travel: 11730"),
    QStringLiteral("Toys and Hobbies: 220"),
    QStringLiteral("Lots More...: 99"),
};
} // namespace

QStringList CategoryList(const QString &site) {
    const QString lower = AsciiLower(site);
    QStringList list = {QStringLiteral("All Categories")};
    if (lower == SiteUK)
        list += UkCategories;
    else if (lower == SiteAU)
        list += AuCategories;
    else
        list += UsCategories;
    return list;
}
