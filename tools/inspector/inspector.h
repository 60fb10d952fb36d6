// The preview as a property inspector, like the host's own property window:
// the eight controls live on the two pages of a tab control, a list of those
// instances, a property grid built from the chosen control's property rows,
// the log of the events the user's handlers receive, "Reset" and the switch
// to the other look. Every change goes through the row exactly as the host
// would call it.
#pragma once
#include "host.h"

#include <string>
#include <vector>

struct InspectedControl {
    HostControl *control;
    int page;                  // tab page 0 or 1
    std::string name;          // "BevelButton1"
};

// One row of the grid, made from one PropertyDefinition.
struct GridRow {
    enum Kind { Check, Choice, Number, Colour, Text, Picture, Unknown } kind;
    const PropertyDefinition *property;
    HWND group, label, editor;
    std::string shown;         // the value as last read from the control
};

class Inspector {
public:
    // Loads the shipped DLL into `host`, places the instances and opens the
    // window, titled by the look this process draws.
    bool Open(StandInHost &host, bool xp);
    ~Inspector();

    void Choose(int instance);         // as a click in the instance list
    void Reset();                      // the chosen instance back to its defaults
    void FlushLog();                   // new events into the log

    StandInHost *host = nullptr;
    bool xp = false;
    HWND window = NULL, tab = NULL, instanceList = NULL, log = NULL, message = NULL, enabled = NULL,
         resetButton = NULL, lookButton = NULL;
    std::vector<InspectedControl> instances;
    int chosen = -1;
    std::vector<GridRow> rows;
    std::vector<HostObject> pictures;  // the picture chooser's choices; none first
    size_t logged = 0;
    COLORREF page = 0;

    // Commits the text or choice of one row (the list's selection when
    // `fromList`); false when refused.
    bool Commit(GridRow &row, bool fromList = false);
    // One message of the window's loop, with the keyboard navigation of a dialog.
    void Dispatch(MSG &msg);
    void ShowValues(bool keepTyping = false);
    void ShowPage(int page);

private:
    void BuildGrid();
    void ClearGrid();
    void Refuse(const GridRow &row, const std::string &why);
    void Changed(GridRow &row);
    HostControl *Place(int page, const char *cls, int x, int y, int w, int h);
};

extern const wchar_t kInspectorTitleClassic[];
extern const wchar_t kInspectorTitleXp[];
