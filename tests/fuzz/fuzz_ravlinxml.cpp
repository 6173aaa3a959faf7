// Ravlin's XML form of objects, as Utility reads a text: the value of the
// XML, then the root class chosen by the first byte. An object that reads
// must write, and what it writes must read back to the same value.
#include <exception>
#include <string>

#include "Common/XmlForm.h"
#include "FuzzSupport.h"
#include "JsonAccess/LayerListJson.h"
#include "JsonAccess/PresetInfoJson.h"

namespace {

using namespace JsonAccess;
using namespace JsonAccess::Data;
namespace XmlForm = Common::XmlForm;

template <class T>
void RoundTrip(const std::string& text) {
    std::shared_ptr<T> obj;
    try {
        obj = ReadRootObject<T>(XmlForm::FromXml(text));
    } catch (const std::exception&) {
        return;  // refused: the reader's normal answer to a bad text
    }
    std::string written;
    Json first;
    try {
        first = XmlForm::ToJson(*obj);
        written = XmlForm::ToXml(first);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        trvfuzz::Fail("an object that was read cannot be written");
    }
    try {
        const Json second = XmlForm::ToJson(*ReadRootObject<T>(XmlForm::FromXml(written)));
        if (first != second) trvfuzz::Fail("a written text reads back as another object");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n%s\n", e.what(), written.c_str());
        trvfuzz::Fail("a written text does not read back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 2) {
        case 0: RoundTrip<PresetInfoJson>(text); break;
        case 1: RoundTrip<LayerListJson>(text); break;
    }
    return 0;
}
