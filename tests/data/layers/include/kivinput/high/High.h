#pragma once
#include <kivinput/low/Low.h>
#include <vector>
