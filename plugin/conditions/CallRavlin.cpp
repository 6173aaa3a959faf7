// The Preset command: it rebuilds the hand-over folder, writes the hand-over
// file and starts the preset application without waiting for it. What the
// application writes back lies in the model's preset folder; the plug-in
// reads it when the application has ended (CheckRavlinEnded) and whenever a
// command needs a preset. Nothing here ever writes into a model's preset folder.
#include "conditions/CallRavlin.h"

#include "conditions/ConditionDocuments.h"
#include "conditions/CutConditionDB.h"
#include "conditions/DesignDataColors.h"
#include "conditions/HandOverJson.h"
#include "conditions/MediaFile.h"
#include "conditions/PresetFolders.h"
#include "conditions/PresetJson.h"
#include "conditions/PresetListJson.h"
#include "conditions/ModelInformation.h"
#include "toolkit/CautionDialogs.h"
#include "core/ErrorAlert.h"
#include "core/Exception.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/HostSuites.h"
#include "core/Utilities.h"
#include "core/SettingPredicates.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What the hand-over takes from the condition database: the user's condition file
// of the current type (made from the shipped default when missing), its condition
// names and the user's favourites.

int32_t PresetLoadConditionDocument() {
    // The type is read once and serves both the path and the load, so the file made here is the
    // same one that is read afterwards.
    const int16_t type = GetCutConditionType();
    char user[kPathSize] = {};
    if (int32_t err = GetConditionFilePath(type, kConditionUserFile, user, sizeof user)) return err;
    // The shipped default is copied only while the user has no file of this type; an existing user
    // file is never replaced here.
    if (!ExistFile(user)) {
        char shipped[kPathSize] = {};
        if (int32_t err = GetConditionFilePath(type, kConditionDefaultFile, shipped, sizeof shipped)) return err;
        // Without a shipped file the loader's own fall-backs decide.
        if (ExistFile(shipped))
            if (int32_t err = MyCopyFile(shipped, user)) return err;
    }
    // The names come from the database that this load fills, so it has to run before
    // PresetConditionNames, as MakeCutConditionSet does.
    return ReadMediaFile(type);
}

// Gives one entry for each index from 0 to the count, in index order, so a position in the list is
// also the condition's number. An empty database gives an empty list and still returns 0.
int32_t PresetConditionNames(std::vector<std::string>& names) {
    names.clear();
    const int16_t type = GetCutConditionType();
    const int32_t count = GetCutConditionCount(type);
    for (int32_t n = 0; n < count; ++n) {
        // Read with room for 130 characters; the hand-over keeps 129.
        char name[131] = {};
        // The buffer is new and zeroed in each pass, so a name that does not get written comes out
        // empty and not as the one before it.
        GetCutConditionName(type, n, name, sizeof name);
        names.emplace_back(name);
    }
    return 0;
}

// A missing file is not an error: the result is 0 with `exists` false. Only a path that cannot be
// made returns a code, and `exists` is false then too.
int32_t PresetFavoriteFileExists(bool& exists) {
    exists = false;
    char path[kPathSize] = {};
    if (int32_t err = GetConditionFilePath(GetCutConditionType(), kFavoriteFile, path, sizeof path)) return err;
    exists = path[0] != '\0' && ExistFile(path);
    return 0;
}

// The favourite tables as (fill title, stroke title or layer title, name) rows:
// colour by tool, colour by condition, layer by tool, layer by condition.
struct PresetFavoriteRow {
    // Colour rows use both titles, for fill and stroke. For layer rows EntryFavoriteList reads
    // only firstTitle.
    std::string firstTitle, secondTitle, name;
};

