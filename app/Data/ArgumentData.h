// The parsed command line. Only DataFilePath steers the start; the mode and the
// cut-condition key are kept but read by nothing.
#pragma once

#include <string>

#include "Common/Utility.h"

namespace Data {

class ArgumentData {
  public:
    Common::AppMode AppMode = Common::AppMode::Rvl;
    Common::CutConditionKey CutConditionKey = Common::CutConditionKey::None;
    std::string DataFilePath;
};

}  // namespace Data
