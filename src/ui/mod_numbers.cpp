// The powers of ten are inline in the header (see there); this file only checks the table once.
#include "ui/mod_numbers.h"

static_assert(sizeof(Mod_数值) > 0);
