// The preset file root and the default preset.
#include "JsonAccess/PresetInfoJson.h"

#include "Data/DataManager.h"

namespace JsonAccess::Data {

// Builds the whole object tree, so that none of the sections is null in a new preset. Only values
// that differ from the class initialisers, or that should not depend on them, are set here.
PresetInfoJson::PresetInfoJson() {
    Application = std::make_shared<ApplicationInfo>();

    Preset = std::make_shared<PresetInfo>();
    // InputFileList is dereferenced without a test, so the hand-over data must be in place before
    // a preset is constructed. The leading :: is needed because a bare Data would find
    // JsonAccess::Data.
    Preset->ModelType = ::Data::DataManager::Instance().InputFileList->ModelType;
    Preset->FavoriteType = Common::PresetType::Color;

    Favorite = std::make_shared<PresetFavorite>();
    Favorite->FavoriteConditionSelect = Common::ConditionSelectType::CutCondition;
    // An empty list rather than null, so rows can be appended straight away.
    Favorite->FavoriteList = std::make_shared<PresetFavoriteRows>();

    // Inside the class, CutSetting names the member and hides the type, hence the Data:: in front.
    // The same holds for the other sections named after their type.
    CutSetting = std::make_shared<Data::CutSetting>();
    auto tiling = std::make_shared<Data::Tiling>();
    tiling->IsTileAllSelected = false;
    tiling->TileLineWidthTbl = std::make_shared<std::vector<double>>();
    tiling->TileLineHeightTbl = std::make_shared<std::vector<double>>();
    CutSetting->Tiling = tiling;
    auto tombo = std::make_shared<Data::Tombo>();
    tombo->TomboDetectionType = Common::TomboDetectionType::Normal;
    // Type4 has the numeric value 5, since Type2A and Type2B take 2 and 3; the value 4 is Type3.
    tombo->TomboFirstSearchPos = Common::TomboSearchPos::Type4;
    tombo->TeachingSearchPos = Common::TomboSearchPos::Type4;
    tombo->TomboEdgeCornerType = Common::EdgeCornerType::RightBottom;
    tombo->TomboEdgeProcType = Common::EdgeProcType::XY;
    CutSetting->Tombo = tombo;

    PlotCutCondition = std::make_shared<Data::PlotCutCondition>();

    PlotOption = std::make_shared<Data::PlotOption>();
    PlotOption->IsSort = true;
    auto headMove = std::make_shared<Data::HeadMove>();
    headMove->IsHeadMove = true;
    // Only the height direction is set. The width keeps its initial Origin and length 0, so the
    // default is MaxHeight with 10 mm.
    headMove->HeadMoveHeightPoint = Common::HeadMovePoint::MaxHeight;
    headMove->HeadMoveHeightLen = 10;
    PlotOption->HeadMove = headMove;
    PlotOption->IsOptimizeCutDirect = true;
    auto edge = std::make_shared<Data::PlotEdge>();
    // Corner and processing type are chosen in advance, but IsPlotEdgeMode stays false.
    edge->PlotEdgeCornerType = Common::EdgeCornerType::RightBottom;
    edge->PlotEdgeProcType = Common::EdgeProcType::XY;
    PlotOption->PlotEdge = edge;
    PlotOption->IsSheetFeed = true;
    auto autoCut = std::make_shared<Data::AutoCut>();
    autoCut->AutoCutSize = 10;
    autoCut->IsAutoCutDetailCut = true;
    PlotOption->AutoCut = autoCut;
    auto longX = std::make_shared<Data::LongXDivitionCut>();
    longX->LongXDivDivisionLeng = 500;
    longX->LongXDivCrossCutLeng = 10;
    longX->IsLongXDivOriginRenewal = true;
    longX->LongXDivWidthAdder = 10;
    PlotOption->LongXDivitionCut = longX;
    PlotOption->IsStartEndRevision = true;
    // The flag comes with its three values because they start at 0; switching it on alone would
    // leave joints with no number or size.
    PlotOption->IsMicroJoint = true;
    PlotOption->JointNum = 1;
    PlotOption->JointLength = 3;
    PlotOption->JointHeight = 1;
}

// Returns null when the file is missing or does not fit, so callers must test the result. The
// overload with a status also reports the outcome through its argument.
std::shared_ptr<PresetInfoJson> PresetInfoJson::ReadFromJson(const std::string& path) {
    return JsonAccessor::Read<PresetInfoJson>(path, &PresetInformationJsonContext::Default());
}

std::shared_ptr<PresetInfoJson> PresetInfoJson::ReadFromJson(const std::string& path, ReadStatus& status) {
    return JsonAccessor::Read<PresetInfoJson>(path, &PresetInformationJsonContext::Default(), &status);
}

// The base class does the writing; this override only supplies the serializer description. The
// qualified call picks the base version that takes a context.
bool PresetInfoJson::WriteToJson(const std::string& path) {
    return JsonDataBase::WriteToJson(path, &PresetInformationJsonContext::Default());
}

std::string PresetInfoJson::GetJsonString() {
    return JsonDataBase::GetJsonString(&PresetInformationJsonContext::Default());
}

const ClassInfo<PresetInfoJson>& PresetInfoJson::JsonMembers() {
    static const ClassInfo<PresetInfoJson> info = [] {
        ClassInfo<PresetInfoJson> c;
        // The one entry whose key differs from its member: FileVersion is stored as
        // "schemaVersion".
        c.Add("FileVersion", "schemaVersion", &PresetInfoJson::FileVersion)
            .Add("Application", "application", &PresetInfoJson::Application)
            .Add("Preset", "preset", &PresetInfoJson::Preset)
            .Add("Favorite", "favorite", &PresetInfoJson::Favorite)
            .Add("CutSetting", "cutSetting", &PresetInfoJson::CutSetting)
            .Add("PlotCutCondition", "plotCutCondition", &PresetInfoJson::PlotCutCondition)
            .Add("PlotOption", "plotOption", &PresetInfoJson::PlotOption);
        c.KeepOthers(&PresetInfoJson::OtherMembers);
        return c;
    }();
    return info;
}

// The instance lives until the program ends, so the pointers to it passed on above stay valid.
const PresetInformationJsonContext& PresetInformationJsonContext::Default() {
    static const PresetInformationJsonContext instance;
    return instance;
}

}  // namespace JsonAccess::Data
