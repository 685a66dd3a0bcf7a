#pragma once
#include "kivinput/a/Other.h"
