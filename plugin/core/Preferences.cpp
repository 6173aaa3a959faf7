// Typed access to the section "Trevani51" of the host's preference store and
// the start-up read of every setting.
#include "core/Preferences.h"

#include "core/ConditionTypes.h"
#include "core/HostSuites.h"
#include "core/SettingPredicates.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The suite pointer is null while the host's preference suite is not held. Getters then return
// without touching the field, and the Put functions and RemovePreference answer
// kSPSuiteNotFoundError, so a caller needs no check of its own.
bool HavePrefs() { return sAIPreference != nullptr; }

// A store whose file cannot be written still keeps the value for this run,
// and the host tells the user once: the setting took, the plug-in goes on.
int32_t Stored(SPErr err) { return err == kFileErr ? kNoErr : err; }

}  // namespace

// The field is both default and result: it is overwritten only when the host reports kNoErr, so a
// missing key leaves what the caller put there. The host writes through a pointer to its own
// AIBoolean, hence the local, which is converted back on success. The integer, float and rectangle
// getters follow the same pattern.
void GetBooleanPreference(const char* key, bool& field) {
    if (!HavePrefs()) return;
    AIBoolean value = field;
    if (sAIPreference->GetBooleanPreference(kPreferenceSection, key, &value) == kNoErr) field = value;
}

void GetIntegerPreference(const char* key, int32_t& field) {
    if (!HavePrefs()) return;
    int32_t value = field;
    if (sAIPreference->GetIntegerPreference(kPreferenceSection, key, &value) == kNoErr) field = value;
}

// The store has no 16-bit integer, so this reads 32 bits through the overload above and narrows. A
// stored 40000 is beyond 32767 and leaves the field alone instead of wrapping to a negative
// number. When the read fails, value still holds the field's own number and the assignment changes
// nothing.
void GetIntegerPreference(const char* key, int16_t& field) {
    int32_t value = field;
    GetIntegerPreference(key, value);
    if (value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max())
        field = static_cast<int16_t>(value);
}

void GetFloatPreference(const char* key, float& field) {
    if (!HavePrefs()) return;
    AIReal value = field;
    if (sAIPreference->GetRealPreference(kPreferenceSection, key, &value) == kNoErr) field = static_cast<float>(value);
}

// Copies a stored text into a fixed buffer of capacity bytes, terminator included. The field is
// first written after every host call has succeeded, so each early return keeps the caller's
// default.
void GetStringPreference(const char* key, char* field, std::size_t capacity) {
    if (!HavePrefs() || !field || capacity == 0) return;
    // The store hands numbers out as text too; a number under a text key is
    // not this setting's value.
    AIReal number = 0;
    // The two probe variables are never used as values; only whether the host could fill them
    // matters.
    AIBoolean flag = false;
    // These probes have to come before the text is asked for, because the text call would also
    // succeed for a number and the field would receive its digits.
    if (sAIPreference->GetRealPreference(kPreferenceSection, key, &number) == kNoErr ||
        sAIPreference->GetBooleanPreference(kPreferenceSection, key, &flag) == kNoErr)
        return;
    size_t length = 0;
    if (sAIPreference->GetStringPreferenceLength(kPreferenceSection, key, &length) != kNoErr) return;
    // One byte more than the reported length, zero-filled, leaves room for a terminator that the
    // length may not count.
    std::vector<char> buffer(length + 1, '\0');
    if (sAIPreference->GetStringPreference(kPreferenceSection, key, buffer.data(), buffer.size()) != kNoErr) return;
    size_t n = std::strlen(buffer.data());
    // A longer text is cut to fit: with a capacity of 64 and a stored text of 70 bytes, 63 bytes
    // are copied and field[63] becomes the terminator.
    if (n > capacity - 1) n = capacity - 1;
    std::memcpy(field, buffer.data(), n);
    field[n] = '\0';
}

void GetRectPreference(const char* key, PrefRect& field) {
    if (!HavePrefs()) return;
    AIRect value{field.left, field.top, field.right, field.bottom};
    if (sAIPreference->GetRectPreference(kPreferenceSection, key, &value) == kNoErr)
        field = PrefRect{value.left, value.top, value.right, value.bottom};
}

