// The stateless file accessor behind every root class: reads a whole file, decodes
// it (byte-order marks of UTF-8/16/32, invalid sequences -> U+FFFD), parses it
// strictly (no comments, no trailing commas, at most 64 levels, nothing but white
// space after the root) and fills the root class through its member tables; writes
// the whole text to a temporary file in the same folder and renames it over the
// target. Each step is logged.
#pragma once

#include "JsonAccess/JsonDataBase.h"
#include "JsonAccess/JsonMembers.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace JsonAccess {

// How a read ended, for callers that must tell a missing file from a broken one
// (a page that would otherwise overwrite an unreadable file with an empty one).
enum class ReadStatus {
    Ok,        // an object was read
    Missing,   // no file at the path (or the path names a folder)
    NullRoot,  // the file holds only null: no object, no failure
    Failed,    // the file exists but could not be read or does not fit the classes
};

inline constexpr int MaxNestingDepth = 64;

// Turns file bytes into UTF-8 text: a BOM decides UTF-8, UTF-16 LE/BE or UTF-32
// LE/BE and is dropped; bytes invalid in the encoding become U+FFFD.
std::string DecodeFileBytes(std::string_view bytes);

// Strict parse of a whole text; throws (nlohmann::json::exception or JsonReadError).
Json ParseJsonText(const std::string& text);

class JsonAccessor {
  public:
    template <class T>
    static std::shared_ptr<T> Read(const std::string& path, const JsonContext* context = nullptr,
                                   ReadStatus* status = nullptr);

    // Throws on failure; a failure while building the text leaves the file untouched.
    template <class T>
    static void Write(const std::string& path, const T& obj, const JsonContext* context = nullptr) {
        WriteText(path, obj, context);
    }

    template <class T>
    static std::string ToString(const T& obj, const JsonContext* context = nullptr) {
        return BuildText(obj, context);
    }

    // The non-generic steps.
    static std::string BuildText(const Data::JsonDataBase& obj, const JsonContext* context);
    static void WriteText(const std::string& path, const Data::JsonDataBase& obj, const JsonContext* context);
    // Replaces `path` whole with `text` through a temporary file in the same folder.
    // A link is followed and the file it names replaced; a read-only file fails
    // untouched; a device or FIFO is written directly. The temporary's name is
    // short whatever the file's; temporaries of the same file that a killed run
    // left (no writer holds their lock) are removed first.
    static void ReplaceFile(const std::string& path, const std::string& text);

  private:
    // Logs the first line; false when there is no file to read. Otherwise loads,
    // decodes and parses it into `out`.
    static bool BeginRead(const std::string& path);
    static Json LoadAndParse(const std::string& path);
    static void EndRead();
    static void ReadFailed(const std::exception& e);
    static void CheckContext(const JsonContext* context, const std::type_info& type);
};

template <class T>
std::shared_ptr<T> JsonAccessor::Read(const std::string& path, const JsonContext* context, ReadStatus* status) {
    ReadStatus dummy;
    ReadStatus& st = status ? *status : dummy;
    st = ReadStatus::Missing;
    if (!BeginRead(path)) return nullptr;
    try {
        Json root = LoadAndParse(path);
        std::shared_ptr<T> obj;
        if (root.is_null()) {
            st = ReadStatus::NullRoot;
        } else {
            CheckContext(context, typeid(T));
            obj = ReadRootObject<T>(root);
            st = ReadStatus::Ok;
        }
        EndRead();
        return obj;
    } catch (const std::exception& e) {
        st = ReadStatus::Failed;
        ReadFailed(e);
        return nullptr;
    }
}

}  // namespace JsonAccess
