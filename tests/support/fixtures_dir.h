#pragma once

#include <QString>

// Path of a file under tests/fixtures/.
QString FixturePath(const QString &relativePath);
