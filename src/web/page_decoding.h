#pragma once

#include <QByteArray>
#include <QString>

// Pages come as bytes; they are read as a browser reads them. The encoding is
// taken from, in this order:
// 1. a byte-order mark (UTF-8, UTF-16 LE or BE);
// 2. the charset the answer's Content-Type names (`declaredCharset`, empty
//    for a saved page);
// 3. a <meta charset="..."> or <meta http-equiv="Content-Type"
//    content="...; charset=..."> in the first 1024 bytes;
// 4. UTF-8 when the bytes are valid UTF-8, else Windows-1252.
// Latin-1 and ASCII labels read as Windows-1252, as browsers read them; a
// label no decoder knows is passed over.
QString DecodePageBytes(const QByteArray &bytes, const QByteArray &declaredCharset = {});

// The charset an answer's Content-Type names ("text/html; charset=UTF-8"
// gives "utf-8"); empty when it names none.
QByteArray ContentTypeCharset(const QByteArray &contentType);

// The charset a meta tag in the first 1024 bytes declares, lower case; empty
// when there is none.
QByteArray MetaCharset(const QByteArray &bytes);

// Windows-1252 to text: Latin-1 with the printable characters eBay's older
// pages use at 0x80-0x9F ("€", "™", curly quotes).
QString FromWindows1252(const QByteArray &bytes);
