// Reading the version-information file and the model files, and copying them
// into Globals. The model file is read through one table of its keys so that
// every key is required with its kind in one place.
#include "conditions/ModelInformation.h"

#include "conditions/JsonFile.h"
#include "core/JsonParse.h"
#include "core/Utilities.h"
#include "core/SettingPredicates.h"
#include "core/Units.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <locale.h>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// ---- Reading ---------------------------------------------------------------------

// Reads and parses; 1 when the file does not open, 2 when it is not JSON.
int ParseInfoFile(const char* path, picojson::value& root) {
    // A null path becomes an empty name, which does not open, so it ends as kInfoCannotOpen like a
    // missing file. Binary mode hands the bytes to the parser without line-end translation.
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "failed to read %s\n", path ? path : "");
        return kInfoCannotOpen;
    }
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of building a string from the whole file.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // ParseJsonText reports through its returned text: an empty one means success, anything else
    // is the message to print.
    const std::string err = ParseJsonText(text, root);
    if (!err.empty()) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return kInfoInvalid;
    }
    // The readers test the result with "if (int r = ...) return r", so the success code has to
    // stay zero.
    return kInfoReadOK;
}

// A member of the given kind, or null.
template <class Kind>
const picojson::value* Member(const picojson::value& object, const char* key) {
    // The kind is tested before get, because picojson treats get of another kind as a failed
    // assertion. Any non-object owner therefore simply has no members.
    if (!object.is<picojson::object>()) return nullptr;
    const auto& o = object.get<picojson::object>();
    const auto it = o.find(key);
    // A key of the wrong kind is treated like an absent one, so callers need a single null test.
    // The pointer refers into the parsed tree and is valid only while the root value lives
    // unchanged.
    return it != o.end() && it->second.is<Kind>() ? &it->second : nullptr;
}

// Writes the field only when the key exists and holds a string; otherwise the field keeps its
// earlier content and false is returned. An empty string in the file counts as present.
bool ReadText(const picojson::value& object, const char* key, char* field, std::size_t width) {
    const picojson::value* v = Member<std::string>(object, key);
    if (!v) return false;
    CopyJsonText(field, width, v->get<std::string>());
    return true;
}

// An object of string pairs, in the byte order of the keys; surplus pairs dropped.
template <class Pair, std::size_t N>
bool ReadPairs(const picojson::value& root, const char* key, Pair (&pairs)[N]) {
    const picojson::value* v = Member<picojson::object>(root, key);
    if (!v) return false;
    std::size_t i = 0;
    // picojson keeps an object in a std::map, so the order in the file is lost: {"B":"2","A":"1"}
    // gives pairs[0] = A and pairs[1] = B.
    for (const picojson::object::value_type& member : v->get<picojson::object>()) {
        const std::string& name = member.first;
        const picojson::value& value = member.second;
        // The kind is tested before the capacity, so a surplus pair with a non-string value still
        // fails the read. Pairs stored before the failure stay in the array.
        if (!value.is<std::string>()) return false;
        // With N = 2 and three string pairs, the third is checked and dropped and the result is
        // still true. Slots past the last pair are not touched, so the caller has to supply them
        // zeroed.
        if (i >= N) continue;
        CopyJsonText(pairs[i].Key, sizeof pairs[i].Key, name);
        CopyJsonText(pairs[i].Value, sizeof pairs[i].Value, value.get<std::string>());
        ++i;
    }
    return true;
}

// Keeps the order of the file, unlike ReadPairs. N and W are deduced from the destination, so it
// must be a real two-dimensional array. Surplus texts are checked for their kind but not stored,
// and unused rows keep what they held.
template <std::size_t N, std::size_t W>
bool ReadTextArray(const picojson::value& root, const char* key, char (&texts)[N][W]) {
    const picojson::value* v = Member<picojson::array>(root, key);
    if (!v) return false;
    std::size_t i = 0;
    for (const auto& element : v->get<picojson::array>()) {
        if (!element.is<std::string>()) return false;
        if (i < N) CopyJsonText(texts[i++], W, element.get<std::string>());
    }
    return true;
}

// How one key of a model file is kept.
struct ModelKey {
    const char* object;  // null for a key at the top level
    const char* key;
    // Gets the owner already resolved by ReadMachineInformation, stores the value in m and returns
    // false when the key is missing or of the wrong kind. It must not store anything that outlives
    // the parsed tree by reference.
    std::function<bool(const picojson::value& owner, const char* key, QVMachineInformation& m)> read;
};

// Accepts only JSON true and false; a number such as 1 or the text "true" fails the read instead
// of being converted.
bool ReadFlag(const picojson::value& owner, const char* key, bool& field) {
    const picojson::value* v = Member<bool>(owner, key);
    if (v) field = v->get<bool>();
    return v != nullptr;
}

// The type of the destination member picks the conversion, so changing a member's type in the
// record also changes how its number is read, with no edit to the key table.
template <class Field>
bool ReadNumber(const picojson::value& owner, const char* key, Field& field) {
    const picojson::value* v = Member<double>(owner, key);
    if (!v) return false;
    const double d = v->get<double>();
    // The branches are chosen at compile time, so JsonToInt is instantiated only for the remaining
    // field types and not for float or double.
    if constexpr (std::is_same_v<Field, float>) field = JsonToFloat(d);
    else if constexpr (std::is_same_v<Field, double>) field = d;
    else field = JsonToInt<Field>(d);
    return true;
}

// The field may be a dotted path such as Machine.Ver, since it is pasted after "m.", and sizeof
// takes the width of that very member. The lambda's parameter is called k because the name key
// would be replaced by the macro argument.
#define TEXT(obj, key, field)                                                            \
    ModelKey {                                                                           \
        obj, key, [](const picojson::value& o, const char* k, QVMachineInformation& m) { \
            return ReadText(o, k, m.field, sizeof m.field);                              \
        }                                                                                \
    }
