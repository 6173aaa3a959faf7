// The texts of the output-information table: row headers, group rows and each
// cut's cells. The layout is PopupView/InfoPopupView.qml.
#include "View/InfoPopupView.h"

#include "Translate/Resouce.h"

namespace View {

namespace {

using Row = Common::OutputConditionItem;

// Turns the output information into the strings of a table, once, in the constructor. It makes a
// header for each row number, then a column for each cut with one text per row, and QML reads the
// finished lists. Row numbers are cast straight to the row enumeration, so its values must run
// from 0 to RowCount - 1 in display order. Absent values become empty strings, so the cells below
// them keep their places.
template <typename T>
std::string GetStr(const T& value) {
    return value ? *value : std::string();
}

// The text of a group's member, empty when the group is absent.
template <typename G, typename F>
std::string member(const std::shared_ptr<G>& group, F field) {
    // field is a pointer to member, applied only after the null test.
    return group ? GetStr((*group).*field) : std::string();
}

}  // namespace

InfoPopupView::InfoPopupView(const Data::OutputInfo& info, QObject* parent) : QObject(parent) { BuildTable2(info); }

// A group row carries only a title: GetRowHeader leaves it unindented and DataCellText gives it
// the placeholder. A new group must be added here too, or its title is indented like a sub-row.
bool InfoPopupView::IsGroupRow(Row row) {
    return row == Row::FluteDirection || row == Row::PerforatedCut || row == Row::VCut || row == Row::ThetaCorrection ||
           row == Row::LineAutoCut;
}

std::string InfoPopupView::GetRowHeader(Row row) {
    const int v = Common::ToInt(row);
    // This relies on the order of the enumeration: rows up to Pressure stand alone, and a row
    // numbered above it is indented unless IsGroupRow names it.
    const bool sub = v > Common::ToInt(Row::Pressure) && !IsGroupRow(row);
    return (sub ? std::string(SubRowPrefix) : std::string()) + Common::Extensions::ToStr(row);
}

std::string InfoPopupView::DataCellText(const Data::OutputInfoData& d, Row row) {
    using namespace Data;
    switch (row) {
        case Row::Station: return GetStr(d.Station);
        case Row::Tool: return GetStr(d.Tool);
        case Row::WorkThickness: return GetStr(d.WorkThickness);
        case Row::Speed: return GetStr(d.Speed);
        case Row::ZPos: return GetStr(d.ZPos);
        case Row::Pressure: return GetStr(d.Pressure);
        case Row::FluteZPos: return member(d.FluteDirection, &FluteDirection::ZPos);
        case Row::FlutePressure: return member(d.FluteDirection, &FluteDirection::Pressure);
        case Row::FluteAngle: return member(d.FluteDirection, &FluteDirection::Angle);
        case Row::PerforatedLineType: return member(d.PerforatedCut, &PerforatedCut::LineType);
        case Row::PerforatedA: return member(d.PerforatedCut, &PerforatedCut::A);
        case Row::PerforatedB: return member(d.PerforatedCut, &PerforatedCut::B);
        case Row::PerforatedC: return member(d.PerforatedCut, &PerforatedCut::C);
        case Row::VCutMethod: return member(d.VCut, &VCut::Method);
        case Row::VCutZAmount: return member(d.VCut, &VCut::Zammount);
        case Row::VCutFoldWidth: return member(d.VCut, &VCut::FoldWidth);
        case Row::ThetaR5VCut: return member(d.ThetaCorrection, &ThetaCorrection::R5VCut);
        case Row::ThetaR5to10: return member(d.ThetaCorrection, &ThetaCorrection::R5to10);
        case Row::ThetaR10to15: return member(d.ThetaCorrection, &ThetaCorrection::R10to15);
        case Row::ThetaR15to20: return member(d.ThetaCorrection, &ThetaCorrection::R15to20);
        case Row::ThetaR20to50: return member(d.ThetaCorrection, &ThetaCorrection::R20to50);
        case Row::ThetaR50to100: return member(d.ThetaCorrection, &ThetaCorrection::R50to100);
        case Row::ThetaR100Over: return member(d.ThetaCorrection, &ThetaCorrection::R100Over);
        case Row::LineAutoCutMethod: return member(d.LineAutoCut, &LineAutoCut::Method);
        case Row::LineAutoCutMinLineLen: return member(d.LineAutoCut, &LineAutoCut::MinLineLen);
        case Row::LineAutoCutMinLineAng: return member(d.LineAutoCut, &LineAutoCut::MinLineAng);
        case Row::LineAutoCutSplitPoint: return member(d.LineAutoCut, &LineAutoCut::SplitPoint);
        case Row::LineAutoCutSplitPosi: return member(d.LineAutoCut, &LineAutoCut::SplitPosi);
        // The 28 cases above and the five group rows make up the 33 rows, so the group rows end up
        // here. A setting row added without a case would show the placeholder as well.
        default: return GroupPlaceholder;
    }
}

void InfoPopupView::BuildTable2(const Data::OutputInfo& info) {
    corner_ = QString::fromStdString(Translate::Resouce::Texts().NumOfTimesCut);
    for (int r = 0; r < RowCount; ++r) headers_ << QString::fromStdString(GetRowHeader(static_cast<Row>(r)));
    // Without columns only the row headers show.
    int number = 1;
    for (const auto& data : info.outputInfoDatas) {
        // A null entry still takes a column and a number: with the second of three entries
        // missing, column 2 has blank settings and the placeholder in its group rows.
        static const Data::OutputInfoData empty;
        const Data::OutputInfoData& d = data ? *data : empty;
        QStringList cells;
        for (int r = 0; r < RowCount; ++r) cells << QString::fromStdString(DataCellText(d, static_cast<Row>(r)));
        columns_.push_back(QVariantMap{{"number", QString::number(number++)}, {"cells", cells}});
    }
}

}  // namespace View