// Reads raw bytes into a scratch vector and copies them over only when the stored size equals
// length exactly. A failed read or a block of another size therefore cannot leave the caller's
// buffer half overwritten. It also means that changing the size of a field kept this way makes
// blocks stored earlier count as absent.
void GetBlockPreference(const char* key, void* buffer, std::size_t length) {
    if (!HavePrefs() || !buffer) return;
    std::vector<unsigned char> bytes(length);
    size_t stored = 0;
    if (sAIPreference->GetBlockPreference(kPreferenceSection, key, bytes.data(), length, &stored) != kNoErr) return;
    // A block of another length is not this field's value.
    if (stored == length) std::memcpy(buffer, bytes.data(), length);
}

// A colour is stored as a block of three 16-bit channels, 6 bytes, in the order red, green, blue.
// The array starts with the field's own channels, so the unconditional assignment at the end gives
// back the same colour when the block is missing or has another length. PutColorPreference must
// keep the same order and size.
void GetColorPreference(const char* key, PrefColor& field) {
    uint16_t channels[3] = {field.red, field.green, field.blue};
    GetBlockPreference(key, channels, sizeof channels);
    field = PrefColor{channels[0], channels[1], channels[2]};
}

int32_t RemovePreference(const char* key) {
    if (!HavePrefs()) return kSPSuiteNotFoundError;
    return Stored(sAIPreference->RemovePreference(kPreferenceSection, key));
}

// The Put functions pass the host's result through Stored, so a caller sees kNoErr also when the
// value is held for this run but the file could not be written. Any other host error is returned
// unchanged.
int32_t PutBooleanPreference(const char* key, bool value) {
    if (!HavePrefs()) return kSPSuiteNotFoundError;
    return Stored(sAIPreference->PutBooleanPreference(kPreferenceSection, key, value));
}

int32_t PutIntegerPreference(const char* key, int32_t value) {
    if (!HavePrefs()) return kSPSuiteNotFoundError;
    return Stored(sAIPreference->PutIntegerPreference(kPreferenceSection, key, value));
}

int32_t PutFloatPreference(const char* key, float value) {
    if (!HavePrefs()) return kSPSuiteNotFoundError;
    return Stored(sAIPreference->PutRealPreference(kPreferenceSection, key, static_cast<AIReal>(value)));
}

// A null text is stored as an empty one; it does not remove the key. RemovePreference is the call
// for that.
int32_t PutStringPreference(const char* key, const char* text) {
    if (!HavePrefs()) return kSPSuiteNotFoundError;
    return Stored(sAIPreference->PutStringPreference(kPreferenceSection, key, text ? text : ""));
}

int32_t PutRectPreference(const char* key, const PrefRect& rect) {
    if (!HavePrefs()) return kSPSuiteNotFoundError;
    // The order left, top, right, bottom mirrors the one in GetRectPreference; the two have to
    // change together.
    AIRect value{rect.left, rect.top, rect.right, rect.bottom};
    return Stored(sAIPreference->PutRectPreference(kPreferenceSection, key, &value));
}

// Replaces the whole block under the key. The result of the removal is dropped and only that of
// the write is returned. The length given here is the one GetBlockPreference must later ask for,
// or the block is ignored.
int32_t PutBlockPreference(const char* key, const void* bytes, std::size_t length) {
    if (!HavePrefs()) return kSPSuiteNotFoundError;
    sAIPreference->RemovePreference(kPreferenceSection, key);  // a missing key is fine
    return Stored(sAIPreference->PutBlockPreference(kPreferenceSection, key, bytes, length));
}

int32_t PutColorPreference(const char* key, const PrefColor& color) {
    const uint16_t channels[3] = {color.red, color.green, color.blue};
    return PutBlockPreference(key, channels, sizeof channels);
}

