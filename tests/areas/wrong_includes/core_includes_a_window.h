#pragma once

// Not compiled: a core header of the world that includes one of the world's windows.

#include "world/field.h"
#include "world/ui/field_canvas.h"
