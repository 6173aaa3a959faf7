// "AI Custom Color Suite": the document's spot (custom) colours, by name.
#pragma once

#include "SPTypes.h"

#define kAICustomColorSuite "AI Custom Color Suite"
#define kAICustomColorSuiteVersion 1008

#ifdef __cplusplus
extern "C" {
#endif

enum {
    kCustomFourColor = 0,
    kCustomThreeColor = 1
};
enum {
    kCustomSpotColor = 1
}; /** flag: a spot colour (else a global process colour) */

typedef struct AICustomColor {
    int16_t kind; /** kCustomFourColor or kCustomThreeColor */
    union {
        struct {
            AIReal cyan, magenta, yellow, black;
        } f;
        struct {
            AIReal red, green, blue;
        } rgb;
    } c;
    int32_t flags;
} AICustomColor;

typedef struct AICustomColorSuite {
    /** Add a colour named `name` (UTF-8) to the document; an existing name is
        kBadParameterErr. */
    SPErr (*NewCustomColor)(const AICustomColor* color, const char* name, AICustomColorHandle* handle);
    SPErr (*GetCustomColor)(AICustomColorHandle handle, AICustomColor* color);
    SPErr (*SetCustomColor)(AICustomColorHandle handle, const AICustomColor* color);
    /** The swatch name, UTF-8. */
    SPErr (*GetCustomColorName)(AICustomColorHandle handle, char* name, size_t len);
    /** The colour with this name; kNotFoundErr when there is none. */
    SPErr (*FindCustomColor)(const char* name, AICustomColorHandle* handle);
    SPErr (*CountCustomColors)(int32_t* count);
    SPErr (*GetNthCustomColor)(int32_t n, AICustomColorHandle* handle);
} AICustomColorSuite;

#ifdef __cplusplus
}
#endif
