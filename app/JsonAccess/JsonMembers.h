// Per-class member tables: for every file class, its members in declaration order,
// each with the file's exact JSON key, how to read it from a parsed value and how to
// write it, and the member's converter when it has one. The tables are built once
// (function-local statics) and only read afterwards.
//
// A class takes part by providing
//     static const JsonAccess::ClassInfo<Self>& JsonMembers();
// Member types and their standard form:
//     bool                               true / false only
//     double                             any JSON number
//     std::optional<std::string>         string, or null for "no value"
//     std::shared_ptr<C>                 object of class C, or null for "absent"
//     std::shared_ptr<std::vector<E>>    array of E (E any of these), or null
//     enumerations                       only through a converter
// A class may also keep the keys that match none of its members (KeepOthers): they are
// written back after the members, as read, so a file of a newer writer loses nothing.
#pragma once

#include "JsonAccess/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace JsonAccess {

using Json = nlohmann::ordered_json;

// The text does not fit the classes: wrong JSON type, null for a plain number or
// flag, a value a converter refuses. The message names the key path.
class JsonReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

const char* JsonTypeName(const Json& value);

template <class V, class Enable = void>
struct Codec;

template <class T>
class ClassInfo;

// Writes a parsed value as it was read (numbers in the writer's number form).
void WriteJsonValue(JsonWriter& w, const Json& value);

namespace detail {
template <class T, class = void>
struct HasMembers : std::false_type {};
template <class T>
struct HasMembers<T, std::void_t<decltype(T::JsonMembers())>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

[[noreturn]] void ThrowWrongType(const char* expected, const Json& value);
}  // namespace detail

template <>
struct Codec<bool> {
    static bool Read(const Json& j) {
        if (!j.is_boolean()) detail::ThrowWrongType("true or false", j);
        return j.get<bool>();
    }
    static void Write(JsonWriter& w, bool v) { w.Bool(v); }
};

template <>
struct Codec<double> {
    static double Read(const Json& j) {
        if (!j.is_number()) detail::ThrowWrongType("a number", j);
        return j.get<double>();
    }
    static void Write(JsonWriter& w, double v) { w.Number(v); }
};

template <>
struct Codec<std::optional<std::string>> {
    static std::optional<std::string> Read(const Json& j) {
        if (j.is_null()) return std::nullopt;
        if (!j.is_string()) detail::ThrowWrongType("a string or null", j);
        return j.get<std::string>();
    }
    static void Write(JsonWriter& w, const std::optional<std::string>& v) {
        if (v) w.String(*v);
        else w.Null();
    }
};

// Object of a described class.
template <class C>
struct Codec<std::shared_ptr<C>, std::enable_if_t<detail::HasMembers<C>::value>> {
    static std::shared_ptr<C> Read(const Json& j) {
        if (j.is_null()) return nullptr;
        if (!j.is_object()) detail::ThrowWrongType("an object or null", j);
        auto obj = std::make_shared<C>();
        C::JsonMembers().ReadInto(*obj, j);
        return obj;
    }
    static void Write(JsonWriter& w, const std::shared_ptr<C>& v) {
        if (v) C::JsonMembers().Write(w, *v);
        else w.Null();
    }
};

// List, filled in file order.
template <class E>
struct Codec<std::shared_ptr<std::vector<E>>> {
    static std::shared_ptr<std::vector<E>> Read(const Json& j) {
        if (j.is_null()) return nullptr;
        if (!j.is_array()) detail::ThrowWrongType("an array or null", j);
        auto list = std::make_shared<std::vector<E>>();
        list->reserve(j.size());
        std::size_t index = 0;
        for (const auto& element : j) {
            try {
                list->push_back(Codec<E>::Read(element));
            } catch (const JsonReadError& e) {
                throw JsonReadError("[" + std::to_string(index) + "]" + e.what());
            }
            ++index;
        }
        return list;
    }
    static void Write(JsonWriter& w, const std::shared_ptr<std::vector<E>>& v) {
        if (!v) {
            w.Null();
            return;
        }
        w.BeginArray();
        for (const auto& element : *v) Codec<E>::Write(w, element);
        w.EndArray();
    }
};

