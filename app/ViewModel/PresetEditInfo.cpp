// The hand-over record's kind and colour mode, announced when they change.
#include "ViewModel/PresetEditInfo.h"

namespace ViewModel {

void PresetEditInfo::SetPresetType(Common::PresetType value) {
    if (presetType_ == value) return;
    presetType_ = value;
    emit PresetTypeChanged();
}

void PresetEditInfo::SetColorMode(Common::ColorMode value) {
    if (colorMode_ == value) return;
    colorMode_ = value;
    emit ColorModeChanged();
}

}  // namespace ViewModel
