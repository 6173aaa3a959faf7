// The condition XML store and database. The first byte picks the condition
// type; the rest is a condition file. A file that loads (with the upgrades of
// its version) must give every item through every getter, serialize to text
// that loads back to the same text, import into itself and sort.
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "conditions/ConditionDocuments.h"
#include "conditions/ConditionFileVersion.h"
#include "conditions/CutConditionDB.h"
#include "conditions/DOMTree.h"
#include "conditions/MediaFile.h"
#include "conditions/ModelInformation.h"
#include "core/Globals.h"

namespace {

// Walks conditions, then their passes, then the rows of the dialog's item table. Getter results
// are ignored, so a getter may refuse; a text without a terminator in its buffer ends the run. The
// caps bound the time a file can take: with a count of 1000, only conditions 0 to 15 are read.
void ReadEveryItem(int16_t type, int16_t dialog) {
    const ConditionItemRecord* row = ConditionItemRow(dialog);
    const int32_t count = GetCutConditionCount(type);
    char text[256];
    for (int32_t n = 0; n < count && n < 16; ++n) {
        GetCutConditionName(type, n, text, sizeof text);
        if (!std::memchr(text, 0, sizeof text)) trvfuzz::Fail("a name is not terminated");
        const int32_t passes = GetRepeatCount(type, n);
        for (int32_t m = 0; m < passes && m < 8; ++m) {
            GetToolName(type, n, m, text, sizeof text);
            GetLaserDpi(type, n, m, text, sizeof text);
            // A null table skips the items, leaving just the names, tool names and dpi read.
            for (const ConditionItemRecord* r = row; r && r->item != kConditionItemEnd; ++r) {
                // Each item is read twice: as text here whatever its kind, then through the getter
                // its kind selects.
                GetConditionItemValue(type, n, m, r->item, text, sizeof text);
                if (!std::memchr(text, 0, sizeof text)) trvfuzz::Fail("an item text is not terminated");
                int16_t s = 0;
                float f = 0, a = 0, b = 0, c = 0, d = 0, th[7] = {};
                bool on = false;
                uint8_t u = 0;
                char dir[256] = {}, pos[256] = {};
                switch (r->kind) {
                    case kItemInteger: GetShortConditionItemValue(type, n, m, r->item, &s); break;
                    case kItemFloat: GetFloatConditionItemValue(type, n, m, r->item, &f); break;
                    case kItemThetaGroup: GetThetaConditionItemValue(type, n, m, r->item, &on, th); break;
                    case kItemDivideGroup:
                        GetDivideConditionItemValue(type, n, m, r->item, &on, dir, &a, &b, pos, &c);
                        // The buffers hold 256 bytes but the terminator must fall in the first 12:
                        // a text of 11 characters passes, one of 12 fails. Both start zeroed, so a
                        // field the getter leaves alone passes.
                        if (!std::memchr(dir, 0, 12) || !std::memchr(pos, 0, 12))
                            trvfuzz::Fail("a divide field is not terminated");
                        break;
                    case kItemFluteGroup: {
                        int16_t press = 0, angle = 0;
                        GetFluteConditionItemValue(type, n, m, r->item, &u, &f, &press, &angle);
                        break;
                    }
                    case kItemPerfGroup: GetPerfCutConditionItemValue(type, n, m, r->item, &u, &s, &a, &b, &d); break;
                    default: GetCharConditionItemValue(type, n, m, r->item, text, sizeof text); break;
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte is the selector, so an empty input has nothing to choose with, and size - 1
    // below would wrap.
    if (size < 1) return 0;
    // Set up once, at the first input that is not empty, and kept for the whole process; ver is
    // static so that its address outlives the lambda.
    static Globals* globals = [] {
        auto* b = new Globals();
        InitGlobal(*b);
        g = b;
        static QVVerInformation ver;
        if (ReadVerInformation(TRV_DATA_DIR "/plugin/QVInfo/QVVerInfo.json", &ver) != kInfoReadOK)
            trvfuzz::Fail("the shipped version file does not read");
        SetGlobalVerInfo(&ver);
        return b;
    }();
    // Type 5's older family is rewritten to the user's work folder on loading; not here.
    static const int16_t kTypes[] = {0, 1, 2, 4, 11, 13, 15, 16};
    // The low three bits pick the type and bit 3 the file version: 0x0C gives kTypes[4], type 11,
    // with version 2; 0x04 gives the same type with version 5.
    const int16_t type = kTypes[data[0] % 8];
    globals->Model.CurrentConditionType = type;
    globals->Model.ConditionDialogType = type;
    globals->Model.CutConditionFileVer = (data[0] & 8) ? 2 : 5;
    const std::string path = trvfuzz::WriteScratchFile("conditions.xml", data + 1, size - 1);

    // The store alone: what loads serializes, and that loads to the same text.
    {
        DOMTree tree;
        if (tree.Load(path.c_str()) == 0) {
            std::string once, twice;
            if (tree.Serialize(5, once) != 0) trvfuzz::Fail("a loaded tree does not serialize");
            // A second name keeps the input file intact, as the database part below still reads it
            // from path.
            const std::string again = trvfuzz::WriteScratchFile(
                "conditions-again.xml", reinterpret_cast<const uint8_t*>(once.data()), once.size());
            DOMTree back;
            if (back.Load(again.c_str()) != 0) trvfuzz::Fail("the serialized tree does not load");
            // The two serialized texts are compared, not the input, whose layout may differ from
            // what the store writes.
            if (back.Serialize(5, twice) != 0 || twice != once) trvfuzz::Fail("the serialized tree loads differently");
        }
    }

    if (ReadDOMTreeFromXMLFile(type, path.c_str()) == 0) {
        ReadEveryItem(type, type);
        ImportDOMTree(type, path.c_str());
        SortCondition(type);
        char name[kConditionNameLimit] = "Condition";
        CheckCutConditionName(type, name, sizeof name);
        if (!std::memchr(name, 0, sizeof name)) trvfuzz::Fail("a unique name is not terminated");
        // Read again because the import and the sort have changed the document since the first
        // walk.
        ReadEveryItem(type, type);
    }
    // Reached whether or not the file loaded, so that no document carries over to the next input.
    DeleteAllConditionDocuments();
    return 0;
}
