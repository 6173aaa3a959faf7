// The coating step of a work group: its paths go into a document of the
// geometry library, the hatching engine fills them with strokes, and the
// strokes come back into the group as host paths in place of the shapes.
// Not here: the engine itself (geometry/), nor how the strokes are sorted and
// written (ArtSort, SpoolFile).
#pragma once

#include <AIArt.h>
#include <ZrGeometry.h>

#include <cstdint>

// The tag every hatch line carries, with an empty text value.
inline constexpr const char* kHatchingPathTag = "TavoroTrevaniHatchingPathTag";

// What the hatching reads of the settings and the condition, read once.
struct HatchingSettings {
    float pitch = 0, pitchAdjust = 0;
    float misalignmentCorrect = 0;
    int16_t fillDirection = 0;
    float fillOffset = 0;
    float joinLimit = 0;
    float speed = 0, speedAdjust = 0;
    bool haveCondition = false;
    int16_t rotation = 0;  // degrees
    float hScale = 100, vScale = 100;
    bool mirror = false;
    bool cutPreview = false, previewMisalignmentCorrect = false;
};

// Pass 0 of the named condition (of the current type) and the plot settings;
// without a name only the plot settings.
int32_t HatchingSettingsFor(const char* conditionName, HatchingSettings* settings);
// The engine's parameter block: the library's defaults, then the settings.
ZRHATCHINGINGO HatchingInfoFrom(const HatchingSettings& settings);

// documentIndex is the library document's index, or -1 when the group has
// no children or the conversion failed (then no library document is left).
int32_t ConvertGroupToKIF(AIArtHandle group, int32_t* documentIndex);
// Adds the hatch lines of the library's active document to the group.
int32_t ConvertKIFToGroup(AIArtHandle group);
// The whole step: the group's shapes are replaced by their hatch lines; an
// empty group stays as it is. No library document is left however it ends.
int32_t HatchWorkGroup(AIArtHandle group, const char* conditionName);