// Both names serve as the JSON spelling and as the C++ member, so they must match letter for
// letter. Spellings such as ConditonName or DvideTomboInfo are thus part of the file format:
// renaming the member alone would make the reader demand a different key. The object name is
// always quoted, so a top-level flag cannot be written with this macro.
#define FLAG(obj, key)                                                                                                 \
    ModelKey {                                                                                                         \
#obj, #key,                                                                                                    \
            [](const picojson::value& o, const char* k, QVMachineInformation& m) { return ReadFlag(o, k, m.obj.key); } \
    }
// Unlike FLAG, the JSON names and the member are given separately, so the record may keep the
// number elsewhere: CutArea.SheetWidth goes to m.SheetWidth. ReadNumber deduces the conversion
// from that member.
#define NUMBER(obj, key, field)                                                                                        \
    ModelKey {                                                                                                         \
        obj, key,                                                                                                      \
            [](const picojson::value& o, const char* k, QVMachineInformation& m) { return ReadNumber(o, k, m.field); } \
    }

// An array of objects of which only the member first in byte order of the keys
// counts. Every element must pass `valid`; the first `capacity` are handed to
// `store` with their index.
template <class Valid, class Store>
bool ReadFirstMembers(const picojson::value& root, const char* key, std::size_t capacity, Valid valid, Store store) {
    // For the element {"b":1,"a":2} the name handed on is "a" with the value 2, because the object
    // is a map sorted by key; "b" is ignored without any check.
    const picojson::value* v = Member<picojson::array>(root, key);
    if (!v) return false;
    std::size_t i = 0;
    for (const auto& element : v->get<picojson::array>()) {
        // An empty object has to be refused here, since the next line dereferences begin().
        if (!element.is<picojson::object>() || element.get<picojson::object>().empty()) return false;
        const auto& [name, value] = *element.get<picojson::object>().begin();
        // Runs for elements beyond the capacity too, so one malformed surplus element fails the
        // whole key. Elements stored before it stay in the record.
        if (!valid(value)) return false;
        if (i < capacity) store(i++, name, value);
    }
    return true;
}

// Expects an array of objects such as {"<tag>": ["option", "option"]}. The first lambda proves the
// shape that the second one relies on when it calls get without testing.
bool ReadCommandList(const picojson::value& root, const char* key, QVMachineInformation& m) {
    return ReadFirstMembers(
        root, key, kCommandListCount,
        [](const picojson::value& options) {
            // An empty option array passes; the entry then has a tag and leaves its option slots
            // as they were.
            if (!options.is<picojson::array>()) return false;
            for (const auto& o : options.get<picojson::array>())
                if (!o.is<std::string>()) return false;
            return true;
        },
        [&m](std::size_t i, const std::string& tag, const picojson::value& options) {
            CopyJsonText(m.CommandList[i].Tag, tag);
            std::size_t j = 0;
            // Options beyond kCommandOptionCount are dropped without an error, just as surplus
            // commands are.
            for (const auto& o : options.get<picojson::array>())
                if (j < kCommandOptionCount) CopyJsonText(m.CommandList[i].Options[j++], o.get<std::string>());
        });
}

// Expects an array of objects such as {"name": 3}, where the name is the tool and the value its
// number. The number is tested for its kind first, so the store step can convert it directly.
bool ReadToolList(const picojson::value& root, const char* key, QVMachineInformation& m) {
    return ReadFirstMembers(
        root, key, kToolListCount, [](const picojson::value& number) { return number.is<double>(); },
        [&m](std::size_t i, const std::string& name, const picojson::value& number) {
            CopyJsonText(m.ToolList[i].Name, name);
            m.ToolList[i].Number = JsonToInt<int16_t>(number.get<double>());
        });
}

