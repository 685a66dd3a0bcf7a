#pragma once
#include <kivinput/a/Gone.h>
