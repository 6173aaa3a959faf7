// Base of every file root class, and the serializer description (context) that binds
// a root class to its member tables. A root class follows this pattern:
//
//   class ColorListJson : public JsonAccess::Data::JsonDataBase {
//   public:
//       static std::shared_ptr<ColorListJson> ReadFromJson(const std::string& path) {
//           return JsonAccess::JsonAccessor::Read<ColorListJson>(path, &ColorListJsonContext::Default());
//       }
//       using JsonDataBase::WriteToJson;
//       using JsonDataBase::GetJsonString;
//       bool WriteToJson(const std::string& path) override {
//           return JsonDataBase::WriteToJson(path, &ColorListJsonContext::Default());
//       }
//       std::string GetJsonString() override {
//           return JsonDataBase::GetJsonString(&ColorListJsonContext::Default());
//       }
//       static const JsonAccess::ClassInfo<ColorListJson>& JsonMembers();
//       ...members...
//   };
//   class ColorListJsonContext : public JsonAccess::RootJsonContext<ColorListJson> {
//   public:
//       static const ColorListJsonContext& Default() { static const ColorListJsonContext c; return c; }
//   };
#pragma once

#include "JsonAccess/JsonMembers.h"
#include "JsonAccess/JsonWriter.h"

#include <string>
#include <typeinfo>

namespace JsonAccess {

namespace Data {
class JsonDataBase;
}

// What a file kind's serializer description gives the file layer: which root class
// it reads, and how to write an object of it.
class JsonContext {
  public:
    virtual ~JsonContext() = default;
    virtual const std::type_info& RootType() const = 0;
    // Writes `obj` through the root's member tables; throws when `obj` is not of the
    // described root class (a type the description does not know cannot be written).
    virtual void WriteRoot(JsonWriter& w, const Data::JsonDataBase& obj) const = 0;
};

template <class Root>
class RootJsonContext : public JsonContext {
  public:
    const std::type_info& RootType() const override { return typeid(Root); }
    void WriteRoot(JsonWriter& w, const Data::JsonDataBase& obj) const override;
};

namespace Data {

class JsonDataBase {
  public:
    JsonDataBase() = default;
    JsonDataBase(const JsonDataBase&) = default;
    JsonDataBase& operator=(const JsonDataBase&) = default;
    virtual ~JsonDataBase() = default;

    // JSON text of this object; empty after a logged failure.
    virtual std::string GetJsonString(const JsonContext* context);
    virtual std::string GetJsonString();
    // Writes this object to `path` (temporary file in the same folder, then renamed
    // over the old one). False after a logged failure; the old file is then unchanged.
    virtual bool WriteToJson(const std::string& path, const JsonContext* context);
    virtual bool WriteToJson(const std::string& path);
};

}  // namespace Data

template <class Root>
void RootJsonContext<Root>::WriteRoot(JsonWriter& w, const Data::JsonDataBase& obj) const {
    const Root* root = dynamic_cast<const Root*>(&obj);
    if (!root) throw JsonWriteError(std::string("the serializer description has no type ") + typeid(obj).name());
    Root::JsonMembers().Write(w, *root);
}

}  // namespace JsonAccess
