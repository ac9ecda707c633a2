#pragma once

// Not compiled: a world header that reaches up into the work window's area.

#include "text/win1251.h"
#include "work/work_stages.h"
