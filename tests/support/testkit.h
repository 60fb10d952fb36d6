// The helpers shared by every test program, one header per topic; this one
// brings them all.
#pragma once
#include "files.h"
#include "gdi.h"
#include "images.h"
#include "input.h"
#include "modules.h"
#include "processes.h"
#include "registry.h"
#include "switches.h"
