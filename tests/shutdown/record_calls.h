#pragma once
#include "system_calls.h"

#include <string>
#include <vector>

// Every call made through g_sys, in order.
extern std::vector<std::wstring> g_recorded;
