// The document vocabulary of registration marks: the mark kinds, the spot
// colour that identifies each kind's pieces, the older art-tag form, and the
// reference point of a piece. Writers and readers of marks use these names.
#pragma once

#include "core/HostSuites.h"

#include <cstddef>

// Mark kinds (each is also the art-tag name of the older form).
#define kTomboTag "TavoroTrevaniTomboTag"
#define kSquareTomboTag "TavoroTrevaniSquareTomboTag"
#define kGravoTomboTag "TavoroTrevaniGravoTomboTag"
#define kGravoInTomboTag "TavoroTrevaniGravoInTomboTag"
#define kGravoCameraTomboTag "TavoroQVGravoCameraTomboTag"
#define kGravoCameraInTomboTag "TavoroQVGravoCameraInTomboTag"
#define kSquareSepTomboTag "TavoroTrevaniSquareSepTomboTag"
#define kSquareTomboLinTag "TavoroTrevaniSquareTomboLinTag"
#define kMidReviseTomboTag "TavoroTrevaniMidReviseTomboTag"
#define kCircleTomboTag "TavoroTrevaniCircleTomboTag"
#define kCircleSepTomboTag "TavoroTrevaniCircleSepTomboTag"
#define kCircleTomboLinTag "TavoroTrevaniCircleTomboLinTag"
#define kTomboRoundTag "TavoroTrevaniTomboRoundTag"
#define kTomboIDTag "TavoroTrevaniTomboIDTag"
#define kTomboRoundGrayTag "TavoroTrevaniTomboRoundGrayTag"
#define kFreeTomboTag "TavoroTrevaniFreeTomboTag"
#define kFreeOrigTomboTag "TavoroTrevaniFreeOrigTomboTag"

// The colour of the pattern-ID lines (found through their tag, not the colour).
#define kPatternIDColorName "Tavoro Register Mark"

struct TomboConvertName {
    const char* kind;
    const char* spotName;
};
inline constexpr int kTomboKindCount = 17;
extern const TomboConvertName sTomboConvertNameTable[kTomboKindCount];

// Set whenever a piece was identified through the art-tag form.
extern bool sOldTombo;

// The spot name of a kind ("" for the circle kinds), null for an unknown kind.
const char* TomboTagToSpotName(const char* kind);
// Whether art is a piece of kind; its options text goes to options (at least
// optionsCapacity bytes, "" when none). Host errors answer false.
bool MatchTomboNameWithOptions(AIArtHandle art, const char* kind, char* options, std::size_t optionsCapacity);
bool MatchTomboName(AIArtHandle art, const char* kind);
// A piece of any of the kinds.
bool ExistTomboTag(AIArtHandle art);
// A piece of any kind (then ExistQVTombo is set), or on models that accept
// them one stroke of the host's own trim marks.
bool IsTomboArt(AIArtHandle art, bool direction);
// Index 0 sets rect to the piece's reference point, others extend it.
int32_t UpdateTomboBounds(AIArtHandle art, AIRealRect* rect, int32_t index);
// The same with the piece's whole bounds.
int32_t UpdateFreeTomboBounds(AIArtHandle art, AIRealRect* rect, int32_t index);
