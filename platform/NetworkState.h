#pragma once

// Whether the machine says it is online, as a set of flags in one byte: 1 offline, 2 online,
// 4 Wi-Fi, 8 mobile network (callers test 2). A system that cannot tell counts as online: the
// request itself then says whether the server answers.

#include <cstdint>

constexpr uint8_t nsHorsLigne = 1;
constexpr uint8_t nsEnLigne = 2;
constexpr uint8_t nsWifi = 4;
constexpr uint8_t nsMobile = 8;

uint8_t GetNetworkStatus();
