#pragma once

// Not compiled: a world header that its sources list forgets, reaching up into the work
// window's area.

#include "work/work_stages.h"
