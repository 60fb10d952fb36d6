// Resource identifiers of IntKavo.
#pragma once

#define IDI_KAVO 1
#define IDC_HANDPOINT 2

// Picture stores: normal ("1") and pressed ("2") tiles of the five actions.
#define IDB_BACKGROUND 100
#define IDB_SHUT1 101
#define IDB_SHUT2 102
#define IDB_REST1 103
#define IDB_REST2 104
#define IDB_DOS1 105
#define IDB_DOS2 106
#define IDB_STAND1 107
#define IDB_STAND2 108
#define IDB_HIBER1 109
#define IDB_HIBER2 110
