// What the records cannot say: what each control is for, and what each
// enumeration entry stands for. Written by hand; the reference generator
// takes everything else from the DLL and reports what is missing here.
#pragma once

struct ControlPurpose {
    const char *className;
    const char *purpose;     // one or two sentences
};

struct EntryMeaning {
    const char *entry;       // the entry text of a property row, e.g. "=#468"
    const char *meaning;
};

extern const ControlPurpose kControlPurposes[];
extern const int kControlPurposeCount;
extern const EntryMeaning kEntryMeanings[];
extern const int kEntryMeaningCount;

// Null when nothing is written for it.
const char *PurposeOf(const char *className);
const char *MeaningOf(const char *entry);
