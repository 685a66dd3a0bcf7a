# Two layers: high uses low. Each line of low/Low.cpp, high/High.cpp and
# include/kivinput/low/Low.h marked "refused" breaks a rule of the check.
set(KIVINPUT_LAYERS low high)
set(KIVINPUT_LAYER_low_DIRS low)
set(KIVINPUT_LAYER_low_ALLOWED low)
set(KIVINPUT_LAYER_high_DIRS high)
set(KIVINPUT_LAYER_high_ALLOWED high low)
