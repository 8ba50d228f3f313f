// Declarations of operations whose modules have no header yet. Each owner
// moves its block into its own header (and its placeholder out of
// pending.cpp) when the real module lands.
#pragma once
#include <cstdio>

#include "cpu.h"
#include "core_types.h"
#include "source.h"