// ReadFavoriteFile leaves its tables in g->FavoriteLists, from where they are copied out. The
// lists are emptied before the read, so after an error the caller holds empty lists and not old
// rows.
int32_t PresetReadFavorites(std::vector<PresetFavoriteRow> (&lists)[4]) {
    for (auto& l : lists) l.clear();
    if (int32_t err = ReadFavoriteFile(kFavoriteDocument)) return err;
    // Two bounds meet here: the number of global tables and the four lists of the parameter. The
    // smaller one ends the loop, so neither array is overrun if the constant changes.
    for (int k = 0; k < kFavoriteListCount && k < 4; ++k) {
        const FavoriteList& list = g->FavoriteLists[k];
        // The count is not taken on trust: a negative one gives no rows and one above the capacity
        // stops at the capacity, so `entries` is never read past its end.
        const int64_t count = std::clamp<int64_t>(list.count, 0, kFavoriteSetCapacity);
        for (int64_t i = 0; i < count; ++i) {
            const FavoriteSet& e = list.entries[i];
            // The fields are fixed buffers; never read past them.
            auto text = [](const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); };
            lists[k].push_back({text(e.FirstTitle, sizeof e.FirstTitle), text(e.SecondTitle, sizeof e.SecondTitle),
                                text(e.Name, sizeof e.Name)});
        }
    }
    return 0;
}

// The application's run as the launch thread reports it: 0 none, 1 running,
// 2 ended (status in gRavlinStatus) and not yet handled on the host's thread.
std::atomic<int> gRavlinState{0};
// The launch callback stores this before it sets gRavlinState to 2. Whoever sees state 2 therefore
// also sees the status of that run.
std::atomic<int> gRavlinStatus{0};

// The capacity comes from the array type itself, so it cannot disagree with the field; a plain
// pointer would not compile.
template <std::size_t N>
void SetPath(char (&field)[N], const std::string& path) {
    CopyTextField(field, N, path.c_str(), "UTF-8");
}

// An error alert from a tag whose text takes one detail (%s or %d).
void DetailAlert(const char* tag, const char* expected, const std::string& detail, int number = 0) {
    // If the message cannot be converted to UTF-8, its unconverted text is used, so that an alert
    // still appears.
    std::string format;
    if (ConvertMacRomanToUtf8(Tag2Msg(tag), format) != 0) format = Tag2Msg(tag);
    // The message is used as a printf format, so its conversions must match the one argument
    // passed. If they do not, the tag with one conversion takes its place, for example
    // "<kRavlinExitErrMsg> %d".
    if (!FormatHasConversions(format.c_str(), expected)) format = std::string(tag) + (*expected == 's' ? " %s" : " %d");
    char text[2048];
    // A long detail, such as a list of many preset names, is cut at 2047 characters plus the
    // terminator.
    if (*expected == 's') std::snprintf(text, sizeof text, format.c_str(), detail.c_str());
    else std::snprintf(text, sizeof text, format.c_str(), number);
    // Without the host's user suite the text goes to stderr, so the message is not lost.
    if (sAIUser && sAIUser->ErrorAlert) sAIUser->ErrorAlert(text);
    else std::fprintf(stderr, "Trevani: %s\n", text);
}

// Shows the error of a failed step once, with what failed when we know it.
struct StepError {
    // Code 0 means that no failure has been noted yet; Fail relies on this to keep the first one.
    int32_t code = 0;
    std::string detail;
};
// Shared by the steps and CallRavlin: CallRavlin clears it before the first step, Fail or
// ShowRavlin fills it, and CallRavlin reads it to choose the alert and the code it returns.
StepError gStepError;

// Code 0 passes straight through, so any call can be wrapped in this. Another code leaves the step
// through QVException, and the surrounding QVGuard hands it back as a return value. The calling
// step then fails with the same code, often with an empty detail, because the inner step has
// already noted the real one.
void Fail(int32_t code, const std::string& detail) {
    if (code == 0) return;
    // The innermost step knows best what failed; the callers pass it on.
    if (gStepError.code == 0) {
        gStepError.code = code;
        gStepError.detail = detail;
    }
    QVException(code);
}

std::string Join(const std::string& folder, const char* name) { return folder + "/" + name; }

}  // namespace