// The table is built on the first call and shared afterwards. Its order is the order in which keys
// are checked, so it decides which missing key is reported first. A key added here becomes
// required in every model file that is read.
const std::vector<ModelKey>& ModelKeys() {
    static const std::vector<ModelKey> keys = {
        TEXT("Plugin", "Name", PluginName),
        TEXT("Machine", "Ver", Machine.Ver),
        TEXT("Machine", "Name", Machine.Name),
        TEXT("Machine", "Type", Machine.Type),
        TEXT("Machine", "Origin", Machine.Origin),
        NUMBER("MachineIcon", "Icon", Icon),
        NUMBER("CutArea", "SheetWidth", SheetWidth),
        NUMBER("CutArea", "SheetHeight", SheetHeight),

        FLAG(Attribute, PrintCut),
        FLAG(Attribute, AutoRemote),
        FLAG(Attribute, Milling),
        FLAG(Attribute, FlatBed),
        FLAG(Attribute, Laser),
        FLAG(Attribute, Coating),
        FLAG(Attribute, CameraOption),

        FLAG(SettingItem, Communication),
        FLAG(SettingItem, OutputSetup),
        FLAG(SettingItem, MachineSetup),
        FLAG(SettingItem, PlotDialog),
        FLAG(SettingItem, Warning),
        FLAG(SettingItem, OtherSettings),

        FLAG(CommunicationType, Serial),
        FLAG(CommunicationType, USB11),
        FLAG(CommunicationType, USB20),
        FLAG(CommunicationType, LAN),
        FLAG(Buffering, Serial),
        FLAG(Buffering, USB),
        FLAG(Buffering, LAN),

        FLAG(OutputCondition, ToolSpecification),
        FLAG(OutputCondition, ConditionNameSpecification),
        FLAG(OutputCondition, PlotterCondition),
        FLAG(OutputCondition, ConditonName),
        FLAG(OutputCondition, CustomCondition),
        FLAG(OutputCondition, DecimalSpeed),
        FLAG(OutputCondition, ArcTheataCorrect),
        NUMBER("OutputCondition", "Ver", OutputConditionVer),

        FLAG(OutputOption, CutDirection),
        FLAG(OutputOption, CutStartPosition),
        FLAG(OutputOption, SheetFeed),
        FLAG(OutputOption, AutoCut),
        FLAG(OutputOption, DetailCut),
        FLAG(OutputOption, HeadWithdrawal),
        FLAG(OutputOption, OriginRenewal),
        FLAG(OutputOption, UseOutside),
        FLAG(OutputOption, UseDefConditon),
        FLAG(OutputOption, Sort),
        FLAG(OutputOption, LongXDivisionCut),
        FLAG(OutputOption, RepeatCreasingTool),
        FLAG(OutputOption, CutRangeCheck),

        FLAG(TomboType, SquareTombo),
        FLAG(TomboType, OutTombo),
        FLAG(TomboType, InTombo),
        FLAG(TomboType, GravoTombo),
        FLAG(TomboType, GravoCameraTombo),
        FLAG(TomboType, TeachingTombo),
        FLAG(TomboType, FreeTombo),
        FLAG(TomboType, DesignatedLayerTombo),

        FLAG(CreateTomboInfo, IllustratorTombo),
        NUMBER("CreateTomboInfo", "BoundboxSizeMin", TomboLimits.BoundboxSizeMin),
        NUMBER("CreateTomboInfo", "SizeDefault", TomboLimits.SizeDefault),
        NUMBER("CreateTomboInfo", "SizeMin", TomboLimits.SizeMin),
        NUMBER("CreateTomboInfo", "SizeMax", TomboLimits.SizeMax),
        NUMBER("CreateTomboInfo", "LineWidthDefault", TomboLimits.LineWidthDefault),
        NUMBER("CreateTomboInfo", "LineWidthMin", TomboLimits.LineWidthMin),
        NUMBER("CreateTomboInfo", "LineWidthMax", TomboLimits.LineWidthMax),
        NUMBER("CreateTomboInfo", "RecommendSizeType", TomboLimits.RecommendSizeType),

        FLAG(CreateTomboOption, AddMark),
        FLAG(CreateTomboOption, AddRoundFill),
        FLAG(CreateTomboOption, AddRectangleLine),
        NUMBER("CreateTomboOption", "RoundFillType", RoundFillType),

        FLAG(TomboFunction, PatternTombo),
        FLAG(TomboFunction, DivideTombo),
        FLAG(TomboFunction, IntermediateTombo),
        FLAG(TomboFunction, FrameCutReverseTombo),
        FLAG(TomboFunction, MarkChipReverseTombo),
        FLAG(TomboDetectType, HazaiTombo),
        FLAG(TomboDetectType, MultiCopyTombo),

        FLAG(TomboDetectInfo, SizeAdjust),
        FLAG(TomboDetectInfo, DetectSizeCheck),
        FLAG(TomboDetectInfo, BasePtNoSizeAdjust),
        NUMBER("TomboDetectInfo", "MultiCopyTomboHMax", TomboDetectLimits.MultiCopyTomboHMax),
        NUMBER("TomboDetectInfo", "MultiCopyTomboVMax", TomboDetectLimits.MultiCopyTomboVMax),
        NUMBER("TomboDetectInfo", "HazaiCopyTomboMax", TomboDetectLimits.HazaiCopyTomboMax),
        NUMBER("TomboDetectInfo", "SearchPlaceType", TomboDetectLimits.SearchPlaceType),
        NUMBER("TomboDetectInfo", "FirstSearchType", TomboDetectLimits.FirstSearchType),
        NUMBER("TomboDetectInfo", "SecondSearchType", TomboDetectLimits.SecondSearchType),

        FLAG(DvideTomboInfo, SquareTombo),
        FLAG(DvideTomboInfo, InTombo),
        FLAG(DvideTomboInfo, OutTombo),
        NUMBER("DvideTomboInfo", "DivideTomboMax", DivideTomboMax),
        NUMBER("IntermediateTomboInfo", "IntermediateTomboMax", IntermediateTomboMax),

        FLAG(ReverseTomboInfo, SquareTombo),
        FLAG(ReverseTomboInfo, OutTombo),
        FLAG(ReverseTomboInfo, InTombo),
        FLAG(ReverseTomboInfo, MultiCopyTombo),
        FLAG(ReverseTomboInfo, DivideTombo),

        FLAG(Function, ReadSheetSize),
        FLAG(Function, CreateFrame),
        FLAG(Function, Tilling),
        FLAG(Function, Favorite),
        FLAG(Function, LineDivideCut),
        FLAG(Function, LumivexOutput),
        FLAG(Function, TrotecLaserOutput),
        FLAG(Function, IDCut),
        FLAG(Function, Trace),
        FLAG(Function, JobID),
        FLAG(Function, FluteDirection),
        FLAG(Function, Perforation),
        FLAG(Function, CutMode),

        FLAG(LumivexOutputOption, ClampPress),
        NUMBER("LumivexOutputOption", "WaitTimeMax", WaitTimeMax),
        FLAG(IDCutOption, DivideTombo),
        FLAG(IDCutOption, ReverseTombo),
        FLAG(JobIDOption, JobIDFileOutput),

        ModelKey{nullptr, "CommandList", ReadCommandList},
        ModelKey{nullptr, "ApproximationList",
                 [](const picojson::value& o, const char* k, QVMachineInformation& m) {
                     // The wrapping lambda is needed because ReadTextArray is a template that
                     // deduces the row count and width from the member, so it cannot be stored in
                     // the table directly.
                     return ReadTextArray(o, k, m.ApproximationList);
                 }},
        ModelKey{nullptr, "ToolList", ReadToolList},
        TEXT(nullptr, "DefaultCommType", DefaultCommType),
        TEXT("SerialDefault", "Baudrate", SerialDefault.Baudrate),
        TEXT("SerialDefault", "DataLength", SerialDefault.DataLength),
        TEXT("SerialDefault", "Parity", SerialDefault.Parity),
        TEXT("SerialDefault", "Handshake", SerialDefault.Handshake),
        TEXT(nullptr, "DefaultTomboType", DefaultTomboType),
        TEXT(nullptr, "DefaultTomboDetectType", DefaultTomboDetectType),

        NUMBER("OutputParameter", "ConditionType", OutputParameter.ConditionType),
        NUMBER("OutputParameter", "SpeedDefault", OutputParameter.SpeedDefault),
        NUMBER("OutputParameter", "SpeedMin", OutputParameter.SpeedMin),
        NUMBER("OutputParameter", "SpeedMax", OutputParameter.SpeedMax),
        NUMBER("OutputParameter", "PressDefault", OutputParameter.PressDefault),
        NUMBER("OutputParameter", "PressMin", OutputParameter.PressMin),
        NUMBER("OutputParameter", "PressMax", OutputParameter.PressMax),
        NUMBER("OutputParameter", "LaserSpeedDefault", OutputParameter.LaserSpeedDefault),
        NUMBER("OutputParameter", "LaserSpeedMin", OutputParameter.LaserSpeedMin),
        NUMBER("OutputParameter", "LaserSpeedMax", OutputParameter.LaserSpeedMax),
        NUMBER("OutputParameter", "LaserPowerDefault", OutputParameter.LaserPowerDefault),
        NUMBER("OutputParameter", "LaserPowerMin", OutputParameter.LaserPowerMin),
        NUMBER("OutputParameter", "LaserPowerMax", OutputParameter.LaserPowerMax),
        NUMBER("OutputParameter", "LaserFreqDefault", OutputParameter.LaserFreqDefault),
        NUMBER("OutputParameter", "LaserFreqMin", OutputParameter.LaserFreqMin),
        NUMBER("OutputParameter", "LaserFreqMax", OutputParameter.LaserFreqMax),
        NUMBER("FluteDirectionOption", "FluteLengthMin", FluteLengthMin),

        NUMBER("CoatingParameter", "WorkThicknessMin", CoatingParameter.WorkThicknessMin),
        NUMBER("CoatingParameter", "WorkThicknessMax", CoatingParameter.WorkThicknessMax),
        NUMBER("CoatingParameter", "WorkThicknessDefault", CoatingParameter.WorkThicknessDefault),
        NUMBER("CoatingParameter", "CoatingSpeedMin", CoatingParameter.CoatingSpeedMin),
        NUMBER("CoatingParameter", "CoatingSpeedMax", CoatingParameter.CoatingSpeedMax),
        NUMBER("CoatingParameter", "CoatingSpeedDefault", CoatingParameter.CoatingSpeedDefault),
        NUMBER("CoatingParameter", "CoatingWidthMin", CoatingParameter.CoatingWidthMin),
        NUMBER("CoatingParameter", "CoatingWidthMax", CoatingParameter.CoatingWidthMax),
        NUMBER("CoatingParameter", "CoatingWidthDefault", CoatingParameter.CoatingWidthDefault),
        NUMBER("CoatingParameter", "ZPositionMin", CoatingParameter.ZPositionMin),
        NUMBER("CoatingParameter", "ZPositionMax", CoatingParameter.ZPositionMax),
        NUMBER("CoatingParameter", "ZPositionDefault", CoatingParameter.ZPositionDefault),
        NUMBER("CoatingParameter", "CoatingFillOffsetMin", CoatingParameter.CoatingFillOffsetMin),
        NUMBER("CoatingParameter", "CoatingFillOffsetMax", CoatingParameter.CoatingFillOffsetMax),
        NUMBER("CoatingParameter", "CoatingFillOffsetDefault", CoatingParameter.CoatingFillOffsetDefault),
        NUMBER("CoatingParameter", "CoatingFrameOffsetMin", CoatingParameter.CoatingFrameOffsetMin),
        NUMBER("CoatingParameter", "CoatingFrameOffsetMax", CoatingParameter.CoatingFrameOffsetMax),
        NUMBER("CoatingParameter", "CoatingFrameOffsetDefault", CoatingParameter.CoatingFrameOffsetDefault),
        NUMBER("CoatingParameter", "MisalignmentCorrectMin", CoatingParameter.MisalignmentCorrectMin),
        NUMBER("CoatingParameter", "MisalignmentCorrectMax", CoatingParameter.MisalignmentCorrectMax),
        NUMBER("CoatingParameter", "MisalignmentCorrectDefault", CoatingParameter.MisalignmentCorrectDefault),
    };
    return keys;
}

