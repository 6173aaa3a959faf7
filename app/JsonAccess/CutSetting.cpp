// Member tables of the layout and tiling settings.
#include "JsonAccess/CutSetting.h"

#include "JsonAccess/JsonConverters.h"

namespace JsonAccess::Data {

using namespace JsonAccess::Converter;

// The lambda builds the table on the first call, and later calls return the same object. C++ makes
// the initialization of a local static thread-safe, so parallel first calls need no lock of their
// own.
const ClassInfo<Tiling>& Tiling::JsonMembers() {
    static const ClassInfo<Tiling> info = [] {
        ClassInfo<Tiling> c;
        // Each entry gives the member name and then the file key, which differs only in its
        // lower-case first letter. TileBuildOrder is an enum and brings its own converter; the
        // bool, number and list members name none.
        c.Add("IsTiling", "isTiling", &Tiling::IsTiling)
            .Add("IsTileAllSelected", "isTileAllSelected", &Tiling::IsTileAllSelected)
            .Add("TileAllWidth", "tileAllWidth", &Tiling::TileAllWidth)
            .Add("TileAllHeight", "tileAllHeight", &Tiling::TileAllHeight)
            .Add("TileLineWidthTbl", "tileLineWidthTbl", &Tiling::TileLineWidthTbl)
            .Add("TileLineHeightTbl", "tileLineHeightTbl", &Tiling::TileLineHeightTbl)
            .Add("TileShowSize", "tileShowSize", &Tiling::TileShowSize)
            .Add("TileOverlap", "tileOverlap", &Tiling::TileOverlap)
            .Add("TileBuildOrder", "tileBuildOrder", &Tiling::TileBuildOrder, TileBuildOrderJsonConverter{})
            .Add("IsTileMark", "isTileMark", &Tiling::IsTileMark)
            .Add("TileMarkSize", "tileMarkSize", &Tiling::TileMarkSize)
            .Add("TileCutMargin", "tileCutMargin", &Tiling::TileCutMargin);
        // Names the Json member that takes the leftover keys. Without this call, keys that Tiling
        // has no member for would have no place to wait for the next write.
        c.KeepOthers(&Tiling::OtherMembers);
        return c;
    }();
    return info;
}

const ClassInfo<CutSetting>& CutSetting::JsonMembers() {
    static const ClassInfo<CutSetting> info = [] {
        ClassInfo<CutSetting> c;
        // Rotate and Move are enums and get converters. The magnifications have none, so they stay
        // in percent: the default of 100 is not turned into a factor of 1.0. Tiling and Tombo are
        // pointers that start null, so a new CutSetting has neither object until one is read or
        // assigned.
        c.Add("IsSetCutSetting", "isSetCutSetting", &CutSetting::IsSetCutSetting)
            .Add("WidthOffset", "widthOffset", &CutSetting::WidthOffset)
            .Add("HeightOffset", "heightOffset", &CutSetting::HeightOffset)
            .Add("WidthMagnification", "widthMagnification", &CutSetting::WidthMagnification)
            .Add("HeightMagnification", "heightMagnification", &CutSetting::HeightMagnification)
            .Add("UnLockRatioCheck", "unLockRatioCheck", &CutSetting::UnLockRatioCheck)
            .Add("WidthCopyCount", "widthCopyCount", &CutSetting::WidthCopyCount)
            .Add("HeightCopyCount", "heightCopyCount", &CutSetting::HeightCopyCount)
            .Add("WidthCopyMargin", "widthCopyMargin", &CutSetting::WidthCopyMargin)
            .Add("HeightCopyMargin", "heightCopyMargin", &CutSetting::HeightCopyMargin)
            .Add("Rotate", "rotate", &CutSetting::Rotate, RotateJsonConverter{})
            .Add("Move", "move", &CutSetting::Move, MoveJsonConverter{})
            .Add("IsFit", "isFit", &CutSetting::IsFit)
            .Add("IsMirror", "isMirror", &CutSetting::IsMirror)
            .Add("IsOriginLock", "isOriginLock", &CutSetting::IsOriginLock)
            .Add("IsFrame", "isFrame", &CutSetting::IsFrame)
            .Add("WidthFrameMargin", "widthFrameMargin", &CutSetting::WidthFrameMargin)
            .Add("HeightFrameMargin", "heightFrameMargin", &CutSetting::HeightFrameMargin)
            .Add("IsCenterMark", "isCenterMark", &CutSetting::IsCenterMark)
            .Add("IsCornerMark", "isCornerMark", &CutSetting::IsCornerMark)
            .Add("MarkSize", "markSize", &CutSetting::MarkSize)
            .Add("Tiling", "tiling", &CutSetting::Tiling)
            .Add("Tombo", "tombo", &CutSetting::Tombo);
        // These leftovers are held apart from those of the nested Tiling, so an unknown key goes
        // back to the level it came from.
        c.KeepOthers(&CutSetting::OtherMembers);
        return c;
    }();
    return info;
}

}  // namespace JsonAccess::Data