bool IsSupportedMacOSPresetFunction() {
    char version[64] = {};
    bool ok = GetOSVersionString(version, sizeof version);
    // atoi stops at the first dot, so "12.7" gives 12 and is refused while "13.0" gives 13 and
    // passes. A version that cannot be read counts as not supported.
    if (ok) ok = std::atoi(version) > 12;
    if (!ok) {
        uint8_t showAgain = 1;
        Caution2(kPresetNotSupportMacOSCautionMsg, &showAgain, false);
    }
    return ok;
}

// Copies into the preset root folder without making it, so that folder must exist first;
// CallRavlin creates it before this step.
int32_t SetupColorList() {
    return QVGuard([] {
        std::string shipped, root;
        Fail(GetpPluginPresetFolderPath(shipped), "Preset");
        shipped += "/DefaultColorList.json";
        // Checked even when the user already has a colour list, so a missing shipped list stops
        // the command in either case, and the alert names its path.
        if (!ExistFile(shipped.c_str())) Fail(kQVUnknownErr, shipped);
        Fail(GetPresetFolderPath(kPresetRootFolder, root), "Preset");
        const std::string list = Join(root, "ColorList.json");
        SetPath(g->Preset.colorListPath, list);
        // The user's colour list belongs to the application once it exists.
        if (!ExistFile(list.c_str())) Fail(MyCopyFile(shipped.c_str(), list.c_str()), list);
    });
}

// The folder is made when missing and its contents are left alone. Its path is stored only once
// the folder is there, and CheckRavlinEnded later reads from this stored path.
int32_t SetupModelPresetFolder() {
    return QVGuard([] {
        std::string name, folder;
        Fail(PresetMachineConditionName(name), "the plotter model's condition name");
        Fail(GetPresetFolderPath(kPresetModelFolder, folder, name), name);
        Fail(MyMakeSureDirectoryPathExists(folder.c_str()), folder);
        SetPath(g->Preset.presetFolderPath, folder);
    });
}

// The file name follows from the current plotter and is kept for the copy, so the name in the
// hand-over folder differs from model to model. The path that goes over is that of the copy, not
// of the source.
int32_t CopyMachineInfoJson() {
    return QVGuard([] {
        char fileName[kTextSize] = {};
        Fail(GetMachineInfoFileName(fileName, sizeof fileName), g->Plotter);
        char source[kPathSize] = {};
        Fail(GetInfoPath(fileName, source, sizeof source), fileName);
        // Tested before the copy so that the alert names the missing source; a failed copy would
        // name the destination.
        if (!ExistFile(source)) Fail(kQVUnknownErr, source);
        std::string folder;
        Fail(GetPresetFolderPath(kPresetHandOverFolder, folder), "PresetSettingTemp");
        const std::string destination = Join(folder, fileName);
        SetPath(g->Preset.machineInfoPath, destination);
        Fail(MyCopyFile(source, destination.c_str()), destination);
    });
}

// Works on the conditions already in memory and loads nothing itself. Call it through
// MakeCutConditionSet when the condition file may have changed.
int32_t EntryCutConditionList() {
    return QVGuard([] {
        std::vector<std::string> names;
        Fail(PresetConditionNames(names), "the cut conditions");
        auto& list = g->Preset.cutConditionList;
        list.clear();
        for (const auto& n : names) {
            PresetCutConditionSet entry;
            std::string utf8;
            // The names are held in Mac Roman, the hand-over is UTF-8. A name that cannot be
            // converted goes over with its bytes unchanged, so the list keeps its length and
            // order.
            if (ConvertMacRomanToUtf8(n.c_str(), utf8) != 0) utf8 = n;
            CopyTextField(entry.name, sizeof entry.name, utf8.c_str(), "UTF-8");
            list.push_back(entry);
        }
    });
}

// The load must come first; the other way round the list would show the conditions of whatever was
// loaded before.
int32_t MakeCutConditionSet() {
    return QVGuard([] {
        Fail(PresetLoadConditionDocument(), "the cut conditions");
        Fail(EntryCutConditionList(), "the cut conditions");
    });
}

