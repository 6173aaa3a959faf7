// Ravlin's JSON reader, as JsonAccessor reads a file: decode the bytes, parse
// strictly, fill the root class chosen by the first byte. An object that
// reads must write, and what it writes must read and write again to the same
// text.
#include <exception>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "JsonAccess/ColorListJson.h"
#include "JsonAccess/CutConditionJson.h"
#include "JsonAccess/DesignDataColorsJson.h"
#include "JsonAccess/FavoriteJson.h"
#include "JsonAccess/InputFileListJson.h"
#include "JsonAccess/JsonAccessor.h"
#include "JsonAccess/LayerListJson.h"
#include "JsonAccess/MachineInfoJson.h"
#include "JsonAccess/PresetInfoJson.h"
#include "JsonAccess/PresetNameListJson.h"

namespace {

using namespace JsonAccess;
using namespace JsonAccess::Data;

template <class T, class Context>
void RoundTrip(const std::string& text) {
    std::shared_ptr<T> obj;
    try {
        Json root = ParseJsonText(DecodeFileBytes(text));
        if (root.is_null()) return;  // a file of null reads as no object
        obj = ReadRootObject<T>(root);
    } catch (const std::exception&) {
        return;  // refused: the reader's normal answer to a bad file
    }
    const Context& context = Context::Default();
    std::string first, second;
    try {
        first = JsonAccessor::BuildText(*obj, &context);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        trvfuzz::Fail("an object that was read cannot be written");
    }
    try {
        std::shared_ptr<T> again = ReadRootObject<T>(ParseJsonText(first));
        second = JsonAccessor::BuildText(*again, &context);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n%s\n", e.what(), first.c_str());
        trvfuzz::Fail("a written file does not read back");
    }
    if (first != second) {
        std::fprintf(stderr, "first:\n%s\nsecond:\n%s\n", first.c_str(), second.c_str());
        trvfuzz::Fail("a written file reads back as another text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 9) {
        case 0: RoundTrip<PresetInfoJson, PresetInformationJsonContext>(text); break;
        case 1: RoundTrip<PresetNameListJson, PresetNameListJsonContext>(text); break;
        case 2: RoundTrip<LayerListJson, LayerListJsonContext>(text); break;
        case 3: RoundTrip<ColorListJson, ColorListJsonContext>(text); break;
        case 4: RoundTrip<DesignDataColorsJson, DesignDataColorsJsonContext>(text); break;
        case 5: RoundTrip<FavoriteJson, FavoriteJsonContext>(text); break;
        case 6: RoundTrip<InputFileListJson, InputFileListJsonContext>(text); break;
        case 7: RoundTrip<MachineInfoJson, ModelInformationJsonContext>(text); break;
        case 8: RoundTrip<CutConditionJson, CutConfitionJsonContext>(text); break;
    }
    return 0;
}
