// Flags the window layer adds to a WINDOWPOS it reports: the client area kept its size, or its place.
#pragma once

#include "platform/base/types.h"

constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;