int32_t ConvertCutConditionXML2Json() {
    return QVGuard([] {
        std::string folder;
        Fail(GetPresetFolderPath(kPresetHandOverFolder, folder), "PresetSettingTemp");
        const std::string path = Join(folder, "CutCondition.json");
        SetPath(g->Preset.cutConditionPath, path);
        // OutputCutConditionJson is given only a path, so g->Preset.cutConditionList has to be
        // filled before it is called.
        Fail(MakeCutConditionSet(), "the cut conditions");
        Fail(OutputCutConditionJson(path.c_str()), path);
    });
}

// The forms are tried in the order CMYK, RGB, gray, none, and what is left is taken as a name.
// Only CMYK and RGB set a mode; the others leave 0, which EntryFavoriteList passes over when it
// chooses the mode of the whole list.
void SetFavoriteListColor(const char* text, PresetColorFormat* color, int32_t* colorMode) {
    *color = PresetColorFormat{};
    *colorMode = 0;
    // A null title is treated like an empty one.
    if (!text) text = "";
    short a = 0, b = 0, c = 0, d = 0;
    char rest = 0;
    // The closing %c catches anything after the last number. "C=10 M=20 Y=30 K=40" fills four
    // fields and matches; the same text followed by "x" fills five, does not match and ends up as
    // a name.
    if (sscanf_loc(text, "C=%hd M=%hd Y=%hd K=%hd%c", &a, &b, &c, &d, &rest) == 4) {
        color->colorC = a;
        color->colorM = b;
        color->colorY = c;
        color->colorK = d;
        // The title holds percentages, the conversion takes fractions: C=50 goes in as 0.5.
        const double cmyk[4] = {a / 100.0, b / 100.0, c / 100.0, d / 100.0};
        double rgb[3];
        ConvertCmykToRgb(cmyk, rgb);
        // The cast cuts the fraction off and does not round: a component of 0.5 gives 127.5 and is
        // stored as 127.
        color->colorR = static_cast<int16_t>(rgb[0] * 255);
        color->colorG = static_cast<int16_t>(rgb[1] * 255);
        color->colorB = static_cast<int16_t>(rgb[2] * 255);
        *colorMode = kPresetColorCMYK;
        return;
    }
    // The three numbers are stored as written, without conversion; the CMYK fields keep their
    // reset values.
    if (sscanf_loc(text, "R=%hd G=%hd B=%hd%c", &a, &b, &c, &rest) == 3) {
        color->colorR = a;
        color->colorG = b;
        color->colorB = c;
        *colorMode = kPresetColorRGB;
        return;
    }
    // Gray goes over as a named colour with RGB values beside it, and the mode stays 0. The
    // matched text is plain ASCII, so the name needs no conversion from Mac Roman.
    if (sscanf_loc(text, "Gray=%hd%c", &a, &rest) == 1) {
        double rgb[3];
        ConvertGrayToRgb(a / 100.0, rgb);
        color->colorR = static_cast<int16_t>(rgb[0] * 255);
        color->colorG = static_cast<int16_t>(rgb[1] * 255);
        color->colorB = static_cast<int16_t>(rgb[2] * 255);
        color->isCustomColor = true;
        CopyTextField(color->colorName, sizeof color->colorName, text, "UTF-8");
        return;
    }
    // Compared with the tag's text as Tag2Msg gives it now, and before any conversion, so both
    // sides must be in the same language and encoding.
    if (std::strcmp(text, Tag2Msg("<kNoneMsg>")) == 0) {
        color->noneColor = true;
        return;
    }
    // Everything else is a colour name, and so is a title that begins like a number form but does
    // not match it completely.
    color->isCustomColor = true;
    std::string utf8;
    if (ConvertMacRomanToUtf8(text, utf8) != 0) utf8 = text;
    CopyTextField(color->colorName, sizeof color->colorName, utf8.c_str(), "UTF-8");
}

