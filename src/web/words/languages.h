/*
 * Declares one accessor per language, each returning a reference to its LanguageWords table, which
 * the language file builds on the first call.
 */
#pragma once

#include "web/page_words.h"

// One table per language; AllPageWords() lists them.
const LanguageWords &EnglishWords();
const LanguageWords &GermanWords();
const LanguageWords &FrenchWords();
const LanguageWords &SpanishWords();
const LanguageWords &ItalianWords();
const LanguageWords &JapaneseWords();
const LanguageWords &KoreanWords();
const LanguageWords &DutchWords();
const LanguageWords &PolishWords();
const LanguageWords &ChineseWords();
