#pragma once
#include <kivinput/a/Other.h>
#include <vector>
