#pragma once
#include "a/Private.h"