template <class T>
class ClassInfo {
  public:
    struct Member {
        std::string Name;
        std::string Key;
        std::function<void(T&, const Json&)> Read;
        std::function<void(JsonWriter&, const T&)> Write;
    };

    // A member in its standard form (no converter).
    template <class V>
    ClassInfo& Add(std::string name, std::string key, V T::*member) {
        static_assert(!std::is_enum_v<V>, "an enumeration member needs its converter");
        members_.push_back(Member{std::move(name), std::move(key),
                                  [member](T& obj, const Json& j) { obj.*member = Codec<V>::Read(j); },
                                  [member](JsonWriter& w, const T& obj) { Codec<V>::Write(w, obj.*member); }});
        return *this;
    }

    // A member whose file key is its own name.
    template <class V>
    ClassInfo& Add(std::string name, V T::*member) {
        std::string key = name;
        return Add(std::move(name), std::move(key), member);
    }

    // A member with its converter: Conv has `V Read(const Json&) const` and
    // `void Write(JsonWriter&, V) const`. For a text member (optional) JSON null gives
    // no value without asking the converter, and no value is written as null.
    template <class V, class Conv>
    ClassInfo& Add(std::string name, std::string key, V T::*member, Conv conv) {
        if constexpr (detail::IsOptional<V>::value) {
            members_.push_back(Member{std::move(name), std::move(key),
                                      [member, conv](T& obj, const Json& j) {
                                          if (j.is_null()) obj.*member = std::nullopt;
                                          else obj.*member = conv.Read(j);
                                      },
                                      [member, conv](JsonWriter& w, const T& obj) {
                                          if (obj.*member) conv.Write(w, *(obj.*member));
                                          else w.Null();
                                      }});
        } else {
            members_.push_back(Member{std::move(name), std::move(key),
                                      [member, conv](T& obj, const Json& j) { obj.*member = conv.Read(j); },
                                      [member, conv](JsonWriter& w, const T& obj) { conv.Write(w, obj.*member); }});
        }
        return *this;
    }

    // The same with its converter.
    template <class V, class Conv>
    ClassInfo& Add(std::string name, V T::*member, Conv conv) {
        std::string key = name;
        return Add(std::move(name), std::move(key), member, std::move(conv));
    }

    // Keys without a member go into `others` (an object, null until one is kept) and
    // are written back after the members, in the order read.
    ClassInfo& KeepOthers(Json T::*others) {
        others_ = others;
        return *this;
    }

    const std::vector<Member>& Members() const { return members_; }

    // Exact, case-sensitive key match.
    const Member* Find(std::string_view key) const {
        for (const auto& m : members_)
            if (m.Key == key) return &m;
        return nullptr;
    }

    // Sets the members whose keys occur in `j` (an object); other keys are skipped.
    void ReadInto(T& obj, const Json& j) const {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const Member* m = Find(it.key());
            if (!m) {
                if (others_) {
                    Json& kept = obj.*others_;
                    if (!kept.is_object()) kept = Json::object();
                    kept[it.key()] = it.value();
                }
                continue;
            }
            try {
                m->Read(obj, it.value());
            } catch (const JsonReadError& e) {
                throw JsonReadError("." + it.key() + e.what());
            }
        }
    }

    // Every member in table order; nothing is ever left out.
    void Write(JsonWriter& w, const T& obj) const {
        w.BeginObject();
        for (const auto& m : members_) {
            w.Key(m.Key);
            m.Write(w, obj);
        }
        if (others_ && (obj.*others_).is_object()) {
            for (auto it = (obj.*others_).begin(); it != (obj.*others_).end(); ++it) {
                if (Find(it.key())) continue;  // a member's key is never written twice
                w.Key(it.key());
                WriteJsonValue(w, it.value());
            }
        }
        w.EndObject();
    }

  private:
    std::vector<Member> members_;
    Json T::*others_ = nullptr;
};

// Reads a root object of class T from parsed JSON (which must be an object).
template <class T>
std::shared_ptr<T> ReadRootObject(const Json& j) {
    if (!j.is_object()) detail::ThrowWrongType("an object", j);
    auto obj = std::make_shared<T>();
    T::JsonMembers().ReadInto(*obj, j);
    return obj;
}

}  // namespace JsonAccess