int32_t EntryFavoriteList() {
    return QVGuard([] {
        std::vector<PresetFavoriteRow> rows[4];
        Fail(PresetReadFavorites(rows), "the favourites");
        PresetXmlFavoriteSet& f = g->Preset.favoriteSet;
        // Reset only after the read has succeeded, so a failed read leaves the earlier set in
        // place. The reset is needed because the entries below are appended.
        f = PresetXmlFavoriteSet{};
        auto utf8 = [](const std::string& text, char* field, std::size_t capacity) {
            std::string out;
            if (ConvertMacRomanToUtf8(text.c_str(), out) != 0) out = text;
            CopyTextField(field, capacity, out.c_str(), "UTF-8");
        };
        auto colors = [&](const std::vector<PresetFavoriteRow>& from, PresetFavoriteColor& to, int32_t kind) {
            // With a CMYK stroke in the first row, a named stroke over an RGB fill in the second
            // and only names in the third, the mode goes to CMYK, then to RGB, and stays there.
            to.colorMode = 0;
            for (const auto& row : from) {
                PresetFavoriteListColor e;
                int32_t fillMode = 0, strokeMode = 0;
                SetFavoriteListColor(row.firstTitle.c_str(), &e.fillColor, &fillMode);
                SetFavoriteListColor(row.secondTitle.c_str(), &e.strokeColor, &strokeMode);
                // The stroke's model decides, else the fill's; the last such entry wins.
                if (strokeMode != 0) to.colorMode = strokeMode;
                else if (fillMode != 0) to.colorMode = fillMode;
                e.kind = kind;
                // The name goes to the field that fits the kind and the other keeps its default.
                // The size passed is that of toolName in both cases, so conditionName must not be
                // smaller.
                utf8(row.name, kind == kFavoriteTool ? e.toolName : e.conditionName, sizeof e.toolName);
                to.list.push_back(e);
            }
        };
        // Layer rows carry no colour, so there is no mode to work out and the second title is not
        // used.
        auto layers = [&](const std::vector<PresetFavoriteRow>& from, PresetFavoriteLayer& to, int32_t kind) {
            for (const auto& row : from) {
                PresetFavoriteListLayer e;
                utf8(row.firstTitle, e.layerName, sizeof e.layerName);
                e.kind = kind;
                utf8(row.name, kind == kFavoriteTool ? e.toolName : e.conditionName, sizeof e.toolName);
                to.list.push_back(e);
            }
        };
        // The numbers are the fixed order of the favourite tables: colour by tool, colour by
        // condition, then the same two for layers. A changed table order has to be followed here.
        colors(rows[0], f.colorTool, kFavoriteTool);
        colors(rows[1], f.colorCondition, kFavoriteCondition);
        layers(rows[2], f.layerTool, kFavoriteTool);
        layers(rows[3], f.layerCondition, kFavoriteCondition);
    });
}

int32_t MakeFavoriteSet() { return EntryFavoriteList(); }

// An empty favoritePath means that no favourites are handed over, so it is cleared first. A model
// without favourites and a missing favourite file both end the step early with success.
int32_t ConvertFavoriteXML2Json() {
    return QVGuard([] {
        g->Preset.favoritePath[0] = '\0';
        bool exists = false;
        if (!IsModelFavorite()) return;
        Fail(PresetFavoriteFileExists(exists), "the favourites");
        if (!exists) return;
        std::string folder;
        Fail(GetPresetFolderPath(kPresetHandOverFolder, folder), "PresetSettingTemp");
        const std::string path = Join(folder, "Favorite.json");
        SetPath(g->Preset.favoritePath, path);
        Fail(MakeFavoriteSet(), "the favourites");
        Fail(OutputFavoriteJson(path.c_str()), path);
    });
}

