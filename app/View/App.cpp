// Start-up: the command line read into the argument data, the hand-over file
// loaded and the language chosen from it. No window or engine exists yet here.
#include "View/App.h"

#include <filesystem>

#include "Common/LogOut.h"
#include "Common/Utility.h"
#include "Data/DataManager.h"
#include "JsonAccess/InputFileListJson.h"
#include "Translate/LocalizationManager.h"

namespace View {

namespace {
constexpr const char* CutConditionOption = "-c";
}

// Unknown arguments are passed over, and a repeated option overwrites the earlier value.
void App::ArgAnalysis(const std::vector<std::string>& arguments) {
    std::string line = "Command line:";
    for (const auto& argument : arguments) line += " " + argument;
    Common::LogOut::Instance().LogInfo(line);

    auto& args = *Data::DataManager::Instance().ArgumentData;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (option == "-m") {
            // The ++i consumes the value, so it is not read as an option in its turn. In "-m -f x"
            // the mode is taken from "-f", and x is then ignored. An option in last place has no
            // value and leaves its field as it was.
            if (hasValue) args.AppMode = Common::Utility::GetAppMode(arguments[++i]);
        } else if (option == CutConditionOption) {
            if (hasValue) args.CutConditionKey = Common::Utility::GetCutConditionKey(arguments[++i]);
        } else if (option == "-f") {
            if (hasValue) args.DataFilePath = arguments[++i];
        }
    }
}

bool App::LoadInputFileListJson(const std::string& path) {
    std::error_code ec;
    // The error-code form of exists does not throw on a file system error; the path then counts as
    // absent.
    if (!std::filesystem::exists(path, ec)) return false;
    auto list = JsonAccess::Data::InputFileListJson::ReadFromJson(path);
    if (!list) return false;
    // The list is installed only once it has been read, so a failed load leaves the previous
    // InputFileList in place.
    Data::DataManager::Instance().InputFileList = list;
    return true;
}

bool App::Start(const std::vector<std::string>& arguments) {
    auto& log = Common::LogOut::Instance();
    log.LogInfo("Ravlin started.");
    ArgAnalysis(arguments);
    const std::string& path = Data::DataManager::Instance().ArgumentData->DataFilePath;
    if (path.empty()) {
        log.LogInfo("No hand-over file given (-f): nothing to show, quitting.");
        return false;
    }
    // A named file that cannot be loaded does not stop start-up: the failure is logged, no culture
    // is set, and the result is still true.
    if (LoadInputFileListJson(path)) {
        const auto& language = Data::DataManager::Instance().InputFileList->Language;
        // The language is optional and is tested before it is read. An absent one, or one other
        // than "JP", selects English.
        const bool japanese = language && *language == Translate::LocalizationManager::JapaneseHandOverCode;
        Translate::LocalizationManager::SetCulture(japanese ? Translate::LocalizationManager::Language::Japanese
                                                            : Translate::LocalizationManager::Language::English);
    } else {
        log.LogInfo("The hand-over file could not be read: " + path);
    }
    log.LogInfo("Showing the main page.");
    return true;
}

}  // namespace View
