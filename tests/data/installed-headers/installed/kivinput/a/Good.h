#pragma once
#include <vector>
#include <kivinput/a/Other.h>