#undef TEXT
#undef FLAG
#undef NUMBER

}  // namespace

// ---- Paths -----------------------------------------------------------------------

int GetInfoPath(const char* name, char* out, std::size_t capacity) {
    // The limit covers the folder prefix: "QVInfo/" takes 7 characters, which leaves 56 for the
    // name. The null test must come first because strlen would read through the pointer.
    if (!name || !*name || std::strlen("QVInfo/") + std::strlen(name) > 63) return kQVUnknownErr;
    char folder[kPathCapacity];
    // An error from the folder lookup is returned unchanged, and out has not been written at that
    // point.
    if (int err = GetPluginFolderPath(folder)) return err;
    const std::string relative = std::string("QVInfo/") + name;
    return JoinPathAndFileName(folder, relative.c_str(), out, capacity);
}

// Turns a model tag into the name of its model file, without a folder; GetInfoPath can add that.
// On an error out is left untouched.
int MachineInfoFileNameForTag(const char* modelTag, char* out, std::size_t capacity) {
    const std::string tag = modelTag ? modelTag : "";
    // The tag comes from the preferences: only "<k" id ">" with a plain id names a file.
    if (tag.size() < 4 || tag.compare(0, 2, "<k") != 0 || tag.back() != '>') return kQVUnknownErr;
    // Drops the two characters "<k" and the closing ">": "<kABC>" has 6 characters, so substr(2,
    // 3) gives "ABC". The minimum length of 4 tested above guarantees at least one character here.
    const std::string id = tag.substr(2, tag.size() - 3);
    // A separator in the id would let the result name a file in another folder once it is joined
    // to a path, so such ids are refused along with the two dot names.
    if (id.find_first_of("/\\") != std::string::npos || id == "." || id == "..") return kQVUnknownErr;
    const std::string name = id + "MachineInfo.json";
    // Counts the terminating zero: "ABC" gives "ABCMachineInfo.json" with 19 characters, so a
    // capacity of 20 is just enough. A name that does not fit is an error and is not shortened.
    if (name.size() + 1 > capacity) return kQVUnknownErr;
    std::memcpy(out, name.c_str(), name.size() + 1);
    return 0;
}

