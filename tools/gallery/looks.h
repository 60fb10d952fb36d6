// Every look the controls distinguish, as a table: the gallery draws each one
// on its contact sheets, and tests draw each one into other targets.
#pragma once
#include "host.h"

struct Look {
    const char *className;
    const char *label;       // names the state shown
    int width, height;       // control size; -1 for the class's default
    void (*setUp)(StandInHost &host, HostControl *c);
};

extern const Look kLooks[];
extern const int kLookCount;
