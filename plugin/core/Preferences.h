// The settings in the host's preference store, section "Trevani51": typed reads
// and writes of one key, and GetPreference, which reads every setting into the
// Globals block at start-up (with the conversions of older versions' keys).
// Reads never fail visibly: a missing or mistyped key keeps the field's value.
// A write the host keeps for the run but cannot save to its file is no
// failure here: the host tells the user once.
#pragma once

#include "core/Globals.h"

#include <cstddef>
#include <cstdint>

inline constexpr const char* kPreferenceSection = "Trevani51";

void GetBooleanPreference(const char* key, bool& field);
void GetIntegerPreference(const char* key, int32_t& field);
// 16-bit fields; a stored value outside their range keeps the field.
void GetIntegerPreference(const char* key, int16_t& field);
void GetFloatPreference(const char* key, float& field);
// A stored string longer than the field is cut to the field's capacity.
void GetStringPreference(const char* key, char* field, std::size_t capacity);
template <std::size_t N>
void GetStringPreference(const char* key, char (&field)[N]) {
    GetStringPreference(key, field, N);
}
void GetRectPreference(const char* key, PrefRect& field);
// Only a stored block of exactly `length` bytes is taken.
void GetBlockPreference(const char* key, void* buffer, std::size_t length);
void GetColorPreference(const char* key, PrefColor& field);

int32_t RemovePreference(const char* key);

int32_t PutBooleanPreference(const char* key, bool value);
int32_t PutIntegerPreference(const char* key, int32_t value);
int32_t PutFloatPreference(const char* key, float value);
int32_t PutStringPreference(const char* key, const char* text);
int32_t PutRectPreference(const char* key, const PrefRect& rect);
// Removes the key first, then stores the block.
int32_t PutBlockPreference(const char* key, const void* bytes, std::size_t length);
int32_t PutColorPreference(const char* key, const PrefColor& color);

// Reads every setting in order into g, converting legacy values and keys.
void GetPreference();

// The four per-type keys of a condition type: its machine-condition name
// followed by "DefaultTool", "DefaultSpeed", "DefaultPress" or "DefaultOffset"
// (kind 5 to 8). False (and an empty key) when the type has no name.
bool GetPerTypePreferenceKey(int16_t conditionType, int kind, char* out, std::size_t capacity);
