/*
 * Supplies the tables by which the capability groups are read from and written to JSON. Each
 * JsonMembers function builds its table once, on the first call, and returns the same object from
 * then on. A table entry joins a key to a pointer to member, so the general JSON code can reach
 * the field in whichever instance it is handling. Plain flags and numbers need no more than that;
 * the enum fields also name a converter. The functions depend on no order of calls.
 */
#include "JsonAccess/ModelCapability.h"

#include "JsonAccess/JsonConverters.h"

namespace JsonAccess::Data {

// The key strings repeat the member names but are independent of them: renaming a field in C++
// leaves the file format alone as long as the string stays.
const ClassInfo<Attribute>& Attribute::JsonMembers() {
    // Initialization of a local static runs once even if several threads make the first call
    // together, so no lock is needed around the table.
    static const ClassInfo<Attribute> info = [] {
        ClassInfo<Attribute> c;
        c.Add("PrintCut", &Attribute::PrintCut)
            .Add("AutoRemote", &Attribute::AutoRemote)
            .Add("Milling", &Attribute::Milling)
            .Add("FlatBed", &Attribute::FlatBed)
            .Add("Laser", &Attribute::Laser)
            .Add("Coating", &Attribute::Coating)
            .Add("CameraOption", &Attribute::CameraOption);
        // The finished table is returned by value into a const static, so entries can be added
        // only inside this lambda.
        return c;
    }();
    return info;
}

const ClassInfo<OutputCondition>& OutputCondition::JsonMembers() {
    static const ClassInfo<OutputCondition> info = [] {
        ClassInfo<OutputCondition> c;
        // Version is the only field here whose key differs from its name. "ConditonName" and
        // "ArcTheataCorrect" must keep exactly this spelling, since the strings are the keys
        // looked for in the file.
        c.Add("Version", "Ver", &OutputCondition::Version)
            .Add("ToolSpecification", &OutputCondition::ToolSpecification)
            .Add("ConditionNameSpecification", &OutputCondition::ConditionNameSpecification)
            .Add("PlotterCondition", &OutputCondition::PlotterCondition)
            .Add("ConditonName", &OutputCondition::ConditonName)
            .Add("CustomCondition", &OutputCondition::CustomCondition)
            .Add("DecimalSpeed", &OutputCondition::DecimalSpeed)
            .Add("ArcTheataCorrect", &OutputCondition::ArcTheataCorrect);
        return c;
    }();
    return info;
}

// A new option needs both a field in the class and an Add here; a field without an entry compiles
// but takes no part in the JSON mapping.
const ClassInfo<OutputOption>& OutputOption::JsonMembers() {
    static const ClassInfo<OutputOption> info = [] {
        ClassInfo<OutputOption> c;
        // The calls form one chained expression, so a new entry goes before the final semicolon.
        // "UseDefConditon" is a key as spelled.
        c.Add("CutDirection", &OutputOption::CutDirection)
            .Add("CutStartPosition", &OutputOption::CutStartPosition)
            .Add("SheetFeed", &OutputOption::SheetFeed)
            .Add("AutoCut", &OutputOption::AutoCut)
            .Add("DetailCut", &OutputOption::DetailCut)
            .Add("HeadWithdrawal", &OutputOption::HeadWithdrawal)
            .Add("OriginRenewal", &OutputOption::OriginRenewal)
            .Add("UseOutside", &OutputOption::UseOutside)
            .Add("UseDefConditon", &OutputOption::UseDefConditon)
            .Add("Sort", &OutputOption::Sort)
            .Add("LongXDivisionCut", &OutputOption::LongXDivisionCut)
            .Add("RepeatCreasingTool", &OutputOption::RepeatCreasingTool)
            .Add("CutRangeCheck", &OutputOption::CutRangeCheck)
            .Add("BeforeVacuumOn", &OutputOption::BeforeVacuumOn)
            .Add("AfterVacuumOff", &OutputOption::AfterVacuumOff);
        return c;
    }();
    return info;
}

// All fields are flags mapped under their own names, so no entry needs a converter or a second
// string.
const ClassInfo<TomboType>& TomboType::JsonMembers() {
    static const ClassInfo<TomboType> info = [] {
        ClassInfo<TomboType> c;
        c.Add("SquareTombo", &TomboType::SquareTombo)
            .Add("OutTombo", &TomboType::OutTombo)
            .Add("InTombo", &TomboType::InTombo)
            .Add("GravoTombo", &TomboType::GravoTombo)
            .Add("GravoCameraTombo", &TomboType::GravoCameraTombo)
            .Add("FreeTombo", &TomboType::FreeTombo)
            .Add("TeachingTombo", &TomboType::TeachingTombo)
            .Add("DesignatedLayerTombo", &TomboType::DesignatedLayerTombo);
        return c;
    }();
    return info;
}

const ClassInfo<TomboFunction>& TomboFunction::JsonMembers() {
    static const ClassInfo<TomboFunction> info = [] {
        ClassInfo<TomboFunction> c;
        c.Add("PatternTombo", &TomboFunction::PatternTombo)
            .Add("DivideTombo", &TomboFunction::DivideTombo)
            .Add("IntermediateTombo", &TomboFunction::IntermediateTombo)
            .Add("FrameCutReverseTombo", &TomboFunction::FrameCutReverseTombo)
            .Add("MarkChipReverseTombo", &TomboFunction::MarkChipReverseTombo);
        return c;
    }();
    return info;
}

// Kept apart from TomboDetectInfo, which maps the numbers and search settings; the two are
// separate objects under the document's root.
const ClassInfo<TomboDetectType>& TomboDetectType::JsonMembers() {
    static const ClassInfo<TomboDetectType> info = [] {
        ClassInfo<TomboDetectType> c;
        c.Add("HazaiTombo", &TomboDetectType::HazaiTombo)
            .Add("MultiCopyTombo", &TomboDetectType::MultiCopyTombo)
            .Add("FullArrangeTombo", &TomboDetectType::FullArrangeTombo);
        return c;
    }();
    return info;
}

const ClassInfo<TomboDetectInfo>& TomboDetectInfo::JsonMembers() {
    static const ClassInfo<TomboDetectInfo> info = [] {
        ClassInfo<TomboDetectInfo> c;
        // The three maxima are doubles, so they are mapped as JSON numbers that may have a
        // fraction.
        c.Add("MultiCopyTomboHMax", &TomboDetectInfo::MultiCopyTomboHMax)
            .Add("MultiCopyTomboVMax", &TomboDetectInfo::MultiCopyTomboVMax)
            .Add("HazaiCopyTomboMax", &TomboDetectInfo::HazaiCopyTomboMax)
            .Add("SearchPlaceType", &TomboDetectInfo::SearchPlaceType, Converter::TomboSearchPosTypeJsonConverter{})
            .Add("FirstSearchType", &TomboDetectInfo::FirstSearchType, Converter::TomboSearchPosJsonConverter{})
            .Add("SecondSearchType", &TomboDetectInfo::SecondSearchType, Converter::TomboSearchPosJsonConverter{})
            .Add("SizeAdjust", &TomboDetectInfo::SizeAdjust)
            .Add("DetectSizeCheck", &TomboDetectInfo::DetectSizeCheck)
            .Add("BasePtNoSizeAdjust", &TomboDetectInfo::BasePtNoSizeAdjust);
        return c;
    }();
    return info;
}

}  // namespace JsonAccess::Data
