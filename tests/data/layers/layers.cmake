# Two layers: high uses low; low reaches up into high, which the check refuses.
set(KIVINPUT_LAYERS low high)
set(KIVINPUT_LAYER_low_DIRS low)
set(KIVINPUT_LAYER_low_ALLOWED low)
set(KIVINPUT_LAYER_high_DIRS high)
set(KIVINPUT_LAYER_high_ALLOWED high low)
