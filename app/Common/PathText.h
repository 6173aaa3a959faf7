// Paths between the file system (bytes) and Qt's strings (UTF-16): a byte that
// is no UTF-8, as in a home folder named in Latin-1, survives the round trip.
// QFile::decodeName would make it U+FFFD, and the path would name another file.
#pragma once

#include <QString>

#include <string>

#include "JsonAccess/PathBytes.h"

namespace Common {

inline QString QStringFromPath(const std::string& path) {
    return QString::fromStdString(JsonAccess::EscapeNameBytes(path));
}

inline std::string PathFromQString(const QString& path) { return JsonAccess::UnescapeNameBytes(path.toStdString()); }

}  // namespace Common
