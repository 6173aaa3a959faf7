// The coating database reader on any file: it answers one of its three codes,
// and a database it accepts keeps its header and only rows of the file.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "conditions/CoatingDB.h"
#include "core/ErrorCodes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = trvfuzz::WriteScratchFile("coatdb.json", data, size);
    CoatingDB db;
    const int32_t code = ParseDB(path, db);
    if (code != 0 && code != kQVCoatDBFileFormatErr && code != kQVCoatDBFormatVerErr) trvfuzz::Fail("an unknown code");
    if (code != 0) return 0;
    if (db.fileName.empty() || db.fileName.find('/') != std::string::npos) trvfuzz::Fail("a file name with a folder");
    if (db.rows.size() > size) trvfuzz::Fail("more rows than the file has bytes");
    return 0;
}
