#include "JsonAccess/ModelCapability.h"

#include "JsonAccess/JsonConverters.h"

namespace JsonAccess::Data {

const ClassInfo<Attribute>& Attribute::JsonMembers() {
    static const ClassInfo<Attribute> info = [] {
        ClassInfo<Attribute> c;
        c.Add("PrintCut", "PrintCut", &Attribute::PrintCut)
            .Add("AutoRemote", "AutoRemote", &Attribute::AutoRemote)
            .Add("Milling", "Milling", &Attribute::Milling)
            .Add("FlatBed", "FlatBed", &Attribute::FlatBed)
            .Add("Laser", "Laser", &Attribute::Laser)
            .Add("Coating", "Coating", &Attribute::Coating)
            .Add("CameraOption", "CameraOption", &Attribute::CameraOption);
        return c;
    }();
    return info;
}

const ClassInfo<OutputCondition>& OutputCondition::JsonMembers() {
    static const ClassInfo<OutputCondition> info = [] {
        ClassInfo<OutputCondition> c;
        c.Add("Version", "Ver", &OutputCondition::Version)
            .Add("ToolSpecification", "ToolSpecification", &OutputCondition::ToolSpecification)
            .Add("ConditionNameSpecification", "ConditionNameSpecification",
                 &OutputCondition::ConditionNameSpecification)
            .Add("PlotterCondition", "PlotterCondition", &OutputCondition::PlotterCondition)
            .Add("ConditonName", "ConditonName", &OutputCondition::ConditonName)
            .Add("CustomCondition", "CustomCondition", &OutputCondition::CustomCondition)
            .Add("DecimalSpeed", "DecimalSpeed", &OutputCondition::DecimalSpeed)
            .Add("ArcTheataCorrect", "ArcTheataCorrect", &OutputCondition::ArcTheataCorrect);
        return c;
    }();
    return info;
}

const ClassInfo<OutputOption>& OutputOption::JsonMembers() {
    static const ClassInfo<OutputOption> info = [] {
        ClassInfo<OutputOption> c;
        c.Add("CutDirection", "CutDirection", &OutputOption::CutDirection)
            .Add("CutStartPosition", "CutStartPosition", &OutputOption::CutStartPosition)
            .Add("SheetFeed", "SheetFeed", &OutputOption::SheetFeed)
            .Add("AutoCut", "AutoCut", &OutputOption::AutoCut)
            .Add("DetailCut", "DetailCut", &OutputOption::DetailCut)
            .Add("HeadWithdrawal", "HeadWithdrawal", &OutputOption::HeadWithdrawal)
            .Add("OriginRenewal", "OriginRenewal", &OutputOption::OriginRenewal)
            .Add("UseOutside", "UseOutside", &OutputOption::UseOutside)
            .Add("UseDefConditon", "UseDefConditon", &OutputOption::UseDefConditon)
            .Add("Sort", "Sort", &OutputOption::Sort)
            .Add("LongXDivisionCut", "LongXDivisionCut", &OutputOption::LongXDivisionCut)
            .Add("RepeatCreasingTool", "RepeatCreasingTool", &OutputOption::RepeatCreasingTool)
            .Add("CutRangeCheck", "CutRangeCheck", &OutputOption::CutRangeCheck)
            .Add("BeforeVacuumOn", "BeforeVacuumOn", &OutputOption::BeforeVacuumOn)
            .Add("AfterVacuumOff", "AfterVacuumOff", &OutputOption::AfterVacuumOff);
        return c;
    }();
    return info;
}

const ClassInfo<TomboType>& TomboType::JsonMembers() {
    static const ClassInfo<TomboType> info = [] {
        ClassInfo<TomboType> c;
        c.Add("SquareTombo", "SquareTombo", &TomboType::SquareTombo)
            .Add("OutTombo", "OutTombo", &TomboType::OutTombo)
            .Add("InTombo", "InTombo", &TomboType::InTombo)
            .Add("GravoTombo", "GravoTombo", &TomboType::GravoTombo)
            .Add("GravoCameraTombo", "GravoCameraTombo", &TomboType::GravoCameraTombo)
            .Add("FreeTombo", "FreeTombo", &TomboType::FreeTombo)
            .Add("TeachingTombo", "TeachingTombo", &TomboType::TeachingTombo)
            .Add("DesignatedLayerTombo", "DesignatedLayerTombo", &TomboType::DesignatedLayerTombo);
        return c;
    }();
    return info;
}

const ClassInfo<TomboFunction>& TomboFunction::JsonMembers() {
    static const ClassInfo<TomboFunction> info = [] {
        ClassInfo<TomboFunction> c;
        c.Add("PatternTombo", "PatternTombo", &TomboFunction::PatternTombo)
            .Add("DivideTombo", "DivideTombo", &TomboFunction::DivideTombo)
            .Add("IntermediateTombo", "IntermediateTombo", &TomboFunction::IntermediateTombo)
            .Add("FrameCutReverseTombo", "FrameCutReverseTombo", &TomboFunction::FrameCutReverseTombo)
            .Add("MarkChipReverseTombo", "MarkChipReverseTombo", &TomboFunction::MarkChipReverseTombo);
        return c;
    }();
    return info;
}

const ClassInfo<TomboDetectType>& TomboDetectType::JsonMembers() {
    static const ClassInfo<TomboDetectType> info = [] {
        ClassInfo<TomboDetectType> c;
        c.Add("HazaiTombo", "HazaiTombo", &TomboDetectType::HazaiTombo)
            .Add("MultiCopyTombo", "MultiCopyTombo", &TomboDetectType::MultiCopyTombo)
            .Add("FullArrangeTombo", "FullArrangeTombo", &TomboDetectType::FullArrangeTombo);
        return c;
    }();
    return info;
}

const ClassInfo<TomboDetectInfo>& TomboDetectInfo::JsonMembers() {
    static const ClassInfo<TomboDetectInfo> info = [] {
        ClassInfo<TomboDetectInfo> c;
        c.Add("MultiCopyTomboHMax", "MultiCopyTomboHMax", &TomboDetectInfo::MultiCopyTomboHMax)
            .Add("MultiCopyTomboVMax", "MultiCopyTomboVMax", &TomboDetectInfo::MultiCopyTomboVMax)
            .Add("HazaiCopyTomboMax", "HazaiCopyTomboMax", &TomboDetectInfo::HazaiCopyTomboMax)
            .Add("SearchPlaceType", "SearchPlaceType", &TomboDetectInfo::SearchPlaceType,
                 Converter::TomboSearchPosTypeJsonConverter{})
            .Add("FirstSearchType", "FirstSearchType", &TomboDetectInfo::FirstSearchType,
                 Converter::TomboSearchPosJsonConverter{})
            .Add("SecondSearchType", "SecondSearchType", &TomboDetectInfo::SecondSearchType,
                 Converter::TomboSearchPosJsonConverter{})
            .Add("SizeAdjust", "SizeAdjust", &TomboDetectInfo::SizeAdjust)
            .Add("DetectSizeCheck", "DetectSizeCheck", &TomboDetectInfo::DetectSizeCheck)
            .Add("BasePtNoSizeAdjust", "BasePtNoSizeAdjust", &TomboDetectInfo::BasePtNoSizeAdjust);
        return c;
    }();
    return info;
}

}  // namespace JsonAccess::Data
