#include <kivinput/high/High.h>
#include <kivinput/low/Low.h>
#include "low/Hidden.h"  // refused: another library's private header
#include <kivinput/low/Hidden.h>  // refused: no public header
#include <low/Low.h>  // refused: without kivinput/
#include "High.h"  // refused: by no path from the top
