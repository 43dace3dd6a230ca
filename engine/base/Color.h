#pragma once

// Both colour types in one include.
#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
