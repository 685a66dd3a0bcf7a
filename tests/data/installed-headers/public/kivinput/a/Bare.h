#pragma once
#include <a/Other.h>
