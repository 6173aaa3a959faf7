// The picture of an artwork tool's preview (see ToolPreview.h).
#include "marks/ToolPreview.h"

#include "core/Exception.h"
#include "core/HostSuites.h"
#include "plot/MarkSuites.h"
#include "toolkit/WxSuites.h"
#include "plot/ArtSelector.h"

#include <AIDrawArt.h>

#include <algorithm>
#include <cmath>

using namespace marks;

namespace {

constexpr int32_t kOutOfMemory = 0x214D454D;

// Strokes of the art made thin for the drawing; their widths are put back.
struct HairlineGuard {
    std::vector<std::pair<AIArtHandle, AIReal>> saved;
    void Apply(AIArtHandle root, AIReal width) {
        // The advance sits in the loop header, so skipping art that is not a path still moves on
        // to the next piece.
        for (AIArtHandle a = root; a; Check(NextArtInGroup(root, a, &a))) {
            int16_t type = 0;
            Check(Art().GetArtType(a, &type));
            if (type != kPathArt) continue;
            AIPathStyle style{};
            Check(Styles().GetPathStyle(a, &style));
            // The old width is recorded before the change, so it is put back even if a later call
            // raises.
            saved.push_back({a, style.stroke.width});
            style.stroke.width = width;
            Check(Styles().SetPathStyle(a, &style));
        }
    }
    // Errors are passed over here, because raising during unwinding would end the program. The
    // style is read afresh so that only the width is restored.
    ~HairlineGuard() {
        for (const auto& [a, width] : saved) {
            AIPathStyle style{};
            if (Styles().GetPathStyle(a, &style) != kNoErr) continue;
            style.stroke.width = static_cast<float>(width);
            Styles().SetPathStyle(a, &style);
        }
    }
};

void Paint(AIDrawArtPortRef port, const ToolPreviewArt& art) {
    const auto& draw = Suite<AIDrawArtSuite>(sAIDrawArt);
    AIDrawArtData data{};
    data.version = kAIDrawArtVersion;
    data.flags = kAIDrawArtPreviewMask;
    data.type = kAIDrawArtPortOutput;
    data.greekThreshold = 10;
    data.port = port;
    data.matrix = art.matrix;
    Check(draw.BeginDrawArt(&data, kAIDrawArtDisplayConversion));
    int32_t code = 0;
    {
        HairlineGuard thin;
        // Dividing by the scale makes strokes come out 0.4 wide after the matrix: at scale 0.1 the
        // width is set to 4. A zero scale falls back to 0.4 instead of dividing by zero.
        const double scale = std::max(std::fabs(art.matrix.a), std::fabs(art.matrix.d));
        for (AIArtHandle a : art.arts) {
            AIBoolean valid = false;
            Art().ValidArt(a, &valid);
            // A handle whose art no longer exists is skipped, as is one whose check fails, since
            // valid starts out false.
            if (!valid) continue;
            if (art.hairlines) thin.Apply(a, static_cast<AIReal>(scale > 0 ? 0.4 / scale : 0.4));
            data.art = a;
            const SPErr e = draw.DrawArt(&data);
            // Only the first real error is kept, and a stop request does not count as one. The
            // loop goes on, and a drawing error outranks one from ending the drawing.
            if (e != kNoErr && e != kAIDrawArtStopErr && !code) code = e;
        }
    }
    const SPErr end = draw.EndDrawArt(&data);
    Check(code ? code : end);
}

}  // namespace

int32_t DrawToolPreview(ADMItemRef item, ADMDrawerRef drawer, int32_t ground, const ToolPreviewArt& art,
                        void (*overlay)(ADMDrawerRef)) {
    ADMImageRef image = nullptr;
    ADMDrawerRef d = nullptr;
    AIDrawArtPortRef port = nullptr;
    // The picture is composed off screen and reaches the item's drawer in one step at the end. The
    // three handles live outside the guard so that the cleanup can see them after a failure.
    const int32_t code = QVGuard([&] {
        const auto& draw = Suite<AIDrawArtSuite>(sAIDrawArt);
        ADMRect r{};
        sADMItem->GetLocalRect(item, &r);
        // At least one pixel each way, so an empty item still gets a usable image and port.
        const int32_t w = std::max(1, r.right - r.left), h = std::max(1, r.bottom - r.top);
        image = sADMImage->Create(w, h, 0);
        if (!image) QVException(kOutOfMemory);
        d = sADMImage->BeginADMDrawer(image);
        if (!d) QVException(kOutOfMemory);
        const ADMRect all{0, 0, w, h};
        sADMDrawer->SetADMColor(d, ground);
        sADMDrawer->FillRect(d, &all);
        sADMImage->EndADMDrawer(image);
        // Clearing the pointer tells the cleanup that this drawer is already ended.
        d = nullptr;
        Check(draw.NewPort(w, h, &port));
        Paint(port, art);
        const unsigned char* pixels = nullptr;
        int32_t rowBytes = 0;
        Check(draw.GetPortPixels(port, &pixels, &rowBytes));
        if (unsigned char* base = sADMImage->BeginBaseAddressAccess(image)) {
            // A pixel the art covered replaces the ground; alpha, red, green, blue in.
            for (int32_t y = 0; y < h; ++y) {
                // The port's rows are rowBytes apart, while the image is addressed as packed rows
                // of three bytes per pixel. There is no blending: a partly transparent pixel
                // replaces the ground completely.
                const unsigned char* src = pixels + static_cast<size_t>(y) * rowBytes;
                unsigned char* dst = base + static_cast<size_t>(y) * w * 3;
                for (int32_t x = 0; x < w; ++x, src += 4, dst += 3)
                    if (src[0]) dst[0] = src[1], dst[1] = src[2], dst[2] = src[3];
            }
            sADMImage->EndBaseAddressAccess(image);
        }
        if (overlay) {
            d = sADMImage->BeginADMDrawer(image);
            if (!d) QVException(kOutOfMemory);
            overlay(d);
            sADMImage->EndADMDrawer(image);
            d = nullptr;
        }
        const ADMPoint origin{0, 0};
        sADMDrawer->DrawADMImage(drawer, image, &origin);
    });
    // Runs after success and failure alike. A drawer still open is ended before its image is
    // destroyed.
    if (port) static_cast<const AIDrawArtSuite*>(sAIDrawArt)->DisposePort(port);
    if (d) sADMImage->EndADMDrawer(image);
    if (image) sADMImage->Destroy(image);
    return code;
}
