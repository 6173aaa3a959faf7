// A picojson parse context like its default one, with the depth counted for
// objects as well as arrays and numbers outside the double range refused.
#include "core/JsonParse.h"

#include <cmath>
#include <locale.h>

namespace {

// Receives picojson's parse events and builds the value tree in place, one context per nested
// value, each writing through its own out_ pointer. The remaining depth is copied into every
// child, while the out-of-range flag is shared by pointer, so a bad number deep inside stops the
// whole parse. ParseJsonText owns the root value and the flag, and hands the result over only on
// success.
class BoundedContext {
  public:
    BoundedContext(picojson::value* out, std::size_t depth, bool* outOfRange)
        : out_(out), depth_(depth), outOfRange_(outOfRange) {}
    BoundedContext(const BoundedContext&) = delete;
    BoundedContext& operator=(const BoundedContext&) = delete;

    bool set_null() {
        *out_ = picojson::value();
        return true;
    }
    bool set_bool(bool b) {
        *out_ = picojson::value(b);
        return true;
    }
#ifdef PICOJSON_USE_INT64
    bool set_int64(int64_t i) {
        *out_ = picojson::value(i);
        return true;
    }
#endif
    // picojson ignores this result for numbers, so the refusal is a flag.
    bool set_number(double f) {
        // strtod turns a number such as 1e999 into infinity, which this test catches.
        if (!std::isfinite(f)) {
            *outOfRange_ = true;
            *out_ = picojson::value();
            return false;
        }
        *out_ = picojson::value(f);
        return true;
    }
    template <typename Iter>
    bool parse_string(picojson::input<Iter>& in) {
        if (*outOfRange_) return false;
        *out_ = picojson::value(picojson::string_type, false);
        return picojson::_parse_string(out_->get<std::string>(), in);
    }
    bool parse_array_start() {
        // With a depth of 2, [[1]] passes: the outer array leaves 1, the inner one 0, and a number
        // uses none. A third nested array would find 0 and be refused.
        if (depth_ == 0 || *outOfRange_) return false;
        --depth_;
        *out_ = picojson::value(picojson::array_type, false);
        return true;
    }
    template <typename Iter>
    bool parse_array_item(picojson::input<Iter>& in, std::size_t) {
        if (*outOfRange_) return false;
        picojson::array& a = out_->get<picojson::array>();
        a.push_back(picojson::value());
        // The child's pointer into the array stays valid because nothing is appended to this array
        // until the child has finished.
        BoundedContext child(&a.back(), depth_, outOfRange_);
        return picojson::_parse(child, in) && !*outOfRange_;
    }
    bool parse_array_stop(std::size_t) {
        ++depth_;
        return true;
    }
    bool parse_object_start() {
        if (depth_ == 0 || *outOfRange_) return false;
        --depth_;
        *out_ = picojson::value(picojson::object_type, false);
        return true;
    }
    template <typename Iter>
    bool parse_object_item(picojson::input<Iter>& in, const std::string& key) {
        if (*outOfRange_) return false;
        picojson::object& o = out_->get<picojson::object>();
        // For a repeated key o[key] gives the existing entry, which the child overwrites, so the
        // last value wins.
        BoundedContext child(&o[key], depth_, outOfRange_);
        return picojson::_parse(child, in) && !*outOfRange_;
    }
    bool parse_object_stop() {
        ++depth_;
        return true;
    }

  private:
    picojson::value* out_;
    std::size_t depth_;
    bool* outOfRange_;
};

}  // namespace

std::string ParseJsonText(const std::string& text, picojson::value& value) {
    // Parsing into a local leaves the caller's value untouched when an error is returned.
    picojson::value parsed;
    bool outOfRange = false;
    std::string err;
    {
        // picojson reads numbers with strtod: the "C" conventions on this thread for the call.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        // uselocale changes only the calling thread and returns its former locale, which is put
        // back after the parse.
        const locale_t previous = uselocale(c);
        BoundedContext ctx(&parsed, kJsonMaxDepth, &outOfRange);
        picojson::_parse(ctx, text.begin(), text.end(), &err);
        uselocale(previous);
    }
    // Tested before err, because a refused number inside an array or object also makes picojson
    // report a syntax error, while one at the top level leaves err empty.
    if (outOfRange) return "a number is beyond the range of a double";
    if (!err.empty()) return err;
    value = std::move(parsed);
    return {};
}