// Path and colours are cleared before the document is looked at, so nothing of the previous
// document remains when the new one has no colours.
int32_t CreateDesignDataColorsJson() {
    return QVGuard([] {
        g->Preset.designDataColorsPath[0] = '\0';
        g->Preset.designDataColor = PresetDesignDataColor{};
        Fail(MakeDesignDataColorSet(), "the document's colours");
        // A document without colours is no error: no file is written and the path stays empty.
        if (g->Preset.designDataColor.list.empty()) return;
        // CMYK stands when the host offers no document suite. Any colour model the host reports
        // other than CMYK is handed over as RGB.
        int16_t model = kDocCMYKColor;
        if (sAIDocument) Fail(sAIDocument->GetDocumentColorModel(&model), "the document's colour model");
        g->Preset.designDataColor.colorMode = model == kDocCMYKColor ? kPresetColorCMYK : kPresetColorRGB;
        std::string folder;
        Fail(GetPresetFolderPath(kPresetHandOverFolder, folder), "PresetSettingTemp");
        const std::string path = Join(folder, "DesignDataColors.json");
        Fail(OutputDesignDataColorJson(path.c_str()), path);
        // Stored only after the file has been written, so a path that is set names a finished
        // file.
        SetPath(g->Preset.designDataColorsPath, path);
    });
}

// Has to be the last step of the hand-over folder, since the steps before it put their paths and
// lists into g->Preset, and only then is the record complete.
int32_t CreateRavlinInputJson() {
    return QVGuard([] {
        PresetParams& p = g->Preset;
        p.modelType = GetCutConditionType();
        CopyTextField(p.language, sizeof p.language, IsGlobalValueJapanese() ? "JP" : "EN", "UTF-8");
        CopyTextField(p.unit, sizeof p.unit, IsGlobalValueUnitInch() ? "inch" : "mm", "UTF-8");
        std::string folder;
        Fail(GetPresetFolderPath(kPresetHandOverFolder, folder), "PresetSettingTemp");
        const std::string path = Join(folder, "RavlinInput.json");
        Fail(OutputRavlinInputJson(path.c_str()), path);
        // ShowRavlin passes this path to the application, so it is set only when the file has been
        // written.
        SetPath(p.inputFilePath, path);
    });
}

int32_t SetupTempPresetFolder() {
    return QVGuard([] {
        std::string folder;
        Fail(GetPresetFolderPath(kPresetHandOverFolder, folder), "PresetSettingTemp");
        // Rebuilt from nothing, so no file of an earlier start is handed over.
        Fail(DeleteDirectory(folder.c_str()), folder);
        Fail(MyMakeSureDirectoryPathExists(folder.c_str()), folder);
        // The file it named went with the old folder. If a later step fails, the field is empty
        // and does not point to a file that is gone.
        g->Preset.inputFilePath[0] = '\0';
        // Each of these steps writes into the folder just made, so none may run before it is
        // rebuilt. The details are empty because the steps have noted their own.
        Fail(CopyMachineInfoJson(), "");
        Fail(ConvertCutConditionXML2Json(), "");
        Fail(ConvertFavoriteXML2Json(), "");
        Fail(CreateDesignDataColorsJson(), "");
        Fail(CreateRavlinInputJson(), "");
    });
}

// Expects SetupTempPresetFolder to have succeeded, because the only thing the application is told
// is the path of the input file.
int32_t ShowRavlin() {
    return QVGuard([] {
        std::string application;
        Fail(GetRavlinExecutablePath(application), "Ravlin.app");
        // The path goes over as one argument, never through a shell or a
        // quoted text, so blanks and quotes in it arrive as they are.
        const std::vector<std::string> arguments = {"-m", "rvl", "-f", g->Preset.inputFilePath};
        // Set before the start and not after it: an application that ends at once could otherwise
        // report 2 first and have it overwritten with 1, and its end would never be noticed.
        gRavlinState = 1;
        // The callback runs on the launch thread, so it touches nothing but the two atomics;
        // alerts and reading wait for CheckRavlinEnded on the host's thread. The status must be
        // stored before the state.
        const int32_t err = MyRunProsessAsync(application.c_str(), arguments, [](int status) {
            gRavlinStatus = status;
            gRavlinState = 2;
        });
        if (err != 0) {
            // No run exists after a failed start, so the state goes back to 0; otherwise
            // IsRavlinSessionRunning would stay true.
            gRavlinState = 0;
            gStepError.code = err;
            gStepError.detail = application;
            DetailAlert("<kRavlinStartErrMsg>", "s", application);
            // The cancel code keeps CallRavlin from showing a second alert; the real code waits in
            // gStepError.
            QVException(kQVUserCanceledErr);  // shown already
        }
    });
}

