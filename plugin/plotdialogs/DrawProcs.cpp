/*
 * Paints dialog picture items through the drawer suite and shrinks or enlarges design coordinates.
 * The painting fills the background first and then picks a picture from the item's state.
 */
#include "plotdialogs/DrawProcs.h"

#include "core/Globals.h"
#include "toolkit/WxSuites.h"

namespace {
constexpr int32_t kBackgroundColor = 5;
}

void IconDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    if (!item || !drawer) return;
    ADMRect bounds{};
    sADMDrawer->GetBoundsRect(drawer, &bounds);
    if (const auto* colour = static_cast<const ADMRGBColor*>(sADMItem->GetUserData(item)))
        sADMDrawer->SetRGBColor(drawer, colour);
    else sADMDrawer->SetADMColor(drawer, kBackgroundColor);
    sADMDrawer->FillRect(drawer, &bounds);
    // Checked only after the fill, so a hidden item still has its old picture painted over.
    if (!sADMItem->IsVisible(item)) return;
    // An item without a disabled or selected picture shows its normal one.
    const int32_t normal = sADMItem->GetPictureID(item);
    int32_t picture = normal;
    if (!sADMItem->IsEnabled(item)) picture = sADMItem->GetDisabledPictureID(item);
    else if (sADMItem->GetBooleanValue(item)) picture = sADMItem->GetSelectedPictureID(item);
    if (picture == 0) picture = normal;
    if (picture != 0) sADMDrawer->DrawResPictureCentered(drawer, g ? g->PluginRef : nullptr, picture, &bounds);
}

void DummyDrawProc(ADMItemRef item, ADMDrawerRef drawer) {
    (void)item;
    (void)drawer;
}

// Each edge is scaled by itself, so a width can shift by rounding: edges 1 and 4 at 1.5 become 1
// and 6, width 5 rather than 4.5.
ADMRect ScaleRect(const ADMRect& r, double f) {
    auto t = [f](int32_t v) { return static_cast<int32_t>(v * f); };
    return ADMRect{t(r.left), t(r.top), t(r.right), t(r.bottom)};
}

ADMPoint ScalePoint(const ADMPoint& p, double f) {
    return ADMPoint{static_cast<int32_t>(p.h * f), static_cast<int32_t>(p.v * f)};
}
