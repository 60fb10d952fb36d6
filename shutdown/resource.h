// Resource identifiers of IntKavo.
#pragma once

#define IDI_KAVO 1
#define IDC_HANDPOINT 2