// Uses the tag currently held in Globals' Plotter. Without Globals the tag is empty and fails the
// length test, so the result is kQVUnknownErr.
int GetMachineInfoFileName(char* out, std::size_t capacity) {
    return MachineInfoFileNameForTag(g ? g->Plotter : "", out, capacity);
}

// ---- Readers ---------------------------------------------------------------------

int ReadVerInformation(const char* path, QVVerInformation* info) {
    if (!info) return kInfoInvalid;
    picojson::value root;
    if (int r = ParseInfoFile(path, root)) return r;
    // The chain stops at the first key that fails, leaving the earlier fields already overwritten.
    // The record is therefore only complete when kInfoReadOK is returned.
    bool ok = ReadText(root, "QVMajorVer", info->QVMajorVer, sizeof info->QVMajorVer) &&
              ReadText(root, "QVMinorVer", info->QVMinorVer, sizeof info->QVMinorVer) &&
              ReadText(root, "QVOnlineVer", info->QVOnlineVer, sizeof info->QVOnlineVer) &&
              ReadText(root, "DefaultMachine", info->DefaultMachine, sizeof info->DefaultMachine) &&
              ReadPairs(root, "LanguageList", info->LanguageList) &&
              ReadPairs(root, "LanguageIDList", info->LanguageIDList) &&
              ReadTextArray(root, "MacConvertLangList", info->MacConvertLangList) &&
              ReadTextArray(root, "MachineJPList", info->MachineJPList) &&
              ReadTextArray(root, "MachineNJPList", info->MachineNJPList);
    if (ok) {
        // ReadPairs needs members called Key and Value, while the record calls them Name and Ver,
        // so the pairs pass through this local array. It is zeroed because ReadPairs leaves unused
        // slots alone.
        struct Pair {
            char Key[64];
            char Value[10];
        } versions[kVerModelCount] = {};
        ok = ReadPairs(root, "MachineVersion", versions);
        // Copies the unused zeroed slots as well, so the first empty Name marks the end of the
        // list. The whole source arrays are copied, 64 and 10 bytes, so Name and Ver must be at
        // least that wide.
        for (int i = 0; ok && i < kVerModelCount; ++i) {
            std::memcpy(info->MachineVersion[i].Name, versions[i].Key, sizeof versions[i].Key);
            std::memcpy(info->MachineVersion[i].Ver, versions[i].Value, sizeof versions[i].Value);
        }
    }
    ok = ok && ReadPairs(root, "OutputConditionDef", info->OutputConditionDef);
    if (!ok) {
        // The message cannot say which key failed, since all the results were folded into one
        // flag. The path is not null here: a null one has already returned from ParseInfoFile.
        std::fprintf(stderr, "%s: a key is missing or of the wrong kind\n", path);
        return kInfoInvalid;
    }
    return kInfoReadOK;
}

// Walks the key table once and stops at the first key that fails. The keys read before it are
// already stored, so use the record only after kInfoReadOK. Nothing is cleared first: list slots
// the file does not fill keep their content, so pass a zeroed record.
int ReadMachineInformation(const char* path, QVMachineInformation* info) {
    if (!info) return kInfoInvalid;
    picojson::value root;
    if (int r = ParseInfoFile(path, root)) return r;
    // Valid JSON may also have an array or a plain value at the top; such a file has no keys to
    // look up.
    if (!root.is<picojson::object>()) return kInfoInvalid;
    for (const ModelKey& k : ModelKeys()) {
        // The owner is looked up afresh for each key, so the keys of one object need not stand
        // together in the table.
        const picojson::value* owner = &root;
        if (k.object) {
            owner = Member<picojson::object>(root, k.object);
            if (!owner) {
                std::fprintf(stderr, "%s: \"%s\" is missing or not an object\n", path, k.object);
                return kInfoInvalid;
            }
        }
        if (!k.read(*owner, k.key, *info)) {
            // Prints "CutArea.SheetWidth" for a key inside an object and just "DefaultCommType"
            // for a top-level one; the middle part is the dot or nothing.
            std::fprintf(stderr, "%s: \"%s%s%s\" is missing or of the wrong kind\n", path, k.object ? k.object : "",
                         k.object ? "." : "", k.key);
            return kInfoInvalid;
        }
    }
    return kInfoReadOK;
}

