/*
 * Builds paths under the fixtures folder that the QUILLORY_FIXTURES_DIR macro fixes at build time.
 */
#include "support/fixtures_dir.h"

QString FixturePath(const QString &relativePath) {
    return QStringLiteral(QUILLORY_FIXTURES_DIR "/") + relativePath;
}
