#pragma once
// The night's clips (NightSounds.cpp): `rate` samples a second, `seconds` long.

#include <vector>

namespace gk::synth {

std::vector<float> wind(int rate, float seconds);
std::vector<float> house(int rate, float seconds);
std::vector<float> dog(int rate, float seconds);
std::vector<float> creak(int rate, float seconds);
std::vector<float> stepGrass(int rate, float seconds);
std::vector<float> stepWood(int rate, float seconds);
std::vector<float> stepStone(int rate, float seconds);

} // namespace gk::synth