// Returns 0 only when the model's name is in Globals' version table with exactly the same version
// text; an unlisted model gives 1, as does a null record. SetGlobalVerInfo fills that table, so it
// has to run first. The comparison is by text: "1.0" and "1.00" differ.
int CheckMachineInfoVer(const QVMachineInformation* info) {
    if (!info || !g) return 1;
    // The list ends at the first empty name, and the first entry with the model's name settles the
    // result.
    for (int i = 0; i < kModelNameCount && g->MachineVersion[i].Name[0]; ++i) {
        if (std::strcmp(g->MachineVersion[i].Name, info->Machine.Name) == 0)
            return std::strcmp(g->MachineVersion[i].Ver, info->Machine.Ver) == 0 ? 0 : 1;
    }
    return 1;
}

// ---- Copies into Globals -----------------------------------------------------------

namespace {

bool IsJapaneseUI() { return IsGlobalValueJapanese(); }

// The width is deduced from the destination array, so passing a plain pointer does not compile
// instead of silently using the wrong size.
template <std::size_t N>
void CopyField(char (&field)[N], const char* text) {
    CopyTextField(field, N, text, "UTF-8");
}

}  // namespace

// Replaces the version texts, the selected model and the three tables in Globals. Call it with a
// record that ReadVerInformation has filled completely; a null record or missing Globals leaves
// everything as it is.
void SetGlobalVerInfo(const QVVerInformation* info) {
    if (!info || !g) return;
    CopyField(g->QVMajorVer, info->QVMajorVer);
    CopyField(g->QVMinorVer, info->QVMinorVer);
    CopyField(g->QVOnlineVer, info->QVOnlineVer);
    // The parts are joined as text, so major "2" and minor "05" give "2.05" with the zero kept.
    const std::string version = std::string(info->QVMajorVer) + "." + info->QVMinorVer;
    CopyField(g->VersionText, version.c_str());
    // Overwrites the current model with the default one, and GetMachineInfoFileName then names the
    // default's file. A model chosen by the user has to be put into Plotter after this call.
    CopyField(g->Plotter, info->DefaultMachine);
    CopyField(g->DefaultMachine, info->DefaultMachine);

    // The loop below stops at the first empty name, so without the clearing a shorter new list
    // would leave old entries behind it for CheckMachineInfoVer to find.
    std::memset(g->MachineVersion, 0, sizeof g->MachineVersion);
    for (int i = 0; i < kVerModelCount && i < kModelNameCount && info->MachineVersion[i].Name[0]; ++i) {
        CopyField(g->MachineVersion[i].Name, info->MachineVersion[i].Name);
        CopyField(g->MachineVersion[i].Ver, info->MachineVersion[i].Ver);
    }

    std::memset(g->ModelNameTable, 0, sizeof g->ModelNameTable);
    // The list is chosen by the interface language at this moment; a later change of language does
    // not alter the table until this function runs again.
    const auto& models = IsJapaneseUI() ? info->MachineJPList : info->MachineNJPList;
    for (int i = 0; i < kVerModelCount && i < kModelNameCount && models[i][0]; ++i)
        CopyField(g->ModelNameTable[i], models[i]);

    std::memset(g->ModelTypeTable, 0, sizeof g->ModelTypeTable);
    // Both bounds are tested because the record and Globals size their tables separately; entries
    // beyond the smaller one are left out.
    for (int i = 0; i < kVerPairCount && i < kModelTypeCount && info->OutputConditionDef[i].Key[0]; ++i) {
        CopyField(g->ModelTypeTable[i].TypeName, info->OutputConditionDef[i].Key);
        CopyField(g->ModelTypeTable[i].ConditionName, info->OutputConditionDef[i].Value);
    }
}

namespace {

// Copies an entry list slot by slot, stopping at the first entry that is empty
// in both the record and Globals; an empty text over a filled slot clears it.
template <std::size_t N>
void CopyListText(char (&slot)[N], const char* text) {
    CopyField(slot, text);
}

// Overwrites the previous model's commands in place. If Globals holds three entries and the new
// record one, slot 0 is replaced, slots 1 and 2 are cleared by empty texts, and the loop stops at
// slot 3, where both sides are empty.
void CopyCommandList(const QVMachineInformation& m) {
    for (int i = 0; i < kCommandListCount; ++i) {
        auto& slot = g->CommandList[i];
        const auto& entry = m.CommandList[i];
        if (!entry.Tag[0] && !slot.Tag[0]) break;
        // The oldest language is offered only with a Japanese user interface.
        if (std::strcmp(entry.Tag, "<ZRL-Ic>") == 0 && !IsJapaneseUI()) continue;
        // An entry skipped by the language test leaves its slot as it was, and the entries after
        // it keep their own index instead of moving up.
        CopyListText(slot.Tag, entry.Tag);
        for (int j = 0; j < kCommandOptionCount; ++j) {
            // The same rule applied to the options: a slot is cleared while Globals still has text
            // there, even after the record's options have ended.
            if (!entry.Options[j][0] && !slot.Options[j][0]) break;
            CopyListText(slot.Options[j], entry.Options[j]);
        }
    }
}

void CopyApproximationList(const QVMachineInformation& m) {
    for (int i = 0; i < kApproximationCount; ++i) {
        if (!m.ApproximationList[i][0] && !g->ApproximationList[i][0]) break;
        CopyListText(g->ApproximationList[i], m.ApproximationList[i]);
    }
}

// Works on the list inside g->Model, which SetGlobalMachineInfo reads again for the default tool
// name, so it has to run before that step.
void CopyToolList(const QVMachineInformation& m) {
    auto& tools = g->Model.ToolList;
    for (int i = 0; i < kToolListCount; ++i) {
        if (!m.ToolList[i].Name[0] && !tools[i].Name[0]) break;
        CopyListText(tools[i].Name, m.ToolList[i].Name);
        // The number follows the name even when the name is empty, so a cleared slot also takes
        // the record's number instead of keeping the old tool's.
        tools[i].Number = m.ToolList[i].Number;
    }
}

// The parameter is a float, so a double argument is narrowed before the multiplication; the size
// limits that need a small tolerance are computed without this helper.
float ToPoints(float mm) { return static_cast<float>(mm * kPointsPerMillimetre); }

}  // namespace