// Builds the key of a per-type default from the model's name for the condition type and an ending
// chosen by kind: 5 tool, 6 speed, 7 press, 8 offset. If the table pairs the type with the name
// "Cut", kind 6 picks kEndings[1] and gives "CutDefaultSpeed". On false, out is an empty string,
// unless it was null or had no capacity.
bool GetPerTypePreferenceKey(int16_t conditionType, int kind, char* out, std::size_t capacity) {
    static const char* const kEndings[] = {"DefaultTool", "DefaultSpeed", "DefaultPress", "DefaultOffset"};
    if (!out || capacity == 0) return false;
    out[0] = '\0';
    // The range checks must precede the table accesses below: kind - 5 indexes the four endings
    // and conditionType indexes kConditionTypeKeys.
    if (!g || kind < 5 || kind > 8 || conditionType < 0 || conditionType >= kConditionTypeKeyCount) return false;
    const char* typeKey = kConditionTypeKeys[conditionType];
    // The first entry with an empty TypeName ends the table. The first entry that matches decides:
    // if its ConditionName is empty, the model has no key for this type and the search does not go
    // on.
    for (const auto& pair : g->ModelTypeTable) {
        if (pair.TypeName[0] == '\0') break;
        if (std::strcmp(pair.TypeName, typeKey) != 0) continue;
        if (pair.ConditionName[0] == '\0') return false;
        int n = std::snprintf(out, capacity, "%s%s", pair.ConditionName, kEndings[kind - 5]);
        // snprintf returns the length the full key needs, so a result equal to capacity already
        // means a cut key. "CutDefaultSpeed" has 15 characters and needs a capacity of 16. A cut
        // key could name a different setting, so it is cleared and refused.
        if (n < 0 || static_cast<size_t>(n) >= capacity) {
            out[0] = '\0';
            return false;
        }
        return true;
    }
    return false;
}

namespace {

// One name for all field types, so that GetPreference can list key and field and the compiler
// picks the getter. The parameters are non-const references, which bind only to the exact type: a
// field of a type without an overload here does not compile instead of being converted silently.
void Read(const char* key, bool& f) { GetBooleanPreference(key, f); }
void Read(const char* key, int32_t& f) { GetIntegerPreference(key, f); }
void Read(const char* key, int16_t& f) { GetIntegerPreference(key, f); }
void Read(const char* key, float& f) { GetFloatPreference(key, f); }
void Read(const char* key, PrefRect& f) { GetRectPreference(key, f); }
void Read(const char* key, PrefColor& f) { GetColorPreference(key, f); }
// Takes the capacity from the array type, so a text field cannot be passed with a wrong size. A
// plain char pointer does not match this overload.
template <std::size_t N>
void Read(const char* key, char (&f)[N]) {
    GetStringPreference(key, f, N);
}

// Reads one key per list entry, the base key followed by its index: entry 2 of
// "LXOutputPathHistory" comes from "LXOutputPathHistory2". An entry whose key is missing keeps its
// content, and later entries do not move up.
void ReadHistory(const char* baseKey, char (&list)[kPathHistoryCount][kPathSize]) {
    for (int i = 0; i < kPathHistoryCount; ++i) {
        // '0' + i is an int, and the cast makes it a character that can be appended. This yields a
        // decimal digit only for indexes 0 to 9, which limits kPathHistoryCount to 10.
        std::string key = std::string(baseKey) + static_cast<char>('0' + i);
        GetStringPreference(key.c_str(), list[i], kPathSize);
    }
}

// Older versions stored the plain dialect names.
void ConvertLegacyCommand(char (&command)[64]) {
    // Only an exact match is replaced: "HP-GL" becomes "<HP-GL>", while a name already in brackets
    // matches no entry and stays, so running this again does no harm. The change is made in
    // memory; the stored text is not rewritten here.
    static const char* const kLegacy[][2] = {{"ZRL-Ic", "<ZRL-Ic>"}, {"ZRL-IIc", "<ZRL-IIc>"}, {"HP-GL", "<HP-GL>"}};
    for (const auto& pair : kLegacy) {
        if (std::strcmp(command, pair[0]) == 0) {
            std::snprintf(command, sizeof command, "%s", pair[1]);
            return;
        }
    }
}

// Unlike GetBooleanPreference, this tells the caller whether the key was there, which
// MigrateLegacyKey needs to know before it moves anything. It uses the suite pointer directly, so
// HavePrefs must have been checked first.
bool Found(const char* key, bool& field) {
    AIBoolean value = field;
    if (sAIPreference->GetBooleanPreference(kPreferenceSection, key, &value) != kNoErr) return false;
    field = value;
    return true;
}
bool Found(const char* key, float& field) {
    AIReal value = field;
    if (sAIPreference->GetRealPreference(kPreferenceSection, key, &value) != kNoErr) return false;
    field = static_cast<float>(value);
    return true;
}
// Found and Put exist for bool and float, the types MigrateLegacyKey can move. To move another
// built-in type, add both overloads above the template, since names called with built-in types are
// looked up only where the template is defined.
int32_t Put(const char* key, bool value) { return PutBooleanPreference(key, value); }
int32_t Put(const char* key, float value) { return PutFloatPreference(key, value); }

// A key of an older version is read over the field once and moved to the
// field's own key: stored there first, and removed only when that worked, so
// the value is neither lost nor read back over a newer one at the next start.
template <class Field>
void MigrateLegacyKey(const char* legacyKey, const char* key, Field& field) {
    if (!HavePrefs()) return;
    Field value = field;
    if (!Found(legacyKey, value)) return;
    field = value;
    // Through Stored, kNoErr here includes a store that holds the value but could not write its
    // file; the old key is removed in that case too.
    if (Put(key, field) == kNoErr) RemovePreference(legacyKey);
}

// Fills the defaults of the current condition type only; the array entries of other types keep
// what they had. The check on type protects the Default arrays indexed below, while
// GetPerTypePreferenceKey checks against the size of its own key table. A false from it skips just
// that one setting.
void ReadPerTypeDefaults(Globals& b) {
    int16_t type = b.Model.CurrentConditionType;
    if (type < 0 || type >= kConditionTypeCount) return;
    char key[96];
    if (GetPerTypePreferenceKey(type, 5, key, sizeof key)) Read(key, b.DefaultToolName[type]);
    if (GetPerTypePreferenceKey(type, 6, key, sizeof key)) {
        // Both speed arrays share one key. The model decides which of them receives the stored
        // value, and the other is left as it is.
        if (IsModelDecimalSpeed()) Read(key, b.DefaultKTJToolSpeed[type]);
        else Read(key, b.DefaultToolSpeed[type]);
    }
    if (GetPerTypePreferenceKey(type, 7, key, sizeof key)) Read(key, b.DefaultToolPress[type]);
    if (GetPerTypePreferenceKey(type, 8, key, sizeof key)) Read(key, b.DefaultToolOffset[type]);
}

}  // namespace