// Returns as soon as the application has been started; its results come in later through
// CheckRavlinEnded.
int32_t CallRavlin() {
    if (!g) return kQVUnknownErr;
    // The check has already shown its caution, so the command ends without an error.
    if (!IsSupportedMacOSPresetFunction()) return kQVNoErr;
    gStepError = StepError{};
    const int32_t err = QVGuard([] {
        std::string root;
        Fail(GetPresetFolderPath(kPresetRootFolder, root), "Preset");
        // Comes first because SetupColorList copies its file into this folder.
        Fail(MyMakeSureDirectoryPathExists(root.c_str()), root);
        Fail(SetupColorList(), "");
        Fail(SetupModelPresetFolder(), "");
        Fail(SetupTempPresetFolder(), "");
        Fail(ShowRavlin(), "");
    });
    // The alert has been shown by ShowRavlin, so only the real start error is returned.
    if (err == kQVUserCanceledErr) return gStepError.code;
    // A file or folder failure names what failed; other codes have their own texts.
    if ((err == kQVUnknownErr || err == kQVFileNotFoundErr) && !gStepError.detail.empty())
        DetailAlert("<kRavlinStartErrMsg>", "s", gStepError.detail);
    else if (err != 0) ErrorAlert(err, false);
    return err;
}

// An ended run that has not been handled yet has state 2 and counts as not running.
bool IsRavlinSessionRunning() { return gRavlinState.load() == 1; }

bool CheckRavlinEnded() {
    int ended = 2;
    // Changes 2 to 0 in one step, so each ended run is handled once. With state 0 or 1 nothing is
    // changed and the caller gets false.
    if (!g || !gRavlinState.compare_exchange_strong(ended, 0)) return false;
    const int status = gRavlinStatus.load();
    // A failed run may have left half-written files: keep what we have.
    if (status != 0) {
        // A failed run counts as handled too, hence true; the lists in g->Preset are not touched.
        DetailAlert("<kRavlinExitErrMsg>", "d", "", status);
        return true;
    }

    // The folder of the run that ended, whatever the model is now.
    const std::string folder = g->Preset.presetFolderPath;
    if (folder.empty()) return true;
    const std::string listPath = Join(folder, "PresetList.json");
    // A missing list is not an error; the one in memory simply stays.
    if (ExistFile(listPath.c_str())) {
        PresetPresetListSet list;
        if (LoadPresetListJson(listPath.c_str(), &list) != 0) {
            DetailAlert("<kRavlinOutputErrMsg>", "s", listPath);
        } else {
            // All or nothing: each preset is read on trial into a record that is then dropped, and
            // the new list is taken only if every one could be read. With one bad file among three
            // the old list stays and the alert names that one preset.
            std::string bad;
            for (const auto& entry : list.presetList) {
                PresetSet preset;
                const std::string path = Join(folder, (std::string(entry.presetId) + ".json").c_str());
                // The id serves as a file name, so its form is checked before the file is opened.
                if (!IsPresetIdText(entry.presetId) || LoadPresetJson(path.c_str(), &preset) != 0)
                    bad += (bad.empty() ? "" : ", ") + std::string(entry.presetName);
            }
            if (!bad.empty()) DetailAlert("<kRavlinOutputErrMsg>", "s", bad);
            else g->Preset.presetListSet = std::move(list);
        }
    }
    // Handled apart from the presets: an unreadable preset list does not keep a good layer list
    // from being taken over.
    const std::string layerPath = Join(folder, "LayerList.json");
    if (ExistFile(layerPath.c_str())) {
        PresetLayerListSet layers;
        // Read into a local record and moved over only on success, so a broken file cannot leave a
        // half-filled list in g->Preset.
        if (LoadLayerListJson(layerPath.c_str(), &layers) != 0) DetailAlert("<kRavlinOutputErrMsg>", "s", layerPath);
        else g->Preset.layerListSet = std::move(layers);
    }
    return true;
}
