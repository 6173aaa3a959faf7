// The ID-cut output's check of the area inside the registration marks. The
// marks' own width is taken off the rectangle through their reference points
// unless the art reaches far enough beyond it to hold them.
#include "plotdialogs/IDCutTomboArea.h"

#include "core/Exception.h"
#include "plot/ArtControl.h"
#include "plot/TomboRecognition.h"
#include "core/Units.h"

bool IsIDCutTomboAreaTooSmall(const IDCutTomboLayout& layout) {
    const float size = static_cast<float>(layout.markSizeMm) * static_cast<float>(kPointsPerMillimetre);
    const float beyond = layout.artWidth - layout.width;
    float allowance = 2 * size;
    if (beyond >= 2 * size) allowance = 0;
    else if (beyond >= size && layout.squareFound) allowance = size;
    const float w = layout.width - allowance, h = layout.height - allowance;
    if (layout.sepAxis == 1) return w < kIDCutLeastTomboDistance;
    if (layout.sepAxis == 2) return h < kIDCutLeastTomboDistance;
    return w < kIDCutLeastTomboDistance || h < kIDCutLeastTomboDistance;
}

bool IdCutMinimumTomboAreaCheck() {
    AIRealRect rect{};
    int32_t size = 0;
    // Only to refresh the square-mark flag the layout needs.
    GetTagTomboBoundsAndSize(&rect, &size);
    rect = AIRealRect{};
    size = 0;
    QVException(GetTomboBoundsAndSize(&rect, &size));
    AIRealRect art{};
    GetPlotArtBounds(&art);
    IDCutTomboLayout layout;
    layout.width = rect.right - rect.left;
    layout.height = rect.top - rect.bottom;
    layout.markSizeMm = size;
    layout.artWidth = art.right - art.left;
    layout.squareFound = gTomboRecog.TomboSquareFound;
    layout.sepAxis = gTomboRecog.TomboSepAxis;
    return IsIDCutTomboAreaTooSmall(layout);
}
