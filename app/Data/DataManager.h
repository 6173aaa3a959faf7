// The one holder of what the plug-in handed over (and of the model information
// the main page read), for every page. Plain C++ so that the file classes can
// take the hand-over model type from it without Qt.
#pragma once

#include <memory>

#include "Data/ArgumentData.h"
#include "JsonAccess/CutConditionJson.h"
#include "JsonAccess/InputFileListJson.h"
#include "JsonAccess/MachineInfoJson.h"

namespace Data {

class DataManager {
  public:
    static DataManager& Instance() {
        static DataManager instance;
        return instance;
    }

    std::shared_ptr<Data::ArgumentData> ArgumentData = std::make_shared<Data::ArgumentData>();
    // Never empty: a default object stands until the hand-over file is read.
    std::shared_ptr<JsonAccess::Data::InputFileListJson> InputFileList =
        std::make_shared<JsonAccess::Data::InputFileListJson>();
    std::shared_ptr<JsonAccess::Data::MachineInfoJson> ModoInfo;
    std::shared_ptr<JsonAccess::Data::CutConditionJson> CutConfition;

  private:
    DataManager() = default;
};

}  // namespace Data