// Applies a complete model record to Globals, overwriting current values as well as limits, so
// user settings have to be applied afterwards. Texts that name a choice are turned into codes, and
// an unknown text keeps the previous code. The condition type and the tool list must be set before
// the per-type defaults that use them.
void SetGlobalMachineInfo(const QVMachineInformation* info) {
    if (!info || !g) return;
    const QVMachineInformation& m = *info;
    ModelCapabilities& cap = g->Model;

    CopyField(g->ProductName, m.PluginName);
    // A negative result means the type text is unknown, and the earlier condition type then stays
    // in force; 0 is a valid type, hence the test for >= 0.
    if (const int type = ConditionTypeFromKey(m.Machine.Type); type >= 0)
        cap.CurrentConditionType = static_cast<int16_t>(type);
    const std::string origin = m.Machine.Origin;
    // The codes are 0 for right bottom, 1 for left bottom and 2 for left top. Any other text
    // leaves the corner as the previous model set it.
    if (origin == "LeftBottom") cap.OriginCorner = 1;
    else if (origin == "RightBottom") cap.OriginCorner = 0;
    else if (origin == "LeftTop") cap.OriginCorner = 2;

    cap.IconID = JsonToInt<int32_t>(m.Icon);
    // The width is converted once and stored in both places, so the two agree right after a model
    // is applied; the height is treated the same way.
    cap.CutAreaWidth = g->CanNotReadSheetWidth = ToPoints(m.SheetWidth);
    cap.CutAreaHeight = g->CanNotReadSheetHeight = ToPoints(m.SheetHeight);
    cap.Attribute = m.Attribute;
    cap.SettingItem = m.SettingItem;

    CopyCommandList(m);
    CopyApproximationList(m);
    CopyToolList(m);
    // The per-type defaults of the current condition type (tool name in 32 bytes).
    const int type = cap.CurrentConditionType;
    // The type comes from Globals, not from the record, because an unknown type text keeps the
    // former value. That value may lie outside the per-type arrays, so it is tested before it is
    // used as an index.
    if (type >= 0 && type < kConditionTypeCount)
        CopyTextField(g->DefaultToolName[type], sizeof g->DefaultToolName[type], cap.ToolList[0].Name, "UTF-8");

    cap.CommunicationType = m.CommunicationType;
    cap.Buffering = m.Buffering;
    const std::string comm = m.DefaultCommType;
    // Both USB kinds share code 1, so PortType alone does not tell them apart. Any other text
    // keeps the port chosen before.
    if (comm == "Serial") g->PortType = 0;
    else if (comm == "USB11" || comm == "USB20") g->PortType = 1;
    else if (comm == "LAN") g->PortType = 2;
    CopyField(g->Baudrate, m.SerialDefault.Baudrate);
    CopyField(g->Datalength, m.SerialDefault.DataLength);
    CopyField(g->Parity, m.SerialDefault.Parity);
    CopyField(g->Handshake, m.SerialDefault.Handshake);

    cap.CutConditionFileVer = m.OutputConditionVer;
    cap.OutputCondition = m.OutputCondition;
    cap.OutputOption = m.OutputOption;
    cap.ConditionDialogType = m.OutputParameter.ConditionType;

    const auto& p = m.OutputParameter;
    // The default speed is kept twice: PlotSpeed holds the result of JsonToInt, PlotKTJSpeed takes
    // the record's number without that step. Both come from SpeedDefault, so a change here must
    // keep them in step.
    g->PlotSpeed = JsonToInt<int32_t>(p.SpeedDefault);
    g->PlotKTJSpeed = p.SpeedDefault;
    g->PlotPress = JsonToInt<int32_t>(p.PressDefault);
    // Only the entries of the current condition type are replaced; the defaults of the other types
    // keep what they had.
    if (type >= 0 && type < kConditionTypeCount) {
        g->DefaultToolSpeed[type] = g->PlotSpeed;
        g->DefaultKTJToolSpeed[type] = p.SpeedDefault;
        g->DefaultToolPress[type] = g->PlotPress;
    }
    cap.SpeedMin = p.SpeedMin;
    cap.SpeedMax = p.SpeedMax;
    cap.PressMin = p.PressMin;
    cap.PressMax = p.PressMax;
    g->LaserSpeed = p.LaserSpeedDefault;
    g->LaserPower = p.LaserPowerDefault;
    // The frequency and its limits go through JsonToInt, while laser speed and power are assigned
    // directly from the record.
    g->LaserFreq = JsonToInt<int32_t>(p.LaserFreqDefault);
    cap.LaserSpeedMin = p.LaserSpeedMin;
    cap.LaserSpeedMax = p.LaserSpeedMax;
    cap.LaserPowerMin = p.LaserPowerMin;
    cap.LaserPowerMax = p.LaserPowerMax;
    cap.LaserFreqMin = JsonToInt<int32_t>(p.LaserFreqMin);
    cap.LaserFreqMax = JsonToInt<int32_t>(p.LaserFreqMax);

    cap.TomboType = m.TomboType;
    // Combines seven of the eight kinds; DesignatedLayerTombo is not counted, so a model that
    // offers only that kind has AnyTombo false.
    cap.AnyTombo = m.TomboType.SquareTombo || m.TomboType.OutTombo || m.TomboType.InTombo || m.TomboType.GravoTombo ||
                   m.TomboType.GravoCameraTombo || m.TomboType.TeachingTombo || m.TomboType.FreeTombo;
    // The position in this array is the code stored below, from InTombo = 0 to FreeTombo = 5, so
    // reordering it changes the meaning of the stored values. TeachingTombo and
    // DesignatedLayerTombo have no entry; as the default text they leave the shape unchanged.
    static const char* const kTomboTypes[] = {"InTombo",    "OutTombo",         "SquareTombo",
                                              "GravoTombo", "GravoCameraTombo", "FreeTombo"};
    // The bound is the length of kTomboTypes written out, so the two must be changed together.
    for (int16_t i = 0; i < 6; ++i) {
        if (std::strcmp(m.DefaultTomboType, kTomboTypes[i]) == 0) {
            g->Tombo.TomboShape = i;
            g->Tombo.DefaultTomboType = i;
        }
    }

    const auto& t = m.TomboLimits;
    // The lower limit is moved down by 0.001 mm before the conversion: 5 mm becomes 4.999 mm in
    // points. This leaves room for the rounding of the conversion to float.
    g->Tombo.BoundboxSizeMin = static_cast<float>((t.BoundboxSizeMin - 0.001) * kPointsPerMillimetre);
    // Both sizes start from the same default, which replaces whatever was set for the previous
    // model.
    g->Tombo.TomboSize = g->Tombo.TomboSquareSize = ToPoints(t.SizeDefault);
    g->Tombo.SizeMin = ToPoints(t.SizeMin);
    // The counterpart of the lower limit: 20 mm becomes 20.001 mm before the conversion. SizeMin
    // and the line widths are converted without such a margin.
    g->Tombo.SizeMax = static_cast<float>((t.SizeMax + 0.001) * kPointsPerMillimetre);
    g->Tombo.TomboLineWidth = ToPoints(t.LineWidthDefault);
    g->Tombo.LineWidthMin = ToPoints(t.LineWidthMin);
    g->Tombo.LineWidthMax = ToPoints(t.LineWidthMax);
    g->Tombo.RecommendSizeType = t.RecommendSizeType;
    cap.CreateTomboInfo = m.CreateTomboInfo;

    cap.CreateTomboOption = m.CreateTomboOption;
    g->Tombo.TomboRoundFillType = JsonToInt<int32_t>(m.RoundFillType);
    cap.TomboFunction = m.TomboFunction;
    cap.TomboDetectType = m.TomboDetectType;
    // The code is 0 for MultiCopyTombo and 1 for HazaiTombo; another text keeps the current one.
    if (std::strcmp(m.DefaultTomboDetectType, "MultiCopyTombo") == 0) g->TomboRepeatType = 0;
    else if (std::strcmp(m.DefaultTomboDetectType, "HazaiTombo") == 0) g->TomboRepeatType = 1;

    const auto& d = m.TomboDetectLimits;
    cap.MultiCopyTomboHMax = d.MultiCopyTomboHMax;
    cap.MultiCopyTomboVMax = d.MultiCopyTomboVMax;
    cap.HazaiCopyTomboMax = d.HazaiCopyTomboMax;
    cap.SearchPlaceType = d.SearchPlaceType;
    g->TomboFirstSearchType = d.FirstSearchType;
    g->TomboSecondSearchType = d.SecondSearchType;
    // Derived from the second search type, where 0 stands for no second search, so it has to be
    // set again whenever that type is taken from another record.
    cap.SecondSearch = d.SecondSearchType != 0;
    cap.TomboDetectInfo = m.TomboDetectInfo;
    cap.DvideTomboInfo = m.DvideTomboInfo;
    // One bit for each kind: square 1, out 2, in 4. A model with SquareTombo and InTombo gives 1 |
    // 4 = 5, and 0 means none of the three.
    cap.DvideTomboKinds =
        static_cast<uint8_t>((m.DvideTomboInfo.SquareTombo ? 1 : 0) | (m.DvideTomboInfo.OutTombo ? 2 : 0) |
                             (m.DvideTomboInfo.InTombo ? 4 : 0));
    cap.ReverseTomboInfo = m.ReverseTomboInfo;
    // Uses the same bits as DvideTomboKinds, so the two masks can be compared. MultiCopyTombo and
    // DivideTombo have no bit and are found only in ReverseTomboInfo.
    cap.ReverseTomboKinds =
        static_cast<uint8_t>((m.ReverseTomboInfo.SquareTombo ? 1 : 0) | (m.ReverseTomboInfo.OutTombo ? 2 : 0) |
                             (m.ReverseTomboInfo.InTombo ? 4 : 0));
    g->Tombo.DivideTomboMax = m.DivideTomboMax;
    g->Tombo.IntermediateTomboMax = m.IntermediateTomboMax;

    cap.Function = m.Function;
    // ID-cut output is on wherever the model offers it; the ID-cut rule
    // (IsStateIDCut) still turns it off for the set-ups that exclude it.
    g->IDCutSwitch = m.Function.IDCut;
    cap.LumivexOutputOption = m.LumivexOutputOption;
    // The working switch starts at what the model offers and overwrites the earlier choice; the
    // capability itself is kept apart in cap.
    g->LXOutputClampPress = m.LumivexOutputOption.ClampPress;
    cap.LXWaitTimeMax = m.WaitTimeMax;
    cap.IDCutOption = m.IDCutOption;
    cap.JobIDOption = m.JobIDOption;
    // As with the clamp press, the current setting is reset to the model's flag, so a stored
    // choice must be applied after this.
    g->JobIDOption.JobIDFileOutput = m.JobIDOption.JobIDFileOutput;
    cap.FluteLengthMin = static_cast<float>(m.FluteLengthMin);

    // Set to a fixed value and not read from the record, so applying any model resets an earlier
    // rotation setting.
    g->MediaRotateType = 1;
}
