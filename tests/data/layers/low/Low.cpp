#include <kivinput/low/Low.h>
#include "low/Hidden.h"
#include <kivinput/high/High.h>  // refused: a layer above
