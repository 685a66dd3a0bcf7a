#pragma once
#include <vector>
#include <kivinput/low/Low.h>
