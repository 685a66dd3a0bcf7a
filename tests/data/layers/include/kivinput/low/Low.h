#pragma once
#include "low/Hidden.h"  // refused: a private header from a public one
