// The texts of the output-information table: one OutputInfoData per column (one
// cut of the condition). Texts only, as the caller prepared them; an absent text
// or group shows an empty cell. Never read from or written to a file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Data {

using Text = std::optional<std::string>;

class FluteDirection {
  public:
    bool IsFluteDirection() const { return ZPos || Pressure || Angle; }
    Text ZPos, Pressure, Angle;
};

class PerforatedCut {
  public:
    bool IsPerforatedCut() const { return LineType || A || B || C; }
    Text LineType, A, B, C;
};

class VCut {
  public:
    bool IsVCut() const { return Method || Zammount || FoldWidth; }
    Text Method, Zammount, FoldWidth;
};

class ThetaCorrection {
  public:
    Text R5VCut, R5to10, R10to15, R15to20, R20to50, R50to100, R100Over;
};

class LineAutoCut {
  public:
    Text Method, MinLineLen, MinLineAng, SplitPoint, SplitPosi;
};

class OutputInfoData {
  public:
    Text Station, Tool, WorkThickness, Speed, ZPos, Pressure;
    std::shared_ptr<Data::FluteDirection> FluteDirection;
    std::shared_ptr<Data::PerforatedCut> PerforatedCut;
    std::shared_ptr<Data::VCut> VCut;
    std::shared_ptr<Data::ThetaCorrection> ThetaCorrection;
    std::shared_ptr<Data::LineAutoCut> LineAutoCut;
};

class OutputInfo {
  public:
    std::vector<std::shared_ptr<OutputInfoData>> outputInfoDatas;
};

}  // namespace Data
