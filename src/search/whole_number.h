#pragma once

#include <QString>

// The 64-bit form of ParseWholeNumber (web/text_helpers.h): optional leading
// blanks and sign, then decimal digits or a hexadecimal form ("$", "x", "X",
// "0x", "0X"); nothing may follow and the value must fit 64 bits.
bool ParseWholeNumber64(const QString &text, qint64 *value);