// Reads each setting over what Globals already holds, so the defaults must be in place before the
// call: a key that is missing or unreadable leaves its default standing. The model data must be
// set as well, because the legacy keys and the per-type defaults depend on it. This is not purely
// a read, as MigrateLegacyKey may write and remove keys.
void GetPreference() {
    if (!g) return;
    Globals& b = *g;
    TomboParams& t = b.Tombo;

    Read("Plotter", b.Plotter);
    Read("Command", b.Command);
    // Must follow the read of "Command", which could otherwise put an unbracketed name back into
    // the field.
    ConvertLegacyCommand(b.Command);
    Read("StepSize", b.StepSize);
    Read("Approximation", b.Approximation);
    Read("Port", b.Port);
    Read("USBPort", b.USBPort);
    Read("LANPort", b.LANPort);
    Read("IPAddress", b.IPAddress);
    Read("PrinterPort", b.PrinterPort);
    Read("GravoTomboSearchMode", b.GravoTomboSearchMode);
    Read("CameraOffsetWidth", b.CameraOffsetWidth);
    Read("CameraOffsetHeight", b.CameraOffsetHeight);
    Read("DKTOriginAdjustHeight", b.DKTOriginAdjustHeight);
    Read("DKTOriginAdjustWidth", b.DKTOriginAdjustWidth);
    Read("KTWZOriginType", b.KTWZOriginType);
    Read("BasePTNoSizeAdjust", b.BasePTNoSizeAdjust);
    Read("CutModeFlag", b.CutModeFlag);
    Read("CutModeKTWA", b.CutModeKTWA);
    Read("CutModeKTWB", b.CutModeKTWB);
    Read("CutModeKTWC", b.CutModeKTWC);
    Read("CutModeKTWD", b.CutModeKTWD);
    Read("Baudrate", b.Baudrate);
    Read("Datalength", b.Datalength);
    Read("Parity", b.Parity);
    Read("Handshake", b.Handshake);
    Read("PortType", b.PortType);
    Read("InitSheetWidth", b.InitSheetWidth);
    Read("InitSheetHeight", b.InitSheetHeight);
    Read("IPAddressCheck", b.IPAddressCheck);
    Read("DispLayerOnly", b.DispLayerOnly);
    Read("OpenPath", b.OpenPath);
    Read("LineWidth", b.LineWidth);
    Read("OtherCheck", b.OtherCheck);
    Read("TomboRecog", b.TomboRecog);
    Read("CutConditionCheck", b.CutConditionCheck);
    Read("SheetRead", b.SheetRead);
    Read("InitDispType", b.InitDispType);
    Read("OnlineInfoCheck", b.OnlineInfoCheck);
    Read("FavoriteAutoApply", b.FavoriteAutoApply);
    Read("FavoriteApplyType", b.FavoriteApplyType);
    Read("FavoriteNonRegist", b.FavoriteNonRegist);
    Read("Setup", b.Setup);
    Read("MoveToCutLayerCaution", b.MoveToCutLayerCaution);
    Read("OriginAdjustWidth", b.OriginAdjustWidth);
    Read("OriginAdjustHeight", b.OriginAdjustHeight);
    Read("FreeTomboReverseCaution", b.FreeTomboReverseCaution);
    Read("PlotDlgInitCaution", b.PlotDlgInitCaution);
    Read("RoundRegisterMarkCaution", b.RoundRegisterMarkCaution);
    Read("ShowPresetSelectDlg", b.ShowPresetSelectDlg);
    Read("ReplotSaveApply", b.ReplotSaveApply);
    Read("ReplotTempSave", b.ReplotTempSave);
    Read("HeadMove", b.HeadMove);
    Read("SheetFeed", b.SheetFeed);
    Read("SortFlg", b.SortFlg);
    Read("SortType", b.SortType);
    Read("ChangeCutStart", b.ChangeCutStart);
    Read("Frame", b.Frame);
    Read("CenterMark", b.CenterMark);
    Read("CornerMark", b.CornerMark);
    Read("Mirror", b.Mirror);
    Read("OriginLock", b.OriginLock);
    Read("OriginLockIDCut", b.OriginLockIDCut);
    Read("CanNotReadSheetWidth", b.CanNotReadSheetWidth);
    Read("CanNotReadSheetHeight", b.CanNotReadSheetHeight);
    Read("Separation", b.Separation);
    Read("TomboIDAuthenticateMode", b.TomboIDAuthenticateMode);
    Read("TomboRepeatType", b.TomboRepeatType);
    Read("TomboReverseMode", b.TomboReverseMode);
    Read("TomboReverseType", b.TomboReverseType);
    Read("TomboSizeAdjust", b.TomboSizeAdjust);
    Read("AutoCut", b.AutoCut);
    Read("Unit", b.Unit);
    Read("FrameMarginWidth", b.FrameMarginWidth);
    Read("FrameMarginHeight", b.FrameMarginHeight);
    Read("MarkSize", b.MarkSize);
    Read("HorizontalSpace", b.HorizontalSpace);
    Read("VerticalSpace", b.VerticalSpace);
    Read("DialogBounds", b.DialogBounds);
    Read("TilShowSize", b.TilShowSize);
    Read("TilOverlap", b.TilOverlap);
    Read("TilMarkSize", b.TilMarkSize);
    Read("TilMark", b.TilMark);
    Read("TilCutMargin", b.TilCutMargin);
    Read("TilBuildOrder", b.TilBuildOrder);
    Read("TomboWidthRepeat", b.TomboWidthRepeat);
    Read("TomboHeightRepeat", b.TomboHeightRepeat);
    Read("TomboHazaiRepeat", b.TomboHazaiRepeat);
    Read("TomboFirstSearchType", b.TomboFirstSearchType);
    Read("TomboSecondSearchType", b.TomboSecondSearchType);
    Read("TomboKTSearchType", b.TomboKTSearchType);
    Read("TomboDKTSearchType", b.TomboDKTSearchType);
    Read("TomboKTWSearchType", b.TomboKTWSearchType);
    Read("TomboTchSearchType", b.TomboTchSearchType);
    Read("TomboReverseCutRepeatMode", b.TomboReverseCutRepeatMode);
    Read("CutConditionType", b.CutConditionType);
    Read("CutConditionName", b.CutConditionName);
    Read("PlotTool", b.PlotTool);
    Read("PlotSpeed", b.PlotSpeed);
    // Both plot speeds are read whatever the model is, each from its own key, unlike the per-type
    // default speeds, which share one.
    Read("PlotKTJSpeed", b.PlotKTJSpeed);
    Read("PlotPress", b.PlotPress);
    Read("PlotOffset", b.PlotOffset);
    Read("LaserSpeed", b.LaserSpeed);
    Read("LaserPower", b.LaserPower);
    Read("LaserFreq", b.LaserFreq);
    Read("LaserDpi", b.LaserDpi);
    Read("PlotSpeedEnable", b.PlotSpeedEnable);
    Read("PlotPressEnable", b.PlotPressEnable);
    Read("PlotOffsetEnable", b.PlotOffsetEnable);
    Read("OptimizeStart", b.OptimizeStart);
    Read("OptimizeCutDirect", b.OptimizeCutDirect);
    Read("OffsetJointLength", b.OffsetJointLength);
    Read("ReverseInOutSide", b.ReverseInOutSide);
    Read("BeforeVacuumOn", b.BeforeVacuumOn);
    Read("AfterVacuumOff", b.AfterVacuumOff);
    Read("ReverseOffset", b.ReverseOffset);
    Read("MicroJoint", b.MicroJoint);
    Read("MicroJointNumber", b.MicroJointNumber);
    Read("MicroJointLength", b.MicroJointLength);
    Read("MicroJointHeight", b.MicroJointHeight);
    Read("MicroJointSuspend", b.MicroJointSuspend);
    Read("PreviewMisalignmentCorrect", b.PreviewMisalignmentCorrect);
    Read("LongXDivisionCut", b.LongXDivisionCut);
    Read("RepeatCreasingTool", b.RepeatCreasingTool);
    Read("TomboWidthMargin", b.TomboWidthMargin);
    Read("TomboHeightMargin", b.TomboHeightMargin);
    Read("MediaRotateType", b.MediaRotateType);
    Read("TeachingOffset", b.TeachingOffset);
    Read("CutRangeCheckFlag", b.CutRangeCheckFlag);
    Read("CutRangeCheckType", b.CutRangeCheckType);
    Read("AutoCutLineCut", b.AutoCutLineCut);
    Read("AutoCutPosition", b.AutoCutPosition);
    Read("HeadMoveOriginRenewal", b.HeadMoveOriginRenewal);
    Read("HeadMoveWidthType", b.HeadMoveWidthType);
    Read("HeadMoveHeightType", b.HeadMoveHeightType);
    Read("HeadMoveWidthAdder", b.HeadMoveWidthAdder);
    Read("HeadMoveHeightAdder", b.HeadMoveHeightAdder);
    Read("TrapSize", b.TrapSize);
    // Stored as an integer; an older boolean reads as 0 or 1.
    Read("TomboShape", t.TomboShape);
    Read("TomboMakeFrame", t.TomboMakeFrame);
    Read("TomboRoundFill", t.TomboRoundFill);
    Read("TomboAddMark", t.TomboAddMark);
    // Has to come after the read of "TomboAddMark", because a legacy value is meant to win over it
    // once. If the field was read as false and the legacy key holds true, the field becomes true,
    // true is stored under "TomboAddMark" and the legacy key goes. Only the key for the current
    // kind of model is looked at; the other one stays in the store.
    MigrateLegacyKey(IsModelSquareTombo() ? "TomboAddMarkSquare" : "TomboAddMarkInOut", "TomboAddMark", t.TomboAddMark);
    Read("TomboSize", t.TomboSize);
    Read("TomboSquareSize", t.TomboSquareSize);
    Read("TomboLineWidth", t.TomboLineWidth);
    // The same move for the line width, again after the field's own key. On other models the
    // legacy key is neither read nor removed.
    if (IsModelFatLineTombo()) MigrateLegacyKey("TomboFatLineWidth", "TomboLineWidth", t.TomboLineWidth);
    Read("TomboPatternInfo", t.TomboPatternInfo);
    // An array kept as raw bytes: it is taken only if the stored block has exactly the size of the
    // array, else all of it keeps its defaults.
    GetBlockPreference("TomboPastPatternID", t.TomboPastPatternID, sizeof t.TomboPastPatternID);
    Read("TomboSeparation", t.TomboSeparation);
    Read("TomboSepDirection", t.TomboSepDirection);
    Read("TomboSeparationCount", t.TomboSeparationCount);
    Read("TomboMidRevise", t.TomboMidRevise);
    Read("TomboMidSepDirection", t.TomboMidSepDirection);
    Read("TomboMidSeparationCount", t.TomboMidSeparationCount);
    Read("TomboRoundFillType", t.TomboRoundFillType);
    Read("WeedWidthOffset", b.WeedWidthOffset);
    Read("WeedHeightOffset", b.WeedHeightOffset);
    Read("WeedType", b.WeedType);
    Read("WeedHorizontalDivide", b.WeedHorizontalDivide);
    Read("WeedVerticalDivide", b.WeedVerticalDivide);
    Read("WeedWidthDistance", b.WeedWidthDistance);
    Read("WeedHeightDistance", b.WeedHeightDistance);
    Read("WeedDirection", b.WeedDirection);
    Read("ShadowFunction", b.ShadowFunction);
    Read("ShadowColor", b.ShadowColor);
    Read("ShadowWidthOffset", b.ShadowWidthOffset);
    Read("ShadowHeightOffset", b.ShadowHeightOffset);
    Read("ShadowScale", b.ShadowScale);
    Read("ShadowEdgeOffset", b.ShadowEdgeOffset);
    Read("ShadowEdgeMiterLimit", b.ShadowEdgeMiterLimit);
    Read("ShadowEdgeJoin", b.ShadowEdgeJoin);
    // Relies on the current condition type and the model type table in Globals; none of the reads
    // above sets them, so its place in this list is free.
    ReadPerTypeDefaults(b);
    Read("PVCutDirection", b.PVCutDirection);
    Read("PVCCWColor", b.PVCCWColor);
    Read("PVCWColor", b.PVCWColor);
    Read("PVArrow", b.PVArrow);
    Read("PVArrowColor", b.PVArrowColor);
    Read("PVStartPosition", b.PVStartPosition);
    Read("PVStartPositionColor", b.PVStartPositionColor);
    Read("PVEndPosition", b.PVEndPosition);
    Read("PVEndPositionColor", b.PVEndPositionColor);
    Read("PVToolUp", b.PVToolUp);
    Read("PVToolUpColor", b.PVToolUpColor);
    Read("PVCutOrder", b.PVCutOrder);
    Read("PVCutOrderColor", b.PVCutOrderColor);
    Read("PVToolPosition", b.PVToolPosition);
    Read("PVToolPositionColor", b.PVToolPositionColor);
    Read("PVOriginal", b.PVOriginal);
    Read("PVOriginalColor", b.PVOriginalColor);
    Read("PVFluteDirection", b.PVFluteDirection);
    Read("PVFluteDirectionColor", b.PVFluteDirectionColor);
    Read("PVVCut", b.PVVCut);
    Read("PVVCutColor", b.PVVCutColor);
    Read("PVRate", b.PVRate);
    Read("LXOutputPath", b.LXOutputPath);
    ReadHistory("LXOutputPathHistory", b.LXOutputPathHistory);
    Read("LXOutputSheetWidth", b.LXOutputSheetWidth);
    Read("LXOutputSheetHeight", b.LXOutputSheetHeight);
    Read("LXOutputWidthMargin", b.LXOutputWidthMargin);
    Read("LXOutputHeightMargin", b.LXOutputHeightMargin);
    Read("LXOutputSheetFeed", b.LXOutputSheetFeed);
    Read("LXOutputAutoCut", b.LXOutputAutoCut);
    Read("LXOutputClampPress", b.LXOutputClampPress);
    Read("LXOutputWaitTime", b.LXOutputWaitTime);
    Read("LXOutputUnit", b.LXOutputUnit);
    Read("LXOutputDialogBounds", b.LXOutputDialogBounds);
    Read("ClampPressPrint", b.ClampPressPrint);
    Read("ClampPressCutEnds", b.ClampPressCutEnds);
    Read("ClampPressCutInner", b.ClampPressCutInner);
    // The laser export keeps its own copy of the same path keys.
    Read("LXOutputPath", b.TLOutputPath);
    // Where a key is missing, each of the two lists keeps its own default, so they are equal only
    // as far as the store has entries.
    ReadHistory("LXOutputPathHistory", b.TLOutputPathHistory);
    Read("TLUniDriveFolderPath", b.TLUniDriveFolderPath);
    ReadHistory("TLUniDriveFolderPathHistory", b.TLUniDriveFolderPathHistory);
    Read("TLPrintOutputMode", b.TLPrintOutputMode);
    Read("TLLaserOutputMode", b.TLLaserOutputMode);
    Read("TLOutputDialogBounds", b.TLOutputDialogBounds);
    Read("JoinPathErrRange", b.JoinPathErrRange);
    Read("ExtractFrameOffset", b.ExtractFrameOffset);
    Read("ExtractFrameMiterLimit", b.ExtractFrameMiterLimit);
    Read("ExtractFrameJoin", b.ExtractFrameJoin);
    Read("ExtractFrameInside", b.ExtractFrameInside);
    Read("TestPlotType", b.TestPlotType);
    Read("TestPlotOriginH", b.TestPlotOriginH);
    Read("TestPlotOriginV", b.TestPlotOriginV);
    Read("TestPlotWidth", b.TestPlotWidth);
    Read("TestPlotHeight", b.TestPlotHeight);
    Read("TestPlotSize", b.TestPlotSize);
    Read("TestPlotPitch", b.TestPlotPitch);
    Read("LongXDivisionCutDivLeng", b.LongXDivisionCutDivLeng);
    Read("LongXDivisionCutCrossCutLeng", b.LongXDivisionCutCrossCutLeng);
    Read("LongXDivisionCutOriginRenewal", b.LongXDivisionCutOriginRenewal);
    Read("LongXDivisionCutWidthAdder", b.LongXDivisionCutWidthAdder);
    Read("EdgeDetFlag", b.EdgeDetFlag);
    Read("EdgeDetCornerType", b.EdgeDetCornerType);
    Read("EdgeDetCornerPos", b.EdgeDetCornerPos);
    Read("EdgeDetProcType", b.EdgeDetProcType);
    Read("MakeCdnUnit", b.MakeCdnUnit);
    Read("MakeCdnTool", b.MakeCdnTool);
    Read("MakeCdnFinishing", b.MakeCdnFinishing);
    Read("MakeCdnCutDirection", b.MakeCdnCutDirection);
    Read("MakeCdnCutCount", b.MakeCdnCutCount);
    Read("MakeCdnFinishingOffset", b.MakeCdnFinishingOffset);
    Read("MakeCdnWorkThickness", b.MakeCdnWorkThickness);
    Read("MakeCdnSpeed", b.MakeCdnSpeed);
    Read("MakeCdnRpm", b.MakeCdnRpm);
    Read("MakeCdnZSpeed", b.MakeCdnZSpeed);
    Read("MakeCdnMilling", b.MakeCdnMilling);
    Read("MakeCdnSpeedEnable", b.MakeCdnSpeedEnable);
    Read("MakeCdnRpmEnable", b.MakeCdnRpmEnable);
    Read("MakeCdnZSpeedEnable", b.MakeCdnZSpeedEnable);
    Read("FluteDirectionSetting", b.FluteDirectionSetting);
    Read("FluteDirectionType", b.FluteDirectionType);
    // The one field here that lives in the Preset part of Globals; a stored name longer than the
    // field is cut like any other text.
    Read("LastSelectedPresetName", b.Preset.lastSelectedPresetName);
}
