// Between the sRGB levels of a picture's colours (0 to 255) and light
// (0 to 65535, linear in the light a screen gives off), so that averages
// are taken of light: a plain average of levels makes a fine pattern of
// black and white darker than the grey it is seen as.
#pragma once

#include <cstdint>

constexpr uint32_t LINEAR_WHITE = 65535;

// The light of level (0 to 255), 0 to LINEAR_WHITE.
uint16_t srgb_to_linear(uint8_t level);

// The level whose share of light holds linear: every level comes back from
// its own srgb_to_linear, and the boundaries between two levels lie at the
// light of the level halfway between them.
uint8_t linear_to_srgb(uint16_t linear);
