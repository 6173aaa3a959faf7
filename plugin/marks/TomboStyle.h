// Paint of registration-mark pieces: each piece is painted with the spot
// colour that names its kind, and the colour is (re)defined every time a
// style asks for it so marks always print in the intended ink.
#pragma once

#include <AIPathStyle.h>
#include <AICustomColor.h>

#include <cstdint>

// A spot colour's wanted definition.
struct TomboColorDefinition {
    bool rgb;
    float c0, c1, c2, c3;  // C, M, Y, K or R, G, B
};
inline constexpr TomboColorDefinition kTomboBlack{false, 0, 0, 0, 1};

// Makes sure the document has the spot colour `name` exactly as defined; raises host errors.
AICustomColorHandle EnsureTomboColor(const char* name, const TomboColorDefinition& definition);

// A filled piece of kind (options appended for the full-array squares).
int32_t GetFillTomboStyle(AIPathStyle* style, const char* kind, unsigned char withOptions);
// A fill with the given colour definition, spot name of kind, no options.
int32_t GetFillTomboStyleColored(AIPathStyle* style, const char* kind, const TomboColorDefinition& definition);
// A stroked piece of kind.
int32_t GetStrokeTomboStyle(AIPathStyle* style, float width, const char* kind);
int32_t GetGravoTomboOutStyle(AIPathStyle* style);
int32_t GetGravoTomboInStyle(AIPathStyle* style);
int32_t GetGravoCameraTomboOutStyle(AIPathStyle* style);
int32_t GetGravoCameraTomboInStyle(AIPathStyle* style);
// The pattern-ID line style; the width argument is not used.
int32_t GetPatternIDTomboStyle(AIPathStyle* style, float width);
// Whether the colour is one that gathers into the marks' compound path.
int32_t IsCompoundTomboColor(const AIColor& color, bool* isCompound);
